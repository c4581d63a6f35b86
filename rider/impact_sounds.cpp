#include "rider/impact_sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/errors.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

// One impact's character.
struct Impact {
  float startHz;    // pitch at the moment of the hit
  float endHz;      // pitch it falls to
  float fallRate;   // how fast the pitch falls (1/s)
  float decayRate;  // how fast the knock dies away (1/s)
  float seconds;    // clip length
  float crunch;     // share of noise at the start, 0..1
  float amplitude;  // peak, fraction of full scale
};

bool impactNamed(const std::string& weight, Impact& impact) {
  if (weight == "light") impact = {260.0f, 120.0f, 40.0f, 30.0f, 0.15f, 0.5f, 0.45f};
  else if (weight == "medium") impact = {150.0f, 70.0f, 30.0f, 18.0f, 0.25f, 0.35f, 0.65f};
  else if (weight == "heavy") impact = {95.0f, 38.0f, 20.0f, 9.0f, 0.45f, 0.25f, 0.9f};
  else return false;
  return true;
}

std::int16_t toPcm(float v) { return static_cast<std::int16_t>(std::clamp(v, -1.0f, 1.0f) * 32767.0f); }

std::size_t sampleCount(const Impact& impact, int sampleRate) {
  return static_cast<std::size_t>(impact.seconds * static_cast<float>(sampleRate));
}

std::vector<std::int16_t> synthesise(const Impact& impact, int sampleRate) {
  std::vector<std::int16_t> samples(sampleCount(impact, sampleRate));
  double phase = 0.0;
  std::uint32_t noise = 0x2545F491u;  // a fixed seed: the same clip every run
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(sampleRate);
    const float frequency = impact.endHz + (impact.startHz - impact.endHz) * std::exp(-t * impact.fallRate);
    phase += kTwoPi * frequency / sampleRate;
    noise ^= noise << 13;
    noise ^= noise >> 17;
    noise ^= noise << 5;
    const float white = static_cast<float>(noise) / 2147483648.0f - 1.0f;
    // The crunch dies within a few hundredths of a second; the knock rings on.
    const float crunch = impact.crunch * white * std::exp(-t * 80.0f);
    const float knock = (1.0f - impact.crunch) * static_cast<float>(std::sin(phase));
    samples[i] = toPcm(impact.amplitude * std::exp(-t * impact.decayRate) * (knock + crunch));
  }
  return samples;
}

}  // namespace

engine::AudioClipRef makeImpactSound(const std::string& weight, int sampleRate) {
  Impact impact;
  if (!impactNamed(weight, impact)) throw engine::EngineError(impactSoundProblem(weight));
  // The samples are made when a sound device uploads the clip; the null back end never asks.
  return std::make_shared<engine::AudioClip>("impact " + weight, sampleRate, sampleCount(impact, sampleRate),
                                             [impact, sampleRate] { return synthesise(impact, sampleRate); });
}

std::string impactSoundProblem(const std::string& weight) {
  Impact impact;
  return impactNamed(weight, impact) ? std::string() : "expected an impact weight \"light\", \"medium\" or \"heavy\"";
}
