// A TrueType font: text shaped by HarfBuzz (kerning, ligatures, every character the font covers)
// and glyphs rasterised by FreeType at the pixel height they are drawn at, so large titles stay
// as sharp as small labels.
//
// Glyphs are rasterised on first use into alpha atlas pages, one cached entry per glyph and
// raster height; raster heights come in steps (kRasterHeights) so a slowly growing title does not
// fill the atlas. Metrics are given per pixel of font size, a font size being the height from
// descent to ascent. When the font cannot be read, the fallback font keeps layout and measuring
// working (fixed-width boxes) but draws nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/types.h"
#include "platform/ui/picture.h"

struct FT_FaceRec_;
struct FT_LibraryRec_;
struct hb_font_t;

namespace engine {

// The interface's font: a content entry (DejaVu Sans, shipped in the content folder).
inline constexpr const char* kDefaultFontEntry = "fonts/DejaVuSans.ttf";
// Where the system's font package keeps the same font, for scenes built without a content folder.
inline constexpr const char* kSystemFontFolder = "/usr/share/fonts/truetype/dejavu";
inline constexpr const char* kSystemFontFile = "DejaVuSans.ttf";

class Font {
 public:
  // The pixel heights glyphs are rasterised at; text is drawn from the smallest one at least as
  // large as it shows on screen (the largest for anything bigger).
  static constexpr int kRasterHeights[] = {12, 16, 20, 24, 32, 40, 48, 64, 80, 96, 128, 160, 192, 256};

  // One glyph of shaped text; lengths per pixel of font size.
  struct Shaped {
    std::uint32_t glyph = 0;    // glyph index in the font
    std::uint32_t cluster = 0;  // index of the first character it stands for
    float advance = 0.0f;       // pen advance, kerning included
    Vec2 offset{0.0f};          // drawn this far from the pen (y up)
  };

  // A rasterised glyph at one raster height.
  struct Glyph {
    Vec2 boxMin{0.0f};  // quad corners relative to the pen on the baseline, y up (raster pixels)
    Vec2 boxMax{0.0f};
    Vec2 uvMin{0.0f};  // area in its atlas page
    Vec2 uvMax{0.0f};
    int page = 0;          // atlas page
    bool visible = false;  // has pixels to draw
  };

  // Reads a TrueType font from the file's bytes (`name` is for messages); nullptr with `error`
  // set when that fails.
  static std::unique_ptr<Font> fromBytes(const std::string& bytes, const std::string& name, std::string& error);
  // Fixed-width metrics, no atlas.
  static std::unique_ptr<Font> fallback();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Shapes one line of text set in one size (no line breaks inside).
  void shape(std::u32string_view text, std::vector<Shaped>& out) const;
  // The raster height for text that shows `screenPixels` tall.
  static int rasterHeightFor(float screenPixels);
  // The glyph at `rasterHeight` (one of kRasterHeights), rasterised on first use.
  const Glyph& glyph(std::uint32_t glyphIndex, int rasterHeight) const;

  // Per pixel of font size: ascent above the baseline, descent below it (negative), the extra gap
  // between lines.
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }
  float lineGap() const { return lineGap_; }

  // An atlas page (white with coverage in alpha), or nullptr for the fallback font. A page that
  // gained glyphs since it was last asked for is a new picture, so the renderer uploads it anew.
  const Sprite& atlas(int page) const;
  int pageCount() const;
  bool drawsText() const { return face_ != nullptr; }

 private:
  struct Page;
  struct Cache;
  Font();

  std::string bytes_;  // the font file, which FreeType and HarfBuzz read in place
  FT_FaceRec_* face_ = nullptr;
  FT_LibraryRec_* library_ = nullptr;
  hb_font_t* shaper_ = nullptr;
  float unitsToSize_ = 0.0f;  // font units to pixels of font size
  float ascent_ = 0.8f;
  float descent_ = -0.2f;
  float lineGap_ = 0.0f;
  std::unique_ptr<Cache> cache_;
};

}  // namespace engine
