/*
 * Sets up a ride in one pass at scene start, then only reacts to events. The order matters: the
 * track brings the podium that spawnBike searches for by tag, and the camera needs the spawned
 * bike, so a step that leaves nothing behind ends the setup. Finished and Crashed share over_, so
 * whichever comes first shuts out the other and any repeat.
 */
#include "race/track_ride.h"

#include <cstdio>
#include <string>

#include "cameras/bicycle_camera.h"
#include "cameras/chase_camera.h"
#include "platform/content/resources.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "race/start_podium.h"
#include "race/track_choice.h"
#include "race/track_template.h"
#include "vehicle/bicycle_controller.h"
#include "vehicle/bike_sfx.h"

void TrackRide::start() {
  const TrackChoice* choice = scene().services().get<TrackChoice>();
  spawnTrack(choice ? choice->track : track);
  if (!track_) return;
  spawnBike();
  if (bike_) chaseWithMainCamera();
}

void TrackRide::spawnTrack(int number) {
  const std::string path = trackTemplatePath(number);
  engine::Prefab* prefab = engine::Resources::of(scene()).load(path);
  if (!prefab) {
    engine::Log::error("trackride: no track template at " + path);
    return;
  }
  track_ = &prefab->instantiate(scene());
  trackNumber_ = number;
}

void TrackRide::spawnBike() {
  engine::GameObject* podiumObject = scene().findWithTag("StartPodium");
  auto* podium = podiumObject ? podiumObject->getComponent<StartPodium>() : nullptr;
  if (!podium || !podium->bikeStart) {
    engine::Log::error("trackride: track " + std::to_string(trackNumber_) + " has no start podium with a bike start");
    return;
  }
  const engine::Transform& start = *podium->bikeStart;
  bike_ = &BikePrefab->instantiate(scene(), start.position(), start.rotation());
  if (auto* controller = bike_->getComponent<BicycleController>()) {
    controller->AllowInputActions(true);
    controller->ForceBrake(false);
  }
  // Taken once the bike is in place; with no bike it stays 0.
  startTime_ = scene().clock().time();
}

// The scene's follow camera looks the bike up whenever it is enabled; a camera without one gets the
// plain chase camera of the test scenes.
void TrackRide::chaseWithMainCamera() {
  engine::GameObject* cameraObject = scene().findWithTag(engine::Camera::kMainCameraTag);
  if (!cameraObject) return;
  if (auto* follow = cameraObject->getComponent<BicycleCamera>()) {
    // Off and on again, so that a camera that was already enabled repeats its lookup now that the
    // bike exists.
    follow->setEnabled(false);
    follow->setEnabled(true);
    return;
  }
  auto* chase = cameraObject->getComponent<ChaseCamera>();
  if (!chase) chase = &cameraObject->addComponent<ChaseCamera>();
  chase->target = &bike_->transform();
  chase->distance = chaseDistance;
  chase->height = chaseHeight;
  // Starts the camera at its chase offset: with the default distances, a bike at the origin facing
  // +z puts it at (0, 2, -5).
  cameraObject->transform().setPosition(bike_->transform().position() - bike_->transform().forward() * chaseDistance +
                                        engine::Vec3(0.0f, chaseHeight, 0.0f));
  cameraObject->transform().lookAt(bike_->transform().position());
}

void TrackRide::Finished() {
  if (over_) return;
  over_ = true;
  char seconds[32];
  // Game time since the release: released at 3.0 and finished at 45.5 gives "42.50".
  std::snprintf(seconds, sizeof seconds, "%.2f", scene().clock().time() - startTime_);
  engine::Log::info("Track " + std::to_string(trackNumber_) + " finished in " + seconds + " s");
  // bike_ is empty when spawning failed; the finish is still logged.
  if (auto* controller = bike_ ? bike_->getComponent<BicycleController>() : nullptr) {
    controller->AllowInputActions(false);
    controller->ForceBrake(true);
  }
}

void TrackRide::Crashed() {
  if (over_) return;
  over_ = true;
  engine::Log::info("Bike Crashed");
  if (auto* sfx = bike_ ? bike_->getComponent<BikeSfx>() : nullptr) sfx->Crash();
}
