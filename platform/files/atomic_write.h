// Replacing a file so that a game killed at any moment leaves either the old file or the new one,
// never a torn one: the bytes go to PATH.tmp, are flushed to the disk and renamed over PATH, and
// the folder is flushed so the rename itself survives a power cut. Best runs, recorded runs and
// the configuration cache are written this way.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

// Writes `bytes` to `path` atomically. Returns an empty text, or why it failed (the old file is
// then left as it was and no temporary file stays behind).
std::string writeFileAtomically(const std::filesystem::path& path, const std::string& bytes);

}  // namespace engine
