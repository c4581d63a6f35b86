// Draws the test ground in a real window (under Xvfb, with software GL) and checks the picture:
// sky above the horizon, grass below it, the red crate at the centre of the view.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace {

bool haveXvfbRun() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

struct Rgb {
  int r, g, b;
};

class Picture {
 public:
  explicit Picture(const std::string& path) { pixels_ = stbi_load(path.c_str(), &width_, &height_, &channels_, 3); }
  ~Picture() { stbi_image_free(pixels_); }
  bool ok() const { return pixels_ != nullptr; }
  int width() const { return width_; }
  int height() const { return height_; }
  // (x, y) from the top left.
  Rgb at(int x, int y) const {
    const unsigned char* p = pixels_ + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 3;
    return {p[0], p[1], p[2]};
  }

 private:
  unsigned char* pixels_ = nullptr;
  int width_ = 0, height_ = 0, channels_ = 0;
};

std::string describe(const Rgb& c) {
  return "rgb(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

TEST(TestGroundSmoke, DrawsSkyGroundAndTheRedCrateAtTheCentre) {
  if (!haveXvfbRun()) GTEST_SKIP() << "xvfb-run is missing (scripts/install-deps installs it); nothing was drawn";
  const std::string shot =
      (std::filesystem::temp_directory_path() / ("testground_smoke_" + std::to_string(::getpid()) + ".png")).string();
  const std::string command = std::string("xvfb-run -a ") + BIKEGAME_EXE +
                              " --scene ground --frame-dt 0.05 --screenshot " + shot + " --at 0.2 >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;

  const Picture picture(shot);
  ASSERT_TRUE(picture.ok()) << "no readable PNG at " << shot;
  ASSERT_EQ(picture.width(), 1280);
  ASSERT_EQ(picture.height(), 720);

  const Rgb sky = picture.at(640, 30);
  EXPECT_GT(sky.b, sky.r + 40) << "sky " << describe(sky);
  EXPECT_GT(sky.b, 150) << "sky " << describe(sky);

  const Rgb grass = picture.at(60, 690);
  EXPECT_GT(grass.g, grass.b + 40) << "ground " << describe(grass);
  EXPECT_GT(grass.g, grass.r) << "ground " << describe(grass);

  const Rgb crate = picture.at(640, 360);
  EXPECT_GT(crate.r, 120) << "centre " << describe(crate);
  EXPECT_GT(crate.r, 2 * crate.g) << "centre " << describe(crate);
  EXPECT_GT(crate.r, 2 * crate.b) << "centre " << describe(crate);
  std::filesystem::remove(shot);
}

TEST(TestGroundSmoke, AHeadlessScreenshotIsRefusedClearly) {
  const std::string command = std::string(BIKEGAME_EXE) + " --headless --scene ground --screenshot x.png >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
