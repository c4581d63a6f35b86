// The game started on a content folder whose house-ads file is something no reader should touch:
// it starts, plays and stops on time, saying the ads are unavailable, instead of blocking on a
// FIFO or reading /dev/zero until memory runs out.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "run_bikegame.h"

namespace {

namespace fs = std::filesystem;

TEST(BadContentFile, AHouseAdsFileThatIsNotARegularFileIsRefusedWithoutBlocking) {
  const char* source = std::getenv("BK_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  const std::string kinds[] = {"fifo", "link to /dev/zero", "206 MB"};
  for (const std::string& kind : kinds) {
    const fs::path content = tempPath("content-" + std::to_string(&kind - kinds));
    fs::remove_all(content);
    fs::copy(fs::path(source) / "content", content, fs::copy_options::recursive);
    const fs::path ads = content / "ads" / "house_ads.json";
    fs::remove(ads);
    if (kind == "fifo") {
      ASSERT_EQ(::mkfifo(ads.c_str(), 0600), 0);
    } else if (kind == "link to /dev/zero") {
      fs::create_symlink("/dev/zero", ads);
    } else {
      { std::ofstream(ads).put('{'); }
      fs::resize_file(ads, 206u << 20);
    }
    const std::string trace = tempPath("bad-ads.jsonl");
    // `timeout` turns a hang into a failure rather than a stuck suite.
    EXPECT_EQ(runBikegame("--headless --frames 5 --content " + content.string() + " --prefs " + tempPath("prefs.db") +
                              " --trace " + trace,
                          "timeout 60"),
              0)
        << kind;
    bool said = false;
    for (const auto& line : readTrace(trace)) {
      if (line["kind"] == "log" && line["text"].get<std::string>().rfind("House ads unavailable:", 0) == 0) said = true;
    }
    EXPECT_TRUE(said) << kind << ": no line says the house ads are unavailable";
    fs::remove_all(content);
    fs::remove(trace);
  }
}

}  // namespace

namespace {

TEST(BadContentFile, AScriptThatIsAFifoIsRefusedWithoutBlocking) {
  const std::string fifo = tempPath("script.fifo");
  std::filesystem::remove(fifo);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(runBikegame("--headless --frames 5 --script " + fifo, "timeout 60"), 2);
  std::filesystem::remove(fifo);
}

}  // namespace
