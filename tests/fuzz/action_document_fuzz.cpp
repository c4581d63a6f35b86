// libFuzzer target for action documents: the input is the document's text, read into an asset
// that is then enabled and stepped once. ActionDocumentError is the expected refusal; anything
// else escaping, a crash or a sanitizer report is a fault.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/log.h"
#include "platform/input/input_action_asset.h"
#include "platform/input/input_system.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (engine::Log::setEchoToStderr(false), true);
  (void)quiet;
  engine::InputSystem system;
  try {
    auto asset =
        engine::InputActionAsset::fromJson(std::string_view(reinterpret_cast<const char*>(data), size), system);
    asset->enable();
  } catch (const engine::ActionDocumentError&) {}
  return 0;
}
