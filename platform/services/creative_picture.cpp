/*
 * Paints a picture on the CPU and keeps the result. Each pixel starts with the gradient colour of
 * its row; the stripes are blended over it, then the disc, so the disc covers the stripes.
 * Positions and sizes given as fractions become pixels once, before the loops. The class stores
 * the parameters and calls the renderer only when pixels are asked for.
 */
#include "platform/services/creative_picture.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float mix(float a, float b, float t) { return a + (b - a) * t; }

std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

RgbaImage renderCreativePicture(const CreativePictureParams& p, int width, int height) {
  RgbaImage image;
  image.width = std::clamp(width, 1, kMaxCreativePictureSide);
  image.height = std::clamp(height, 1, kMaxCreativePictureSide);
  image.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
  const float radians = p.stripeAngle * 3.14159265f / 180.0f;
  const float dirX = std::cos(radians);
  const float dirY = std::sin(radians);
  // The lower bound keeps the division by period away from zero. At width 640, the default 0.1
  // gives 64 pixels.
  const float period = std::max(p.stripePeriod, 1e-3f) * static_cast<float>(image.width);
  const float discR = p.discRadius * static_cast<float>(image.height);
  const float cx = p.discX * static_cast<float>(image.width);
  const float cy = p.discY * static_cast<float>(image.height);

  std::uint8_t* out = image.pixels.data();
  for (int y = 0; y < image.height; ++y) {
    // Dividing by height - 1 lets the last row reach the bottom colour; a single row takes the top
    // one.
    const float t = image.height > 1 ? static_cast<float>(y) / static_cast<float>(image.height - 1) : 0.0f;
    for (int x = 0; x < image.width; ++x, out += 4) {
      const float px = static_cast<float>(x) + 0.5f;
      const float py = static_cast<float>(y) + 0.5f;
      Rgb c{mix(p.top[0], p.bottom[0], t), mix(p.top[1], p.bottom[1], t), mix(p.top[2], p.bottom[2], t)};
      if (p.stripes) {
        // Distance across the stripes, in periods; the first half of each period is a stripe.
        const float across = (px * dirX + py * dirY) / period;
        // floor also handles negative distances: -0.25 gives 0.75, which is outside a stripe.
        if (across - std::floor(across) < 0.5f) {
          for (int i = 0; i < 3; ++i) c[i] = mix(c[i], p.stripeColour[i], std::clamp(p.stripeOpacity, 0.0f, 1.0f));
        }
      }
      if (p.disc) {
        const float d = std::hypot(px - cx, py - cy);
        // With discR 90, a distance of 89.5 gives 1, 90 gives 0.5 and 90.5 gives 0.
        const float coverage = std::clamp(discR - d + 0.5f, 0.0f, 1.0f);  // one pixel of smooth edge
        for (int i = 0; i < 3; ++i) c[i] = mix(c[i], p.discColour[i], coverage);
      }
      out[0] = toByte(c[0]);
      out[1] = toByte(c[1]);
      out[2] = toByte(c[2]);
      out[3] = 255;
    }
  }
  return image;
}

CreativePicture::CreativePicture(const CreativePictureParams& params, int width, int height)
    : params_(params),
      width_(std::clamp(width, 1, kMaxCreativePictureSide)),
      height_(std::clamp(height, 1, kMaxCreativePictureSide)) {}

const RgbaImage& CreativePicture::image() const {
  // Fills the mutable cache from a const method; the returned reference holds until release().
  if (!image_) image_ = renderCreativePicture(params_, width_, height_);
  return *image_;
}

}  // namespace engine
