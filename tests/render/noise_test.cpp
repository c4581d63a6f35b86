// The 2D noise against stb_perlin's 3D noise it stands in for: terrain heights, and so the
// colliders and every ride, depend on these values being the same numbers.
#include <gtest/gtest.h>
#include <stb/stb_perlin.h>

#include <bit>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/render/noise.h"

namespace {

// The sum of octaves as it was built on the 3D noise alone, each octave at its own depth.
float fractalNoiseFrom3d(float x, float y, int octaves, int seed) {
  float sum = 0.0f, amplitude = 1.0f, frequency = 1.0f, norm = 0.0f;
  for (int i = 0; i < octaves; ++i) {
    sum += amplitude *
           stb_perlin_noise3_seed(x * frequency, y * frequency, 0.37f * static_cast<float>(i), 0, 0, 0, seed + i);
    norm += amplitude;
    amplitude *= 0.5f;
    frequency *= 2.0f;
  }
  return norm > 0.0f ? sum / norm * 1.6f : 0.0f;
}

TEST(PerlinNoise2, IsTheThreeDimensionalNoiseAtDepthZero) {
  struct Case {
    float x, y;
    int seed;
  };
  // Lattice points, cell middles, both sides of zero, the 256-cell wrap, far away, seeds past 255.
  const Case cases[] = {{0.0f, 0.0f, 0},        {1.0f, 2.0f, 7},        {-1.0f, -3.0f, 91},     {0.5f, 0.5f, 0},
                        {-0.5f, 2.25f, 255},    {255.9f, 256.1f, 3},    {1000.3f, -777.7f, 44}, {1e-7f, -1e-7f, 300},
                        {-1e-7f, 0.999999f, 1}, {12345.67f, 0.01f, 128}};
  for (const Case& c : cases) {
    EXPECT_EQ(engine::perlinNoise2(c.x, c.y, c.seed), stb_perlin_noise3_seed(c.x, c.y, 0.0f, 0, 0, 0, c.seed))
        << c.x << ", " << c.y << " seed " << c.seed;
  }
  std::mt19937 random(2024);
  std::uniform_real_distribution<float> coordinate(-300.0f, 300.0f);
  std::uniform_int_distribution<int> seed(0, 255);
  int differing = 0;
  for (int i = 0; i < 200000; ++i) {
    const float x = coordinate(random), y = coordinate(random);
    const int s = seed(random);
    if (engine::perlinNoise2(x, y, s) != stb_perlin_noise3_seed(x, y, 0.0f, 0, 0, 0, s)) ++differing;
  }
  EXPECT_EQ(differing, 0);
}

TEST(FractalNoise2, GivesBitForBitTheSumOfThreeDimensionalOctaves) {
  // The terrain's hills (4 octaves) and its colour mottling (2), on the grids the tracks use and
  // at random points; compared as bit patterns, so even the sign of a zero must agree.
  std::mt19937 random(77);
  std::uniform_real_distribution<float> coordinate(-50.0f, 50.0f);
  std::uniform_int_distribution<int> octaves(1, 5);
  std::uniform_int_distribution<int> seed(0, 300);
  int differing = 0;
  for (int i = 0; i < 100000; ++i) {
    const float x = coordinate(random), y = coordinate(random);
    const int o = octaves(random), s = seed(random);
    if (std::bit_cast<std::uint32_t>(engine::fractalNoise2(x, y, o, s)) !=
        std::bit_cast<std::uint32_t>(fractalNoiseFrom3d(x, y, o, s)))
      ++differing;
  }
  for (int z = 0; z < 201; ++z) {
    for (int x = 0; x < 201; ++x) {
      const float wx = static_cast<float>(x) * 3.0f / 70.0f, wz = static_cast<float>(z) * 3.0f / 70.0f;
      if (std::bit_cast<std::uint32_t>(engine::fractalNoise2(wx, wz, 4, 7)) !=
          std::bit_cast<std::uint32_t>(fractalNoiseFrom3d(wx, wz, 4, 7)))
        ++differing;
      const float mx = static_cast<float>(x) * 3.0f / 9.0f, mz = static_cast<float>(z) * 3.0f / 9.0f;
      if (std::bit_cast<std::uint32_t>(engine::fractalNoise2(mx, mz, 2, 91)) !=
          std::bit_cast<std::uint32_t>(fractalNoiseFrom3d(mx, mz, 2, 91)))
        ++differing;
    }
  }
  EXPECT_EQ(differing, 0);
}

}  // namespace

namespace {

TEST(FractalNoiseGrid, GivesBitForBitWhatFractalNoise2GivesAtEachPoint) {
  struct Case {
    std::vector<float> xs, ys;
    int octaves, seed;
  };
  // The tracks' hills and mottling grids (a row of samples 3 m apart over 70 m and 9 m features),
  // negative and lattice coordinates, one octave and many, seeds past 255.
  std::vector<float> hills, mottle;
  for (int i = 0; i < 201; ++i) {
    hills.push_back(static_cast<float>(i) * 3.0f / 70.0f);
    mottle.push_back(static_cast<float>(i) * 3.0f / 9.0f);
  }
  const std::vector<Case> cases = {{hills, hills, 4, 7},
                                   {mottle, mottle, 2, 91},
                                   {{-3.5f, -1.0f, 0.0f, 0.25f, 1.0f, 255.5f}, {-2.0f, 0.0f, 7.75f}, 1, 0},
                                   {{-0.001f, 40.2f, 1000.9f}, {12.5f, -99.1f}, 6, 300},
                                   {{1.0f}, {2.0f}, 0, 3},
                                   {{}, {1.0f, 2.0f}, 3, 5},
                                   {{1.0f, 2.0f}, {}, 3, 5}};
  for (const Case& c : cases) {
    const std::vector<float> grid = engine::fractalNoiseGrid(c.xs, c.ys, c.octaves, c.seed);
    ASSERT_EQ(grid.size(), c.xs.size() * c.ys.size());
    int differing = 0;
    for (std::size_t row = 0; row < c.ys.size(); ++row) {
      for (std::size_t column = 0; column < c.xs.size(); ++column) {
        const float alone = engine::fractalNoise2(c.xs[column], c.ys[row], c.octaves, c.seed);
        if (std::bit_cast<std::uint32_t>(grid[row * c.xs.size() + column]) != std::bit_cast<std::uint32_t>(alone))
          ++differing;
      }
    }
    EXPECT_EQ(differing, 0) << c.octaves << " octaves, seed " << c.seed;
  }
}

}  // namespace
