// What the preference store does with whatever it finds at its path: it opens its own store,
// creates a missing one, moves aside only a damaged store of its own, and leaves everything else
// exactly as it was.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/prefs/preference_store.h"
#include "temp_dir.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::PreferenceStore;
namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream closes at the end of the statement, so the bytes are on file when this
// returns. Empty `bytes` still creates the file, or cuts an old one to length zero.
void writeAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Everything about what is at `path` that the store must not change: its type, a link's target,
// the bytes of a regular file (reached through a link, too) and its permissions.
std::string snapshot(const std::string& path) {
  // lstat describes a link itself, not what it leads to. For a link, stat then refills `st` from
  // the target, so the regular-file test at the end applies to the target. Only regular files are
  // read, since opening a FIFO with no writer would block.
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return "missing";
  std::string s = "mode " + std::to_string(st.st_mode) + " rdev " + std::to_string(st.st_rdev);
  if (S_ISLNK(st.st_mode)) {
    s += " -> " + fs::read_symlink(path).string();
    if (::stat(path.c_str(), &st) != 0) return s + " (dangling)";
    s += " mode " + std::to_string(st.st_mode);
  }
  if (S_ISREG(st.st_mode)) s += " bytes " + readAll(path);
  return s;
}

std::vector<fs::path> asideFiles(const fs::path& folder) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().find(".corrupt-") != std::string::npos) found.push_back(entry.path());
  }
  return found;
}

// 400 values of 200 bytes come to 80,000 bytes, which spreads the store over many pages, so that
// cutting or overwriting part of the file hits real content. The destructor saves it all.
void makeStore(const std::string& path, int best) {
  PreferenceStore store(path);
  store.setInt("Best_1", best);
  for (int i = 0; i < 400; ++i) store.setString("key" + std::to_string(i), std::string(200, 'v'));
}

// A valid SQLite file with a table that the store did not make.
void makeOtherDatabase(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE songs(title TEXT); INSERT INTO songs VALUES('a');", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

// Damages the inside of a store but leaves its start readable. The junk covers bytes 4112 to
// 10111: with 4096-byte pages, that is the second page after its first 16 bytes and part of the
// third, while the first page with the file header stays whole. Opening with both in and out keeps
// the rest of the file.
void overwritePages(const std::string& path) {
  std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
  f.seekp(4096 + 16);
  const std::string junk(6000, '\x7f');
  f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
}

// What the test expects for a target; it decides which of the checks at the end of the loop apply.
enum class Outcome {
  LeftAlone,   // untouched, the game plays with empty preferences in memory
  ReadOnly,    // untouched, and its preferences are read
  MovedAside,  // renamed with its bytes kept, a new store in its place
  Used,        // opened (or made) as the store
};

struct Target {
  const char* name;
  // Puts the thing at `path` (in the folder `dir`); returns false when this system cannot.
  std::function<bool(const TempDir& dir, const std::string& path)> make;
  Outcome outcome;
  // Rows that hold a store with 5 in it but expect 0 here prove that its values were not taken
  // over.
  int best = 0;               // what the store reads under "Best_1" (0: nothing)
  bool needsNonRoot = false;  // permissions do not stop root
};

// One row for each thing that may be found at the path. Rows that leave out the last fields expect
// no stored value and run as root too.
const Target kTargets[] = {
    {"a FIFO", [](const TempDir&, const std::string& p) { return ::mkfifo(p.c_str(), 0600) == 0; }, Outcome::LeftAlone},
    {"a device node",
     [](const TempDir&, const std::string& p) { return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; },
     Outcome::LeftAlone},
    {"a folder", [](const TempDir&, const std::string& p) { return fs::create_directory(p); }, Outcome::LeftAlone},
    {"a symbolic link to /dev/null",
     [](const TempDir&, const std::string& p) { return ::symlink("/dev/null", p.c_str()) == 0; }, Outcome::LeftAlone},
    {"a symbolic link that leads nowhere",
     [](const TempDir& d, const std::string& p) { return ::symlink(d.file("absent").c_str(), p.c_str()) == 0; },
     Outcome::LeftAlone},
    {"a symbolic link to a damaged store",
     [](const TempDir& d, const std::string& p) {
       makeStore(d.file("real"), 5);
       // The same damage gets a plain file moved aside; behind a link, both the link and its
       // target must stay. The snapshot follows the link, so it covers the target's bytes as well.
       overwritePages(d.file("real"));
       return ::symlink(d.file("real").c_str(), p.c_str()) == 0;
     },
     Outcome::LeftAlone},
    {"a text file",
     [](const TempDir&, const std::string& p) {
       writeAll(p, "my notes\n");
       return true;
     },
     Outcome::LeftAlone},
    {"binary garbage",
     [](const TempDir&, const std::string& p) {
       // Long enough to hold a whole SQLite header, but without the text such a header starts
       // with.
       writeAll(p, std::string(5000, '\x5a'));
       return true;
     },
     Outcome::LeftAlone},
    {"another program's database",
     [](const TempDir&, const std::string& p) {
       makeOtherDatabase(p);
       return true;
     },
     Outcome::LeftAlone},
    {"a store of a newer game",
     [](const TempDir&, const std::string& p) {
       makeStore(p, 5);
       sqlite3* db = nullptr;
       sqlite3_open(p.c_str(), &db);
       // Only the version number in the header changes; the tables stay intact, so the refusal
       // cannot come from damage.
       sqlite3_exec(db, "PRAGMA user_version = 99", nullptr, nullptr, nullptr);
       sqlite3_close(db);
       return true;
     },
     Outcome::LeftAlone},
    {"a store nobody may read",
     [](const TempDir&, const std::string& p) {
       makeStore(p, 5);
       // Done after makeStore has closed the file, since the store could not be filled otherwise.
       fs::permissions(p, fs::perms::none);
       return true;
     },
     Outcome::LeftAlone, 0, true},
    {"a read-only store",
     [](const TempDir&, const std::string& p) {
       makeStore(p, 42);
       // The 42 must still be readable, while the 7 the test sets later must not reach the file.
       fs::permissions(p, fs::perms::owner_read);
       return true;
     },
     Outcome::ReadOnly, 42},
    {"our store, truncated",
     [](const TempDir&, const std::string& p) {
       makeStore(p, 5);
       // The first half keeps the header, so the file can still be told apart from garbage, but
       // pages that it refers to are gone.
       fs::resize_file(p, fs::file_size(p) / 2);
       return true;
     },
     Outcome::MovedAside},
    {"our store, pages overwritten",
     [](const TempDir&, const std::string& p) {
       makeStore(p, 5);
       overwritePages(p);
       return true;
     },
     Outcome::MovedAside},
    {"an empty file",
     [](const TempDir&, const std::string& p) {
       // SQLite treats a file of zero length as a new database, so nothing is lost by using it.
       writeAll(p, "");
       return true;
     },
     Outcome::Used},
    {"a symbolic link to our store",
     [](const TempDir& d, const std::string& p) {
       makeStore(d.file("real"), 42);
       return ::symlink(d.file("real").c_str(), p.c_str()) == 0;
     },
     Outcome::Used, 42},
};

}  // namespace

// Each row gets its own folder. The target is made and its snapshot taken before the store opens;
// the store then reads, takes a write and is destroyed, and only after that is the path compared,
// so a save by the destructor is covered too.
TEST(PreferenceStoreTargets, TouchesOnlyWhatIsItsOwn) {
  for (const Target& target : kTargets) {
    SCOPED_TRACE(target.name);
    if (target.needsNonRoot && geteuid() == 0) {
      std::printf("[ INFO ] skipping '%s': permissions do not apply to root\n", target.name);
      continue;
    }
    TempDir dir;
    const std::string path = dir.file("prefs.sqlite");
    // Making a device node, for one, usually needs privileges, so a row that cannot be set up is
    // skipped rather than failed.
    if (!target.make(dir, path)) {
      std::printf("[ INFO ] skipping '%s': cannot be made here\n", target.name);
      continue;
    }
    const std::string before = snapshot(path);
    // Starts after the target is made, so lines logged by makeStore do not count.
    LogCapture log;
    {
      PreferenceStore store(path);
      EXPECT_EQ(store.isPersistent(), target.outcome == Outcome::MovedAside || target.outcome == Outcome::Used);
      EXPECT_EQ(store.getInt("Best_1"), target.best);
      // Written even where nothing may be saved: it gives the store a pending change that could
      // tempt it to touch the file.
      store.setInt("Best_1", 7);
    }
    // Every outcome but Used must be reported, and just once.
    EXPECT_EQ(log.count(LogLevel::Error), target.outcome == Outcome::Used ? 0 : 1);
    if (target.outcome == Outcome::LeftAlone || target.outcome == Outcome::ReadOnly) {
      EXPECT_EQ(snapshot(path), before);
      EXPECT_TRUE(asideFiles(dir.path).empty());
      // Either wording will do, but the two together may appear only once.
      EXPECT_EQ(log.count(LogLevel::Error, "left as it is") + log.count(LogLevel::Error, "cannot be written"), 1);
    }
    if (target.outcome == Outcome::MovedAside) {
      const auto aside = asideFiles(dir.path);
      ASSERT_EQ(aside.size(), 1u);
      // The snapshot holds type, permissions and bytes but not the name, so a plain rename
      // compares equal.
      EXPECT_EQ(snapshot(aside[0].string()), before);  // kept as it was, for inspection
      EXPECT_EQ(log.count(LogLevel::Error, "moved it to"), 1);
    }
    if (target.outcome == Outcome::MovedAside || target.outcome == Outcome::Used) {
      LogCapture reopened;
      // The 7 proves that the new or reused file works as a store, and the fresh capture that it
      // opens without another error.
      EXPECT_EQ(PreferenceStore(path).getInt("Best_1"), 7);
      EXPECT_EQ(reopened.count(LogLevel::Error), 0);
    }
  }
}
