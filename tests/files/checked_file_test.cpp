// The one check every read goes through: what it refuses, quickly and with a reason, and what it
// reads in full.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include "files_fixture.h"
#include "platform/files/checked_file.h"

namespace {

using engine::readCheckedFile;

TEST(CheckedFile, ReadsARegularFileInsideItsFolderWhole) {
  FilesFolder folder;
  const std::string text(200000, 'x');  // larger than one read chunk
  folder.write("ads/house_ads.json", text);
  // The limit is 1 << 20 = 1048576 bytes, so the 200000 bytes fit and must come back complete, not
  // just the first chunk.
  const engine::FileRead read = readCheckedFile(folder.root, "ads/house_ads.json", 1 << 20);
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(read.bytes, text);
}

TEST(CheckedFile, RefusesWhatIsNotASmallRegularFileInsideTheFolderAtOnce) {
  FilesFolder folder;
  std::filesystem::create_directories(folder.root / "ads");
  // A plain blocking open of a fifo for reading waits until someone writes to it. Nobody does
  // here, so the reader must find out what it is without waiting.
  ASSERT_EQ(::mkfifo((folder.root / "ads/fifo.json").c_str(), 0600), 0);
  // /dev/zero never ends, so reading it to the end would not finish. The expected reason is its
  // place outside the folder, so the link is followed before it is judged.
  std::filesystem::create_symlink("/dev/zero", folder.root / "ads/zero.json");
  // 206 MB without writing them: the size alone must refuse it.
  { std::ofstream(folder.root / "ads/huge.json"); }
  // Growing the file only sets its size: 206 << 20 is 216006656 bytes, far above the limit of
  // 1048576.
  std::filesystem::resize_file(folder.root / "ads/huge.json", 206u << 20);
  std::filesystem::create_directories(folder.root / "ads/folder.json");
  // The target is a small, readable, regular file, so only its place outside the folder can be the
  // reason to refuse it.
  FilesFolder outside;
  outside.write("secret.json", "{}");
  std::filesystem::create_symlink(outside.root / "secret.json", folder.root / "ads/elsewhere.json");
  folder.write("ads/ok.json", "{}");

  struct Case {
    const char* relative;
    const char* reason;
  };
  // Each case must fail for its own reason, since a refusal for another one would hide a check
  // that no longer works. The last three are refused for the form of the path: a step upwards, an
  // absolute path and an empty one.
  const Case cases[] = {
      {"ads/fifo.json", "is not a regular file"},
      {"ads/zero.json", "lies outside its folder"},
      {"ads/huge.json", "is larger than 1048576 bytes"},
      {"ads/folder.json", "is not a regular file"},
      {"ads/elsewhere.json", "lies outside its folder"},
      {"ads/missing.json", "cannot be read"},
      {"../ads/ok.json", "is not a plain path"},
      {"/etc/passwd", "is not a plain path"},
      {"", "is not a plain path"},
  };
  for (const Case& c : cases) {
    // steady_clock cannot be set back or forward, so a change of the system time does not disturb
    // the measurement.
    const auto start = std::chrono::steady_clock::now();
    const engine::FileRead read = readCheckedFile(folder.root, c.relative, 1 << 20);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_FALSE(read.ok) << c.relative;
    EXPECT_NE(read.error.find(c.reason), std::string::npos) << c.relative << ": " << read.error;
    EXPECT_TRUE(read.bytes.empty()) << c.relative;
    EXPECT_LT(seconds, 1.0) << c.relative << " took long enough to be blocking";
  }
  // The same folder and limit accept an ordinary file, so the refusals above do not come from a
  // reader that refuses everything.
  EXPECT_TRUE(readCheckedFile(folder.root, "ads/ok.json", 1 << 20).ok);
}

TEST(CheckedFile, ALinkThatStaysInsideTheFolderIsFollowed) {
  FilesFolder folder;
  folder.write("real/a.json", "{\"a\": 1}");
  std::filesystem::create_directories(folder.root / "alias");
  // The link holds an absolute target, but that target lies under the same root, so being a link
  // is no reason for refusal.
  std::filesystem::create_symlink(folder.root / "real/a.json", folder.root / "alias/a.json");
  const engine::FileRead read = readCheckedFile(folder.root, "alias/a.json", 100);
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(read.bytes, "{\"a\": 1}");
}

}  // namespace
