// Pictures for images: RGBA pixels, loaded from a PNG or generated from a few parameters (rounded
// panels, stars, padlocks), so the interface needs no binary picture files.
//
// Generated pictures are white with an antialiased alpha mask; an Image's colour tints them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Picture {
  int width = 0;              // (pixels)
  int height = 0;             // (pixels)
  std::vector<uint8_t> rgba;  // rows bottom to top, 4 bytes per pixel
};

// Shared, immutable once made; the UI renderer uploads each one once.
using Sprite = std::shared_ptr<const Picture>;

// A rectangle with rounded corners of `radiusPixels`.
Sprite makeRoundedPanel(int width, int height, float radiusPixels);
// A star with `points` tips; `innerRatio` is the inner radius over the outer one.
Sprite makeStar(int size, int points = 5, float innerRatio = 0.45f);
// A padlock: shackle above a body with a key hole.
Sprite makePadlock(int size);
// A filled disc.
Sprite makeDisc(int size);

// A colour channel of 0 to 1 as a byte, rounded half away from zero as std::lround rounds, without
// its library call: generated pictures convert every channel of every pixel.
inline uint8_t unitToByte(float unit) {
  const float scaled = unit * 255.0f;
  const int whole = static_cast<int>(scaled);
  return static_cast<uint8_t>(scaled - static_cast<float>(whole) >= 0.5f ? whole + 1 : whole);
}

// A PNG (or other stb_image format) file; nullptr and `error` set when it cannot be read.
Sprite loadPicture(const std::string& path, std::string& error);

}  // namespace engine
