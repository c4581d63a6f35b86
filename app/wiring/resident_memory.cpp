/*
 * Multiplies the resident page count that Linux reports by the system's page size, giving nothing
 * if either is unavailable.
 */
#include "app/wiring/resident_memory.h"

#include <unistd.h>

#include <fstream>

namespace app {

std::optional<std::uint64_t> residentBytes() {
  // statm: total program size, then resident pages.
  std::ifstream statm("/proc/self/statm");
  std::uint64_t totalPages = 0;
  std::uint64_t residentPages = 0;
  if (!(statm >> totalPages >> residentPages)) return std::nullopt;
  const long pageBytes = sysconf(_SC_PAGESIZE);
  if (pageBytes <= 0) return std::nullopt;
  // 2560 pages of 4096 bytes give 10485760.
  return residentPages * static_cast<std::uint64_t>(pageBytes);
}

}  // namespace app
