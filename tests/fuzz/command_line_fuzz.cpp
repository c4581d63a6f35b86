// libFuzzer target for the command line: the input is the arguments, separated by NUL bytes.
// An error text is the expected outcome for a bad line; a crash, sanitizer report or escaping
// exception is a fault, and so is an accepted frame duration the game cannot run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) args.emplace_back();
    else args.back().push_back(static_cast<char>(data[i]));
  }
  const app::ParseResult parsed = app::parseCommandLine(args);
  if (parsed.error.empty() && parsed.options.frameSeconds &&
      !(*parsed.options.frameSeconds >= 1e-4 && *parsed.options.frameSeconds <= 1.0)) {
    std::abort();
  }
  return 0;
}
