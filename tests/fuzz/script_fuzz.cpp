// libFuzzer target for playtest scripts: the input is a script file's text. A refusal with its
// message is the expected outcome; a crash, sanitizer report or escaping exception is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/script/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const app::ScriptParse parsed = app::parseScript(std::string(reinterpret_cast<const char*>(data), size));
  // A script is either refused with a reason or accepted with its steps in time order.
  if (parsed.error.empty() == false && !parsed.script.steps.empty()) std::abort();
  for (std::size_t i = 1; i < parsed.script.steps.size(); ++i) {
    if (parsed.script.steps[i].at < parsed.script.steps[i - 1].at) std::abort();
  }
  return 0;
}
