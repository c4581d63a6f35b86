// The one translation unit that holds stb_perlin's implementation; other modules that need noise
// call fractalNoise2 rather than compiling it again.
#define STB_PERLIN_IMPLEMENTATION
#include <stb/stb_perlin.h>

#include "platform/render/noise.h"

#include <vector>

namespace engine {

namespace {

float ease(float a) { return ((a * 6 - 15) * a + 10) * a * a * a; }

// Where one coordinate falls in the noise lattice, worked out as stb_perlin_noise3_internal does
// (unwrapped): the two lattice lines around it, the fraction past the first and its eased weight.
struct LatticeStep {
  int first = 0, second = 0;
  float fraction = 0.0f, weight = 0.0f;

  explicit LatticeStep(float at) {
    const int cell = stb__perlin_fastfloor(at);
    first = cell & 255;
    second = (cell + 1) & 255;
    fraction = at - static_cast<float>(cell);
    weight = ease(fraction);
  }
};

// The lattice steps of every coordinate of `at` times `frequency`.
std::vector<LatticeStep> latticeSteps(const std::vector<float>& at, float frequency) {
  std::vector<LatticeStep> steps;
  steps.reserve(at.size());
  for (float a : at) steps.emplace_back(a * frequency);
  return steps;
}

// stb_perlin's twelve gradient directions, read back through its own gradient function.
struct Basis {
  float axis[12][3] = {};
  Basis() {
    for (int i = 0; i < 12; ++i) {
      axis[i][0] = stb__perlin_grad(i, 1.0f, 0.0f, 0.0f);
      axis[i][1] = stb__perlin_grad(i, 0.0f, 1.0f, 0.0f);
      axis[i][2] = stb__perlin_grad(i, 0.0f, 0.0f, 1.0f);
    }
  }
};

// One corner's gradient term, g.x * x + g.y * y + g.z * z added up in stb__perlin_grad's order,
// with the products along y and z (the same for a whole cell of a row) made beforehand.
struct CornerTerm {
  float gx = 0.0f, yTerm = 0.0f, zTerm = 0.0f;
  float at(float x) const { return gx * x + yTerm + zTerm; }
};

// The gradient terms at the corners of one lattice cell of a row, as stb_perlin_noise3_internal
// hashes them: [dx][dy][dz], 1 for the far line of an axis. A row of samples (many to a cell)
// works them out again only where it enters the next cell.
struct CellCorners {
  CornerTerm at[2][2][2];

  CellCorners(const LatticeStep& x, const LatticeStep& y, const LatticeStep& z, unsigned char seed) {
    static const Basis basis;
    const int r[2] = {stb__perlin_randtab[x.first + seed], stb__perlin_randtab[x.second + seed]};
    const float ys[2] = {y.fraction, y.fraction - 1}, zs[2] = {z.fraction, z.fraction - 1};
    for (int dx = 0; dx < 2; ++dx) {
      const int ry[2] = {stb__perlin_randtab[r[dx] + y.first], stb__perlin_randtab[r[dx] + y.second]};
      for (int dy = 0; dy < 2; ++dy) {
        for (int dz = 0; dz < 2; ++dz) {
          const float* g = basis.axis[stb__perlin_randtab_grad_idx[ry[dy] + (dz ? z.second : z.first)]];
          at[dx][dy][dz] = {g[0], g[1] * ys[dy], g[2] * zs[dz]};
        }
      }
    }
  }
};

// Walks the grid row by row, keeping a lattice cell's corner gradients while the columns stay in
// that cell, and adds `amplitude` times `value(corners, column, row)` into `sums`.
template <class Value>
void addOctave(const std::vector<LatticeStep>& columns, const std::vector<LatticeStep>& rows, const LatticeStep& z,
               unsigned char seed, float amplitude, std::vector<float>& sums, Value value) {
  if (columns.empty()) return;
  std::size_t i = 0;
  for (const LatticeStep& y : rows) {
    CellCorners c(columns.front(), y, z, seed);
    int cell = columns.front().first;
    for (const LatticeStep& x : columns) {
      if (x.first != cell) {
        c = CellCorners(x, y, z, seed);
        cell = x.first;
      }
      sums[i++] += amplitude * value(c, x, y);
    }
  }
}

// One 3D octave at depth `depth` added into `sums` (times `amplitude`) over the grid, step for
// step the arithmetic of stb_perlin_noise3_internal with the per-column, per-row, per-cell and
// per-octave parts worked out once.
void addOctave3(const std::vector<LatticeStep>& columns, const std::vector<LatticeStep>& rows, float depth,
                unsigned char seed, float amplitude, std::vector<float>& sums) {
  const LatticeStep z(depth);
  const float w = z.weight;
  addOctave(columns, rows, z, seed, amplitude, sums,
            [w](const CellCorners& c, const LatticeStep& x, const LatticeStep& y) {
              const float near = x.fraction, far = x.fraction - 1;
              const float n00 = stb__perlin_lerp(c.at[0][0][0].at(near), c.at[0][0][1].at(near), w);
              const float n01 = stb__perlin_lerp(c.at[0][1][0].at(near), c.at[0][1][1].at(near), w);
              const float n10 = stb__perlin_lerp(c.at[1][0][0].at(far), c.at[1][0][1].at(far), w);
              const float n11 = stb__perlin_lerp(c.at[1][1][0].at(far), c.at[1][1][1].at(far), w);
              const float n0 = stb__perlin_lerp(n00, n01, y.weight), n1 = stb__perlin_lerp(n10, n11, y.weight);
              return stb__perlin_lerp(n0, n1, x.weight);
            });
}

// The first octave (depth 0) added into `sums` over the grid: perlinNoise2's arithmetic.
void addOctave2(const std::vector<LatticeStep>& columns, const std::vector<LatticeStep>& rows, unsigned char seed,
                float amplitude, std::vector<float>& sums) {
  addOctave(columns, rows, LatticeStep(0.0f), seed, amplitude, sums,
            [](const CellCorners& c, const LatticeStep& x, const LatticeStep& y) {
              const float near = x.fraction, far = x.fraction - 1;
              const float n0 = stb__perlin_lerp(c.at[0][0][0].at(near), c.at[0][1][0].at(near), y.weight);
              const float n1 = stb__perlin_lerp(c.at[1][0][0].at(far), c.at[1][1][0].at(far), y.weight);
              return stb__perlin_lerp(n0, n1, x.weight);
            });
}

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

std::vector<float> fractalNoiseGrid(const std::vector<float>& xs, const std::vector<float>& ys, int octaves, int seed) {
  // Octave by octave, each point's sum grows in the order fractalNoise2 adds to it.
  std::vector<float> sums(xs.size() * ys.size(), 0.0f);
  float amplitude = 1.0f;
  float frequency = 1.0f;
  float norm = 0.0f;
  for (int i = 0; i < octaves; ++i) {
    const std::vector<LatticeStep> columns = latticeSteps(xs, frequency), rows = latticeSteps(ys, frequency);
    if (i == 0) {
      addOctave2(columns, rows, static_cast<unsigned char>(seed), amplitude, sums);
    } else {
      addOctave3(columns, rows, 0.37f * static_cast<float>(i), static_cast<unsigned char>(seed + i), amplitude, sums);
    }
    norm += amplitude;
    amplitude *= 0.5f;
    frequency *= 2.0f;
  }
  for (float& sum : sums) sum = norm > 0.0f ? sum / norm * 1.6f : 0.0f;
  return sums;
}

float perlin01(float x, float y) {
  const float n = perlinNoise2(x, y, 0);
  return n < -1.0f ? 0.0f : n > 1.0f ? 1.0f : 0.5f * (n + 1.0f);
}

}  // namespace engine
