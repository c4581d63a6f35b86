// Real text: shaped with the font's kerning, glyphs for all the font covers, rasterised at the
// height they show so a large title is as sharp as a label.
#include <gtest/gtest.h>

#include "platform/ui/font.h"
#include "platform/ui/text_layout.h"
#include "tests/ui/ui_fixture.h"

namespace uitest {
namespace {

float advanceOf(const engine::Font& font, std::u32string_view text) {
  std::vector<engine::Font::Shaped> shaped;
  font.shape(text, shaped);
  float sum = 0.0f;
  for (const auto& g : shaped) sum += g.advance;
  return sum;
}

TEST(Font, PairsAreKernedAsTheFontAsks) {
  UiFixture ui;
  const engine::Font& font = ui.ui().font();
  ASSERT_TRUE(font.drawsText());
  // "AV" and "To" are kerned together in DejaVu Sans; "HH" is not.
  EXPECT_LT(advanceOf(font, U"AV"), advanceOf(font, U"A") + advanceOf(font, U"V") - 0.01f);
  EXPECT_LT(advanceOf(font, U"To"), advanceOf(font, U"T") + advanceOf(font, U"o") - 0.01f);
  EXPECT_NEAR(advanceOf(font, U"HH"), 2.0f * advanceOf(font, U"H"), 1e-4f);
}

TEST(Font, CharactersBeyondLatin1AreDrawnAndMissingOnesAreNotGuessed) {
  UiFixture ui;
  const engine::Font& font = ui.ui().font();
  std::vector<engine::Font::Shaped> shaped;
  for (const char32_t* text : {U"Ж", U"€", U"ő", U"Ω", U"→"}) {
    font.shape(text, shaped);
    ASSERT_EQ(shaped.size(), 1u);
    EXPECT_NE(shaped[0].glyph, 0u) << "DejaVu Sans covers U+" << std::hex << static_cast<unsigned>(text[0]);
    EXPECT_TRUE(font.glyph(shaped[0].glyph, 48).visible);
  }
  font.shape(U"\U0001F6B2", shaped);  // the bicycle emoji is not in the font
  ASSERT_EQ(shaped.size(), 1u);
  EXPECT_EQ(shaped[0].glyph, 0u);
}

TEST(Font, GlyphsAreRasterisedAtTheHeightTheyShow) {
  UiFixture ui;
  const engine::Font& font = ui.ui().font();
  std::vector<engine::TextRun> runs;
  engine::parseRichText("H", 100.0f, engine::kWhite, true, runs);
  engine::TextStyle style;
  style.fontSize = 100.0f;
  engine::TextLayout small, large;
  // The same 100-unit title on a canvas drawn 1x and 2.4x: the glyph sits in the same box, but
  // the larger one comes from a raster tall enough not to be stretched.
  engine::layoutText(font, runs, style, engine::Rect{0, 0, 400, 200}, small);
  style.pixelsPerUnit = 2.4f;
  engine::layoutText(font, runs, style, engine::Rect{0, 0, 400, 200}, large);
  ASSERT_EQ(small.glyphs.size(), 1u);
  ASSERT_EQ(large.glyphs.size(), 1u);
  EXPECT_NEAR(small.glyphs[0].box.width, large.glyphs[0].box.width, 2.0f);
  EXPECT_NEAR(small.glyphs[0].box.height, large.glyphs[0].box.height, 2.0f);
  const float smallTexels = (small.glyphs[0].uvMax.y - small.glyphs[0].uvMin.y) * 1024.0f;
  const float largeTexels = (large.glyphs[0].uvMax.y - large.glyphs[0].uvMin.y) * 1024.0f;
  EXPECT_GE(smallTexels, small.glyphs[0].box.height * 1.0f - 2.0f) << "a 100 px title from a smaller raster";
  EXPECT_GE(largeTexels, large.glyphs[0].box.height * 2.4f - 2.0f) << "a 240 px title from a smaller raster";
  EXPECT_EQ(engine::Font::rasterHeightFor(240.0f), 256);
  EXPECT_EQ(engine::Font::rasterHeightFor(100.0f), 128);
  EXPECT_EQ(engine::Font::rasterHeightFor(5000.0f), 256);
}

}  // namespace
}  // namespace uitest

namespace uitest {
namespace {

// Atlas pages hold one coverage byte per texel (white with that alpha), rows bottom to top as
// every picture: the glyph's coverage lies inside its own atlas area and nowhere else is touched.
TEST(Font, AtlasPagesHoldCoverageWhereTheGlyphsSay) {
  UiFixture ui;
  const engine::Font& font = ui.ui().font();
  std::vector<engine::Font::Shaped> shaped;
  font.shape(U"T", shaped);
  ASSERT_EQ(shaped.size(), 1u);
  const engine::Font::Glyph& g = font.glyph(shaped[0].glyph, 64);
  ASSERT_TRUE(g.visible);
  const engine::Sprite& page = font.atlas(g.page);
  ASSERT_TRUE(page);
  EXPECT_TRUE(page->coverageOnly);
  ASSERT_EQ(page->rgba.size(), static_cast<std::size_t>(page->width) * static_cast<std::size_t>(page->height));
  const auto coverage = [&](float u, float v) {
    const int x = static_cast<int>(u * static_cast<float>(page->width));
    const int y = static_cast<int>(v * static_cast<float>(page->height));
    return page
        ->rgba[static_cast<std::size_t>(y) * static_cast<std::size_t>(page->width) + static_cast<std::size_t>(x)];
  };
  // A "T" the right way up: its bar covers the top left of the glyph's area, the bottom left is
  // open and the stem fills the bottom middle.
  const engine::Vec2 size = g.uvMax - g.uvMin;
  EXPECT_GT(coverage(g.uvMin.x + size.x * 0.1f, g.uvMin.y + size.y * 0.95f), 200);
  EXPECT_LT(coverage(g.uvMin.x + size.x * 0.1f, g.uvMin.y + size.y * 0.1f), 30);
  EXPECT_GT(coverage(g.uvMin.x + size.x * 0.5f, g.uvMin.y + size.y * 0.1f), 200);
  // Outside every glyph placed so far (the page fills from its top row down) nothing is covered.
  EXPECT_EQ(coverage(0.5f, 0.02f), 0);
}

}  // namespace
}  // namespace uitest
