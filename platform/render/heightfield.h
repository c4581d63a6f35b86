// A regular grid of heights: the shape shared by the terrain's mesh, its height query and its
// physics collider.
//
// Sample (x, z) sits at local point (x * spacing, heights[z * samplesX + x], z * spacing): the grid
// starts at its own origin and grows along +x and +z.
#pragma once

#include <vector>

#include "platform/math/types.h"

namespace engine {

struct Heightfield {
  int samplesX = 0;            // samples along x (at least 2)
  int samplesZ = 0;            // samples along z (at least 2)
  float spacing = 1.0f;        // distance between neighbouring samples (m)
  std::vector<float> heights;  // samplesX * samplesZ heights (m), row by row along x

  // A flat grid of the given shape; throws EngineError for fewer than 2 samples a side or a
  // spacing that is not a positive finite number.
  static Heightfield flat(int samplesX, int samplesZ, float spacing);

  float sizeX() const { return static_cast<float>(samplesX - 1) * spacing; }  // (m)
  float sizeZ() const { return static_cast<float>(samplesZ - 1) * spacing; }  // (m)
  // Height of one sample (m); throws IndexOutOfRangeError outside the grid.
  float at(int x, int z) const;
  float& at(int x, int z);
  // Surface height (m) at a local point, bilinear between the four surrounding samples. Points
  // outside the grid read the nearest edge.
  float heightAt(float localX, float localZ) const;
  // Upward unit normal at a local point, from the slopes of the bilinear surface.
  Vec3 normalAt(float localX, float localZ) const;
};

}  // namespace engine
