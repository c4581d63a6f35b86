/*
 * Writes small images with the PNG writer and checks the result by decoding the file with
 * stb_image, a separate implementation, so a mistake in the writer cannot cancel itself out. The
 * second test covers the two ways of failing, both reported by a false return and an error text.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include "platform/render/png_writer.h"

namespace {

TEST(PngWriter, WritesGlsBottomUpRowsAsAnUprightPicture) {
  // The process id keeps test runs going on at the same time from overwriting each other's file.
  const std::string path =
      (std::filesystem::temp_directory_path() / ("png_writer_" + std::to_string(::getpid()) + ".png")).string();
  // 2 x 2: bottom row red, green; top row blue, white.
  const std::vector<std::uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  std::string error;
  ASSERT_TRUE(engine::writePng(path, 2, 2, rgba, error)) << error;
  int w = 0, h = 0, channels = 0;
  // Asking for 4 channels fixes the layout at 4 bytes per pixel, so the second row starts at byte
  // 2 * 4 = 8.
  unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(w, 2);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(pixels[2], 255);  // first pixel of the file (top left) is blue
  EXPECT_EQ(pixels[8], 255);  // bottom left is red
  // Zero blue rules out the white pixel, whose red byte is also 255.
  EXPECT_EQ(pixels[8 + 2], 0);
  stbi_image_free(pixels);
  std::filesystem::remove(path);
}

TEST(PngWriter, ReportsAWrongSizeAndAnUnwritablePath) {
  std::string error;
  // 2 x 2 RGBA pixels need 16 bytes, not 3.
  EXPECT_FALSE(engine::writePng("/tmp/x.png", 2, 2, std::vector<std::uint8_t>(3), error));
  EXPECT_NE(error.find("2 x 2"), std::string::npos);
  // Cleared so that the last check sees only the second call's message.
  error.clear();
  // The 4 bytes fit a 1 x 1 image, which leaves the path as the cause.
  EXPECT_FALSE(engine::writePng("/nonexistent-dir/x.png", 1, 1, std::vector<std::uint8_t>(4, 0), error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
