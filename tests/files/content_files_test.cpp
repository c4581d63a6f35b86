// The content folder known through its index: only indexed files are found and read; the shipped
// index matches the shipped folder.
#include <gtest/gtest.h>

#include <cstdlib>

#include "files_fixture.h"
#include "platform/files/content_files.h"

namespace {

using engine::ContentFiles;

TEST(ContentFiles, AnIndexedFolderIsKnownThroughItsIndexOnly) {
  FilesFolder folder;
  folder.write("a/first.assets.json", "{}");
  folder.write("b/unlisted.assets.json", "{}");
  folder.write("scenes/x.scene.json", "{}");
  // The index mixes a comment, an empty line, a Windows line ending and a file that does not
  // exist. The \r has to be stripped, or the first path would match neither the suffix nor the
  // file.
  folder.write("index.txt", "# comment\n\na/first.assets.json\r\nscenes/x.scene.json\na/gone.assets.json\n");
  const ContentFiles files(folder.root);
  EXPECT_TRUE(files.fromIndexFile());
  EXPECT_EQ(files.indexError(), "");
  // The missing file is listed too: the index is believed without a look at the disk, and the gap
  // shows only when the file is read.
  EXPECT_EQ(files.withSuffix(".assets.json"), (std::vector<std::string>{"a/first.assets.json", "a/gone.assets.json"}));
  // The second argument limits the result to paths that start with it. By suffix alone, ".json"
  // would match all three entries.
  EXPECT_EQ(files.withSuffix(".json", "scenes/"), (std::vector<std::string>{"scenes/x.scene.json"}));
  EXPECT_TRUE(files.contains("a/first.assets.json"));
  EXPECT_FALSE(files.contains("b/unlisted.assets.json"));

  EXPECT_TRUE(files.read("a/first.assets.json").ok);
  // This file does exist on disk, so the refusal comes from the index alone.
  const engine::FileRead unlisted = files.read("b/unlisted.assets.json");
  EXPECT_FALSE(unlisted.ok);
  EXPECT_NE(unlisted.error.find("is not in the content index"), std::string::npos) << unlisted.error;
  // This path passes the index check and fails at the read itself, which is why the reason differs
  // from the one above.
  const engine::FileRead gone = files.read("a/gone.assets.json");
  EXPECT_FALSE(gone.ok);
  EXPECT_NE(gone.error.find("cannot be read"), std::string::npos) << gone.error;
}

TEST(ContentFiles, IndexEntriesThatLeaveTheFolderAreDroppedAndNamed) {
  std::string error;
  // One bad entry does not spoil the rest: ok.json is kept and the errors are gathered in one
  // text. a/./b.json stays inside the folder but is dropped as well, because of its "." step.
  const auto paths = ContentFiles::parseIndex("ok.json\n../up.json\n/abs.json\na/./b.json\n", error);
  EXPECT_EQ(paths, std::vector<std::string>{"ok.json"});
  EXPECT_NE(error.find("'../up.json'"), std::string::npos) << error;
  EXPECT_NE(error.find("'/abs.json'"), std::string::npos) << error;
}

TEST(ContentFiles, AFolderWithoutAnIndexIsListedAsItIsNow) {
  FilesFolder folder;
  // This object is made before the file is written and still finds it afterwards, so without an
  // index the folder is listed on each question and not once at the start.
  const ContentFiles files(folder.root);
  EXPECT_FALSE(files.fromIndexFile());
  EXPECT_FALSE(files.contains("later.assets.json"));
  folder.write("later.assets.json", "{}");
  EXPECT_TRUE(files.contains("later.assets.json"));
  EXPECT_EQ(files.withSuffix(".assets.json"), std::vector<std::string>{"later.assets.json"});
}

TEST(ContentFiles, TheShippedIndexListsExactlyTheShippedFiles) {
  const char* source = std::getenv("BK_SOURCE_DIR");
  // There is no fallback to the working directory here; without the variable the test fails at
  // once.
  ASSERT_NE(source, nullptr);
  const std::filesystem::path content = std::filesystem::path(source) / "content";
  const ContentFiles files(content);
  ASSERT_TRUE(files.fromIndexFile()) << "content/index.txt is missing: run scripts/index-content";
  EXPECT_EQ(files.indexError(), "");
  // Both lists are compared as whole vectors, so a file missing from the index, an entry without a
  // file and a different order all fail.
  EXPECT_EQ(files.paths(), ContentFiles::listFolder(content))
      << "content/index.txt is out of date: run scripts/index-content";
}

}  // namespace
