#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace engine {

namespace {

int16_t toPcm(float value) { return static_cast<int16_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f)); }

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

}  // namespace

AudioClipRef makeTone(float frequencyHz, float seconds, float amplitude, int sampleRate) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = "tone " + std::to_string(static_cast<int>(frequencyHz)) + " Hz";
  clip->sampleRate = sampleRate;
  if (frequencyHz <= 0.0f || seconds <= 0.0f || sampleRate <= 0) return clip;
  // Whole cycles and a whole number of samples: pick the cycle count whose length in samples is
  // closest to an integer, so the loop seam has no phase jump.
  const int cycles = std::max(1, static_cast<int>(std::lround(seconds * frequencyHz)));
  const auto count = static_cast<std::size_t>(std::lround(cycles * sampleRate / frequencyHz));
  clip->samples.resize(count);
  const double step = static_cast<double>(cycles) / static_cast<double>(count);  // cycles per sample
  for (std::size_t i = 0; i < count; ++i) {
    clip->samples[i] = toPcm(amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * step * i)));
  }
  return clip;
}

AudioClipRef makeFilteredNoise(float seconds, float cutoffHz, float amplitude, unsigned seed, int sampleRate) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = "noise";
  clip->sampleRate = sampleRate;
  const auto count = static_cast<std::size_t>(std::max(0.0f, seconds) * sampleRate);
  if (count == 0) return clip;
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
  clip->samples.resize(filtered.size());
  for (std::size_t i = 0; i < filtered.size(); ++i) clip->samples[i] = toPcm(amplitude * filtered[i] / peak);
  return clip;
}

AudioClipRef makeClick(float amplitude, int sampleRate) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = "click";
  clip->sampleRate = sampleRate;
  const auto count = static_cast<std::size_t>(0.012f * sampleRate);
  clip->samples.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / sampleRate;
    clip->samples[i] = toPcm(amplitude * std::exp(-t * 600.0f) * std::sin(kTwoPi * 3200.0f * t));
  }
  return clip;
}

AudioClipRef makeThud(float amplitude, int sampleRate) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = "thud";
  clip->sampleRate = sampleRate;
  const auto count = static_cast<std::size_t>(0.25f * sampleRate);
  clip->samples.resize(count);
  double phase = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / sampleRate;
    // A pitch that falls from 110 Hz to 45 Hz, as a body hitting the ground sounds.
    const float frequency = 45.0f + 65.0f * std::exp(-t * 25.0f);
    phase += kTwoPi * frequency / sampleRate;
    clip->samples[i] = toPcm(amplitude * std::exp(-t * 14.0f) * static_cast<float>(std::sin(phase)));
  }
  return clip;
}

}  // namespace engine
