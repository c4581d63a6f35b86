/*
 * Applies the listener volume, the global pause and the change of back end for a scene's sound. It
 * starts on the null back end, which openDevice() can replace once; sources keep their own
 * settings and play intent, so they can be set up again on the device. Sources and engine point at
 * each other, and the destructor cuts the sources' side.
 */
#include "platform/audio/audio_engine.h"

#include <algorithm>
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/system_order.h"

namespace engine {

AudioEngine::AudioEngine(Scene& scene) : backend_(makeNullAudioBackend()), scene_(scene) {}

AudioEngine::~AudioEngine() {
  for (AudioSource* s : sources_) {
    // A source may outlive the engine; with no voice and no engine its later stop() or onDestroy()
    // does nothing here.
    s->forgetVoice();
    s->engine_ = nullptr;
  }
}

AudioEngine& AudioEngine::of(const Scene& scene) { return scene.services().require<AudioEngine>(); }

AudioEngine& AudioEngine::ensure(Scene& scene) {
  if (auto* existing = scene.services().get<AudioEngine>()) return *existing;
  AudioEngine* engine = scene.services().add(std::make_unique<AudioEngine>(scene));
  scene.addSystem(*engine, system_order::kAudio);
  return *engine;
}

bool AudioEngine::openDevice() {
  if (hasDevice_) return true;
  std::string error;
  std::unique_ptr<AudioBackend> device = openOpenAlBackend(error);
  if (!device) {
    Log::warning("Audio: " + error + "; the game runs without sound");
    return false;
  }
  // Voice ids mean something only to the back end that made them, so they are given back before it
  // is replaced.
  for (AudioSource* s : sources_) backend_->destroyVoice(s->voice_), s->forgetVoice();
  backend_ = std::move(device);
  hasDevice_ = true;
  // The new back end has not heard of earlier setVolume() calls.
  backend_->setListenerGain(volume_);
  for (AudioSource* s : sources_) {
    backend_->prepare(s->clip_);
    if (s->wantsPlay_) {
      // Cleared first, so that it stays false when play() returns early, as for an inactive
      // source.
      s->wantsPlay_ = false;
      s->play();
    }
  }
  return true;
}

void AudioEngine::setVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  backend_->setListenerGain(volume_);
}

void AudioEngine::setPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  for (AudioSource* s : sources_) {
    if (!s->voice_) continue;
    if (paused) {
      backend_->pause(s->voice_);
    } else if (s->wantsPlay_) {
      backend_->resume(s->voice_);
    }
  }
}

void AudioEngine::afterFrameStep(float) {
  if (!paused_) backend_->advance(scene_.clock().unscaledDeltaTime());
}

void AudioEngine::add(AudioSource& source) {
  // A source that gets a new voice after the device change is already listed, so sources_ does not
  // grow while openDevice() loops over it.
  if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void AudioEngine::remove(AudioSource& source) { std::erase(sources_, &source); }

}  // namespace engine
