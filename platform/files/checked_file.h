// The one check every file the game reads goes through: the file must be a regular file, lie
// inside the folder it is read from (after following links), be no larger than the reader's cap,
// and be opened without blocking, so a FIFO, a device, a link to /dev/zero or a runaway file in
// the content folder is refused with a clear reason instead of hanging or exhausting memory.
//
// The bytes are then read through SDL's file functions, the same calls that read from inside a
// phone's app package.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

struct FileRead {
  bool ok = false;
  std::string bytes;  // the whole file when ok
  std::string error;  // why not, when not ok ("... is not a regular file")
};

// Reads `relative` (a '/'-separated path without "..") from `folder`, at most `maxBytes` long.
FileRead readCheckedFile(const std::filesystem::path& folder, std::string_view relative, std::size_t maxBytes);

// The full path of `relative` inside `folder` after following links, or empty when the path is
// absolute, climbs out with "..", or leads outside the folder.
std::filesystem::path confinedPath(const std::filesystem::path& folder, std::string_view relative);

}  // namespace engine
