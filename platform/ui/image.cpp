/*
 * Turns the local rectangle into textured quads, mapping each corner to screen pixels with the
 * object's matrix. draw() picks one of three ways: nine slices, one quad shrunk to the picture's
 * proportions, or one quad over the whole rectangle.
 */
#include "platform/ui/image.h"

#include <algorithm>

#include "platform/core/transform.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/rect_transform.h"

namespace engine {

void Image::drawSliced(UiDrawList& list, const Rect& r) {
  // Border in canvas units, shrunk when the rectangle is smaller than two borders.
  const float border = std::min({sliceBorder, r.width * 0.5f, r.height * 0.5f});
  const float xs[4] = {r.x, r.x + border, r.x + r.width - border, r.x + r.width};
  const float ys[4] = {r.y, r.y + border, r.y + r.height - border, r.y + r.height};
  // Texture cuts use the full border even when the drawn one was shrunk, so corners are squeezed,
  // not cropped. A border of 16 in a picture 64 wide cuts at 0, 0.25, 0.75 and 1.
  const float us[4] = {0.0f, sliceBorder / sprite->width, 1.0f - sliceBorder / sprite->width, 1.0f};
  const float vs[4] = {0.0f, sliceBorder / sprite->height, 1.0f - sliceBorder / sprite->height, 1.0f};
  const Mat4 toScreen = transform().localToWorldMatrix();
  const Color tint = drawColor();
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      const Vec2 points[4] = {
          {xs[column], ys[row]}, {xs[column], ys[row + 1]}, {xs[column + 1], ys[row + 1]}, {xs[column + 1], ys[row]}};
      // Skips empty slices: a width of 20 with a border of 16 shrinks the border to 10, leaving no
      // middle column.
      if (points[0].x >= points[2].x || points[0].y >= points[2].y) continue;
      Vec3 corners[4];
      for (int i = 0; i < 4; ++i) corners[i] = Vec3(toScreen * Vec4(points[i].x, points[i].y, 0.0f, 1.0f));
      list.addQuad(corners, {us[column], vs[row]}, {us[column + 1], vs[row + 1]}, tint, sprite);
    }
  }
}

void Image::draw(UiDrawList& list) {
  Rect r = rectTransform().rect();
  // The picture must exceed two borders, or the texture cuts would meet or cross; preserveAspect
  // takes precedence over slicing.
  if (sliceBorder > 0.0f && sprite && sprite->width > 2 * sliceBorder && sprite->height > 2 * sliceBorder &&
      !preserveAspect) {
    drawSliced(list, r);
    return;
  }
  if (preserveAspect && sprite && sprite->width > 0 && sprite->height > 0 && r.width > 0.0f && r.height > 0.0f) {
    const float pictureAspect = static_cast<float>(sprite->width) / sprite->height;
    const Vec2 center = r.center();
    // A square picture in a 200 by 100 rectangle compares 2 with 1, so the width becomes 100 and x
    // moves in by 50.
    if (r.width / r.height > pictureAspect) {
      r.width = r.height * pictureAspect;
    } else {
      r.height = r.width / pictureAspect;
    }
    r.x = center.x - r.width * 0.5f;
    r.y = center.y - r.height * 0.5f;
  }
  const Mat4 toScreen = transform().localToWorldMatrix();
  const Vec2 points[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
  Vec3 corners[4];
  for (int i = 0; i < 4; ++i) corners[i] = Vec3(toScreen * Vec4(points[i].x, points[i].y, 0.0f, 1.0f));
  list.addQuad(corners, {0.0f, 0.0f}, {1.0f, 1.0f}, drawColor(), sprite);
}

}  // namespace engine
