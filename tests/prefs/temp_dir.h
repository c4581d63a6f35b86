// A fresh folder under the system's temporary folder, removed with everything in it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

struct TempDir {
  // `base` empty: the system's temporary folder.
  explicit TempDir(const std::filesystem::path& base = {}) {
    const std::filesystem::path parent = base.empty() ? std::filesystem::temp_directory_path() : base;
    std::string pattern = (parent / "bk-prefs-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string file(const std::string& name) const { return (path / name).string(); }
  std::filesystem::path path;
};
