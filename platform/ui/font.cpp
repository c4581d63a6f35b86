/*
 * Loads a scalable font into FreeType and HarfBuzz, then serves text in two steps: shape() turns
 * characters into glyph indices and advances, and glyph() rasterises an index at one raster height
 * into an atlas page. atlas() publishes a page as a picture once the page has changed. These const
 * methods still modify the state behind cache_, so calls on one font must not overlap between
 * threads. A fallback font has neither face nor shaper, and each step then returns early.
 */
#include "platform/ui/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace engine {

namespace {
constexpr int kPageSize = 1024;
constexpr int kPadding = 1;  // free texels around each glyph, so linear filtering does not bleed
}  // namespace

// A page of the atlas, filled shelf by shelf from the top. Coverage rows are kept bottom to top,
// as pictures keep them, so that publishing the page is a plain copy.
struct Font::Page {
  std::vector<std::uint8_t> alpha = std::vector<std::uint8_t>(static_cast<std::size_t>(kPageSize) * kPageSize, 0);
  int shelfX = 0, shelfY = 0, shelfHeight = 0;
  bool changed = true;
  Sprite published;
};

struct Font::Cache {
  // References into this map survive rehashing, so what glyph() returned stays valid while further
  // glyphs are added.
  std::unordered_map<std::uint64_t, Glyph> glyphs;
  std::vector<Page> pages;
  hb_buffer_t* buffer = nullptr;
  int rasterHeight = 0;  // the size FreeType is set to
};

Font::Font() : cache_(std::make_unique<Cache>()) {}

Font::~Font() {
  if (cache_->buffer) hb_buffer_destroy(cache_->buffer);
  if (shaper_) hb_font_destroy(shaper_);
  // The face goes before the library that owns it, and both before bytes_, which they read in
  // place.
  if (face_) FT_Done_Face(face_);
  if (library_) FT_Done_FreeType(library_);
}

std::unique_ptr<Font> Font::fromBytes(const std::string& bytes, const std::string& name, std::string& error) {
  auto font = std::unique_ptr<Font>(new Font());
  // Copied first, because FreeType and HarfBuzz keep pointers into these bytes for the font's
  // whole life.
  font->bytes_ = bytes;
  if (FT_Init_FreeType(&font->library_) != 0) {
    error = "FreeType does not start";
    return nullptr;
  }
  const auto* data = reinterpret_cast<const FT_Byte*>(font->bytes_.data());
  if (font->bytes_.empty() ||
      FT_New_Memory_Face(font->library_, data, static_cast<FT_Long>(font->bytes_.size()), 0, &font->face_) != 0 ||
      !FT_IS_SCALABLE(font->face_)) {
    error = "the font file '" + name + "' is not a TrueType font";
    return nullptr;
  }
  const FT_Face face = font->face_;
  const float height = static_cast<float>(face->ascender - face->descender);
  if (height <= 0.0f) {
    error = "the font file '" + name + "' has no usable line metrics";
    return nullptr;
  }
  // One pixel of font size spans descender to ascender: 800 and -200 units give a height of 1000,
  // an ascent of 0.8 and a descent of -0.2.
  font->unitsToSize_ = 1.0f / height;
  font->ascent_ = face->ascender * font->unitsToSize_;
  font->descent_ = face->descender * font->unitsToSize_;
  font->lineGap_ = std::max(0.0f, (face->height - height) * font->unitsToSize_);

  hb_blob_t* blob = hb_blob_create(font->bytes_.data(), static_cast<unsigned>(font->bytes_.size()),
                                   HB_MEMORY_MODE_READONLY, nullptr, nullptr);
  hb_face_t* shapedFace = hb_face_create(blob, 0);
  font->shaper_ = hb_font_create(shapedFace);  // scaled in font units
  // This only drops the local references; the HarfBuzz font keeps its face, and the face its blob.
  hb_face_destroy(shapedFace);
  hb_blob_destroy(blob);
  font->cache_->buffer = hb_buffer_create();
  return font;
}

std::unique_ptr<Font> Font::fallback() { return std::unique_ptr<Font>(new Font()); }

void Font::shape(std::u32string_view text, std::vector<Shaped>& out) const {
  out.clear();
  if (!shaper_) {
    // The fallback gives each character one box 0.55 of the font size wide, with glyph 0.
    for (std::uint32_t i = 0; i < text.size(); ++i) out.push_back({0, i, 0.55f, Vec2(0.0f)});
    return;
  }
  hb_buffer_t* buffer = cache_->buffer;
  hb_buffer_clear_contents(buffer);
  hb_buffer_add_utf32(buffer, reinterpret_cast<const std::uint32_t*>(text.data()), static_cast<int>(text.size()), 0,
                      static_cast<int>(text.size()));
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(shaper_, buffer, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
  out.reserve(count);
  for (unsigned i = 0; i < count; ++i) {
    // Without a scale set, HarfBuzz answers in font units, which unitsToSize_ turns into lengths
    // per pixel of font size.
    out.push_back({infos[i].codepoint, infos[i].cluster, positions[i].x_advance * unitsToSize_,
                   Vec2(positions[i].x_offset, positions[i].y_offset) * unitsToSize_});
  }
}

int Font::rasterHeightFor(float screenPixels) {
  // Relies on the heights being in ascending order: 33 pixels picks 40, and 300 falls through to
  // 256.
  for (int height : kRasterHeights) {
    if (height >= screenPixels) return height;
  }
  return kRasterHeights[std::size(kRasterHeights) - 1];
}

const Font::Glyph& Font::glyph(std::uint32_t glyphIndex, int rasterHeight) const {
  static const Glyph kNothing;
  // The raster height takes the low 16 bits, so it must stay below 65536 or keys of different
  // glyphs would collide.
  const std::uint64_t key = (static_cast<std::uint64_t>(glyphIndex) << 16) | static_cast<std::uint64_t>(rasterHeight);
  if (const auto it = cache_->glyphs.find(key); it != cache_->glyphs.end()) return it->second;
  if (!face_) return kNothing;
  // The entry is stored before rasterising, so a glyph that fails or has no pixels is remembered
  // as invisible and not tried again.
  Glyph& g = cache_->glyphs[key];
  if (cache_->rasterHeight != rasterHeight) {
    // The em size that makes descent-to-ascent `rasterHeight` pixels, in 26.6 fixed point.
    const double em = rasterHeight * unitsToSize_ * face_->units_per_EM;
    // At 72 dpi a point is a pixel. With 1000 units per em, a line height of 1200 units and a
    // raster height of 32, em is 26.67 pixels, passed as 1707.
    FT_Set_Char_Size(face_, 0, static_cast<FT_F26Dot6>(std::lround(em * 64.0)), 72, 72);
    cache_->rasterHeight = rasterHeight;
  }
  if (FT_Load_Glyph(face_, glyphIndex, FT_LOAD_DEFAULT) != 0 ||
      FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_NORMAL) != 0) {
    return g;
  }
  const FT_Bitmap& bitmap = face_->glyph->bitmap;
  const int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
  // Blank glyphs such as the space, and glyphs too large for a page, stay invisible and take no
  // atlas room.
  if (w <= 0 || h <= 0 || w + 2 * kPadding > kPageSize || h + 2 * kPadding > kPageSize) return g;

  std::vector<Page>& pages = cache_->pages;
  if (pages.empty()) pages.emplace_back();
  Page* page = &pages.back();
  // Only the last page is filled. A glyph that does not fit in the rest of the shelf starts a new
  // one above which the tallest glyph so far has left its room.
  if (page->shelfX + w + 2 * kPadding > kPageSize) {
    page->shelfX = 0;
    page->shelfY += page->shelfHeight;
    page->shelfHeight = 0;
  }
  // Adding a page may move the existing ones in memory, so the pointer is taken anew from
  // emplace_back.
  if (page->shelfY + h + 2 * kPadding > kPageSize) page = &pages.emplace_back();
  const int x = page->shelfX + kPadding, y = page->shelfY + kPadding;
  for (int row = 0; row < h; ++row) {
    const std::uint8_t* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
    // FreeType's first row is the top one: with y = 1 it lands in picture row 1022, and the next
    // in 1021.
    const auto pictureRow = static_cast<std::size_t>(kPageSize - 1 - (y + row));
    std::copy(source, source + w, &page->alpha[pictureRow * kPageSize + x]);
  }
  page->shelfX += w + 2 * kPadding;
  page->shelfHeight = std::max(page->shelfHeight, h + 2 * kPadding);
  page->changed = true;

  const float left = static_cast<float>(face_->glyph->bitmap_left), top = static_cast<float>(face_->glyph->bitmap_top);
  g.boxMin = Vec2(left, top - h);
  g.boxMax = Vec2(left + w, top);
  // Pictures keep rows bottom to top: page row r is picture row kPageSize - 1 - r.
  g.uvMin = Vec2(static_cast<float>(x) / kPageSize, 1.0f - static_cast<float>(y + h) / kPageSize);
  g.uvMax = Vec2(static_cast<float>(x + w) / kPageSize, 1.0f - static_cast<float>(y) / kPageSize);
  g.page = static_cast<int>(page - pages.data());
  g.visible = true;
  return g;
}

const Sprite& Font::atlas(int index) const {
  static const Sprite kNone;
  if (index < 0 || index >= pageCount()) return kNone;
  Page& page = cache_->pages[static_cast<std::size_t>(index)];
  // A changed page is copied into a new Picture instead of altering the published one, so holders
  // of the old sprite keep their pixels and the new pointer reveals the change.
  if (page.changed) {
    // One coverage byte per texel: a quarter of the memory of RGBA, here and in the texture.
    auto picture = std::make_shared<Picture>();
    picture->width = kPageSize;
    picture->height = kPageSize;
    picture->coverageOnly = true;
    picture->rgba = page.alpha;
    page.published = std::move(picture);
    page.changed = false;
  }
  return page.published;
}

int Font::pageCount() const { return static_cast<int>(cache_->pages.size()); }

}  // namespace engine
