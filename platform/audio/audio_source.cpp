/*
 * Keeps a source's settings and play intent, and drives one back-end voice with them. Setters
 * store their value first and pass it on only when a voice exists; voice() hands over the stored
 * values when it makes one. The intent in wantsPlay_ is kept apart from the back end's state, so
 * that the engine can resume or restart the source.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/audio/audio_engine.h"

namespace engine {

AudioEngine& AudioSource::engine() const { return AudioEngine::ensure(scene()); }

AudioBackend::Voice AudioSource::voice() {
  AudioEngine& e = engine();
  if (!voice_) {
    voice_ = e.backend().createVoice();
    // Must be set before applySettings(), which returns at once without an engine.
    engine_ = &e;
    e.add(*this);
    applySettings();
    e.backend().prepare(clip_);
  }
  return voice_;
}

void AudioSource::setClip(AudioClipRef clip) {
  clip_ = std::move(clip);
  if (engine_) engine_->backend().prepare(clip_);
}

void AudioSource::applySettings() {
  if (!voice_ || !engine_) return;
  AudioBackend& backend = engine_->backend();
  backend.setPitch(voice_, pitch_);
  backend.setGain(voice_, volume_);
  backend.setLoop(voice_, loop_);
}

void AudioSource::setPitch(float pitch) {
  pitch_ = pitch;
  applySettings();
}

void AudioSource::setVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  applySettings();
}

void AudioSource::setLoop(bool loop) {
  loop_ = loop;
  applySettings();
}

void AudioSource::play() {
  if (!isActiveAndEnabled()) return;
  const AudioBackend::Voice v = voice();
  // A back end may fail to make a voice and return 0; the next play() then tries again.
  if (!v) return;
  AudioBackend& backend = engine_->backend();
  backend.play(v, clip_);
  // A missing or empty clip leaves no intent, so the source does not count as playing.
  wantsPlay_ = clip_ && !clip_->empty();
  // Started and then held, so that setPaused(false) finds a voice to resume.
  if (engine_->paused()) backend.pause(v);
}

void AudioSource::stop() {
  wantsPlay_ = false;
  if (voice_ && engine_) engine_->backend().stop(voice_);
}

bool AudioSource::isPlaying() const {
  // A one-shot that has ended still has wantsPlay_ set, so the back end is asked as well.
  if (!voice_ || !engine_ || !wantsPlay_) return false;
  AudioBackend& backend = engine_->backend();
  return backend.isPlaying(voice_) || backend.isPaused(voice_);
}

void AudioSource::onEnable() {
  // The voice is made here, not on the first play: a game that starts a sound in mid-ride (the
  // bike switching to its freewheel clicks) must not allocate in its fixed step.
  voice();
  if (playOnAwake && !startedOnce_) {
    // Enabling the source again later does not restart the clip.
    startedOnce_ = true;
    play();
  }
}

void AudioSource::onDisable() { stop(); }

void AudioSource::onDestroy() {
  if (voice_ && engine_) {
    engine_->backend().destroyVoice(voice_);
    engine_->remove(*this);
  }
  voice_ = 0;
  engine_ = nullptr;
}

}  // namespace engine
