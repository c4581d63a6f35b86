// A TrueType font baked once into an alpha atlas (Latin-1), with the metrics text layout needs.
//
// Glyphs are baked at one pixel height and scaled for every font size, so very large sizes draw a
// little soft. Code points outside Latin-1 draw as '?'. When the font file cannot be read the
// fallback font keeps layout and measuring working (fixed-width boxes) but draws nothing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/math/types.h"
#include "platform/ui/picture.h"

namespace engine {

// The interface's font: a content entry (DejaVu Sans, shipped in the content folder).
inline constexpr const char* kDefaultFontEntry = "fonts/DejaVuSans.ttf";
// Where the system's font package keeps the same font, for scenes built without a content folder.
inline constexpr const char* kSystemFontFolder = "/usr/share/fonts/truetype/dejavu";
inline constexpr const char* kSystemFontFile = "DejaVuSans.ttf";

class Font {
 public:
  // Pixel height (ascent minus descent) of the baked glyphs; font sizes are measured the same way.
  static constexpr float kBakedPixelHeight = 48.0f;

  struct Glyph {
    float advance = 0.0f;  // pen advance at the baked height (pixels)
    Vec2 boxMin{0.0f};     // quad corners relative to the pen on the baseline, y up (pixels)
    Vec2 boxMax{0.0f};
    Vec2 uvMin{0.0f};      // atlas area
    Vec2 uvMax{0.0f};
    bool visible = false;  // has pixels to draw
  };

  // Bakes a TrueType font from the file's bytes (`name` is for messages); nullptr with `error`
  // set when that fails.
  static std::unique_ptr<Font> fromBytes(const std::string& bytes, const std::string& name, std::string& error);
  // Fixed-width metrics, no atlas.
  static std::unique_ptr<Font> fallback();

  const Glyph& glyph(char32_t codepoint) const;
  // At the baked height (pixels): ascent above the baseline, descent below it (negative), the
  // extra gap between lines.
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }
  float lineGap() const { return lineGap_; }
  // The alpha atlas (white with coverage in alpha), or nullptr for the fallback font.
  const Sprite& atlas() const { return atlas_; }

 private:
  static constexpr char32_t kFirst = 32;
  static constexpr char32_t kLast = 255;
  std::vector<Glyph> glyphs_;  // kFirst..kLast
  float ascent_ = 38.0f;
  float descent_ = -10.0f;
  float lineGap_ = 0.0f;
  Sprite atlas_;
};

}  // namespace engine
