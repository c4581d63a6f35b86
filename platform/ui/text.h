// Rich-text label: draws its text, with <size=N> and <color=#RRGGBB[AA]> tags, aligned and
// wrapped inside its RectTransform, in DejaVu Sans.
//
// The layout is cached and rebuilt only when the text, the style or the rectangle's size changes.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/graphic.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/text_layout.h"

namespace engine {

class Font;

class Text final : public Graphic {
 public:
  Text();

  // The raw text, tags included.
  const std::string& text() const { return text_; }
  void setText(std::string text);
  // Registry-callable form of setText.
  void setTextRef(const std::string& text) { setText(text); }

  // Font size of untagged text (pixels, ascent to descent).
  float fontSize() const { return style_.fontSize; }
  void setFontSize(float size);
  TextAnchor alignment() const { return style_.alignment; }
  void setAlignment(TextAnchor alignment);
  bool wrap() const { return style_.wrap; }
  void setWrap(bool wrap);
  bool richText() const { return style_.richText; }
  void setRichText(bool richText);
  float lineSpacing() const { return style_.lineSpacing; }
  void setLineSpacing(float spacing);

  // The glyphs as laid out in the rectangle (its own space), colours not yet tinted.
  const TextLayout& layout();
  // Size of the text without wrapping (pixels at canvas scale 1).
  Vec2 preferredSize();

  void draw(UiDrawList& list) override;

 private:
  const Font& font();

  std::string text_;
  TextStyle style_;
  bool dirty_ = true;
  Vec2 laidOutSize_{-1.0f};
  std::vector<TextRun> runs_;
  TextLayout layout_;
};

}  // namespace engine
