#include "menus/pause_toggle.h"

#include "platform/audio/audio_engine.h"
#include "platform/core/scene.h"

void PauseToggle::SetPaused(bool paused) {
  if (paused == paused_) return;
  engine::Clock& clock = scene().clock();
  if (paused) {
    resumeScale_ = clock.timeScale();
    clock.setTimeScale(0.0f);
  } else {
    clock.setTimeScale(resumeScale_);
  }
  engine::AudioEngine::ensure(scene()).setPaused(paused);
  paused_ = paused;
}
