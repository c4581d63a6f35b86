/*
 * Builds a height grid and answers queries about its surface. Both point queries turn local
 * coordinates into a cell and a fraction with locate, then read that cell's four corners through
 * at, so height and slope come from the same bilinear patch.
 */
#include "platform/render/heightfield.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/errors.h"

namespace engine {

Heightfield Heightfield::flat(int samplesX, int samplesZ, float spacing) {
  if (samplesX < 2 || samplesZ < 2) {
    throw EngineError("A heightfield needs at least 2 samples a side (got " + std::to_string(samplesX) + " x " +
                      std::to_string(samplesZ) + ")");
  }
  // The negated comparison also refuses NaN, for which every ordering test is false; infinity
  // passes it and needs the second test.
  if (!(spacing > 0.0f) || !std::isfinite(spacing)) {
    throw EngineError("A heightfield's sample spacing must be a positive number of metres (got " +
                      std::to_string(spacing) + ")");
  }
  Heightfield field;
  field.samplesX = samplesX;
  field.samplesZ = samplesZ;
  field.spacing = spacing;
  field.heights.assign(static_cast<std::size_t>(samplesX) * static_cast<std::size_t>(samplesZ), 0.0f);
  return field;
}

float Heightfield::at(int x, int z) const {
  // x needs its own check: in a grid 4 samples wide, x = 5 in row 0 would otherwise read index 5,
  // a valid sample of row 1.
  if (x < 0 || x >= samplesX) throwIndexOutOfRange(static_cast<std::size_t>(x), static_cast<std::size_t>(samplesX));
  return checkedAt(heights, z * samplesX + x);
}

float& Heightfield::at(int x, int z) {
  if (x < 0 || x >= samplesX) throwIndexOutOfRange(static_cast<std::size_t>(x), static_cast<std::size_t>(samplesX));
  return checkedAt(heights, z * samplesX + x);
}

namespace {

// Cell index and the fraction inside it along one axis, clamped to the grid.
void locate(float local, float spacing, int samples, int& cell, float& fraction) {
  const float g = std::clamp(local / spacing, 0.0f, static_cast<float>(samples - 1));
  // The far edge belongs to the last cell: with 5 samples, g = 4 gives cell 3 and fraction 1, so
  // cell + 1 stays on the grid.
  cell = std::min(static_cast<int>(g), samples - 2);
  fraction = g - static_cast<float>(cell);
}

}  // namespace

float Heightfield::heightAt(float localX, float localZ) const {
  if (samplesX < 2 || samplesZ < 2 || !std::isfinite(localX) || !std::isfinite(localZ)) return 0.0f;
  int cx = 0, cz = 0;
  float fx = 0.0f, fz = 0.0f;
  locate(localX, spacing, samplesX, cx, fx);
  locate(localZ, spacing, samplesZ, cz, fz);
  const float h00 = at(cx, cz), h10 = at(cx + 1, cz), h01 = at(cx, cz + 1), h11 = at(cx + 1, cz + 1);
  const float near = h00 + (h10 - h00) * fx;
  const float far = h01 + (h11 - h01) * fx;
  return near + (far - near) * fz;
}

Vec3 Heightfield::normalAt(float localX, float localZ) const {
  if (samplesX < 2 || samplesZ < 2) return kUp;
  int cx = 0, cz = 0;
  float fx = 0.0f, fz = 0.0f;
  locate(localX, spacing, samplesX, cx, fx);
  locate(localZ, spacing, samplesZ, cz, fz);
  const float h00 = at(cx, cz), h10 = at(cx + 1, cz), h01 = at(cx, cz + 1), h11 = at(cx + 1, cz + 1);
  // The slopes of the cell's two x edges, blended by fz: rises of 2 and 4 at fz = 0.5 with 2 m
  // spacing give 1.5.
  const float dhdx = ((h10 - h00) * (1.0f - fz) + (h11 - h01) * fz) / spacing;
  const float dhdz = ((h01 - h00) * (1.0f - fx) + (h11 - h10) * fx) / spacing;
  // A surface y = h(x, z) has the normal (-dh/dx, 1, -dh/dz); the fixed 1 keeps its length above
  // zero.
  return glm::normalize(Vec3(-dhdx, 1.0f, -dhdz));
}

}  // namespace engine
