/*
 * Makes pictures either from shapes or from image files. Each shape is described by a distance
 * function that fromDistance() samples per pixel and turns into alpha, leaving the colour white so
 * that a tint can set it. Both ways yield four bytes per pixel with the bottom row first.
 */
#include "platform/ui/picture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "platform/math/types.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace engine {

namespace {

// Fills a white picture whose alpha comes from a signed distance (pixels, negative inside),
// sampled at pixel centres; one pixel of ramp gives the antialiased edge.
// A template, so that the distance is inlined into the loop over the pixels.
template <class Distance>
Sprite fromDistance(int width, int height, const Distance& distance) {
  auto picture = std::make_shared<Picture>();
  // Sizes below 1 become 1, so the pixel buffer is not empty.
  picture->width = std::max(width, 1);
  picture->height = std::max(height, 1);
  picture->rgba.resize(static_cast<std::size_t>(picture->width) * picture->height * 4);
  for (int y = 0; y < picture->height; ++y) {
    for (int x = 0; x < picture->width; ++x) {
      const float d = distance(Vec2(x + 0.5f, y + 0.5f));
      // The edge itself gets alpha 0.5; half a pixel inside is opaque and half a pixel outside is
      // clear.
      const float alpha = std::clamp(0.5f - d, 0.0f, 1.0f);
      uint8_t* p = &picture->rgba[(static_cast<std::size_t>(y) * picture->width + x) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = unitToByte(alpha);
    }
  }
  return picture;
}

float roundedBoxDistance(Vec2 p, Vec2 center, Vec2 halfSize, float radius) {
  // Measures to a box shrunk by the radius, then takes the radius off. For half size 10 by 10 and
  // radius 4, a point 12 right of the centre has q = (6, -6), so the distance is 6 - 4 = 2.
  const Vec2 q = glm::abs(p - center) - halfSize + Vec2(radius);
  return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  // Clamping t keeps the nearest point between the ends; the floor on the divisor covers a segment
  // whose ends coincide.
  const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
  return glm::length(p - (a + ab * t));
}

// Distance to a closed polygon, negative inside (even-odd rule).
float polygonDistance(Vec2 p, const std::vector<Vec2>& polygon) {
  float best = 1e30f;
  bool inside = false;
  // j starts at the last vertex, so the closing edge is included.
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const Vec2 a = polygon[j];
    const Vec2 b = polygon[i];
    best = std::min(best, segmentDistance(p, a, b));
    // Flips for each edge crossed by a ray to the right. The first test also rules out horizontal
    // edges, so the division is not by zero.
    if ((b.y > p.y) != (a.y > p.y) && p.x < (a.x - b.x) * (p.y - b.y) / (a.y - b.y) + b.x) inside = !inside;
  }
  return inside ? -best : best;
}

}  // namespace

Sprite makeRoundedPanel(int width, int height, float radiusPixels) {
  const Vec2 halfSize(width * 0.5f, height * 0.5f);
  // A radius above half the shorter side is cut to it, giving fully round ends.
  const float radius = std::clamp(radiusPixels, 0.0f, std::min(halfSize.x, halfSize.y));
  return fromDistance(width, height, [=](Vec2 p) { return roundedBoxDistance(p, halfSize, halfSize, radius); });
}

Sprite makeStar(int size, int points, float innerRatio) {
  points = std::max(points, 3);
  const float outer = size * 0.5f - 1.0f;
  const float inner = outer * std::clamp(innerRatio, 0.05f, 1.0f);
  const Vec2 center(size * 0.5f);
  std::vector<Vec2> polygon;
  // Tips and notches alternate: 5 points give 10 vertices, 36 degrees apart.
  for (int i = 0; i < points * 2; ++i) {
    // First tip straight up.
    const float angle = std::numbers::pi_v<float> * 0.5f + std::numbers::pi_v<float> * i / points;
    const float r = (i % 2 == 0) ? outer : inner;
    polygon.push_back(center + r * Vec2(std::cos(angle), std::sin(angle)));
  }
  return fromDistance(size, size, [polygon](Vec2 p) { return polygonDistance(p, polygon); });
}

Sprite makePadlock(int size) {
  const float s = static_cast<float>(size);
  const Vec2 bodyCenter(s * 0.5f, s * 0.3f);
  const Vec2 bodyHalf(s * 0.36f, s * 0.26f);
  const Vec2 shackleCenter(s * 0.5f, s * 0.6f);
  const float shackleRadius = s * 0.22f;
  const float shackleHalfWidth = s * 0.06f;
  const Vec2 keyHole(s * 0.5f, s * 0.32f);
  return fromDistance(size, size, [=](Vec2 p) {
    const float body = roundedBoxDistance(p, bodyCenter, bodyHalf, s * 0.06f);
    // The shackle: the upper half of a ring, with straight legs down into the body.
    float shackle;
    if (p.y >= shackleCenter.y) {
      shackle = std::abs(glm::length(p - shackleCenter) - shackleRadius) - shackleHalfWidth;
    } else {
      const float legs = std::abs(std::abs(p.x - shackleCenter.x) - shackleRadius) - shackleHalfWidth;
      // The second term reduces to bodyCenter.y - p.y, so the legs end at the body's centre,
      // hidden inside it.
      shackle = std::max(legs, shackleCenter.y - p.y - (shackleCenter.y - bodyCenter.y));
    }
    const float hole = glm::length(p - keyHole) - s * 0.06f;
    // Taking the larger of body and -hole cuts the keyhole out; taking the smaller with the
    // shackle joins the two shapes.
    return std::min(std::max(body, -hole), shackle);
  });
}

Sprite makeDisc(int size) {
  const Vec2 center(size * 0.5f);
  // Half a pixel less than the half size lets the soft edge fade out just at the picture's border.
  const float radius = size * 0.5f - 0.5f;
  return fromDistance(size, size, [=](Vec2 p) { return glm::length(p - center) - radius; });
}

Sprite loadPicture(const std::string& path, std::string& error) {
  int width = 0, height = 0, channels = 0;
  // Asking for 4 channels makes stb expand every file to RGBA, which the row size below relies on.
  unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
  if (!pixels) {
    error =
        "cannot read the picture '" + path + "': " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown error");
    return nullptr;
  }
  auto picture = std::make_shared<Picture>();
  picture->width = width;
  picture->height = height;
  // Files store the top row first; pictures keep rows bottom to top, like the y-up interface.
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  picture->rgba.resize(rowBytes * height);
  for (int y = 0; y < height; ++y) {
    // With a height of 4, row 0 is copied from file row 3 and row 3 from file row 0.
    std::copy_n(pixels + rowBytes * (height - 1 - y), rowBytes, picture->rgba.data() + rowBytes * y);
  }
  stbi_image_free(pixels);
  return picture;
}

}  // namespace engine
