// The run file: a recorded attempt as compact little-endian binary.
//
//   magic "BKRUN\0\r\n" | u16 format version | u16 0 | header | input steps, run-length coded |
//   pose samples | rig (version 2: part paths, then a packed rotation per part per pose; the paths
//   of the parts that also move, then their local positions per pose) |
//   u32 CRC-32 of everything before it
//
// Version 1 files (no rig, no poses after a crash) are still read: their runs have no rig parts,
// so a ghost or a watch of one moves the bike and the hips only.
//
// The magic's CR LF catches a file mangled by a text-mode copy; the version comes before anything
// whose layout it may change, so a file of a later game is named as such rather than as damaged.
// Decoding checks every count against the bytes present and every value against its range before
// it allocates, so a truncated, damaged or hostile file costs at most its own size and is refused
// with one reason.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "race/replay/run_record.h"

namespace replay {

inline constexpr std::uint16_t kRunFormatVersion = 2;
// The oldest format version still read.
inline constexpr std::uint16_t kOldestRunFormatVersion = 1;
// Longest run a file may hold: three hours of fixed steps at 50 Hz.
inline constexpr std::uint32_t kMaxRunSteps = 3u * 3600u * 50u;
// Longest text in a header (game version, scene name).
inline constexpr std::size_t kMaxHeaderText = 64;
// Most rig parts, and the longest path of one.
inline constexpr std::size_t kMaxRigParts = 64;
inline constexpr std::size_t kMaxRigPathText = 160;
// Largest run file read (bytes): hundreds of times a real run (a 30 s ride is about 100 KB).
inline constexpr std::size_t kMaxRunFileBytes = 64u * 1024u * 1024u;

struct RunDecode {
  bool ok = false;
  Run run;            // when ok
  std::string error;  // why not ("truncated in the pose samples", "format version 2; ...")
};

// The file's bytes for `run`.
std::string encodeRun(const Run& run);
// The run in `bytes`, or why they are refused.
RunDecode decodeRun(std::string_view bytes);
// The checksum a file of these bytes ends with (CRC-32 of all but its last four bytes), for tools
// that patch a file and for fuzzing the decoder beyond its checksum.
std::uint32_t runFileChecksum(std::string_view bytes);

}  // namespace replay
