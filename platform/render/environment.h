// The light and air of a scene: one sun, ambient light from sky and ground, the sky gradient and
// distance fog. Colours are display RGB (0..1); shading does not gamma-correct.
#pragma once

#include "platform/math/types.h"

namespace engine {

struct Environment {
  Vec3 sunDirection = glm::normalize(Vec3(-0.45f, -0.75f, 0.5f));  // direction the sunlight travels (unit)
  Vec3 sunColor{1.0f, 0.95f, 0.85f};                               // sunlight colour
  float sunIntensity = 1.05f;                                      // multiplies sunColor
  Vec3 ambientSkyColor{0.42f, 0.50f, 0.62f};                       // ambient light on faces turned up
  Vec3 ambientGroundColor{0.26f, 0.24f, 0.20f};                    // ambient light on faces turned down
  Vec3 skyZenithColor{0.18f, 0.38f, 0.75f};                        // sky straight up
  Vec3 skyHorizonColor{0.72f, 0.82f, 0.92f};                       // sky at the horizon, and the fog
  float fogDensity = 0.004f;                                       // exponential fog density (1/m); 0 turns fog off
};

}  // namespace engine
