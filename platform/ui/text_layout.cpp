/*
 * Turns styled text runs into positioned glyph quads. shapeRuns flattens the runs into one list of
 * shaped glyphs, breakLines cuts that list into lines, and layoutText measures the lines and
 * places their glyphs in the rectangle. Lines hold indices into the glyph list, so the list must
 * not change once lines are broken. measureText takes the same path without wrapping and keeps
 * only the size.
 */
#include "platform/ui/text_layout.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/ui/font.h"

namespace engine {

namespace {

// One shaped glyph with its run's style; `codepoint` is the first character it stands for.
struct StyledChar {
  char32_t codepoint;
  float size;
  Color color;
  bool colorTagged;
  std::uint32_t glyph = 0;
  float advance = 0.0f;  // per pixel of font size
  // Per pixel of font size, like the advance; it shifts the drawn glyph without moving the pen.
  Vec2 offset{0.0f};
};

struct Line {
  int first = 0;  // index into the character list
  int end = 0;    // one past the last character drawn
  // Leaves out trailing spaces, though they stay in the range, so right-aligned text ends on its
  // last visible glyph.
  float width = 0.0f;
  float maxSize = 0.0f;
};

// An advance of 0.5 at size 32 moves the pen 16 units.
float advanceOf(const Font&, const StyledChar& c) { return c.advance * c.size; }

// Shapes every run, a line at a time, into styled glyphs; a '\n' stays a glyph of its own.
void shapeRuns(const Font& font, const std::vector<TextRun>& runs, std::vector<StyledChar>& chars) {
  std::vector<Font::Shaped> shaped;
  std::u32string piece;
  for (const TextRun& run : runs) {
    std::size_t start = 0;
    // The break below ends this loop. "a\n" takes two passes: the first adds 'a' and the '\n', the
    // second shapes an empty piece.
    while (start <= run.text.size()) {
      std::size_t end = run.text.find(U'\n', start);
      if (end == std::u32string::npos) end = run.text.size();
      piece.clear();
      for (std::size_t i = start; i < end; ++i) {
        // Dropping '\r' makes "\r\n" a single line break, and a tab becomes one space, where a
        // line may also wrap.
        if (run.text[i] != U'\r') piece.push_back(run.text[i] == U'\t' ? U' ' : run.text[i]);
      }
      font.shape(piece, shaped);
      for (const Font::Shaped& g : shaped) {
        // The cluster indexes the piece, not the run's text, because dropped '\r' characters shift
        // the positions. A cluster out of range counts as a space.
        const char32_t cp = g.cluster < piece.size() ? piece[g.cluster] : U' ';
        chars.push_back({cp, run.size, run.color, run.colorTagged, g.glyph, g.advance, g.offset});
      }
      if (end == run.text.size()) break;
      // Glyph and advance stay zero, so the newline adds no width; its size gives a blank line its
      // height.
      chars.push_back({U'\n', run.size, run.color, run.colorTagged});
      start = end + 1;
    }
  }
}

// Width of characters [first, end), not counting trailing spaces.
float widthOf(const Font& font, const std::vector<StyledChar>& chars, int first, int end) {
  while (end > first && chars[end - 1].codepoint == U' ') --end;
  float width = 0.0f;
  for (int i = first; i < end; ++i) width += advanceOf(font, chars[i]);
  return width;
}

// Breaks greedily. With a width of 50 and 10 per character, "ab cdef" overflows at 'e': the line
// closes after the space with width 20, and "cd" moves down, so the pen restarts at 20 before 'e'
// is added.
void breakLines(const Font& font, const std::vector<StyledChar>& chars, float baseSize, float maxWidth,
                std::vector<Line>& lines) {
  const int count = static_cast<int>(chars.size());
  int lineStart = 0;
  // Closes the line at `end` and starts the following one at `next`. A newline passes i + 1 to
  // skip itself; a wrap passes the same index twice so that no character is lost.
  auto finish = [&](int end, int next) {
    Line line;
    line.first = lineStart;
    line.end = end;
    line.width = widthOf(font, chars, lineStart, end);
    line.maxSize = 0.0f;
    for (int i = lineStart; i < end; ++i) line.maxSize = std::max(line.maxSize, chars[i].size);
    // A line without characters takes the size of the newline that ends it, or the base size at
    // the end of the text.
    if (line.maxSize <= 0.0f) line.maxSize = (end < count ? chars[end].size : baseSize);
    lines.push_back(line);
    lineStart = next;
  };
  float penX = 0.0f;
  int lastBreak = -1;  // index after the last space on this line
  for (int i = 0; i < count; ++i) {
    const StyledChar& c = chars[i];
    if (c.codepoint == U'\n') {
      finish(i, i + 1);
      penX = 0.0f;
      lastBreak = -1;
      continue;
    }
    const float advance = advanceOf(font, c);
    // Spaces may hang past the edge without forcing a break. Requiring i > lineStart gives each
    // wrapped line at least one character, so a glyph wider than the rectangle still gets placed.
    if (maxWidth > 0.0f && c.codepoint != U' ' && penX + advance > maxWidth && i > lineStart) {
      if (lastBreak > lineStart) {
        finish(lastBreak, lastBreak);
      } else {
        finish(i, i);
      }
      penX = 0.0f;
      // The characters between the break and i were already passed, so their widths are added up
      // again for the new line.
      for (int k = lineStart; k < i; ++k) penX += advanceOf(font, chars[k]);
      lastBreak = -1;
    }
    penX += advance;
    if (c.codepoint == U' ') lastBreak = i + 1;
  }
  // Runs even for empty text, which therefore has one line of the base size.
  finish(count, count);
}

}  // namespace

void layoutText(const Font& font, const std::vector<TextRun>& runs, const TextStyle& style, const Rect& area,
                TextLayout& out) {
  out.glyphs.clear();
  std::vector<StyledChar> chars;
  shapeRuns(font, runs, chars);
  std::vector<Line> lines;
  breakLines(font, chars, style.fontSize, style.wrap ? area.width : 0.0f, lines);

  const float ascentRatio = font.ascent();
  // Per pixel of font size: ascent 0.8, descent -0.2 and gap 0.1 give 1.1, so a line of size 20 is
  // 22 high before line spacing.
  const float lineRatio = font.ascent() - font.descent() + font.lineGap();
  float totalHeight = 0.0f;
  float widest = 0.0f;
  for (const Line& line : lines) {
    totalHeight += line.maxSize * lineRatio * style.lineSpacing;
    widest = std::max(widest, line.width);
  }
  out.size = Vec2(widest, totalHeight);
  out.lineCount = static_cast<int>(lines.size());

  // Relies on the order of TextAnchor, three columns to a row: MiddleRight is 5, so column 2 and
  // row 1.
  const int column = static_cast<int>(style.alignment) % 3;  // 0 left, 1 centre, 2 right
  const int row = static_cast<int>(style.alignment) / 3;     // 0 top, 1 middle, 2 bottom
  // y points up, so the block starts at its top edge and lines step down. A block 40 high, centred
  // in a rectangle 100 high at y 0, has its top at 70.
  float top = area.y + area.height;
  if (row == 1) top = area.y + (area.height + totalHeight) * 0.5f;
  if (row == 2) top = area.y + totalHeight;

  for (const Line& line : lines) {
    // The largest size on the line sets one baseline that all its sizes share.
    const float baseline = top - line.maxSize * ascentRatio;
    float penX = area.x;
    if (column == 1) penX = area.x + (area.width - line.width) * 0.5f;
    if (column == 2) penX = area.x + area.width - line.width;
    for (int i = line.first; i < line.end; ++i) {
      const StyledChar& c = chars[i];
      // The raster height follows the size on screen, while the scale below brings the glyph's box
      // back to layout units. A raster height of 64 for size 32 gives a scale of 0.5.
      const int raster = Font::rasterHeightFor(c.size * style.pixelsPerUnit);
      const Font::Glyph& g = c.codepoint == U'\n' ? Font::Glyph{} : font.glyph(c.glyph, raster);
      const float scale = c.size / static_cast<float>(raster);
      const Vec2 pen(penX + c.offset.x * c.size, baseline + c.offset.y * c.size);
      PlacedGlyph placed;
      placed.codepoint = c.codepoint;
      placed.box = {pen.x + g.boxMin.x * scale, pen.y + g.boxMin.y * scale, (g.boxMax.x - g.boxMin.x) * scale,
                    (g.boxMax.y - g.boxMin.y) * scale};
      placed.uvMin = g.uvMin;
      placed.uvMax = g.uvMax;
      placed.page = g.page;
      placed.color = c.color;
      placed.colorTagged = c.colorTagged;
      placed.visible = g.visible;
      out.glyphs.push_back(placed);
      penX += advanceOf(font, c);
    }
    top -= line.maxSize * lineRatio * style.lineSpacing;
  }
}

Vec2 measureText(const Font& font, std::string_view text, const TextStyle& style) {
  std::vector<TextRun> runs;
  parseRichText(text, style.fontSize, style.color, style.richText, runs);
  TextLayout layout;
  // The empty rectangle and the alignment affect only glyph positions, not the size returned.
  TextStyle unwrapped = style;
  unwrapped.wrap = false;
  layoutText(font, runs, unwrapped, Rect{}, layout);
  return layout.size;
}

}  // namespace engine
