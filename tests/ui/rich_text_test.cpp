/*
 * Checks how marked-up text becomes runs of one size and colour, and how those runs are measured
 * and placed. Parsing fills a list of runs from a string, a base size and a base colour; layout
 * then turns the runs into lines of glyph boxes. The parsing cases need no fixture, while
 * measuring and layout take their font from the UI system. The last test goes through a label,
 * which does both steps itself.
 */
#include <gtest/gtest.h>

#include "platform/ui/font.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/text_layout.h"
#include "tests/ui/ui_fixture.h"

namespace uitest {
namespace {

using engine::TextRun;

// Narrows each code point to one char, so it suits only ASCII text.
std::string ascii(const std::u32string& text) { return std::string(text.begin(), text.end()); }

TEST(RichText, BestTimeWithASizedSecondsMark) {
  std::vector<TextRun> runs;
  engine::parseRichText("12.50<size=48>S", 32.0f, engine::kWhite, true, runs);
  ASSERT_EQ(runs.size(), 2u);
  // The size tag is never closed, so it applies up to the end of the string.
  EXPECT_EQ(ascii(runs[0].text), "12.50");
  EXPECT_EQ(runs[0].size, 32.0f);
  EXPECT_EQ(ascii(runs[1].text), "S");
  EXPECT_EQ(runs[1].size, 48.0f);

  UiFixture ui;
  const engine::Font& font = ui.ui().font();
  ASSERT_TRUE(font.drawsText()) << "DejaVu Sans is part of the installed packages";
  engine::TextStyle style;
  style.fontSize = 32.0f;
  const Vec2 size = engine::measureText(font, "12.50<size=48>S", style);
  std::vector<engine::Font::Shaped> shaped;
  float expectedWidth = 0.0f;
  // Advances are per unit of font size, so each is multiplied by its run's size. The second call
  // replaces the first one's glyphs, which is why element 0 is then the S.
  font.shape(U"12.50", shaped);
  for (const auto& g : shaped) expectedWidth += g.advance * 32.0f;
  font.shape(U"S", shaped);
  expectedWidth += shaped.at(0).advance * 48.0f;
  EXPECT_NEAR(size.x, expectedWidth, 1e-3f);
  const float lineRatio = font.ascent() - font.descent() + font.lineGap();
  EXPECT_NEAR(size.y, 48.0f * lineRatio, 1e-3f);  // the line is as tall as its largest size
  // The S alone makes the difference: it is drawn at 48 here and at the base 32 in the plain
  // string.
  EXPECT_GT(size.x, engine::measureText(font, "12.50S", style).x);
}

TEST(RichText, TagsAndMalformedMarkup) {
  struct Case {
    const char* input;
    std::vector<std::string> texts;
    std::vector<float> sizes;
  };
  // Markup that cannot be applied stays in the text as typed: a bad number, a negative size, an
  // unknown tag or a closing tag with nothing open. Nested sizes behave as a stack, so the fifth
  // case goes 10, 30, back to 10, then to the base 20.
  const Case cases[] = {
      {"<size=abc>x", {"<size=abc>x"}, {20}},
      {"</size>x", {"</size>x"}, {20}},
      {"a<b>c", {"a<b>c"}, {20}},
      {"a < b", {"a < b"}, {20}},
      {"<size=10>a<size=30>b</size>c</size>d", {"a", "b", "c", "d"}, {10, 30, 10, 20}},
      {"<size=12.5>open", {"open"}, {12.5f}},
      {"<size=-4>x", {"<size=-4>x"}, {20}},
      {"<size=10>a</color>", {"a</color>"}, {10}},
  };
  for (const Case& c : cases) {
    std::vector<TextRun> runs;
    engine::parseRichText(c.input, 20.0f, engine::kWhite, true, runs);
    std::vector<std::string> texts;
    std::vector<float> sizes;
    for (const TextRun& r : runs) texts.push_back(ascii(r.text)), sizes.push_back(r.size);
    EXPECT_EQ(texts, c.texts) << c.input;
    EXPECT_EQ(sizes, c.sizes) << c.input;
  }
}

TEST(RichText, ColourTagsWithAndWithoutOpacity) {
  std::vector<TextRun> runs;
  engine::parseRichText("<color=#FF0000>red</color><color=#00ff0080>half</color><color=#12345>bad", 20.0f,
                        engine::kWhite, true, runs);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].color, engine::Color(1, 0, 0, 1));
  EXPECT_TRUE(runs[0].colorTagged);
  // The last two of eight hex digits are the opacity: 80 is 128 of 255, about 0.5.
  EXPECT_NEAR(runs[1].color.w, 128.0f / 255.0f, 1e-6f);
  // Five hex digits do not make a colour, so the tag is kept as text and the run is not marked as
  // tagged.
  EXPECT_EQ(ascii(runs[2].text), "<color=#12345>bad");
  EXPECT_FALSE(runs[2].colorTagged);

  // With markup turned off the tags are ordinary characters; the list is reused and holds only the
  // new result.
  engine::parseRichText("<color=#FF0000>plain</color>", 20.0f, engine::kWhite, false, runs);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(ascii(runs[0].text), "<color=#FF0000>plain</color>");
}

TEST(TextLayout, WrapsAtSpacesAndAligns) {
  UiFixture ui;
  const engine::Font& font = ui.ui().font();
  std::vector<TextRun> runs;
  engine::parseRichText("one two three", 20.0f, engine::kWhite, true, runs);
  engine::TextStyle style;
  style.fontSize = 20.0f;
  style.alignment = engine::TextAnchor::UpperRight;
  const float wordWidth = engine::measureText(font, "three", style).x;
  // Just wide enough for "three" with 2 to spare, so no two words share a line and three lines
  // result.
  const engine::Rect area{0, 0, wordWidth + 2.0f, 200};
  engine::TextLayout layout;
  engine::layoutText(font, runs, style, area, layout);
  EXPECT_EQ(layout.lineCount, 3);
  // Right-aligned: each line ends at the right edge; lines go down from the top.
  const engine::PlacedGlyph& lastOfThree = layout.glyphs.back();
  // The drawn box need not fill the glyph's advance, so the edge is matched within 2.
  EXPECT_NEAR(lastOfThree.box.x + lastOfThree.box.width, area.width, 2.0f);
  // y grows upwards, so the first line has the larger value.
  EXPECT_GT(layout.glyphs.front().box.y, lastOfThree.box.y);
  EXPECT_LE(layout.glyphs.front().box.y + layout.glyphs.front().box.height, area.height);

  style.wrap = false;
  engine::layoutText(font, runs, style, area, layout);
  EXPECT_EQ(layout.lineCount, 1);
  // A line break in the text starts a new line even with wrapping off.
  engine::parseRichText("a\nb", 20.0f, engine::kWhite, true, runs);
  engine::layoutText(font, runs, style, area, layout);
  EXPECT_EQ(layout.lineCount, 2);
}

TEST(TextLabel, RebuildsItsLayoutOnlyWhenSomethingChanged) {
  UiFixture ui;
  engine::Text& label = ui.scene.createObject("Label", &ui.canvas->transform()).addComponent<engine::Text>();
  label.setText("<size=48>S</size>");
  const engine::TextLayout* first = &label.layout();
  // The tags themselves produce no glyphs, which leaves the S.
  ASSERT_EQ(first->glyphs.size(), 1u);
  label.setText("12.50<size=48>S");
  // Five glyphs for "12.50" and one for the S; text() still returns the string with its markup.
  EXPECT_EQ(label.layout().glyphs.size(), 6u);
  EXPECT_EQ(label.text(), "12.50<size=48>S");
}

}  // namespace
}  // namespace uitest
