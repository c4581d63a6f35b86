#include "platform/render/texture.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/errors.h"

namespace engine {
namespace {

std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Cheap deterministic grain: a hash of the pixel coordinates to 0..1.
float grain(int x, int y) {
  unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

}  // namespace

Texture Texture::solid(int width, int height, const Vec3& color) {
  if (width < 1 || height < 1) {
    throw EngineError("A texture needs at least 1 x 1 pixels (got " + std::to_string(width) + " x " +
                      std::to_string(height) + ")");
  }
  Texture t;
  t.width = width;
  t.height = height;
  t.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) t.setPixel(x, y, Vec4(color, 1.0f));
  }
  return t;
}

void Texture::setPixel(int x, int y, const Vec4& color) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  const std::size_t i =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  rgba[i] = toByte(color.x);
  rgba[i + 1] = toByte(color.y);
  rgba[i + 2] = toByte(color.z);
  rgba[i + 3] = toByte(color.w);
}

Texture makeCheckerTexture(int size, int cells, const Vec3& a, const Vec3& b) {
  Texture t = Texture::solid(size, size, a);
  const int cell = std::max(1, size / std::max(cells, 1));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      if (((x / cell) + (y / cell)) % 2 == 1) t.setPixel(x, y, Vec4(b, 1.0f));
    }
  }
  return t;
}

Texture makeRoadTexture() {
  constexpr int kWidth = 128;
  constexpr int kHeight = 256;
  Texture t = Texture::solid(kWidth, kHeight, Vec3(0.2f));
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / kWidth;
      const float v = (static_cast<float>(y) + 0.5f) / kHeight;
      float shade = 0.17f + 0.07f * grain(x, y);
      const bool edgeLine = (u > 0.04f && u < 0.075f) || (u > 0.925f && u < 0.96f);
      const bool centreDash = std::abs(u - 0.5f) < 0.018f && v < 0.5f;
      const bool shoulder = u < 0.025f || u > 0.975f;
      if (edgeLine || centreDash) shade = 0.85f + 0.08f * grain(x + 7, y);
      if (shoulder) shade = 0.32f + 0.1f * grain(x, y + 3);
      t.setPixel(x, y, Vec4(Vec3(shade), 1.0f));
    }
  }
  return t;
}

}  // namespace engine
