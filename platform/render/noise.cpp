// The one translation unit that holds stb_perlin's implementation; other modules that need noise
// call fractalNoise2 rather than compiling it again.
#define STB_PERLIN_IMPLEMENTATION
#include <stb/stb_perlin.h>

#include "platform/render/noise.h"

namespace engine {

namespace {

float ease(float a) { return ((a * 6 - 15) * a + 10) * a * a * a; }

}  // namespace

// stb_perlin_noise3_internal at z = 0, unwrapped, step for step. The four corners at z = 1 enter
// there with the weight ease(0) = 0: a + (b - a) * 0 is a but for the sign of a zero, so they are
// left out and the result is the same number.
float perlinNoise2(float x, float y, int seed) {
  const auto s = static_cast<unsigned char>(seed);
  const int px = stb__perlin_fastfloor(x);
  const int py = stb__perlin_fastfloor(y);
  const int x0 = px & 255, x1 = (px + 1) & 255;
  const int y0 = py & 255, y1 = (py + 1) & 255;
  x -= static_cast<float>(px);
  y -= static_cast<float>(py);
  const float u = ease(x);
  const float v = ease(y);
  const int r0 = stb__perlin_randtab[x0 + s];
  const int r1 = stb__perlin_randtab[x1 + s];
  const int r00 = stb__perlin_randtab[r0 + y0];
  const int r01 = stb__perlin_randtab[r0 + y1];
  const int r10 = stb__perlin_randtab[r1 + y0];
  const int r11 = stb__perlin_randtab[r1 + y1];
  const float n00 = stb__perlin_grad(stb__perlin_randtab_grad_idx[r00], x, y, 0.0f);
  const float n01 = stb__perlin_grad(stb__perlin_randtab_grad_idx[r01], x, y - 1, 0.0f);
  const float n10 = stb__perlin_grad(stb__perlin_randtab_grad_idx[r10], x - 1, y, 0.0f);
  const float n11 = stb__perlin_grad(stb__perlin_randtab_grad_idx[r11], x - 1, y - 1, 0.0f);
  const float n0 = stb__perlin_lerp(n00, n01, v);
  const float n1 = stb__perlin_lerp(n10, n11, v);
  return stb__perlin_lerp(n0, n1, u);
}

float fractalNoise2(float x, float y, int octaves, int seed) {
  float sum = 0.0f;
  float amplitude = 1.0f;
  float frequency = 1.0f;
  float norm = 0.0f;
  for (int i = 0; i < octaves; ++i) {
    // Each octave is a slice of the 3D noise at its own depth; the first lies at depth 0, where
    // the 2D noise gives the same values for less work.
    const float depth = 0.37f * static_cast<float>(i);
    const float n = i == 0 ? perlinNoise2(x * frequency, y * frequency, seed)
                           : stb_perlin_noise3_seed(x * frequency, y * frequency, depth, 0, 0, 0, seed + i);
    sum += amplitude * n;
    norm += amplitude;
    amplitude *= 0.5f;
    frequency *= 2.0f;
  }
  return norm > 0.0f ? sum / norm * 1.6f : 0.0f;
}

float perlin01(float x, float y) {
  const float n = perlinNoise2(x, y, 0);
  return n < -1.0f ? 0.0f : n > 1.0f ? 1.0f : 0.5f * (n + 1.0f);
}

}  // namespace engine
