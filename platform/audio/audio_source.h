// Plays a clip: play, stop, is-playing, pitch, loop and volume.
//
// Stopped when disabled, like any sound of an object that goes away. Writing pitch, volume or loop
// applies at once, also to a playing sound.
#pragma once

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"

namespace engine {

class AudioEngine;

class AudioSource final : public Component {
 public:
  // Starts the clip when the source is first enabled.
  bool playOnAwake = false;

  const AudioClipRef& clip() const { return clip_; }
  // A new clip takes effect at the next play. With a sound device it is made ready here (its
  // samples synthesised and uploaded), when content is loaded, not when it first plays.
  void setClip(AudioClipRef clip);

  // Playback speed and pitch factor (1 = as recorded).
  float pitch() const { return pitch_; }
  void setPitch(float pitch);
  // 0 to 1.
  float volume() const { return volume_; }
  void setVolume(float volume);
  bool loop() const { return loop_; }
  void setLoop(bool loop);

  // Starts the clip from its beginning (restarting it when playing); nothing when not active.
  void play();
  void stop();
  // Plays (from the beginning) or stops: the response to a switch that passes its state.
  void setPlaying(bool on) { on ? play() : stop(); }
  // Playing, including while held by the global pause.
  bool isPlaying() const;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class AudioEngine;
  AudioEngine& engine() const;
  // Creates the voice on first use (at the latest when enabled), gives it the current settings and
  // makes the clip ready.
  AudioBackend::Voice voice();
  void applySettings();
  // The engine is replacing its back end: drop the voice id, keep the intent.
  void forgetVoice() { voice_ = 0; }

  AudioClipRef clip_;
  float pitch_ = 1.0f;
  float volume_ = 1.0f;
  bool loop_ = false;
  bool startedOnce_ = false;
  bool wantsPlay_ = false;  // started and not stopped (held while globally paused)
  AudioBackend::Voice voice_ = 0;
  AudioEngine* engine_ = nullptr;
};

}  // namespace engine
