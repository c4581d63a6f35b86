/*
 * Exercises PreferenceStore on SQLite files in temporary folders: values are written through one
 * store object and read back by another on the same path, so only what reached the disk counts.
 * The file tests let a store's destructor run, or call save(), before the path is opened again.
 * Other cases cover a key of the wrong type, a locked file, a folder that refuses writes and the
 * default path. A LogCapture is made just before the step whose log lines are counted, and the
 * default path test changes process-wide environment variables that it must put back.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <memory>

#include "platform/core/log.h"
#include "platform/prefs/preference_path.h"
#include "platform/prefs/preference_store.h"
#include "temp_dir.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::PreferenceStore;
namespace fs = std::filesystem;

namespace {

std::vector<fs::path> asideFiles(const TempDir& dir) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir.path)) {
    if (entry.path().filename().string().find(".corrupt-") != std::string::npos) found.push_back(entry.path());
  }
  return found;
}

}  // namespace

TEST(PreferenceStore, ValuesSurviveAReopenBitForBit) {
  TempDir dir;
  const std::string path = dir.file("nested/folder/prefs.sqlite");  // the folder is created
  // A NaN never equals itself, so the check after the reopen compares bits; the low digits 1234
  // show whether the payload survives too.
  const float quietNan = std::bit_cast<float>(std::uint32_t{0x7fc01234});
  // The explicit length keeps the embedded NUL: 3 letters, 2 bytes for the accented one, a space,
  // the NUL and 4 more make 11. Without it the string would end at the NUL.
  const std::string text("caf\xc3\xa9 \0 end", 11);
  {
    PreferenceStore store(path);
    EXPECT_TRUE(store.isPersistent());
    store.setInt("Quality", 2);
    store.setInt("Min", std::numeric_limits<int>::min());
    store.setFloat("Best_1", 61.234567f);
    // -0.0f compares equal to 0.0f, so only the sign bit tells later whether it was kept.
    store.setFloat("NegZero", -0.0f);
    store.setFloat("Tiny", std::numeric_limits<float>::denorm_min());
    store.setFloat("Nan", quietNan);
    store.setString("Name", text);
    store.setInt("Gone", 5);
    store.setString("Quality", "replaced by an int below");
    store.setInt("Quality", 1);
    ASSERT_TRUE(store.save());
    // The key was already committed by the first save, so the second one has to remove a stored
    // row, not just drop a pending write.
    store.deleteKey("Gone");
    ASSERT_TRUE(store.save());
  }
  PreferenceStore store(path);
  EXPECT_EQ(store.getInt("Quality"), 1);
  EXPECT_EQ(store.getInt("Min"), std::numeric_limits<int>::min());
  EXPECT_EQ(store.getFloat("Best_1"), 61.234567f);
  EXPECT_TRUE(std::signbit(store.getFloat("NegZero")));
  EXPECT_EQ(store.getFloat("Tiny"), std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(std::bit_cast<std::uint32_t>(store.getFloat("Nan")), 0x7fc01234u);
  EXPECT_EQ(store.getString("Name"), text);
  EXPECT_FALSE(store.hasKey("Gone"));
  EXPECT_FALSE(store.hasUnsavedChanges());

  // Clearing and a new write go into the same save; the new key must outlive the clearing that
  // came before it.
  store.deleteAll();
  store.setInt("AdAttempts", 3);
  ASSERT_TRUE(store.save());
  // The first store is still open here, so this one sees what save() committed and nothing a
  // destructor added.
  PreferenceStore again(path);
  EXPECT_FALSE(again.hasKey("Quality"));
  EXPECT_EQ(again.getInt("AdAttempts"), 3);
}

TEST(PreferenceStore, AKeyOfAnotherTypeReadsAsMissingWithAWarning) {
  PreferenceStore store("");
  store.setFloat("Best_2", 60.0f);
  store.setString("Label", "x");
  LogCapture log;
  EXPECT_TRUE(store.hasKey("Best_2"));
  // A type mismatch gives back the caller's default, and hasKey above ignores the type. Two wrong
  // reads of Best_2 and one of Label make 3 warnings, which leaves none for Missing.
  EXPECT_EQ(store.getInt("Best_2", -1), -1);
  EXPECT_EQ(store.getString("Best_2", "none"), "none");
  EXPECT_EQ(store.getFloat("Label", 7.5f), 7.5f);
  EXPECT_EQ(store.getInt("Missing", 4), 4);  // plainly missing: no warning
  EXPECT_EQ(log.count(LogLevel::Warning, "Best_2"), 2);
  EXPECT_EQ(log.count(LogLevel::Warning, "Label"), 1);
  EXPECT_EQ(log.count(LogLevel::Warning), 3);
}

TEST(PreferenceStore, DestructionSavesPendingWrites) {
  TempDir dir;
  const std::string path = dir.file("prefs.sqlite");
  { PreferenceStore(path).setInt("SFX", 0); }
  // The default of 1 differs from the stored 0, so a lost write cannot pass as a kept one.
  EXPECT_EQ(PreferenceStore(path).getInt("SFX", 1), 0);
}

// What the store does with each kind of file it finds: preference_targets_test.cpp.

TEST(PreferenceStore, AFileLockedByAnotherGameIsLeftAlone) {
  TempDir dir;
  const std::string path = dir.file("prefs.sqlite");
  { PreferenceStore(path).setInt("Best_1", 42); }
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // An exclusive transaction on a second connection keeps others from reading or writing the file
  // until the COMMIT below.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    LogCapture log;
    PreferenceStore store(path);
    EXPECT_FALSE(store.isPersistent());
    EXPECT_EQ(log.count(LogLevel::Error, "will not be saved"), 1);
    store.setInt("Best_1", 1);
  }
  // The lock has to go before the last line can open the file and find the old 42 there.
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_TRUE(asideFiles(dir).empty());
  EXPECT_EQ(PreferenceStore(path).getInt("Best_1"), 42);
}

TEST(PreferenceStore, AFailedSaveKeepsTheChangesForTheNextSave) {
  if (geteuid() == 0) GTEST_SKIP() << "folder permissions do not apply to root";
  TempDir dir;
  const std::string path = dir.file("prefs.sqlite");
  PreferenceStore store(path);
  store.setInt("Best_1", 10);
  // SQLite needs a new journal file beside the database to commit; without write permission on the
  // folder it cannot make one, though the file itself stays writable.
  fs::permissions(dir.path, fs::perms::owner_read | fs::perms::owner_exec);  // no room for the journal
  {
    LogCapture log;
    EXPECT_FALSE(store.save());
    EXPECT_EQ(log.count(LogLevel::Error, "could not be saved"), 1);
  }
  EXPECT_TRUE(store.hasUnsavedChanges());
  // Restored both for the retry and so that TempDir can delete its contents.
  fs::permissions(dir.path, fs::perms::owner_all);
  EXPECT_TRUE(store.save());
  EXPECT_EQ(PreferenceStore(path).getInt("Best_1"), 10);
}

TEST(PreferenceStore, DefaultPathIsTheDataFolderAndFollowsXdg) {
  const char* oldData = std::getenv("XDG_DATA_HOME");
  const char* oldHome = std::getenv("HOME");
  // Copied at once, because setenv may invalidate the pointers getenv returned.
  const std::string savedData = oldData ? oldData : "";
  const std::string savedHome = oldHome ? oldHome : "";
  TempDir data, home;
  setenv("XDG_DATA_HOME", data.path.c_str(), 1);
  EXPECT_EQ(engine::defaultPreferencePath(), (data.path / "bikegame" / "preferences.sqlite").string());
  EXPECT_TRUE(fs::is_directory(data.path / "bikegame")) << "the data folder is made when it is first asked for";
  // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules ask.
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  setenv("HOME", home.path.c_str(), 1);
  EXPECT_EQ(engine::defaultPreferencePath(),
            (home.path / ".local" / "share" / "bikegame" / "preferences.sqlite").string());
  EXPECT_FALSE(fs::exists("relative"));
  if (oldData) {
    setenv("XDG_DATA_HOME", savedData.c_str(), 1);
  } else {
    // A variable that was unset is removed again, as an empty value is not the same as none.
    unsetenv("XDG_DATA_HOME");
  }
  if (oldHome) {
    setenv("HOME", savedHome.c_str(), 1);
  } else {
    unsetenv("HOME");
  }
}
