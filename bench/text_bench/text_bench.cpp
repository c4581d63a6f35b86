// BM_TextLayout: shaping and laying out a menu's worth of text (a title, a wrapped paragraph and a
// rich-text best time) once its glyphs are cached, as a Text does whenever its text or rectangle
// changes. BM_GlyphRaster: rasterising a title's glyphs at a new height (the first frame that
// shows it). Text is laid out only when it changes, so these bound a frame's cost, not its
// every-frame work.
//
//   build/<dir>/bench/text_bench/text_bench --benchmark_format=json
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/files/checked_file.h"
#include "platform/ui/font.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/text_layout.h"

namespace {

std::unique_ptr<engine::Font> loadFont() {
  const engine::FileRead file = engine::readCheckedFile(engine::kSystemFontFolder, engine::kSystemFontFile, 32u << 20);
  std::string error;
  return file.ok ? engine::Font::fromBytes(file.bytes, engine::kSystemFontFile, error) : nullptr;
}

void BM_TextLayout(benchmark::State& state) {
  const std::unique_ptr<engine::Font> font = loadFont();
  if (!font) return state.SkipWithError("DejaVu Sans is missing");
  const char* texts[] = {"Track 3 complete",
                         "Ride down the ridge against the clock: the faster you reach the podium, the more stars "
                         "you earn. Crash and the ride starts over from the last gate.",
                         "Best 1:02.50<size=48>S</size>"};
  std::vector<std::vector<engine::TextRun>> runs(3);
  for (int i = 0; i < 3; ++i) engine::parseRichText(texts[i], 32.0f, engine::kWhite, true, runs[i]);
  engine::TextStyle style;
  style.fontSize = 32.0f;
  engine::TextLayout layout;
  for (const auto& r : runs) engine::layoutText(*font, r, style, engine::Rect{0, 0, 600, 400}, layout);  // warm cache
  for (auto _ : state) {
    for (const auto& r : runs) engine::layoutText(*font, r, style, engine::Rect{0, 0, 600, 400}, layout);
    benchmark::DoNotOptimize(layout.glyphs.data());
  }
}
BENCHMARK(BM_TextLayout);

void BM_GlyphRaster(benchmark::State& state) {
  const std::unique_ptr<engine::Font> font = loadFont();
  if (!font) return state.SkipWithError("DejaVu Sans is missing");
  std::vector<engine::Font::Shaped> shaped;
  font->shape(U"Track 3 complete", shaped);
  int height = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // A fresh font each time: every glyph is rasterised anew.
    std::unique_ptr<engine::Font> fresh = loadFont();
    height = engine::Font::kRasterHeights[static_cast<std::size_t>(state.range(0))];
    state.ResumeTiming();
    for (const auto& g : shaped) benchmark::DoNotOptimize(fresh->glyph(g.glyph, height));
  }
  state.counters["raster_px"] = height;
}
BENCHMARK(BM_GlyphRaster)->Arg(4)->Arg(13);

}  // namespace

BENCHMARK_MAIN();
