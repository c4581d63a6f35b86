// Sound clips as mono 16-bit PCM, and the synthesised ones the game uses so that no binary sound
// files are needed: seamless looping tones, filtered noise, clicks and thuds.
//
// A clip knows its name, rate and length from its description and makes its samples only when
// asked: a headless run, whose null back end never plays a sample, synthesises nothing, and the
// sound device's back end makes them once, when it uploads the clip (its buffer keeps its own
// copy, so no samples stay behind in the clip).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  // Makes the samples; called on every synthesise(), so it must give the same ones each time.
  using Synthesiser = std::function<std::vector<int16_t>()>;

  // A clip of `sampleCount` samples at `sampleRate` that `synthesiser` makes.
  AudioClip(std::string name, int sampleRate, std::size_t sampleCount, Synthesiser synthesiser);
  // A clip of samples already made.
  AudioClip(std::string name, int sampleRate, std::vector<int16_t> samples);

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }  // (samples per second)
  static constexpr int channels() { return 1; }
  std::size_t sampleCount() const { return sampleCount_; }
  bool empty() const { return sampleCount_ == 0; }
  float lengthSeconds() const {
    return sampleRate_ > 0 ? static_cast<float>(sampleCount_) / static_cast<float>(sampleRate_) : 0.0f;
  }

  // The samples, made now: exactly sampleCount() of them.
  std::vector<int16_t> synthesise() const;

 private:
  std::string name_;
  int sampleRate_;
  std::size_t sampleCount_;
  Synthesiser synthesiser_;
};

// Shared and immutable once made; the audio back end uploads each clip once.
using AudioClipRef = std::shared_ptr<const AudioClip>;

inline constexpr int kDefaultSampleRate = 44100;

// A sine tone of `frequencyHz`, about `seconds` long but cut at a whole number of cycles so that
// it loops without a click. `amplitude` is a fraction of full scale.
AudioClipRef makeTone(float frequencyHz, float seconds, float amplitude = 0.5f, int sampleRate = kDefaultSampleRate);
// White noise through a one-pole low-pass at `cutoffHz` (a rolling tyre hiss or a wind rush),
// cross-faded at its ends so that it loops smoothly. Deterministic for a seed.
AudioClipRef makeFilteredNoise(float seconds, float cutoffHz, float amplitude = 0.4f, unsigned seed = 1,
                               int sampleRate = kDefaultSampleRate);
// A short, bright tick (freewheel pawls, interface clicks).
AudioClipRef makeClick(float amplitude = 0.6f, int sampleRate = kDefaultSampleRate);
// A low, decaying knock (an impact).
AudioClipRef makeThud(float amplitude = 0.8f, int sampleRate = kDefaultSampleRate);

}  // namespace engine
