// The game's read-only data: the content folder, known through its index file ("index.txt", one
// '/'-separated path per line, written by scripts/index-content), so that finding files needs no
// directory walk: inside a phone's app package there is nothing to walk. Every read goes through
// the index and then through the one file check (checked_file.h).
//
// A folder without an index (a test's fixture, a modder's --content folder on a desktop) is
// listed whenever it is asked about, as it is at that moment; phones always ship the index.
//
// A scene service: the UI finds the font through it, the wiring finds scenes and house ads.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/checked_file.h"

namespace engine {

class ContentFiles {
 public:
  static constexpr const char* kIndexFile = "index.txt";
  // Larger content files are refused: no hand-made file comes near it.
  static constexpr std::size_t kDefaultMaxBytes = 16u << 20;

  explicit ContentFiles(std::filesystem::path root);

  const std::filesystem::path& root() const { return root_; }
  // Whether the paths come from the folder's index file (false: the folder is listed live).
  bool fromIndexFile() const { return fromIndexFile_; }
  // What went wrong reading the index (empty when nothing did).
  const std::string& indexError() const { return indexError_; }

  bool contains(std::string_view relative) const;
  // Every indexed path ending in `suffix` (and starting with `folder` when given), sorted.
  std::vector<std::string> withSuffix(std::string_view suffix, std::string_view folder = {}) const;
  std::vector<std::string> paths() const;

  // The file's bytes, or why not: not in the index, or refused by the file check.
  FileRead read(std::string_view relative, std::size_t maxBytes = kDefaultMaxBytes) const;

  // Parses an index file's text: one path per line; blank lines and lines starting with '#'
  // are skipped. Paths that are not plain relative paths are dropped and named in `error`.
  static std::vector<std::string> parseIndex(std::string_view text, std::string& error);
  // Lists `root` the way scripts/index-content does (regular files, sorted, the index itself left out).
  static std::vector<std::string> listFolder(const std::filesystem::path& root);

 private:
  std::filesystem::path root_;
  std::vector<std::string> paths_;  // sorted
  bool fromIndexFile_ = false;
  std::string indexError_;
};

}  // namespace engine
