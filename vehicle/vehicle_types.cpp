#include "vehicle/vehicle_types.h"

#include "platform/core/type_registry.h"
#include "platform/core/value_range.h"
#include "vehicle/basic_vehicle.h"
#include "vehicle/steer_car.h"
#include "vehicle/test_bike_input.h"
#include "vehicle/wheel_cast.h"
#include "vehicle/wheel_on_ground.h"

// Only the settings an editor sets are fields; the state each component derives while it runs
// (spring lengths, contact points, axle positions, summed forces) is not.
void registerVehicleTypes(engine::TypeRegistry& registry) {
  registry.add<WheelCast>("WheelCast")
      .field("renderTarget", &WheelCast::renderTarget)
      .field("maxSpringLength", &WheelCast::maxSpringLength, engine::ranges::kLength)
      .field("springStiffness", &WheelCast::springStiffness, engine::ranges::kStiffness)
      .field("damping", &WheelCast::damping, engine::ranges::kDamping)
      .field("IsRearWheel", &WheelCast::IsRearWheel);
  // Its controller is found above it when it is created, so nothing is left to set.
  registry.add<WheelOnGround>("WheelOnGround");
  registry.add<SteerCar>("SteerCar")
      .field("maxTurnAngle", &SteerCar::maxTurnAngle, engine::ranges::kAngle)
      .field("moveForce", &SteerCar::moveForce, engine::ranges::kForce)
      .field("frontWheel", &SteerCar::frontWheel);
  registry.add<BasicVehicle>("BasicVehicle")
      .field("frictionFactor", &BasicVehicle::frictionFactor, engine::ranges::kFactor)
      .field("acceleration", &BasicVehicle::acceleration, engine::ranges::kAcceleration)
      .field("accelOffset", &BasicVehicle::accelOffset, engine::ranges::kOffset)
      .field("frontWheels", &BasicVehicle::frontWheels)
      .field("rearWheels", &BasicVehicle::rearWheels)
      .field("frontAxleOffset", &BasicVehicle::frontAxleOffset, engine::ranges::kOffset)
      .field("rearAxleOffset", &BasicVehicle::rearAxleOffset, engine::ranges::kOffset);
  registry.add<TestBikeInput>("TestBikeInput").field("basicVehicle", &TestBikeInput::basicVehicle);
}
