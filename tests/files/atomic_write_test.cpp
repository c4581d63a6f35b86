// Replacing a file atomically: the new bytes replace the old ones whole, and a write that cannot
// happen says why, leaves the old file as it was and leaves no temporary file behind.
#include <gtest/gtest.h>

#include "files_fixture.h"
#include "platform/files/atomic_write.h"

namespace {

std::string contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(AtomicWrite, ReplacesTheOldBytesWhole) {
  FilesFolder folder;
  const std::filesystem::path file = folder.write("run.bin", "the old, longer contents");
  EXPECT_EQ(engine::writeFileAtomically(file, std::string("new\0bytes", 9)), "");
  EXPECT_EQ(contents(file), std::string("new\0bytes", 9));
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
  EXPECT_EQ(engine::writeFileAtomically(folder.root / "fresh.bin", "made"), "");
  EXPECT_EQ(contents(folder.root / "fresh.bin"), "made");
}

TEST(AtomicWrite, AWriteThatCannotHappenSaysWhyAndChangesNothing) {
  FilesFolder folder;
  const std::filesystem::path occupied = folder.root / "a folder";
  std::filesystem::create_directory(occupied);
  folder.write("a folder/inside", "kept");
  const struct {
    const char* what;
    std::filesystem::path path;
    const char* reason;
  } cases[] = {
      {"no such folder", folder.root / "missing" / "x.bin", "cannot create"},
      {"a folder in the way", occupied, "cannot replace"},
  };
  for (const auto& c : cases) {
    const std::string why = engine::writeFileAtomically(c.path, "bytes");
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
    EXPECT_FALSE(std::filesystem::exists(c.path.string() + ".tmp")) << c.what;
  }
  EXPECT_EQ(contents(occupied / "inside"), "kept");
}
