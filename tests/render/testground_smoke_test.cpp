// Draws the test ground and the interface test in a real window (under Xvfb, with software GL),
// once with a desktop core context and once with GLES 3.0, and checks the pictures: sky above the
// horizon, grass below it, the red crate at the centre of the view; the interface's panel and
// button; and both GL flavours giving the same picture.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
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
    const unsigned char* p =
        pixels_ + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 3;
    return {p[0], p[1], p[2]};
  }

 private:
  unsigned char* pixels_ = nullptr;
  int width_ = 0, height_ = 0, channels_ = 0;
};

// Mean difference per channel between two pictures of the same size (0..255).
double meanDifference(const Picture& a, const Picture& b) {
  double sum = 0.0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const Rgb p = a.at(x, y), q = b.at(x, y);
      sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
    }
  }
  return sum / (3.0 * a.width() * a.height());
}

// Screenshot of `scene` at game time `at` with the `gl` flavour; the path of the PNG, or empty
// when the run failed (the failure is recorded).
std::string screenshot(const std::string& scene, const std::string& gl, double at) {
  const std::string shot =
      (std::filesystem::temp_directory_path() / (scene + "_" + gl + "_smoke_" + std::to_string(::getpid()) + ".png"))
          .string();
  const std::string command = std::string("xvfb-run -a ") + BIKEGAME_EXE + " --scene " + scene + " --gl " + gl +
                              " --window 1280x720 --frame-dt 0.05 --screenshot " + shot + " --at " +
                              std::to_string(at) + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? shot : std::string();
}

std::string describe(const Rgb& c) {
  return "rgb(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

class BothGlFlavours : public testing::TestWithParam<const char*> {};

TEST_P(BothGlFlavours, TheTestGroundShowsSkyGroundAndTheRedCrateAtTheCentre) {
  if (!haveXvfbRun()) GTEST_SKIP() << "xvfb-run is missing (scripts/install-deps installs it); nothing was drawn";
  const std::string shot = screenshot("ground", GetParam(), 0.2);
  ASSERT_FALSE(shot.empty());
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

TEST_P(BothGlFlavours, TheInterfaceTestShowsItsPanelButtonAndText) {
  if (!haveXvfbRun()) GTEST_SKIP() << "xvfb-run is missing (scripts/install-deps installs it); nothing was drawn";
  const std::string shot = screenshot("uitest", GetParam(), 0.2);
  ASSERT_FALSE(shot.empty());
  const Picture picture(shot);
  ASSERT_TRUE(picture.ok()) << "no readable PNG at " << shot;

  const Rgb background = picture.at(40, 40);
  EXPECT_GT(background.b, 200) << "background " << describe(background);
  const Rgb panel = picture.at(300, 600 - 100);
  EXPECT_LT(panel.r, 90) << "panel " << describe(panel);
  EXPECT_GT(panel.b, panel.r) << "panel " << describe(panel);
  const Rgb button = picture.at(375, 350);
  EXPECT_GT(button.r, 200) << "button " << describe(button);
  EXPECT_LT(button.b, 80) << "button " << describe(button);
  // The title's white letters: some pixels near white in its line.
  int whiteInTitle = 0;
  for (int x = 500; x < 700; ++x) {
    const Rgb p = picture.at(x, 180);
    if (p.r > 220 && p.g > 220 && p.b > 220) ++whiteInTitle;
  }
  EXPECT_GT(whiteInTitle, 5) << "no text drawn in the title line";
  std::filesystem::remove(shot);
}

INSTANTIATE_TEST_SUITE_P(Gl, BothGlFlavours, testing::Values("core", "es"));

TEST(TestGroundSmoke, BothGlFlavoursDrawTheSamePicture) {
  if (!haveXvfbRun()) GTEST_SKIP() << "xvfb-run is missing (scripts/install-deps installs it); nothing was drawn";
  for (const char* scene : {"ground", "uitest"}) {
    const std::string core = screenshot(scene, "core", 0.2);
    const std::string es = screenshot(scene, "es", 0.2);
    ASSERT_FALSE(core.empty() || es.empty());
    const Picture a(core), b(es);
    ASSERT_TRUE(a.ok() && b.ok());
    ASSERT_EQ(a.width(), b.width());
    ASSERT_EQ(a.height(), b.height());
    // Precision qualifiers may round a little differently; a missing pass or element differs by far more.
    EXPECT_LT(meanDifference(a, b), 1.0) << scene;
    std::filesystem::remove(core);
    std::filesystem::remove(es);
  }
}

TEST(TestGroundSmoke, AHeadlessScreenshotIsRefusedClearly) {
  const std::string command =
      std::string(BIKEGAME_EXE) + " --headless --scene ground --screenshot x.png >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
