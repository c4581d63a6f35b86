// The picture of a house ad, generated from a few parameters instead of stored as an image file:
// a vertical gradient, optional diagonal stripes and an optional disc.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

// Linear colour, each channel 0..1.
using Rgb = std::array<float, 3>;

struct CreativePictureParams {
  Rgb top{0.1f, 0.2f, 0.5f};     // gradient colour at the top edge
  Rgb bottom{0.0f, 0.0f, 0.1f};  // gradient colour at the bottom edge
  bool stripes = false;
  Rgb stripeColour{1.0f, 1.0f, 1.0f};
  float stripeOpacity = 0.15f;  // 0..1
  float stripePeriod = 0.1f;    // distance between stripes (fraction of the picture width)
  float stripeAngle = 45.0f;    // direction of the stripes (degrees from vertical)
  bool disc = false;
  Rgb discColour{1.0f, 0.8f, 0.2f};
  float discX = 0.5f;        // centre (fraction of width, from the left)
  float discY = 0.5f;        // centre (fraction of height, from the top)
  float discRadius = 0.25f;  // radius (fraction of height)
};

// Tightly packed 8-bit RGBA rows, top row first.
struct RgbaImage {
  int width = 0;   // (pixels)
  int height = 0;  // (pixels)
  std::vector<std::uint8_t> pixels;
};

// Renders the picture at `width` × `height` (each clamped to 1..4096).
RgbaImage renderCreativePicture(const CreativePictureParams& params, int width, int height);

}  // namespace engine
