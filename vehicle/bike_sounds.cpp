/*
 * Synthesises the two bike loops as 16-bit samples from filtered noise and, for the freewheel,
 * short decaying sine bursts. Each maker returns a clip holding a sample count and a callback; the
 * callback mixes the layers in floating point and converts them at the end. Both sides take the
 * count from loopSampleCount, so the announced length matches the data. Clips are chosen by name
 * through makeBikeLoop.
 */
#include "vehicle/bike_sounds.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "platform/core/errors.h"

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kLoopSeconds = 2.0f;

// Clamping comes first because a value beyond ±1 would not fit in 16 bits; -1 becomes -32767, so
// the scale is symmetric.
std::int16_t toPcm(float value) {
  return static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
}

// Low-passed noise that is periodic over `count` samples: the filter runs over the buffer twice so
// that its state at the seam is the one it has at the start.
std::vector<float> periodicHum(std::size_t count, float cutoffHz, int sampleRate, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
  std::vector<float> white(count);
  for (float& w : white) w = uniform(random);
  // One-pole smoothing factor: 180 Hz at 48000 samples a second gives about 0.023, so each output
  // moves 2.3% of the way to the new noise value.
  const float alpha = 1.0f - std::exp(-kTwoPi * cutoffHz / static_cast<float>(sampleRate));
  std::vector<float> out(count);
  float state = 0.0f;
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < count; ++i) {
      state += alpha * (white[i] - state);
      out[i] = state;
    }
  }
  // The tiny floor avoids a division by zero on a silent buffer. Scaling the loudest sample to ±1
  // makes the mixing gains below true peak levels.
  float peak = 1e-6f;
  for (float v : out) peak = std::max(peak, std::abs(v));
  for (float& v : out) v /= peak;
  return out;
}

std::vector<std::int16_t> toPcmSamples(const std::vector<float>& signal) {
  std::vector<std::int16_t> samples(signal.size());
  for (std::size_t i = 0; i < signal.size(); ++i) samples[i] = toPcm(signal[i]);
  return samples;
}

std::size_t loopSampleCount(int sampleRate) {
  return static_cast<std::size_t>(kLoopSeconds * static_cast<float>(sampleRate));
}

std::vector<std::int16_t> pedallingSamples(int sampleRate) {
  const std::size_t count = loopSampleCount(sampleRate);
  const std::vector<float> hum = periodicHum(count, 180.0f, sampleRate, 21);
  // A different seed from the hum's, so the two layers are not filtered copies of the same noise.
  const std::vector<float> chain = periodicHum(count, 2400.0f, sampleRate, 22);
  std::vector<float> signal(count);
  // Three crank turns per loop (90 rpm), two pedal strokes per turn.
  constexpr float kStrokesPerLoop = 6.0f;
  for (std::size_t i = 0; i < count; ++i) {
    const float phase = static_cast<float>(i) / static_cast<float>(count);
    // Swings from 0 to 1 and back six times; the whole number of cycles makes the last sample lead
    // into the first. The chain's gain thus moves between 0.06 and 0.16.
    const float stroke = 0.5f - 0.5f * std::cos(kTwoPi * kStrokesPerLoop * phase);
    signal[i] = 0.35f * hum[i] + (0.06f + 0.10f * stroke) * chain[i];
  }
  return toPcmSamples(signal);
}

std::vector<std::int16_t> freewheelSamples(int sampleRate) {
  const std::size_t count = loopSampleCount(sampleRate);
  const std::vector<float> hum = periodicHum(count, 160.0f, sampleRate, 31);
  std::vector<float> signal(count);
  for (std::size_t i = 0; i < count; ++i) signal[i] = 0.25f * hum[i];
  // 36 ticks a second, each a short bright ring; slight differences in loudness keep it mechanical
  // rather than electronic.
  constexpr int kTicks = static_cast<int>(36 * kLoopSeconds);
  // Whole samples between ticks: at 48000 Hz, 96000 / 72 gives 1333, and the 24 left over only
  // lengthen the gap at the seam.
  const auto spacing = count / kTicks;
  const auto tickLength = static_cast<std::size_t>(0.006f * static_cast<float>(sampleRate));
  for (int tick = 0; tick < kTicks; ++tick) {
    const float loudness = 0.30f + 0.06f * static_cast<float>(tick % 3);
    const std::size_t start = static_cast<std::size_t>(tick) * spacing;
    for (std::size_t j = 0; j < tickLength && start + j < count; ++j) {
      const float t = static_cast<float>(j) / static_cast<float>(sampleRate);
      // The envelope has fallen to e^-5.4, about 0.5%, when the 6 ms tick is cut off, so hardly
      // any step remains.
      signal[start + j] += loudness * std::exp(-t * 900.0f) * std::sin(kTwoPi * 4100.0f * t);
    }
  }
  return toPcmSamples(signal);
}

}  // namespace

// The samples are made when a sound device uploads the clip; the null back end never asks.
engine::AudioClipRef makePedallingLoop(int sampleRate) {
  // The rate is captured by value because the callback runs after this function has returned.
  return std::make_shared<engine::AudioClip>("pedalling loop", sampleRate, loopSampleCount(sampleRate),
                                             [sampleRate] { return pedallingSamples(sampleRate); });
}

engine::AudioClipRef makeFreewheelLoop(int sampleRate) {
  return std::make_shared<engine::AudioClip>("freewheel loop", sampleRate, loopSampleCount(sampleRate),
                                             [sampleRate] { return freewheelSamples(sampleRate); });
}

std::string bikeLoopProblem(const std::string& name) {
  if (name == "pedalling" || name == "freewheel" || name == "none") return {};
  return "unknown bike loop \"" + name + "\" (expected pedalling, freewheel or none)";
}

engine::AudioClipRef makeBikeLoop(const std::string& name) {
  // Unknown names throw here, so only "none" reaches the null return.
  if (std::string problem = bikeLoopProblem(name); !problem.empty()) throw engine::EngineError(problem);
  if (name == "pedalling") return makePedallingLoop();
  if (name == "freewheel") return makeFreewheelLoop();
  return nullptr;
}
