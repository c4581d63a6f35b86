// libFuzzer target for the preference store's file: the input is the bytes found at the store's
// path. The store must open it, or leave it, or move a damaged store of its own aside, and then
// read, write and save without a crash, a sanitizer report or an escaping exception.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/log.h"
#include "platform/prefs/preference_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (engine::Log::setEchoToStderr(false), true);
  (void)quiet;
  namespace fs = std::filesystem;
  // A folder of its own per input: a damaged store is moved aside beside the file.
  static const fs::path folder = fs::temp_directory_path() / ("bk-prefs-fuzz-" + std::to_string(getpid()));
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder);
  const std::string path = (folder / "preferences.sqlite").string();
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  {
    engine::PreferenceStore store(path);
    (void)store.getInt("Best_1");
    (void)store.getFloat("Best_1");
    (void)store.getString("Name");
    store.setInt("AdAttempts", 1);
    store.save();
  }
  {
    // Whatever the first open did, a second one finds something it can live with.
    engine::PreferenceStore again(path);
    (void)again.getInt("AdAttempts");
  }
  fs::remove_all(folder, ec);
  return 0;
}
