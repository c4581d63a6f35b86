// How much of the process's memory is resident, for the script's "stats" sample (a soak run
// watches it for growth).
#pragma once

#include <cstdint>
#include <optional>

namespace app {

// Resident set size of this process (bytes), from /proc/self/statm; nothing where it cannot be read.
std::optional<std::uint64_t> residentBytes();

}  // namespace app
