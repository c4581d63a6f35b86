/*
 * Hands one type registry to the registration function of each platform and game module in turn.
 * The platform's and the game's calls are interleaved on purpose of order, not grouped by origin,
 * so sorting them could put a type ahead of its base. The sequence lives only in this function,
 * which keeps no state and leaves all results in the registry.
 */
#include "app/game_types.h"

#include "ads/ad_manager.h"
#include "cameras/cameras_types.h"
#include "cameras/viewpoint_camera_types.h"
#include "events/events_types.h"
#include "input/controls_types.h"
#include "input/input_types.h"
#include "menus/game_menus_types.h"
#include "menus/menus_types.h"
#include "platform/animation/animation_types.h"
#include "platform/audio/audio_types.h"
#include "platform/content/content_types.h"
#include "platform/core/type_registry.h"
#include "platform/paths/camera_path.h"
#include "platform/physics/physics_types.h"
#include "platform/render/render_types.h"
#include "platform/ui/ui_types.h"
#include "platform/world/world_types.h"
#include "race/race_types.h"
#include "rider/cyclist.h"
#include "rider/rider_types.h"
#include "vehicle/bicycle_types.h"
#include "vehicle/vehicle_types.h"

namespace app {

// When adding a module, place its call after those that register the bases of its types. The order
// of the includes above has no bearing on this.
void registerGameTypes(engine::TypeRegistry& registry) {
  engine::registerContentTypes(registry);
  registerEventsTypes(registry);
  engine::registerPhysicsTypes(registry);
  engine::registerRenderTypes(registry);
  engine::registerAudioTypes(registry);
  engine::registerUiTypes(registry);
  registerInputTypes(registry);
  engine::registerWorldTypes(registry);
  engine::registerAnimationTypes(registry);
  registerVehicleTypes(registry);
  registerBicycleTypes(registry);
  registerCamerasTypes(registry);
  registerMenusTypes(registry);
  registerRiderTypes(registry);
  registerCyclistTypes(registry);
  registerRaceTypes(registry);
  registerGameMenusTypes(registry);
  registerControlsTypes(registry);
  registerAdsTypes(registry);
  engine::registerPathTypes(registry);
  registerViewpointCameraTypes(registry);
}

}  // namespace app
