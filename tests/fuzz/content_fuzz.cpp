// libFuzzer target for the content loader: the input is one content file (assets, scene or
// prefab, chosen by its first byte), loaded, built and instantiated. Any crash, sanitizer report
// or escaping exception is a fault; reported content errors are the expected outcome.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "events/events_types.h"
#include "events/game_event.h"
#include "platform/content/content_library.h"
#include "platform/content/content_types.h"
#include "platform/core/core.h"

namespace {

bool setUp() {
  engine::Log::setEchoToStderr(false);
  engine::registerContentTypes(engine::TypeRegistry::global());
  registerEventsTypes(engine::TypeRegistry::global());
  return true;
}

// A few assets for inputs to refer to.
constexpr std::string_view kAssets = R"({"assets": [
  {"id": "e", "type": "GameEvent"}, {"id": "v", "type": "FloatVariable", "fields": {"val": 1}},
  {"id": "t", "type": "EnumTag"}]})";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = setUp();
  (void)ready;
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  // A folder that does not exist: file references find nothing, and nothing leaves it.
  engine::ContentLibrary library("/nonexistent-bikegame-content");
  library.loadAssetText("base.assets.json", kAssets);
  engine::Scene scene;
  switch (data[0] % 3) {
    case 0: library.loadAssetText("fuzz.assets.json", text); break;
    case 1: library.loadSceneText("fuzz.scene.json", text, scene); break;
    case 2:
      if (engine::Prefab* prefab = library.loadPrefabText("Fuzz/Input", text)) {
        prefab->instantiate(scene);
        prefab->instantiate(scene, engine::Vec3(1.0f), engine::Quat(1.0f, 0.0f, 0.0f, 0.0f),
                            &scene.createObject("Parent").transform());
      }
      break;
  }
  for (engine::Asset* asset : library.assets()) {
    if (auto* event = dynamic_cast<Vorlo::GameEvents::GameEvent*>(asset)) event->Raise();
  }
  engine::FrameLoop loop(scene);
  loop.runFrame(0.02f);
  return 0;
}
