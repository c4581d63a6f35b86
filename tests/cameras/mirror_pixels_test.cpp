// The rear-view mirror of the camera test scene as drawn in a real window (Xvfb, software GL): the
// mirrored inset is the plain backward view turned left for right, pixel for pixel. Faces drawn
// inside out (culling not inverted for the mirrored camera) would show the far sides of the trees,
// the gate and the road's kerbs instead, and the two would no longer match.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace {

// The rear-view inset of a 1280 x 720 window, in pixels from the top left, a few pixels inside
// its edges (viewport x 0.35..0.65, y 0.76..0.98 from the bottom).
constexpr int kLeft = 452, kRight = 828, kTop = 20, kBottom = 165;

struct Picture {
  unsigned char* pixels = nullptr;
  int width = 0, height = 0, channels = 0;
  explicit Picture(const std::string& path) { pixels = stbi_load(path.c_str(), &width, &height, &channels, 3); }
  ~Picture() { stbi_image_free(pixels); }
  int at(int x, int y, int c) const { return pixels[(static_cast<std::size_t>(y) * width + x) * 3 + c]; }
};

// A screenshot of the scene at 3 s with a fixed frame step; `flipKeyAt` > 0 presses H then.
std::string screenshot(const std::string& name, double flipKeyAt) {
  const std::string dir = std::filesystem::temp_directory_path().string() + "/";
  const std::string shot = dir + "mirror_" + name + "_" + std::to_string(::getpid()) + ".png";
  const std::string script = dir + "mirror_" + name + "_" + std::to_string(::getpid()) + ".json";
  std::string steps;
  if (flipKeyAt > 0) {
    steps = R"({"at": )" + std::to_string(flipKeyAt) + R"(, "hold": "<Keyboard>/h"}, {"at": )" +
            std::to_string(flipKeyAt + 0.3) + R"(, "release": "<Keyboard>/h"}, )";
  }
  std::ofstream(script) << R"({"steps": [)" << steps << R"({"at": 3, "screenshot": ")" << shot
                        << R"("}, {"at": 3.1, "quit": true}]})";
  const std::string command = std::string("xvfb-run -a ") + BIKEGAME_EXE +
                              " --scene cameratest --window 1280x720 --frame-dt 0.05 --script " + script +
                              " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  std::filesystem::remove(script);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
  return shot;
}

TEST(MirrorPixels, TheMirroredInsetIsThePlainViewTurnedLeftForRight) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is missing";
  const std::string mirroredPath = screenshot("mirrored", 0), plainPath = screenshot("plain", 0.5);
  const Picture mirrored(mirroredPath), plain(plainPath);
  ASSERT_NE(mirrored.pixels, nullptr);
  ASSERT_NE(plain.pixels, nullptr);
  ASSERT_EQ(mirrored.width, 1280);
  double turned = 0.0, straight = 0.0;
  int count = 0;
  for (int y = kTop; y <= kBottom; ++y) {
    for (int x = kLeft; x <= kRight; ++x) {
      const int xTurned = kLeft + kRight - x;
      for (int c = 0; c < 3; ++c) {
        turned += std::abs(mirrored.at(x, y, c) - plain.at(xTurned, y, c));
        straight += std::abs(mirrored.at(x, y, c) - plain.at(x, y, c));
        ++count;
      }
    }
  }
  turned /= count;
  straight /= count;
  // Measured here: 1.7 turned (rounding at pixel centres, the sky's dithering); 26 when the
  // mirrored camera's culling is left as it is (faces inside out); 17 between the two unturned.
  EXPECT_LT(turned, 4.0) << "the mirror is not the plain view turned";
  EXPECT_GT(straight, 1.5 * turned) << "the two views hardly differ: the flip key did nothing";
  std::filesystem::remove(mirroredPath);
  std::filesystem::remove(plainPath);
}

}  // namespace
