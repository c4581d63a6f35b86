// Smooth 2D noise for generated terrain and textures.
#pragma once

#include <vector>

namespace engine {

// Perlin noise summed over `octaves` (each twice the frequency and half the amplitude of the one
// before), about -1..1. Coordinates are in noise periods; `seed` picks an unrelated pattern.
float fractalNoise2(float x, float y, int octaves, int seed);

// fractalNoise2 at every point of a grid, bit for bit, for much less work than point by point:
// element [row * xs.size() + column] is fractalNoise2(xs[column], ys[row], octaves, seed).
std::vector<float> fractalNoiseGrid(const std::vector<float>& xs, const std::vector<float>& ys, int octaves, int seed);

// One octave of 2D Perlin noise mapped into [0, 1] (0.5 on the integer grid).
float perlin01(float x, float y);

// One octave of 2D Perlin noise, about -1..1: stb_perlin's 3D noise at z = 0 (no wrapping, the
// same `seed`), value for value.
float perlinNoise2(float x, float y, int seed);

}  // namespace engine
