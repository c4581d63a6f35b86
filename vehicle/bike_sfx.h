// The bike's rolling sounds: a pedalling loop and a freewheeling loop on two audio sources. The
// controller reports the ride on every fixed step; at most one sound plays, a source is started
// only when the choice changes (so its clip must loop), and the playing sound's pitch rises with the
// speed. A crash silences the bike for good.
#pragma once

#include <cstdint>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

class BikeSfx final : public engine::Component {
 public:
  enum class BikeAudioType : std::int32_t { None = 0, Pedals = 1, Freewheel = 2 };

  // Pedalling sound (a looping clip).
  engine::Ref<engine::AudioSource> pedallingSfx;
  // Freewheeling sound (a looping clip).
  engine::Ref<engine::AudioSource> freewheelingSfx;
  // The sound chosen last.
  BikeAudioType currentAudioType = BikeAudioType::None;
  // Set once the bike has crashed; nothing plays afterwards.
  bool crashed = false;

  // Chooses the sound for this step: pedalling while the rear wheel is on the ground above 1 m/s,
  // freewheeling above 1 m/s when not braking, otherwise silence. `speed` in m/s.
  void SetAudio(bool isPedaling, bool braking, float speed);
  // Stops both sources for good.
  void Crash();
  // Stops both sources; the choice is kept, so they stay silent until it changes.
  void Bake();

  // Pitch of each loop at a speed (m/s): 0.9 at low speed rising to 1.2.
  static float pedallingPitch(float speed);
  static float freewheelingPitch(float speed);

 private:
  void StartAudio(BikeAudioType audioType);
};
