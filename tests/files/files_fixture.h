// A fresh folder to lay out files, FIFOs and links in; removed with everything in it.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

struct FilesFolder {
  FilesFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bk-files-XXXXXX").string();
    root = mkdtemp(pattern.data());
  }
  ~FilesFolder() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  std::filesystem::path write(const std::string& relative, const std::string& text) const {
    const std::filesystem::path path = root / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  std::filesystem::path root;
};
