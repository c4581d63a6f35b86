/*
 * Turns marked-up UTF-8 into runs of code points that each have one style. parseRichText collects
 * bytes until a tag changes the style, then decodes them into a run; readTag keeps the open tags
 * on a stack whose top is the style in effect. A tag that readTag refuses leaves the stack
 * unchanged and its characters stay in the text.
 */
#include "platform/ui/rich_text.h"

#include <charconv>
#include <cmath>

namespace engine {

std::u32string decodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int extra = -1;
    char32_t cp = 0;
    if (lead < 0x80) {
      extra = 0, cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1, cp = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2, cp = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3, cp = lead & 0x07u;
    }
    // Tests the length first, so a sequence cut off by the end of the text is never read past it.
    bool valid = extra >= 0 && i + extra < text.size();
    for (int k = 1; valid && k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      // Each continuation byte adds six bits: C3 A9 gives 3, then 3 * 64 + 0x29 = U+00E9.
      cp = (cp << 6) | (next & 0x3Fu);
    }
    if (!valid) {
      out.push_back(U'\uFFFD');
      // Skips one byte only, so that a valid character right after a broken sequence survives: E2
      // 82 41 becomes two U+FFFD and an "A".
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

namespace {

struct Style {
  float size;
  Color color;
  bool isSize;  // which tag opened this level
  bool tagged;  // a colour tag is in effect
};

// A recognised tag at `text[pos]` (which is '<'): returns its length, or 0 when it is not markup.
std::size_t readTag(std::string_view text, std::size_t pos, std::vector<Style>& stack, const Style& base) {
  const std::size_t close = text.find('>', pos);
  if (close == std::string_view::npos) return 0;
  const std::string_view body = text.substr(pos + 1, close - pos - 1);
  const std::size_t length = close - pos + 1;
  // May refer into the stack, so the branches below copy its fields into the new level before
  // push_back can move the storage.
  const Style& current = stack.empty() ? base : stack.back();
  auto closeTag = [&](bool isSize) -> std::size_t {
    // Only the innermost tag can be closed: in "<size=20><color=#FF0000>a</size>" the "</size>"
    // stays as text.
    if (stack.empty() || stack.back().isSize != isSize) return 0;
    stack.pop_back();
    return length;
  };
  if (body == "/size") return closeTag(true);
  if (body == "/color") return closeTag(false);
  if (body.starts_with("size=")) {
    const std::string_view number = body.substr(5);
    float size = 0.0f;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), size);
    // The whole value must be a number, so "20px" is refused, as are zero, negative and infinite
    // sizes.
    if (ec != std::errc() || end != number.data() + number.size() || !std::isfinite(size) || size <= 0.0f) return 0;
    stack.push_back({size, current.color, true, current.tagged});
    return length;
  }
  if (body.starts_with("color=")) {
    std::string_view value = body.substr(6);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    const auto color = parseHexColor(value);
    if (!color) return 0;
    // Each level holds a complete style, so a colour inside a size keeps that size and popping
    // restores both.
    stack.push_back({current.size, *color, false, true});
    return length;
  }
  return 0;
}

}  // namespace

void parseRichText(std::string_view text, float baseSize, const Color& baseColor, bool richText,
                   std::vector<TextRun>& runs) {
  runs.clear();
  const Style base{baseSize, baseColor, false, false};
  std::vector<Style> stack;
  std::string pending;  // UTF-8 of the current run
  Style pendingStyle = base;
  auto flush = [&] {
    if (pending.empty()) return;
    // A run never splits a character, because the byte '<' cannot occur inside a multi-byte UTF-8
    // sequence.
    runs.push_back({decodeUtf8(pending), pendingStyle.size, pendingStyle.color, pendingStyle.tagged});
    pending.clear();
  };
  for (std::size_t i = 0; i < text.size();) {
    if (richText && text[i] == '<') {
      if (const std::size_t length = readTag(text, i, stack, base)) {
        const Style& now = stack.empty() ? base : stack.back();
        // Compares styles rather than tags: "<size=20>" where the size is already 20 does not
        // start a new run.
        if (now.size != pendingStyle.size || now.color != pendingStyle.color || now.tagged != pendingStyle.tagged) {
          flush();
          pendingStyle = now;
        }
        i += length;
        continue;
      }
    }
    pending.push_back(text[i]);
    ++i;
  }
  flush();
}

}  // namespace engine
