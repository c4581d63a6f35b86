/*
 * Checks a relative content path twice: first its text, then the location it resolves to after
 * links are followed. Nothing is required to exist, because weakly_canonical accepts missing
 * tails.
 */
#include "platform/content/content_path.h"

#include <system_error>

namespace engine {

std::optional<std::filesystem::path> resolveContentPath(const std::filesystem::path& root, std::string_view relative) {
  namespace fs = std::filesystem;
  if (relative.empty() || relative.front() == '/' || relative.front() == '\\') return std::nullopt;
  if (relative.find('\0') != std::string_view::npos || relative.find('\\') != std::string_view::npos)
    return std::nullopt;
  const fs::path rel{std::string(relative)};
  if (rel.has_root_name() || rel.has_root_directory()) return std::nullopt;
  for (const fs::path& step : rel) {
    if (step == ".." || step.empty()) return std::nullopt;
  }
  // Links inside the folder may point anywhere; what counts is where the file really is.
  std::error_code ec;
  const fs::path base = fs::weakly_canonical(root, ec);
  if (ec) return std::nullopt;
  const fs::path full = fs::weakly_canonical(base / rel, ec);
  if (ec) return std::nullopt;
  // Whole steps are compared, not characters, so a root of /data/game does not match
  // /data/game2/x: game and game2 are different steps.
  auto b = base.begin();
  auto f = full.begin();
  for (; b != base.end(); ++b, ++f) {
    if (f == full.end() || *b != *f) return std::nullopt;
  }
  return full;
}

}  // namespace engine
