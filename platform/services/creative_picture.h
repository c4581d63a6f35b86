// The picture of a house ad, generated from a few parameters instead of stored as an image file:
// a vertical gradient, optional diagonal stripes and an optional disc.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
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

inline constexpr int kMaxCreativePictureSide = 4096;  // (pixels)

// Renders the picture at `width` × `height` (each clamped to 1..kMaxCreativePictureSide).
RgbaImage renderCreativePicture(const CreativePictureParams& params, int width, int height);

// A creative's picture at its size, rendered when its pixels are first read (or ahead, by
// render()): a loaded ad that is never drawn, as in a headless run, never renders one. Not
// thread-safe: one thread at a time, as an ad hands its picture from the loader to the main
// thread.
class CreativePicture {
 public:
  CreativePicture(const CreativePictureParams& params, int width, int height);

  // Clamped as rendering clamps them; known without rendering.
  int width() const { return width_; }
  int height() const { return height_; }

  // The pixels, rendered on the first read after construction or release().
  const RgbaImage& image() const;
  bool rendered() const { return image_.has_value(); }
  void render() const { (void)image(); }
  // Lets go of the pixels once they are copied where they are drawn from; a later read renders
  // them again, the same.
  void release() { image_.reset(); }

 private:
  CreativePictureParams params_;
  int width_;
  int height_;
  mutable std::optional<RgbaImage> image_;
};

}  // namespace engine
