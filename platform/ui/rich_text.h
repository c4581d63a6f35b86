// Rich-text markup: <size=N>...</size> and <color=#RRGGBB>/<color=#RRGGBBAA>...</color>, nested.
//
// Markup that is not one of these tags, or is malformed (a bad number or colour, a closing tag
// with nothing open), is kept as literal text, so a stray '<' in a name is shown as typed. Tags
// left open run to the end of the text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/color.h"

namespace engine {

// One stretch of text with one style.
struct TextRun {
  std::u32string text;  // code points
  float size = 0.0f;    // font size (pixels)
  Color color = kWhite;
  bool colorTagged = false;  // the colour comes from a tag (and overrides the label's colour)
};

// Splits `text` (UTF-8) into styled runs; with `richText` false the whole text is one literal run.
// Adjacent characters with the same style share a run; empty runs are dropped.
void parseRichText(std::string_view text, float baseSize, const Color& baseColor, bool richText,
                   std::vector<TextRun>& runs);

// UTF-8 to code points; invalid bytes become U+FFFD.
std::u32string decodeUtf8(std::string_view text);

}  // namespace engine
