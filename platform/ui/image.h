// A picture stretched over its rectangle, tinted by its colour; without a picture, a flat
// rectangle of its colour.
#pragma once

#include "platform/ui/graphic.h"
#include "platform/ui/picture.h"
#include "platform/ui/rect_transform.h"

namespace engine {

class Image final : public Graphic {
 public:
  // The picture; empty draws a flat rectangle.
  Sprite sprite;
  // Keeps the picture's width-to-height ratio, centred in the rectangle.
  bool preserveAspect = false;
  // Nine-slice border (picture pixels, drawn as canvas units): the corners keep their size and
  // the edges and middle stretch, so a rounded panel stays round at any size. 0 stretches all.
  float sliceBorder = 0.0f;

  void setSprite(Sprite picture) { sprite = std::move(picture); }
  void draw(UiDrawList& list) override;

 private:
  void drawSliced(UiDrawList& list, const Rect& r);
};

}  // namespace engine
