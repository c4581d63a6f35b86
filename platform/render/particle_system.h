// Puffs of world-space billboards: the tyre smoke. Each `play` emits a burst at the object's world
// position; the particles rise, spread, grow and fade, then die. The pool is allocated once, so
// playing and stepping allocate nothing; when it is full the oldest particles make way.
//
// Limitations: particles are drawn unsorted with alpha blending, which suits soft, similarly
// coloured smoke but not mixed bright and dark effects.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/types.h"

namespace engine {

// Editor settings of a particle system.
struct ParticleSettings {
  int maxParticles = 96;            // pool size
  int burstCount = 6;               // particles per play
  float burstInterval = 0.08f;      // plays closer together than this (s) emit nothing more
  float lifetime = 1.4f;            // life of one particle (s)
  float lifetimeJitter = 0.3f;      // lifetime varies by up to this fraction
  float startSize = 0.25f;          // billboard width at birth (m)
  float endSize = 1.3f;             // billboard width at death (m)
  float riseSpeed = 0.7f;           // upward speed at birth (m/s)
  float spreadSpeed = 0.6f;         // largest sideways speed at birth (m/s)
  float drag = 1.2f;                // speed lost per second, as a fraction
  Vec3 color{0.86f, 0.85f, 0.82f};  // RGB 0..1
  float startAlpha = 0.55f;         // opacity at birth (0..1), fading to 0 at death
  std::uint32_t seed = 12345;       // makes the puffs' scatter repeatable
};

struct Particle {
  Vec3 position{0.0f};    // world (m)
  Vec3 velocity{0.0f};    // world (m/s)
  float age = 0.0f;       // (s)
  float lifetime = 1.0f;  // (s)
};

class ParticleSystem : public Component {
 public:
  ParticleSystem() = default;
  explicit ParticleSystem(const ParticleSettings& settings) : settings_(settings) {}

  const ParticleSettings& settings() const { return settings_; }
  // Takes effect for new particles; a new pool size drops the live particles.
  void setSettings(const ParticleSettings& settings);

  // Emits a burst at the object's world position (unless one was emitted less than
  // burstInterval ago on the game clock, or the system is not active and enabled).
  void play();
  // Removes every live particle.
  void stop();
  int aliveCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }

  // Width (m) and opacity (0..1) of a particle at its age.
  float sizeOf(const Particle& particle) const;
  float alphaOf(const Particle& particle) const;

  // Advances every particle by `seconds` (the frame step calls it with the game clock's step).
  void step(float seconds);

  void awake() override;
  void update() override;
  void onEnable() override;
  void onDisable() override;

 private:
  float random01();
  void reserve();

  ParticleSettings settings_;
  std::vector<Particle> particles_;
  double lastBurstTime_ = -1e9;
  std::uint32_t randomState_ = 0;
};

}  // namespace engine
