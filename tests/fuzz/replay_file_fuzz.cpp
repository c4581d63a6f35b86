// libFuzzer target for run files (`--replay FILE`, the stored best runs): the input is a file's
// bytes. Decoding must refuse or accept them without a crash, a sanitizer report, an escaping
// exception or an allocation out of proportion; an accepted run must hold what its header says and
// encode back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "race/replay/run_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const replay::RunDecode decoded = replay::decodeRun(bytes);
  if (!decoded.ok) {
    if (decoded.error.empty()) std::abort();
    return 0;
  }
  const replay::Run& run = decoded.run;
  if (run.inputs.size() != run.header.endStep || run.poses.empty() || run.poses.back().step > run.header.endStep) std::abort();
  if (replay::encodeRun(run) != bytes) std::abort();
  return 0;
}
