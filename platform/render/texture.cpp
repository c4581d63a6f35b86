/*
 * Paints RGBA8 pictures in memory and shrinks them. Pixel (x, y) starts at byte (y * width + x) *
 * 4, and the painters here and halfSize rely on that layout. Float colours pass through toByte,
 * while halfSize averages the stored bytes directly. The checker starts from a solid fill and
 * repaints half of it; the road sizes its own buffer and writes the bytes itself. Results depend
 * on the arguments alone, so the same call gives the same picture.
 */
#include "platform/render/texture.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/errors.h"

namespace engine {
namespace {

// Rounds to nearest rather than truncating: 0.5 gives 127.5, stored as 128. The clamp comes first,
// so 1.2 stores 255 instead of wrapping.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Cheap deterministic grain: a hash of the pixel coordinates to 0..1.
float grain(int x, int y) {
  // Unsigned arithmetic, because these products overflow and only unsigned overflow is defined to
  // wrap.
  unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

}  // namespace

Texture Texture::solid(int width, int height, const Vec3& color) {
  // Checked before the resize, where a negative size cast to size_t would ask for a huge buffer.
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

Texture halfSize(const Texture& t) {
  Texture half;
  half.width = std::max(1, t.width / 2);
  half.height = std::max(1, t.height / 2);
  half.repeat = t.repeat;
  half.rgba.resize(static_cast<std::size_t>(half.width) * static_cast<std::size_t>(half.height) * 4);
  const auto at = [&](int x, int y, int channel) {
    // The clamp matters when a side is already 1 pixel: 2 * x + 1 is then 1, past the end, and
    // pixel 0 is read twice.
    const std::size_t i = (static_cast<std::size_t>(std::min(y, t.height - 1)) * static_cast<std::size_t>(t.width) +
                           static_cast<std::size_t>(std::min(x, t.width - 1))) *
                          4;
    return static_cast<int>(t.rgba[i + static_cast<std::size_t>(channel)]);
  };
  for (int y = 0; y < half.height; ++y) {
    for (int x = 0; x < half.width; ++x) {
      for (int c = 0; c < 4; ++c) {
        const int sum =
            at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) + at(2 * x + 1, 2 * y + 1, c);
        // Adding 2 rounds to nearest: 10, 10, 11, 11 sum to 42, and 44 / 4 stores 11.
        half.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(half.width) + static_cast<std::size_t>(x)) *
                      4 +
                  static_cast<std::size_t>(c)] = static_cast<std::uint8_t>((sum + 2) / 4);
      }
    }
  }
  return half;
}

Texture makeCheckerTexture(int size, int cells, const Vec3& a, const Vec3& b) {
  Texture t = Texture::solid(size, size, a);
  // Whole pixels per square, at least 1 so the divisions below are defined: size 64 with 8 cells
  // gives 8.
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
  // Every pixel is painted below: no fill first. Grey and opaque, a pixel is one byte three times.
  Texture t;
  t.width = kWidth;
  t.height = kHeight;
  t.rgba.resize(static_cast<std::size_t>(kWidth) * kHeight * 4);
  const std::uint8_t opaque = toByte(1.0f);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / kWidth;
      const float v = (static_cast<float>(y) + 0.5f) / kHeight;
      float shade = 0.17f + 0.07f * grain(x, y);
      // Sampled at pixel centres, the edge lines cover columns 5 to 9 and 118 to 122, the dash
      // columns 62 to 65 in rows 0 to 127, and the shoulders the outer three columns. They don't
      // overlap.
      const bool edgeLine = (u > 0.04f && u < 0.075f) || (u > 0.925f && u < 0.96f);
      const bool centreDash = std::abs(u - 0.5f) < 0.018f && v < 0.5f;
      const bool shoulder = u < 0.025f || u > 0.975f;
      if (edgeLine || centreDash) shade = 0.85f + 0.08f * grain(x + 7, y);
      if (shoulder) shade = 0.32f + 0.1f * grain(x, y + 3);
      std::uint8_t* pixel = &t.rgba[(static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4];
      pixel[0] = pixel[1] = pixel[2] = toByte(shade);
      pixel[3] = opaque;
    }
  }
  return t;
}

}  // namespace engine
