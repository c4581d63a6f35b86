/*
 * Keeps the held reasons as bits of one mask; only its change from zero and back to zero touches
 * the clock and the sound.
 */
#include "menus/game_pause.h"

#include <memory>

#include "platform/audio/audio_engine.h"
#include "platform/core/scene.h"

GamePause& GamePause::ensure(engine::Scene& scene) {
  if (auto* existing = scene.services().get<GamePause>()) return *existing;
  return *scene.services().add(std::make_unique<GamePause>(scene));
}

GamePause::GamePause(engine::Scene& scene) : scene_(scene) {
  engine::AudioEngine::ensure(scene);  // made first, so it outlives this service
}

void GamePause::hold(Reason reason) {
  const bool first = reasons_ == 0;
  reasons_ |= static_cast<unsigned>(reason);
  if (!first) return;
  engine::AudioEngine& audio = engine::AudioEngine::ensure(scene_);
  // Read before the clock is zeroed. At scale 0.5, PauseMenu then AppAway make the mask 1, then 3;
  // releasing both gives 2, then 0, and 0.5 returns.
  resumeScale_ = scene_.clock().timeScale();
  soundHeldBefore_ = audio.paused();
  scene_.clock().setTimeScale(0.0f);
  audio.setPaused(true);
}

void GamePause::release(Reason reason) {
  // Without this check, a stray release would write back an outdated scale.
  if (!holds(reason)) return;
  reasons_ &= ~static_cast<unsigned>(reason);
  if (reasons_ != 0) return;
  scene_.clock().setTimeScale(resumeScale_);
  engine::AudioEngine::ensure(scene_).setPaused(soundHeldBefore_);
}
