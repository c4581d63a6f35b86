#include "platform/ui/text.h"

#include <cmath>

#include "platform/core/transform.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/font.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace engine {

Text::Text() { raycastTarget = false; }

void Text::setText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  dirty_ = true;
}

void Text::setFontSize(float size) {
  style_.fontSize = size > 0.0f ? size : 1.0f;
  dirty_ = true;
}

void Text::setAlignment(TextAnchor alignment) {
  style_.alignment = alignment;
  dirty_ = true;
}

void Text::setWrap(bool wrap) {
  style_.wrap = wrap;
  dirty_ = true;
}

void Text::setRichText(bool richText) {
  style_.richText = richText;
  dirty_ = true;
}

void Text::setLineSpacing(float spacing) {
  style_.lineSpacing = spacing;
  dirty_ = true;
}

const Font& Text::font() { return UiSystem::ensure(scene()).font(); }

const TextLayout& Text::layout() {
  const Rect area = rectTransform().rect();
  // Screen pixels per unit of the rectangle: the glyphs are rasterised at the height they show.
  const float pixelsPerUnit = glm::length(Vec3(transform().localToWorldMatrix()[1]));
  if (dirty_ || area.size() != laidOutSize_ || std::abs(pixelsPerUnit - style_.pixelsPerUnit) > 1e-3f) {
    style_.pixelsPerUnit = pixelsPerUnit > 0.0f && std::isfinite(pixelsPerUnit) ? pixelsPerUnit : 1.0f;
    // The label's colour is applied when drawing, so a colour change needs no new layout.
    parseRichText(text_, style_.fontSize, kWhite, style_.richText, runs_);
    layoutText(font(), runs_, style_, area, layout_);
    laidOutSize_ = area.size();
    dirty_ = false;
  }
  return layout_;
}

Vec2 Text::preferredSize() { return measureText(font(), text_, style_); }

void Text::draw(UiDrawList& list) {
  const TextLayout& placed = layout();
  if (!font().drawsText()) return;
  const Mat4 toScreen = transform().localToWorldMatrix();
  for (const PlacedGlyph& g : placed.glyphs) {
    if (!g.visible) continue;
    const Rect& b = g.box;
    const Vec2 points[4] = {{b.x, b.y}, {b.x, b.y + b.height}, {b.x + b.width, b.y + b.height}, {b.x + b.width, b.y}};
    Vec3 corners[4];
    for (int i = 0; i < 4; ++i) corners[i] = Vec3(toScreen * Vec4(points[i].x, points[i].y, 0.0f, 1.0f));
    // A tagged colour replaces the label's colour but keeps its opacity and state tint.
    const Color tint = drawColor();
    const Color glyphColor =
        g.colorTagged ? multiply(Color(Vec3(g.color), g.color.w * tint.w), Color(Vec3(stateTint), 1.0f)) : tint;
    list.addQuad(corners, g.uvMin, g.uvMax, glyphColor, font().atlas(g.page));
  }
}

}  // namespace engine
