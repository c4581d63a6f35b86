#include <gtest/gtest.h>

#include <cstdint>

#include "ads/house_ad_pictures.h"

namespace {

// A 4x2 image whose red channel numbers the pixels 1..8 row by row from the top, all opaque.
engine::RgbaImage numbered() {
  engine::RgbaImage image;
  image.width = 4;
  image.height = 2;
  for (int i = 0; i < 8; ++i) image.pixels.insert(image.pixels.end(), {static_cast<std::uint8_t>(i + 1), 0, 0, 255});
  return image;
}

std::uint8_t at(const engine::Picture& p, int x, int y, int channel) {
  return p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4 + channel];
}

TEST(CardPicture, CropsAboutTheCentreAndTurnsRowsBottomFirst) {
  const engine::Sprite square = cardPictureFrom(numbered(), 1.0f, 0.0f);
  ASSERT_TRUE(square);
  ASSERT_EQ(square->width, 2);
  ASSERT_EQ(square->height, 2);
  // Middle columns (2, 3 / 6, 7); the top source row becomes the last picture row.
  EXPECT_EQ(at(*square, 0, 1, 0), 2);
  EXPECT_EQ(at(*square, 1, 1, 0), 3);
  EXPECT_EQ(at(*square, 0, 0, 0), 6);
  EXPECT_EQ(at(*square, 1, 0, 0), 7);

  // A wider area than the image keeps the width and crops rows.
  const engine::Sprite wide = cardPictureFrom(numbered(), 4.0f, 0.0f);
  ASSERT_TRUE(wide);
  EXPECT_EQ(wide->width, 4);
  EXPECT_EQ(wide->height, 1);
}

TEST(CardPicture, RoundsOnlyTheTopCorners) {
  engine::RgbaImage image;
  image.width = 64;
  image.height = 36;
  image.pixels.assign(64 * 36 * 4, 255);
  const engine::Sprite picture = cardPictureFrom(image, 64.0f / 36.0f, 0.125f);  // 8-pixel radius
  ASSERT_TRUE(picture);
  const int top = picture->height - 1;
  EXPECT_EQ(at(*picture, 0, top, 3), 0);
  EXPECT_EQ(at(*picture, 63, top, 3), 0);
  EXPECT_EQ(at(*picture, 32, top, 3), 255);
  EXPECT_EQ(at(*picture, 0, 0, 3), 255);
  EXPECT_EQ(at(*picture, 63, 0, 3), 255);
}

TEST(CardPicture, RefusesAnImageWhoseBufferDoesNotMatchItsSize) {
  engine::RgbaImage image = numbered();
  image.pixels.pop_back();
  EXPECT_FALSE(cardPictureFrom(image, 1.0f, 0.0f));
  EXPECT_FALSE(cardPictureFrom(engine::RgbaImage{}, 1.0f, 0.0f));
}

}  // namespace
