/*
 * Reduces the ride state of a step to one of three choices and starts or stops the two sources to
 * match. StartAudio acts only when the choice differs from the stored one, while the pitch is set
 * on every moving step.
 */
#include "vehicle/bike_sfx.h"

#include <algorithm>

// At 30 m/s the ramp is half way: 0.9 + 0.3 × 0.5 = 1.05.
float BikeSfx::pedallingPitch(float speed) { return 0.9f + 0.3f * std::clamp((speed - 10.0f) / 40.0f, 0.0f, 1.0f); }

float BikeSfx::freewheelingPitch(float speed) { return 0.9f + 0.3f * std::clamp((speed - 5.0f) / 15.0f, 0.0f, 1.0f); }

void BikeSfx::SetAudio(bool isPedaling, bool braking, float speed) {
  // Without this test a later change of choice would start a source again after Crash().
  if (crashed) return;
  if (speed > 1.0f && isPedaling) {
    StartAudio(BikeAudioType::Pedals);
    pedallingSfx->setPitch(pedallingPitch(speed));
  } else if (speed > 1.0f && !braking) {
    StartAudio(BikeAudioType::Freewheel);
    freewheelingSfx->setPitch(freewheelingPitch(speed));
  } else {
    StartAudio(BikeAudioType::None);
  }
}

void BikeSfx::StartAudio(BikeAudioType audioType) {
  if (audioType == currentAudioType) return;
  switch (audioType) {
    case BikeAudioType::Pedals:
      pedallingSfx->play();
      freewheelingSfx->stop();
      break;
    case BikeAudioType::Freewheel:
      pedallingSfx->stop();
      freewheelingSfx->play();
      break;
    case BikeAudioType::None:
      pedallingSfx->stop();
      freewheelingSfx->stop();
      break;
  }
  currentAudioType = audioType;
}

void BikeSfx::Crash() {
  crashed = true;
  pedallingSfx->stop();
  freewheelingSfx->stop();
}

void BikeSfx::Bake() {
  pedallingSfx->stop();
  freewheelingSfx->stop();
}
