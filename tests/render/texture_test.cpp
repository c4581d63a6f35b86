// Mipmap levels made on the CPU: each level half the size, each pixel the mean of what it covers.
#include <gtest/gtest.h>

#include "platform/render/texture.h"

namespace {

engine::Texture fromBytes(int width, int height, std::vector<std::uint8_t> rgba, bool repeat = true) {
  engine::Texture t;
  t.width = width;
  t.height = height;
  t.rgba = std::move(rgba);
  t.repeat = repeat;
  return t;
}

TEST(Texture, HalfSizeAveragesEachTwoByTwoBlock) {
  // 2 x 2: one pixel of the mean, rounded to the nearest byte.
  const engine::Texture square =
      engine::halfSize(fromBytes(2, 2, {0, 10, 255, 255, 100, 11, 255, 255, 200, 10, 0, 0, 0, 10, 0, 0}, false));
  EXPECT_EQ(square.width, 1);
  EXPECT_EQ(square.height, 1);
  EXPECT_EQ(square.rgba, (std::vector<std::uint8_t>{75, 10, 128, 128}));
  EXPECT_FALSE(square.repeat);

  // 4 x 1 becomes 2 x 1: the single row counts twice, each pixel the mean of its pair.
  const engine::Texture row =
      engine::halfSize(fromBytes(4, 1, {0, 0, 0, 0, 100, 100, 100, 100, 255, 255, 255, 255, 255, 255, 255, 255}));
  EXPECT_EQ(row.width, 2);
  EXPECT_EQ(row.height, 1);
  EXPECT_EQ(row.rgba, (std::vector<std::uint8_t>{50, 50, 50, 50, 255, 255, 255, 255}));

  // An odd width: the last column is read again rather than past the edge.
  const engine::Texture odd = engine::halfSize(fromBytes(3, 2, std::vector<std::uint8_t>(3 * 2 * 4, 40)));
  EXPECT_EQ(odd.width, 1);
  EXPECT_EQ(odd.rgba, (std::vector<std::uint8_t>{40, 40, 40, 40}));
}

TEST(Texture, AMipChainEndsAtOnePixelOfTheMeanColour) {
  engine::Texture level = engine::makeCheckerTexture(64, 8, engine::Vec3(0.0f), engine::Vec3(1.0f));
  int levels = 1;
  while (level.width > 1 || level.height > 1) {
    level = engine::halfSize(level);
    ++levels;
  }
  EXPECT_EQ(levels, 7);
  EXPECT_NEAR(level.rgba[0], 128, 1);
  EXPECT_EQ(level.rgba[3], 255);
}

}  // namespace
