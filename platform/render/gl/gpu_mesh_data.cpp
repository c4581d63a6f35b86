/*
 * Packs a renderer mesh into the arrays for the GL's buffers. Vertices keep their order, so the
 * indices stay valid unchanged.
 */
#include "platform/render/gl/gpu_mesh_data.h"

#include <algorithm>
#include <cmath>

namespace engine::gl {
namespace {

std::int16_t signedNormalized(float v) {
  // Clamping first keeps the result within 16 bits: 1.0 gives 32767, -1.0 gives -32767, and 0.5
  // gives 16383.5, rounded to 16384.
  return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}

std::uint8_t unsignedNormalized(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

GpuVertex packVertex(const Vertex& v) {
  return GpuVertex{
      {v.position.x, v.position.y, v.position.z},
      {signedNormalized(v.normal.x), signedNormalized(v.normal.y), signedNormalized(v.normal.z), 0},
      {v.uv.x, v.uv.y},
      {unsignedNormalized(v.color.x), unsignedNormalized(v.color.y), unsignedNormalized(v.color.z), 255},
  };
}

GpuMeshData packMesh(const Mesh& mesh) {
  GpuMeshData data;
  data.vertices.reserve(mesh.vertices.size());
  for (const Vertex& v : mesh.vertices) data.vertices.push_back(packVertex(v));
  // Decided by the indices themselves, so that a stray index past the vertices stays what it was.
  const bool fitsShort =
      std::all_of(mesh.indices.begin(), mesh.indices.end(), [](std::uint32_t i) { return i <= 0xFFFF; });
  // One index of 65536 moves the whole mesh to 32-bit indices. An empty index list counts as
  // short, which agrees with shortIndexed().
  if (fitsShort) {
    data.shortIndices.reserve(mesh.indices.size());
    for (std::uint32_t i : mesh.indices) data.shortIndices.push_back(static_cast<std::uint16_t>(i));
  } else {
    data.longIndices = mesh.indices;
  }
  return data;
}

}  // namespace engine::gl
