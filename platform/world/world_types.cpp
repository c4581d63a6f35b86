/*
 * Ties the names used in content to the members of the ground layout, its records and the particle
 * component. The three records describe the values that GroundLayout holds in its own fields.
 * Their numeric fields are registered with a range, while prop kinds are checked by a function
 * that returns the reason for refusing a value, or an empty string when there is none.
 */
#include "platform/world/world_types.h"

#include <string>

#include "platform/core/type_registry.h"
#include "platform/core/value_range.h"
#include "platform/world/emit_continuously.h"
#include "platform/world/ground_layout.h"

namespace engine {

namespace {
// Accepts the same four kinds as propMesh in the ground layout, which throws for others; a new
// kind has to be added in both places.
std::string propKindProblem(const PlacedProp& prop) {
  const std::string& k = prop.kind;
  return k == "crate" || k == "ramp" || k == "tree" || k == "post"
             ? std::string()
             : "expected the prop kind \"crate\", \"ramp\", \"tree\" or \"post\", got \"" + k + "\"";
}
}  // namespace

void registerWorldTypes(TypeRegistry& registry) {
  registry.addRecord<FlatArea>("FlatArea")
      .field("points", &FlatArea::points, ranges::kPosition)
      .field("halfWidth", &FlatArea::halfWidth, ranges::kLength)
      .field("blend", &FlatArea::blend, ranges::kLengthOrZero);
  // Zero smoothingPasses is allowed and leaves a road that follows the land at the heights sampled
  // from it.
  registry.addRecord<RoadSettings>("RoadSettings")
      .field("points", &RoadSettings::points, ranges::kPosition)
      .field("followLand", &RoadSettings::followLand)
      .field("width", &RoadSettings::width, ranges::kLength)
      .field("flattenHalfWidth", &RoadSettings::flattenHalfWidth, ranges::kLength)
      .field("flattenBlend", &RoadSettings::flattenBlend, ranges::kLengthOrZero)
      .field("smoothingPasses", &RoadSettings::smoothingPasses, ValueRange{"number of passes", "", 0, 100})
      .field("lift", &RoadSettings::lift, ranges::kOffset);
  registry.addRecord<PlacedProp>("PlacedProp")
      .field("kind", &PlacedProp::kind)
      .field("name", &PlacedProp::name)
      .field("tag", &PlacedProp::tag)
      .field("position", &PlacedProp::position, ranges::kPosition)
      .field("yaw", &PlacedProp::yaw, ranges::kAngle)
      .field("size", &PlacedProp::size, ranges::kLength)
      .field("color", &PlacedProp::color, ranges::kColor)
      .field("shade", &PlacedProp::shade, ranges::kFraction)
      .field("solid", &PlacedProp::solid)
      .field("onGround", &PlacedProp::onGround);
  // The props are a property rather than a plain field so that the whole list can be checked along
  // with the setter.
  registry.add<GroundLayout>("GroundLayout")
      .field("landSlope", &GroundLayout::landSlope)
      .field("flatAreas", &GroundLayout::flatAreas)
      .field("road", &GroundLayout::road)
      .property(
          "props", [](const GroundLayout& g) { return g.props; },
          [](GroundLayout& g, std::vector<PlacedProp> props) { g.props = std::move(props); },
          [](const std::vector<PlacedProp>& props) {
            // Stops at the first prop with an unknown kind and reports that one; an empty list
            // passes.
            for (const PlacedProp& p : props) {
              if (std::string why = propKindProblem(p); !why.empty()) return why;
            }
            return std::string();
          });
  // Has no fields of its own to register.
  registry.add<EmitContinuously>("EmitContinuously");
}

}  // namespace engine
