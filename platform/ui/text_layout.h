// Places the glyphs of a rich text inside a rectangle: lines broken at '\n' and, when wrapping, at
// spaces (a word longer than the line is broken between letters), each line as tall as its
// largest size, aligned horizontally and vertically. Each run is shaped by the font (kerning,
// ligatures) before lines are broken.
#pragma once

#include <string_view>
#include <vector>

#include "platform/ui/color.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rich_text.h"

namespace engine {

class Font;

// Where the text block sits in its rectangle.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

struct TextStyle {
  float fontSize = 32.0f;  // (pixels, ascent to descent)
  Color color = kWhite;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;            // break lines at the rectangle's width
  bool richText = true;        // interpret size and colour tags
  float lineSpacing = 1.0f;    // line height multiplier
  float pixelsPerUnit = 1.0f;  // screen pixels per layout unit: picks the glyphs' raster height
};

struct PlacedGlyph {
  char32_t codepoint = 0;
  Rect box;          // quad in the rectangle's space (y up)
  Vec2 uvMin{0.0f};  // atlas area
  Vec2 uvMax{0.0f};
  int page = 0;  // the font's atlas page
  Color color = kWhite;
  bool colorTagged = false;  // colour set by a tag rather than the style
  bool visible = false;      // false for spaces and for the fallback font
};

struct TextLayout {
  std::vector<PlacedGlyph> glyphs;
  Vec2 size{0.0f};  // width of the widest line and height of all lines (pixels)
  int lineCount = 0;
};

// Lays out `runs` in `area`; an area width of 0 or less never wraps.
void layoutText(const Font& font, const std::vector<TextRun>& runs, const TextStyle& style, const Rect& area,
                TextLayout& out);

// Parses `text` with `style` and measures it without wrapping (pixels).
Vec2 measureText(const Font& font, std::string_view text, const TextStyle& style);

}  // namespace engine
