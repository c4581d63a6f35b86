/*
 * Simulates short-lived smoke puffs on the CPU. A play call adds a burst to one vector, each
 * update ages and moves its particles, and size and opacity are computed on demand from a
 * particle's age. Settings are clamped on the way in, and awake passes the constructor's settings
 * through the same clamps. Enabling registers the system with the scene's renderer; disabling
 * unregisters it and drops the live particles.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/renderer.h"

namespace engine {

void ParticleSystem::setSettings(const ParticleSettings& settings) {
  const bool resize = settings.maxParticles != settings_.maxParticles;
  settings_ = settings;
  // The pool size is clamped first because it is the upper bound for the burst count, and
  // std::clamp needs a bound no lower than 0.
  settings_.maxParticles = std::max(settings_.maxParticles, 1);
  settings_.burstCount = std::clamp(settings_.burstCount, 0, settings_.maxParticles);
  settings_.lifetime = std::max(settings_.lifetime, 0.01f);
  randomState_ = settings_.seed;
  if (resize) {
    particles_.clear();
    particles_.shrink_to_fit();
    reserve();
  }
}

void ParticleSystem::reserve() { particles_.reserve(static_cast<std::size_t>(std::max(settings_.maxParticles, 1))); }

void ParticleSystem::awake() {
  // The size cannot differ from itself here, so this only clamps and reseeds; the pool still has
  // to be reserved.
  setSettings(settings_);
  reserve();
}

float ParticleSystem::random01() {
  // xorshift32: repeatable scatter without a shared generator.
  std::uint32_t x = randomState_ ? randomState_ : 0x9e3779b9u;
  // Xorshift maps zero to zero forever, hence the non-zero replacement above.
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  randomState_ = x;
  // 24 bits fit a float exactly, so results run from 0 to 1, both included.
  return static_cast<float>(x & 0xffffffu) / static_cast<float>(0xffffff);
}

void ParticleSystem::play() {
  if (!isActiveAndEnabled()) return;
  const double now = scene().clock().time();
  if (now - lastBurstTime_ < settings_.burstInterval) return;
  lastBurstTime_ = now;
  if (particles_.capacity() == 0) reserve();
  const Vec3 origin = transform().position();
  const auto capacity = static_cast<std::size_t>(std::max(settings_.maxParticles, 1));
  for (int i = 0; i < settings_.burstCount; ++i) {
    Particle p;
    const float angle = random01() * 6.2831853f;
    // The square root spreads the sideways speeds evenly over a disc; without it they would bunch
    // at the centre.
    const float speed = settings_.spreadSpeed * std::sqrt(random01());
    p.position = origin + Vec3(random01() - 0.5f, 0.0f, random01() - 0.5f) * 0.1f;
    p.velocity =
        Vec3(std::cos(angle) * speed, settings_.riseSpeed * (0.7f + 0.6f * random01()), std::sin(angle) * speed);
    p.lifetime = settings_.lifetime * (1.0f + settings_.lifetimeJitter * (random01() * 2.0f - 1.0f));
    if (particles_.size() < capacity) {
      particles_.push_back(p);
    } else {
      // The oldest particle is the most faded one: replacing it is the least visible loss.
      auto oldest = std::max_element(particles_.begin(), particles_.end(), [](const Particle& a, const Particle& b) {
        return a.age / a.lifetime < b.age / b.lifetime;
      });
      *oldest = p;
    }
  }
}

void ParticleSystem::stop() { particles_.clear(); }

float ParticleSystem::sizeOf(const Particle& particle) const {
  const float t = std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f);
  // Smoke billows out quickly, then slows: ease-out growth.
  const float grow = 1.0f - (1.0f - t) * (1.0f - t);
  return settings_.startSize + (settings_.endSize - settings_.startSize) * grow;
}

float ParticleSystem::alphaOf(const Particle& particle) const {
  const float t = std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f);
  // Opacity climbs from 0 over the first tenth of life: startAlpha 0.55 at t = 0.05 gives 0.55 *
  // 0.5 * 0.95 = 0.26.
  const float fadeIn = std::min(1.0f, t * 10.0f);
  return settings_.startAlpha * fadeIn * (1.0f - t);
}

void ParticleSystem::step(float seconds) {
  if (seconds <= 0.0f) return;
  // Stopping at 0 keeps a long step from reversing the motion.
  const float keep = std::max(0.0f, 1.0f - settings_.drag * seconds);
  for (std::size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += seconds;
    if (p.age >= p.lifetime) {
      // The last particle fills the gap and i stays put, so the moved one is still aged in this
      // step.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.position += p.velocity * seconds;
    p.velocity.x *= keep;
    p.velocity.z *= keep;
    // Warm smoke keeps rising, but slower as it cools.
    p.velocity.y *= std::max(0.0f, 1.0f - 0.5f * settings_.drag * seconds);
    ++i;
  }
}

void ParticleSystem::update() { step(scene().clock().deltaTime()); }

void ParticleSystem::onEnable() { Renderer::ensure(scene()).add(*this); }

void ParticleSystem::onDisable() {
  Renderer::ensure(scene()).remove(*this);
  stop();
}

}  // namespace engine
