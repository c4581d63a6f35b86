// Lays out a ground from parameters: shapes the terrain of its object (level areas), lays a road
// along control points that follow the land, and places props (crates, ramps, trees, posts) as
// children. Test grounds and race tracks are written as this component's fields in content, so a
// new layout needs no code.
//
// Runs once, when the object wakes; the Terrain on the same object must have its heights by then
// (its "generation" field). Positions are world positions (m); a prop "onGround" sits on the
// terrain at its x, z, with position.y added as an offset.
//
// A downhill track tilts the land first (landSlope), so that the hills fall away with the road,
// and gives its road the heights of its control points (road.followLand false) so that every
// grade is the one the track's designer chose.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/types.h"

namespace engine {

class Terrain;

// The terrain pressed flat along a line: within halfWidth of it, then blending back to the hills.
struct FlatArea {
  std::vector<Vec3> points;  // the line (world x, z; y is ignored)
  float halfWidth = 4.0f;    // (m)
  float blend = 6.0f;        // (m) width of the slope back to the land
};

struct RoadSettings {
  std::vector<Vec3> points;       // centre line (world x, z; y when the road does not follow the land); none: no road
  bool followLand = true;         // heights from the land, smoothed; false: the points' own heights (m)
  float width = 7.0f;             // (m) of the drawn surface
  float flattenHalfWidth = 4.5f;  // (m) of the road bed pressed into the land
  float flattenBlend = 7.0f;      // (m)
  int smoothingPasses = 6;        // of the heights along the line, so that grades stay rideable
  float lift = 0.04f;             // (m) of the drawn surface above its bed
};

struct PlacedProp {
  std::string kind = "crate";  // crate (a box), ramp, tree, post (a capsule)
  std::string name;            // object name; empty: the kind's usual name
  std::string tag = "Untagged";
  Vec3 position{0.0f};  // (m), world
  float yaw = 0.0f;     // (degrees) about y
  // crate: edge lengths; ramp: width, height, length; tree: height in y; post: radius in x,
  // height in y (m).
  Vec3 size{1.0f};
  Vec4 color{1.0f};
  float shade = 0.0f;     // tree: crown shade, 0 to 1
  bool solid = true;      // a collider: box for crates, the hull for ramps
  bool onGround = false;  // position.y is above the terrain at x, z
};

class GroundLayout final : public Component {
 public:
  // Rise of the land per metre along world x and z, added to the terrain's hills before anything
  // is pressed flat (m/m); a negative z slope makes the land fall away along +z.
  Vec2 landSlope{0.0f};
  std::vector<FlatArea> flatAreas;
  RoadSettings road;
  std::vector<PlacedProp> props;

  void awake() override;

  // The road's centre line as laid, heights included (world, m); empty before awake or without a road.
  const std::vector<Vec3>& roadCentreLine() const { return roadLine_; }

 private:
  void tiltLand(Terrain& terrain) const;
  void layRoad(Terrain& terrain);
  void place(const PlacedProp& prop, const Terrain* terrain);

  std::vector<Vec3> roadLine_;
};

}  // namespace engine
