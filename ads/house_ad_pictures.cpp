/*
 * Produces two pictures pixel by pixel in memory. The ad's image is checked, cropped about its
 * centre, copied with its rows turned over and given rounded top corners through its alpha. The
 * cross is drawn from the distance of each pixel to two diagonal lines. Both turn distances into
 * soft edges with the same coverage function.
 */
#include "ads/house_ad_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>

namespace {

// Distances are in pixels, negative inside the shape. From -0.5 inwards the result is 255, from
// 0.5 outwards it is 0, and a pixel centre right on the edge gets 128.
std::uint8_t coverageByte(float signedDistance) {
  // One pixel of ramp across the edge, as the UI's own generated pictures have.
  return static_cast<std::uint8_t>(std::lround(std::clamp(0.5f - signedDistance, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

engine::Sprite cardPictureFrom(const engine::RgbaImage& image, float areaAspect, float topCornerRadius) {
  if (image.width <= 0 || image.height <= 0) return nullptr;
  // Widened before multiplying, so large dimensions do not overflow int. The exact match keeps the
  // row copies below within the source buffer.
  const std::size_t expected = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
  if (image.pixels.size() != expected) return nullptr;

  int cropWidth = image.width;
  int cropHeight = image.height;
  if (std::isfinite(areaAspect) && areaAspect > 0.0f) {
    const float imageAspect = static_cast<float>(image.width) / static_cast<float>(image.height);
    // An 800 x 800 image for an area of 560 by 315 is too tall: it keeps its width, is cut to 800
    // / 1.778 = 450 rows and starts at row 175. A wider image loses columns instead. An aspect
    // that is not finite and positive leaves the image uncropped.
    if (imageAspect > areaAspect) {
      cropWidth = std::max(1, static_cast<int>(std::lround(static_cast<float>(image.height) * areaAspect)));
    } else {
      cropHeight = std::max(1, static_cast<int>(std::lround(static_cast<float>(image.width) / areaAspect)));
    }
  }
  const int left = (image.width - cropWidth) / 2;
  const int top = (image.height - cropHeight) / 2;
  // Half the shorter side is the limit, so the two corner circles cannot overlap.
  const float radius = std::clamp(topCornerRadius * static_cast<float>(cropWidth), 0.0f,
                                  0.5f * static_cast<float>(std::min(cropWidth, cropHeight)));

  auto picture = std::make_shared<engine::Picture>();
  picture->width = cropWidth;
  picture->height = cropHeight;
  picture->rgba.resize(static_cast<std::size_t>(cropWidth) * static_cast<std::size_t>(cropHeight) * 4);
  const std::size_t sourceRow = static_cast<std::size_t>(image.width) * 4;
  const std::size_t row = static_cast<std::size_t>(cropWidth) * 4;
  for (int y = 0; y < cropHeight; ++y) {
    // Source rows run top first; picture rows bottom first.
    const std::uint8_t* from =
        image.pixels.data() + sourceRow * static_cast<std::size_t>(top + y) + static_cast<std::size_t>(left) * 4;
    std::uint8_t* to = picture->rgba.data() + row * static_cast<std::size_t>(cropHeight - 1 - y);
    std::copy_n(from, row, to);
    // The rounded corners only reach `radius` rows down from the top.
    const float py = static_cast<float>(y) + 0.5f;  // from the top edge
    if (py >= radius) continue;
    const float right = static_cast<float>(cropWidth) - radius;
    for (int x = 0; x < cropWidth; ++x) {
      const float px = static_cast<float>(x) + 0.5f;
      // Between the two corner centres the top edge is straight, so these pixels keep their alpha.
      if (px >= radius && px <= right) continue;
      const float cornerX = px < radius ? radius : right;
      const float distance = std::hypot(px - cornerX, py - radius) - radius;
      std::uint8_t& alpha = to[static_cast<std::size_t>(x) * 4 + 3];
      // Scales the alpha that is already there, so transparent parts of the source stay
      // transparent: 200 under a coverage of 128 becomes 100.
      alpha = static_cast<std::uint8_t>(alpha * coverageByte(distance) / 255);
    }
  }
  return picture;
}

engine::Sprite makeCross(int size, float strokeFraction) {
  size = std::max(size, 2);
  const float s = static_cast<float>(size);
  // At size 48 and a fraction of 0.16 this is 3.84 pixels, so the strokes run from 4.84 to 43.16
  // on both axes. The minimum of 0.5 keeps strokes of tiny crosses at least a pixel thick.
  const float halfStroke = std::max(0.5f, 0.5f * strokeFraction * s);
  // Stroke ends stay a half stroke inside the square, so the round caps are not clipped.
  const float inset = halfStroke + 1.0f;
  auto picture = std::make_shared<engine::Picture>();
  picture->width = size;
  picture->height = size;
  picture->rgba.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
  // Distance from a point to a line segment. Clamping t makes points beyond an end measure to that
  // end, which is what rounds the caps.
  auto segment = [](float px, float py, float ax, float ay, float bx, float by) {
    const float abx = bx - ax, aby = by - ay;
    const float t = std::clamp(((px - ax) * abx + (py - ay) * aby) / (abx * abx + aby * aby), 0.0f, 1.0f);
    return std::hypot(px - (ax + abx * t), py - (ay + aby * t));
  };
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float px = static_cast<float>(x) + 0.5f;
      const float py = static_cast<float>(y) + 0.5f;
      // The nearer of the two diagonals counts, which joins them into one shape without a doubled
      // edge where they cross.
      const float d = std::min(segment(px, py, inset, inset, s - inset, s - inset),
                               segment(px, py, inset, s - inset, s - inset, inset)) -
                      halfStroke;
      std::uint8_t* p =
          &picture
               ->rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4];
      // Clear pixels are white too, so that filtering at the edges does not mix in a dark fringe.
      p[0] = p[1] = p[2] = 255;
      p[3] = coverageByte(d);
    }
  }
  return picture;
}
