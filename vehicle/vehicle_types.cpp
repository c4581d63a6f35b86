#include "vehicle/vehicle_types.h"

#include "platform/core/type_registry.h"
#include "vehicle/basic_vehicle.h"
#include "vehicle/steer_car.h"
#include "vehicle/test_bike_input.h"
#include "vehicle/wheel_cast.h"
#include "vehicle/wheel_on_ground.h"

void registerVehicleTypes(engine::TypeRegistry& registry) {
  registry.add<WheelCast>("WheelCast");
  registry.add<WheelOnGround>("WheelOnGround");
  registry.add<SteerCar>("SteerCar");
  registry.add<BasicVehicle>("BasicVehicle");
  registry.add<TestBikeInput>("TestBikeInput");
}
