/*
 * Binds the rider's component types to the engine's type registry by text name, each with a table
 * that pairs field names with member pointers. Data that names a type and its fields can then be
 * matched to the C++ members. The two settings records are entered before the component that holds
 * them as members.
 */
#include "rider/rider_types.h"

#include "platform/core/type_registry.h"
#include "rider/cyclist_anim_controller.h"
#include "rider/procedural_ik_handler.h"

void registerRiderTypes(engine::TypeRegistry& registry) {
  registry.add<CyclistAnimController>("CyclistAnimController")
      .field("hipIK", &CyclistAnimController::hipIK)
      .field("chestIK", &CyclistAnimController::chestIK)
      .field("leftFootIK", &CyclistAnimController::leftFootIK)
      .field("leftFootIdleIK", &CyclistAnimController::leftFootIdleIK)
      .field("headIK", &CyclistAnimController::headIK);

  // Entered with addRecord, not add: it is a plain struct that lives by value inside
  // ProceduralIKHandler, not a component that an object can carry.
  registry.addRecord<NoiseProperties>("NoiseProperties")
      .field("useNoise", &NoiseProperties::useNoise)
      .field("noiseRange", &NoiseProperties::noiseRange)
      .field("speedScale", &NoiseProperties::speedScale);
  registry.addRecord<BodyDampingProperties>("BodyDampingProperties")
      .field("useBodyDamping", &BodyDampingProperties::useBodyDamping)
      .field("chestDampAmount", &BodyDampingProperties::chestDampAmount)
      .field("chestDampTime", &BodyDampingProperties::chestDampTime)
      .field("hipDampAmount", &BodyDampingProperties::hipDampAmount)
      .field("hipDampTime", &BodyDampingProperties::hipDampTime)
      .field("chestCurveIn", &BodyDampingProperties::chestCurveIn);
  // The run-time members, such as hVOsc or snapTime, have no entry in this table, which binds
  // tuning values alone. A new tuning value needs its own line here to be reachable by name.
  registry.add<ProceduralIKHandler>("ProceduralIKHandler")
      .field("chestIKRange", &ProceduralIKHandler::chestIKRange)
      .field("hipIKRange", &ProceduralIKHandler::hipIKRange)
      .field("headIKRange", &ProceduralIKHandler::headIKRange)
      .field("hipVerticalOscillation", &ProceduralIKHandler::hipVerticalOscillation)
      .field("hipMovementAggression", &ProceduralIKHandler::hipMovementAggression)
      .field("hipHorizontalCounterRotation", &ProceduralIKHandler::hipHorizontalCounterRotation)
      .field("chestVerticalOscillation", &ProceduralIKHandler::chestVerticalOscillation)
      .field("chestHorizontalCounterRotation", &ProceduralIKHandler::chestHorizontalCounterRotation)
      .field("chestMovementAggression", &ProceduralIKHandler::chestMovementAggression)
      .field("centered", &ProceduralIKHandler::centered)
      .field("noiseProperties", &ProceduralIKHandler::noiseProperties)
      .field("bodyDampingProperties", &ProceduralIKHandler::bodyDampingProperties);
}
