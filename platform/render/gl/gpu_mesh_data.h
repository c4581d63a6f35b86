// A mesh as the GL holds it: a compact copy of its vertices and indices for the buffers. A
// software GL keeps its buffers in the process's memory, so the 44-byte vertex (five float
// vectors) is packed to 32 bytes (normals as 16-bit and colours as 8-bit normalized integers,
// which the shader reads back as floats; colours are 0..1 as a Vertex says), and a mesh whose
// indices fit 16 bits gets them at half the size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/render/mesh.h"

namespace engine::gl {

struct GpuVertex {
  float position[3];
  std::int16_t normal[4];  // x, y, z as signed normalized (+-32767 is +-1), then a zero
  float uv[2];
  std::uint8_t color[4];  // r, g, b as unsigned normalized (0..255 is 0..1, clamped), then 255
};
static_assert(sizeof(GpuVertex) == 32, "the GL's vertex layout expects 32 bytes");

struct GpuMeshData {
  std::vector<GpuVertex> vertices;
  std::vector<std::uint16_t> shortIndices;  // when every index fits 16 bits
  std::vector<std::uint32_t> longIndices;   // otherwise

  bool shortIndexed() const { return longIndices.empty(); }
  std::size_t indexCount() const { return shortIndexed() ? shortIndices.size() : longIndices.size(); }
};

GpuVertex packVertex(const Vertex& vertex);
GpuMeshData packMesh(const Mesh& mesh);

}  // namespace engine::gl
