#include "vehicle/bicycle_types.h"

#include "platform/core/type_registry.h"
#include "vehicle/bicycle_controller.h"
#include "vehicle/bike_sfx.h"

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
  registry.addRecord<PedalAdjustments>("PedalAdjustments")
      .field("crankRadius", &PedalAdjustments::crankRadius)
      .field("lPedalOffset", &PedalAdjustments::lPedalOffset)
      .field("rPedalOffset", &PedalAdjustments::rPedalOffset)
      .field("pedalingSpeed", &PedalAdjustments::pedalingSpeed);
  // The (static, dynamic) friction pairs are 2-vectors, which content fields do not hold yet; they
  // are set where the bike is assembled.
  registry.addRecord<WheelFrictionSettings>("WheelFrictionSettings")
      .field("fPhysicMaterial", &WheelFrictionSettings::fPhysicMaterial)
      .field("rPhysicMaterial", &WheelFrictionSettings::rPhysicMaterial);

  registry.add<BicycleController>("BicycleController")
      .method("AllowInputActions", &BicycleController::AllowInputActions)
      .method("ForceBrake", &BicycleController::ForceBrake)
      .method("DestroyMe", &BicycleController::DestroyMe)
      .field("Speed", &BicycleController::Speed)
      .field("psSkid", &BicycleController::psSkid)
      .field("fPhysicsWheel", &BicycleController::fPhysicsWheel)
      .field("rPhysicsWheel", &BicycleController::rPhysicsWheel)
      .field("wheelFrictionSettings", &BicycleController::wheelFrictionSettings)
      .field("steerAngle", &BicycleController::steerAngle)
      .field("leanAngle", &BicycleController::leanAngle)
      .field("topSpeed", &BicycleController::topSpeed)
      .field("COM", &BicycleController::COM)
      .field("oscillationAmount", &BicycleController::oscillationAmount)
      .field("oscillationAffectSteerRatio", &BicycleController::oscillationAffectSteerRatio)
      .field("groundConformity", &BicycleController::groundConformity)
      .field("fRenderWheel", &BicycleController::fRenderWheel)
      .field("rRenderWheel", &BicycleController::rRenderWheel)
      .field("cycleGeometry", &BicycleController::cycleGeometry)
      .field("pedalAdjustments", &BicycleController::pedalAdjustments)
      .field("axisAngle", &BicycleController::axisAngle);

  registry.add<BikeSfx>("BikeSfx")
      .method("Crash", &BikeSfx::Crash)
      .method("Bake", &BikeSfx::Bake)
      .field("pedallingSfx", &BikeSfx::pedallingSfx)
      .field("freewheelingSfx", &BikeSfx::freewheelingSfx);
}
