// Confines the paths that content and game code name to the content folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

// The file that `relative` (a '/'-separated path such as "Tracks/Track 3.prefab.json") names inside
// `root`, or nullopt when it would leave it: an absolute path, a ".." step, an empty name, or a
// link that resolves outside.
std::optional<std::filesystem::path> resolveContentPath(const std::filesystem::path& root, std::string_view relative);

}  // namespace engine
