// libFuzzer target for run files (`--replay FILE`, the stored best runs): the input is a file's
// bytes. Decoding must refuse or accept them without a crash, a sanitizer report, an escaping
// exception or an allocation out of proportion; an accepted run must hold what its header says and
// survive being written and read again unchanged. Each input is also tried with a checksum that
// matches, so the fuzzer reaches the decoder's own checks behind it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "race/replay/run_file.h"

namespace {

void check(std::string_view bytes) {
  const replay::RunDecode decoded = replay::decodeRun(bytes);
  if (!decoded.ok) {
    if (decoded.error.empty()) std::abort();
    return;
  }
  const replay::Run& run = decoded.run;
  if (run.inputs.size() != run.header.endStep || run.poses.empty() || run.poses.back().step > run.header.endStep)
    std::abort();
  const replay::RunDecode again = replay::decodeRun(replay::encodeRun(run));
  if (!again.ok || again.run.inputs != run.inputs || again.run.poses.size() != run.poses.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  check(bytes);
  if (size >= 16) {
    std::string sealed(bytes);
    const std::uint32_t crc = replay::runFileChecksum(sealed);
    for (int i = 0; i < 4; ++i) sealed[size - 4 + i] = static_cast<char>((crc >> (8 * i)) & 0xFFu);
    check(sealed);
  }
  return 0;
}
