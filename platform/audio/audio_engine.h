// The scene's sound service: the back end (an OpenAL device, or silence), the global listener
// volume and the global pause.
//
// Made on first use with the null back end; the windowed front end calls openDevice() to get
// sound. When no device opens the game runs silent and says so once in the log. While paused,
// every playing source holds its place; sources started during the pause wait for the resume.
// Paused sources still count as playing.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/core/frame_loop.h"

namespace engine {

class AudioSource;
class Scene;

class AudioEngine final : public FrameSystem {
 public:
  // The scene's audio engine: `of` finds it or throws EngineError, `ensure` makes it on first use (null back end, a
  // frame system).
  static AudioEngine& of(const Scene& scene);
  static AudioEngine& ensure(Scene& scene);
  explicit AudioEngine(Scene& scene);
  ~AudioEngine() override;
  AudioEngine(const AudioEngine&) = delete;
  AudioEngine& operator=(const AudioEngine&) = delete;

  // Opens the default sound device in place of the null back end; false (and one log line) when
  // none opens. Sources that exist keep their state and move to the device.
  bool openDevice();
  // "OpenAL" or "null".
  const char* backendName() const { return backend_->name(); }
  bool hasDevice() const { return hasDevice_; }

  // Global listener volume, 0 (silent) to 1.
  float volume() const { return volume_; }
  void setVolume(float volume);
  // Global pause of every source.
  bool paused() const { return paused_; }
  void setPaused(bool paused);

  AudioBackend& backend() { return *backend_; }

  // Game-clock independent: the null back end's one-shots end in real time.
  void afterFrameStep(float seconds) override;

 private:
  friend class AudioSource;
  void add(AudioSource& source);
  void remove(AudioSource& source);

  std::unique_ptr<AudioBackend> backend_;
  bool hasDevice_ = false;
  float volume_ = 1.0f;
  bool paused_ = false;
  std::vector<AudioSource*> sources_;  // sources with a voice
  Scene& scene_;
};

}  // namespace engine
