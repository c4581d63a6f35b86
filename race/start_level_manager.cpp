#include "race/start_level_manager.h"

#include "platform/core/errors.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "race/start_podium.h"

void StartLevelManager::StartLevel() {
  // A bike still on the track means two level starts without a cleanup between them: a second
  // bike would collide with the first and both would crash. The attempt under way goes on.
  if (scene().findWithTag(kPlayerTag)) {
    engine::Log::warning("StartLevel ignored: a bike is already on the track");
    return;
  }
  // 1.
  isPlaying = false;
  // 2. No podium: no bike, nothing reset, nothing raised.
  engine::GameObject* podiumObject = scene().findWithTag(kStartPodiumTag);
  if (!podiumObject) return;
  // 3. A podium object without its marker is a missing reference.
  const StartPodium* podium = podiumObject->getComponent<StartPodium>();
  if (!podium)
    throw engine::MissingReferenceError("StartLevel: the start podium '" + podiumObject->name() +
                                        "' has no StartPodium");
  const engine::Transform& start = *podium->bikeStart;
  BikePrefab->instantiate(scene(), start.position(), start.rotation());
  // 4.
  Timer->Value(0.0f);
  Speed->Value(0.0f);
  // 5.
  if (GameEventBikeSpawned) GameEventBikeSpawned->Raise();
}

void StartLevelManager::StartTimer() { isPlaying = true; }

void StartLevelManager::LevelComplete() { isPlaying = false; }

void StartLevelManager::Crashed() { isPlaying = false; }

void StartLevelManager::update() {
  if (isPlaying) Timer->Value(Timer->Value() + scene().clock().deltaTime());
}
