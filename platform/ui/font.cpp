#include "platform/ui/font.h"


#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace engine {

namespace {
constexpr int kAtlasWidth = 1024;
constexpr int kAtlasHeight = 512;
}  // namespace

std::unique_ptr<Font> Font::fromBytes(const std::string& bytes, const std::string& path, std::string& error) {
  const std::vector<unsigned char> data(bytes.begin(), bytes.end());
  stbtt_fontinfo info;
  if (data.empty() || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
    error = "the font file '" + path + "' is not a TrueType font";
    return nullptr;
  }

  constexpr int count = static_cast<int>(kLast - kFirst + 1);
  std::vector<unsigned char> bitmap(static_cast<std::size_t>(kAtlasWidth) * kAtlasHeight);
  std::vector<stbtt_bakedchar> baked(count);
  const int used = stbtt_BakeFontBitmap(data.data(), 0, kBakedPixelHeight, bitmap.data(), kAtlasWidth, kAtlasHeight,
                                        static_cast<int>(kFirst), count, baked.data());
  if (used <= 0) {
    error = "the font '" + path + "' does not fit its atlas";
    return nullptr;
  }

  auto font = std::unique_ptr<Font>(new Font());
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
  const float scale = stbtt_ScaleForPixelHeight(&info, kBakedPixelHeight);
  font->ascent_ = ascent * scale;
  font->descent_ = descent * scale;
  font->lineGap_ = lineGap * scale;

  // The baked bitmap is top row first; the atlas keeps rows bottom to top like every picture.
  auto atlas = std::make_shared<Picture>();
  atlas->width = kAtlasWidth;
  atlas->height = kAtlasHeight;
  atlas->rgba.resize(bitmap.size() * 4);
  for (int y = 0; y < kAtlasHeight; ++y) {
    for (int x = 0; x < kAtlasWidth; ++x) {
      uint8_t* p = &atlas->rgba[(static_cast<std::size_t>(y) * kAtlasWidth + x) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = bitmap[static_cast<std::size_t>(kAtlasHeight - 1 - y) * kAtlasWidth + x];
    }
  }
  font->atlas_ = std::move(atlas);

  font->glyphs_.resize(count);
  for (int i = 0; i < count; ++i) {
    const stbtt_bakedchar& b = baked[i];
    Glyph& g = font->glyphs_[i];
    g.advance = b.xadvance;
    const float w = static_cast<float>(b.x1 - b.x0);
    const float h = static_cast<float>(b.y1 - b.y0);
    g.visible = w > 0.0f && h > 0.0f;
    g.boxMin = Vec2(b.xoff, -b.yoff - h);
    g.boxMax = Vec2(b.xoff + w, -b.yoff);
    g.uvMin = Vec2(static_cast<float>(b.x0) / kAtlasWidth, 1.0f - static_cast<float>(b.y1) / kAtlasHeight);
    g.uvMax = Vec2(static_cast<float>(b.x1) / kAtlasWidth, 1.0f - static_cast<float>(b.y0) / kAtlasHeight);
  }
  return font;
}

std::unique_ptr<Font> Font::fallback() {
  auto font = std::unique_ptr<Font>(new Font());
  font->glyphs_.resize(kLast - kFirst + 1);
  for (Glyph& g : font->glyphs_) g.advance = kBakedPixelHeight * 0.55f;
  return font;
}

const Font::Glyph& Font::glyph(char32_t codepoint) const {
  if (codepoint < kFirst || codepoint > kLast) codepoint = U'?';
  return glyphs_[codepoint - kFirst];
}

}  // namespace engine
