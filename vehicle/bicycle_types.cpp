/*
 * Publishes the bicycle's tunable data to the type registry, tying text names to member pointers
 * so that content can set fields and call methods by name. Three plain records are described
 * first, because the controller holds them as fields, then the controller, the rumble and the
 * sounds. Most numeric fields carry a range from engine::ranges, while references and flags carry
 * none. The sound loops are the exception to plain fields: they are properties whose setter builds
 * a clip from a name and hands it to an audio source set earlier.
 */
#include "vehicle/bicycle_types.h"

#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/errors.h"
#include "platform/core/type_registry.h"
#include "platform/core/value_range.h"
#include "vehicle/bicycle_controller.h"
#include "vehicle/bike_rumble.h"
#include "vehicle/bike_sfx.h"
#include "vehicle/bike_sounds.h"

namespace {

// Getter for both clip properties. It ignores the component and gives the same word before and
// after a loop is set, so the result can't tell whether a source has a clip.
std::string noLoopToReadBack(const BikeSfx&) { return "none"; }

// Setter shared by both clip properties; sourceField serves only the error text.
void giveLoop(const engine::Ref<engine::AudioSource>& source, const char* sourceField, const std::string& loop) {
  // Checked before the clip is built, so a missing source stops the assignment with the field to
  // set, for example "set pedallingSfx first".
  if (!source) throw engine::EngineError(std::string("the loop needs its source: set ") + sourceField + " first");
  // Only the clip changes here; looping and volume are set separately on the source.
  source->setClip(makeBikeLoop(loop));
}

}  // namespace

// BicycleController names this function as a friend, which is what lets it take the address of the
// private Speed member. Moving that registration into a helper would not compile.
void registerBicycleTypes(engine::TypeRegistry& registry) {
  registry.addRecord<CycleGeometry>("CycleGeometry")
      .field("handles", &CycleGeometry::handles)
      .field("lowerFork", &CycleGeometry::lowerFork)
      .field("fWheelVisual", &CycleGeometry::fWheelVisual)
      .field("RWheel", &CycleGeometry::RWheel)
      .field("crank", &CycleGeometry::crank)
      .field("lPedal", &CycleGeometry::lPedal)
      .field("rPedal", &CycleGeometry::rPedal)
      .field("fGear", &CycleGeometry::fGear)
      .field("rGear", &CycleGeometry::rGear);
  // Pedal offsets are measured from the bike's root, not from the crank: buildBike adds 0.12 m
  // sideways to the bottom bracket, giving (-0.12, -0.06, -0.08) on the left.
  registry.addRecord<PedalAdjustments>("PedalAdjustments")
      .field("crankRadius", &PedalAdjustments::crankRadius, engine::ranges::kLengthOrZero)
      .field("lPedalOffset", &PedalAdjustments::lPedalOffset, engine::ranges::kOffset)
      .field("rPedalOffset", &PedalAdjustments::rPedalOffset, engine::ranges::kOffset)
      .field("pedalingSpeed", &PedalAdjustments::pedalingSpeed, engine::ranges::kFactor);
  // In each friction pair x is static and y dynamic. The controller copies them into the materials
  // on every fixed step, so values written straight to a material don't last.
  registry.addRecord<WheelFrictionSettings>("WheelFrictionSettings")
      .field("fPhysicMaterial", &WheelFrictionSettings::fPhysicMaterial)
      .field("rPhysicMaterial", &WheelFrictionSettings::rPhysicMaterial)
      .field("fFriction", &WheelFrictionSettings::fFriction, engine::ranges::kFriction)
      .field("rFriction", &WheelFrictionSettings::rFriction, engine::ranges::kFriction);

  // topSpeed must be set before start(), which captures it as the target and takes a quarter as
  // the relaxed speed: 12 gives 3. Later writes are pulled back towards those values, or zeroed by
  // braking.
  registry.add<BicycleController>("BicycleController")
      .method("AllowInputActions", &BicycleController::AllowInputActions)
      .method("ForceBrake", &BicycleController::ForceBrake)
      .method("DestroyMe", &BicycleController::DestroyMe)
      .field("Speed", &BicycleController::Speed)
      .field("psSkid", &BicycleController::psSkid)
      .field("fPhysicsWheel", &BicycleController::fPhysicsWheel)
      .field("rPhysicsWheel", &BicycleController::rPhysicsWheel)
      .field("wheelFrictionSettings", &BicycleController::wheelFrictionSettings)
      .field("steerAngle", &BicycleController::steerAngle, engine::ranges::kAngle)
      .field("leanAngle", &BicycleController::leanAngle, engine::ranges::kAngle)
      .field("topSpeed", &BicycleController::topSpeed, engine::ranges::kSpeed)
      .field("COM", &BicycleController::COM, engine::ranges::kOffset)
      .field("oscillationAmount", &BicycleController::oscillationAmount, engine::ranges::kFactor)
      .field("oscillationAffectSteerRatio", &BicycleController::oscillationAffectSteerRatio, engine::ranges::kFraction)
      .field("groundConformity", &BicycleController::groundConformity)
      .field("fRenderWheel", &BicycleController::fRenderWheel)
      .field("rRenderWheel", &BicycleController::rRenderWheel)
      .field("cycleGeometry", &BicycleController::cycleGeometry)
      .field("pedalAdjustments", &BicycleController::pedalAdjustments)
      .field("axisAngle", &BicycleController::axisAngle, engine::ranges::kAngle);

  // The clips are the bike's own synthesised loops, named in content and given to the sources,
  // which keep only the samples (so they read back as "none"). They come after the sources in
  // this list because fields are applied in registration order.
  registry.add<BikeRumble>("BikeRumble")
      .method("Crash", &BikeRumble::Crash)
      .field("crashStrength", &BikeRumble::crashStrength, engine::ranges::kFraction)
      .field("crashSeconds", &BikeRumble::crashSeconds, engine::ranges::kDuration)
      .field("landingStrength", &BikeRumble::landingStrength, engine::ranges::kFraction)
      .field("landingSeconds", &BikeRumble::landingSeconds, engine::ranges::kDuration)
      .field("hardLandingSpeed", &BikeRumble::hardLandingSpeed, engine::ranges::kSpeed);
  // Each lambda looks up its source when the name is assigned, so a source swapped in afterwards
  // needs its clip assigned again.
  registry.add<BikeSfx>("BikeSfx")
      .method("Crash", &BikeSfx::Crash)
      .method("Bake", &BikeSfx::Bake)
      .field("pedallingSfx", &BikeSfx::pedallingSfx)
      .field("freewheelingSfx", &BikeSfx::freewheelingSfx)
      .property(
          "pedallingClip", noLoopToReadBack,
          [](BikeSfx& sfx, const std::string& loop) { giveLoop(sfx.pedallingSfx, "pedallingSfx", loop); },
          bikeLoopProblem)
      .property(
          "freewheelingClip", noLoopToReadBack,
          [](BikeSfx& sfx, const std::string& loop) { giveLoop(sfx.freewheelingSfx, "freewheelingSfx", loop); },
          bikeLoopProblem);
}
