#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>
#include <random>

namespace engine {

AudioClip::AudioClip(std::string name, int sampleRate, std::size_t sampleCount, Synthesiser synthesiser)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      sampleCount_(sampleCount),
      synthesiser_(std::move(synthesiser)) {}

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<int16_t> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), sampleCount_(samples.size()) {
  synthesiser_ = [samples = std::move(samples)] { return samples; };
}

std::vector<int16_t> AudioClip::synthesise() const {
  std::vector<int16_t> samples = synthesiser_ && sampleCount_ > 0 ? synthesiser_() : std::vector<int16_t>();
  // The length was promised before the samples existed: a synthesiser that breaks the promise is
  // a fault the tests catch; a player hears the promised length.
  assert(samples.size() == sampleCount_);
  samples.resize(sampleCount_);
  return samples;
}

namespace {

int16_t toPcm(float value) { return static_cast<int16_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f)); }

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

std::vector<int16_t> toneSamples(int cycles, std::size_t count, float amplitude) {
  std::vector<int16_t> samples(count);
  const double step = static_cast<double>(cycles) / static_cast<double>(count);  // cycles per sample
  for (std::size_t i = 0; i < count; ++i) {
    samples[i] = toPcm(amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * step * i)));
  }
  return samples;
}

std::vector<int16_t> noiseSamples(std::size_t count, float cutoffHz, float amplitude, unsigned seed, int sampleRate) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
  const float alpha = 1.0f - std::exp(-kTwoPi * std::max(cutoffHz, 1.0f) / sampleRate);
  std::vector<float> filtered(count);
  float state = 0.0f;
  float peak = 1e-6f;
  for (std::size_t i = 0; i < count; ++i) {
    state += alpha * (uniform(random) - state);
    filtered[i] = state;
    peak = std::max(peak, std::abs(state));
  }
  // Cross-fade the last tenth into the start so the loop seam is continuous.
  const std::size_t fade = count / 10;
  for (std::size_t i = 0; i < fade; ++i) {
    const float t = static_cast<float>(i) / fade;
    filtered[i] = filtered[i] * t + filtered[count - fade + i] * (1.0f - t);
  }
  filtered.resize(count - fade);
  std::vector<int16_t> samples(filtered.size());
  for (std::size_t i = 0; i < filtered.size(); ++i) samples[i] = toPcm(amplitude * filtered[i] / peak);
  return samples;
}

std::vector<int16_t> clickSamples(std::size_t count, float amplitude, int sampleRate) {
  std::vector<int16_t> samples(count);
  for (std::size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / sampleRate;
    samples[i] = toPcm(amplitude * std::exp(-t * 600.0f) * std::sin(kTwoPi * 3200.0f * t));
  }
  return samples;
}

std::vector<int16_t> thudSamples(std::size_t count, float amplitude, int sampleRate) {
  std::vector<int16_t> samples(count);
  double phase = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / sampleRate;
    // A pitch that falls from 110 Hz to 45 Hz, as a body hitting the ground sounds.
    const float frequency = 45.0f + 65.0f * std::exp(-t * 25.0f);
    phase += kTwoPi * frequency / sampleRate;
    samples[i] = toPcm(amplitude * std::exp(-t * 14.0f) * static_cast<float>(std::sin(phase)));
  }
  return samples;
}

}  // namespace

AudioClipRef makeTone(float frequencyHz, float seconds, float amplitude, int sampleRate) {
  std::string name = "tone " + std::to_string(static_cast<int>(frequencyHz)) + " Hz";
  if (frequencyHz <= 0.0f || seconds <= 0.0f || sampleRate <= 0) {
    return std::make_shared<AudioClip>(std::move(name), sampleRate, std::vector<int16_t>());
  }
  // Whole cycles and a whole number of samples: pick the cycle count whose length in samples is
  // closest to an integer, so the loop seam has no phase jump.
  const int cycles = std::max(1, static_cast<int>(std::lround(seconds * frequencyHz)));
  const auto count = static_cast<std::size_t>(std::lround(cycles * sampleRate / frequencyHz));
  return std::make_shared<AudioClip>(std::move(name), sampleRate, count,
                                     [=] { return toneSamples(cycles, count, amplitude); });
}

AudioClipRef makeFilteredNoise(float seconds, float cutoffHz, float amplitude, unsigned seed, int sampleRate) {
  const auto count = static_cast<std::size_t>(std::max(0.0f, seconds) * sampleRate);
  // The cross-fade folds the last tenth onto the start.
  return std::make_shared<AudioClip>("noise", sampleRate, count - count / 10,
                                     [=] { return noiseSamples(count, cutoffHz, amplitude, seed, sampleRate); });
}

AudioClipRef makeClick(float amplitude, int sampleRate) {
  const auto count = static_cast<std::size_t>(0.012f * sampleRate);
  return std::make_shared<AudioClip>("click", sampleRate, count,
                                     [=] { return clickSamples(count, amplitude, sampleRate); });
}

AudioClipRef makeThud(float amplitude, int sampleRate) {
  const auto count = static_cast<std::size_t>(0.25f * sampleRate);
  return std::make_shared<AudioClip>("thud", sampleRate, count,
                                     [=] { return thudSamples(count, amplitude, sampleRate); });
}

}  // namespace engine
