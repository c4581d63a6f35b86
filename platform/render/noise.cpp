// The one translation unit that holds stb_perlin's implementation; other modules that need noise
// call fractalNoise2 rather than compiling it again.
#define STB_PERLIN_IMPLEMENTATION
#include <stb/stb_perlin.h>

#include "platform/render/noise.h"

namespace engine {

float fractalNoise2(float x, float y, int octaves, int seed) {
  float sum = 0.0f;
  float amplitude = 1.0f;
  float frequency = 1.0f;
  float norm = 0.0f;
  for (int i = 0; i < octaves; ++i) {
    sum += amplitude *
           stb_perlin_noise3_seed(x * frequency, y * frequency, 0.37f * static_cast<float>(i), 0, 0, 0, seed + i);
    norm += amplitude;
    amplitude *= 0.5f;
    frequency *= 2.0f;
  }
  return norm > 0.0f ? sum / norm * 1.6f : 0.0f;
}

float perlin01(float x, float y) {
  const float n = stb_perlin_noise3(x, y, 0.0f, 0, 0, 0);
  return n < -1.0f ? 0.0f : n > 1.0f ? 1.0f : 0.5f * (n + 1.0f);
}

}  // namespace engine
