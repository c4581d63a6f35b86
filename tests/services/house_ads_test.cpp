/*
 * Checks the house ad settings parser and the creative picture renderer against results known in
 * advance. The parser tests feed JSON into a settings object and look at what changed: a good
 * document overwrites the keys it names, while a bad one reports the path of the offending value
 * and leaves the settings alone. The picture tests render at 40 by 21 pixels, where gradient, disc
 * and stripes fall on pixels that can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/services/creative_picture.h"
#include "platform/services/house_ads.h"

using namespace engine;

namespace {

// Without BK_SOURCE_DIR the path is relative to the working directory, so the test must then run
// from the source root.
std::string contentPath(const char* relative) {
  const char* root = std::getenv("BK_SOURCE_DIR");
  return std::string(root ? root : ".") + "/" + relative;
}

// Rows are stored top to bottom, four bytes a pixel: (5, 10) in a 40 pixel wide image starts at
// byte (10 * 40 + 5) * 4 = 1620. The pointer is into the image and must not outlive it.
const std::uint8_t* pixel(const RgbaImage& image, int x, int y) {
  return &image.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                        static_cast<std::size_t>(x)) *
                       4];
}

}  // namespace

TEST(HouseAds, TheGamesCreativesLoadAndATestFileOverridesOnlyWhatItNames) {
  HouseAdsSettings settings;
  std::string error;
  ASSERT_TRUE(loadHouseAds(contentPath("content/ads/house_ads.json"), settings, error)) << error;
  ASSERT_GE(settings.creatives.size(), 1u);
  for (const HouseAdCreative& c : settings.creatives) {
    EXPECT_FALSE(c.headline.empty()) << c.id;
    EXPECT_FALSE(c.callToAction.empty()) << c.id;
  }
  // Kept to show that the second parse, into the same object, leaves a key it does not name at its
  // loaded value.
  const double latency = settings.behaviour.loadLatencySeconds;
  ASSERT_TRUE(parseHouseAds(R"({"behaviour": {"fillRate": 0.25, "showFailure": "Ad expired"}})", settings, error));
  EXPECT_EQ(settings.behaviour.fillRate, 0.25);
  EXPECT_EQ(settings.behaviour.showFailure, "Ad expired");
  EXPECT_EQ(settings.behaviour.loadLatencySeconds, latency);
  EXPECT_GE(settings.creatives.size(), 1u);
}

TEST(HouseAds, ErrorsNameThePathAndChangeNothing) {
  const struct {
    const char* json;
    const char* error;
  } cases[] = {
      {"{", "not valid JSON"},
      {"[]", "the document: expected an object"},
      {R"({"behaviour": {"fillRate": 1.5}})", "behaviour.fillRate: expected a number from 0 to 1"},
      {R"({"behaviour": {"impressionData": 1}})", "behaviour.impressionData: expected true or false"},
      {R"({"creatives": {}})", "creatives: expected an array"},
      {R"({"creatives": [{"id": "a"}, {"headline": "no id"}]})", "creatives[1].id: expected a non-empty text"},
      {R"({"creatives": [{"id": "a", "picture": {"top": [1, 0]}}]})",
       "creatives[0].picture.top: expected an array of 3 numbers from 0 to 1"},
      // Beyond a double, beyond the field's range, of the wrong type.
      {R"({"behaviour": {"fillRate": 1e400}})", "not valid JSON"},
      {R"({"behaviour": {"loadLatencySeconds": 1e300}})",
       "behaviour.loadLatencySeconds: expected a number from 0 to 600"},
      {R"({"behaviour": {"seed": 18446744073709551615}})", "behaviour.seed: expected an integer from 0 to 2147483647"},
      {R"({"behaviour": {"pictureWidth": 4096.5}})", "behaviour.pictureWidth: expected an integer from 1 to 4096"},
      {R"({"behaviour": {"initFailure": 0}})", "behaviour.initFailure: expected a text"},
      {R"({"creatives": [{"id": "a", "picture": {"disc": {"radius": -1e-300}}}]})",
       "creatives[0].picture.disc.radius: expected a number from 0 to 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    HouseAdsSettings settings;
    // A marker value: a parser that reset the settings or stored part of a refused document would
    // disturb it.
    settings.behaviour.fillRate = 0.5;
    std::string error;
    EXPECT_FALSE(parseHouseAds(c.json, settings, error));
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(settings.behaviour.fillRate, 0.5);
  }
}

TEST(CreativePicture, DrawsTheGradientDiscAndStripesItIsGiven) {
  CreativePictureParams p;
  p.top = {1.0f, 0.0f, 0.0f};
  p.bottom = {0.0f, 0.0f, 1.0f};
  // The odd height gives an exact middle row: row 10 of 0 to 20 is half of the way, so red is 255
  // * 0.5 = 127.5, hence the tolerance of 1.
  RgbaImage plain = renderCreativePicture(p, 40, 21);
  ASSERT_EQ(plain.pixels.size(), 40u * 21u * 4u);
  EXPECT_EQ(pixel(plain, 5, 0)[0], 255);
  EXPECT_EQ(pixel(plain, 5, 20)[2], 255);
  EXPECT_NEAR(pixel(plain, 5, 10)[0], 128, 1);  // halfway down
  EXPECT_EQ(pixel(plain, 5, 10)[3], 255);

  p.disc = true;
  p.discColour = {0.0f, 1.0f, 0.0f};
  p.discX = 0.25f;
  p.discY = 0.5f;
  p.discRadius = 0.2f;
  p.stripes = true;
  p.stripeAngle = 0.0f;  // vertical bands, 4 px wide here
  // 0.2 of the 40 pixel width is a period of 8, half of it painted: 26 % 8 = 2 is in a band, 30 %
  // 8 = 6 is not.
  p.stripePeriod = 0.2f;
  p.stripeOpacity = 1.0f;
  p.stripeColour = {1.0f, 1.0f, 1.0f};
  RgbaImage art = renderCreativePicture(p, 40, 21);
  EXPECT_EQ(pixel(art, 10, 10)[1], 255);  // disc centre
  // Column 10 is also inside a stripe (10 % 8 = 2), so no red here means that the disc covers the
  // white stripes.
  EXPECT_EQ(pixel(art, 10, 10)[0], 0);
  EXPECT_EQ(pixel(art, 26, 2)[1], 255);  // inside a stripe (x 24..27): white
  EXPECT_EQ(pixel(art, 30, 2)[1], 0);    // between stripes (x 28..31): the gradient
  EXPECT_EQ(renderCreativePicture(p, 0, 100000).width, 1);
}

TEST(CreativePicture, KnowsItsSizeBeforeItRendersAndRendersTheSamePixelsAgainAfterARelease) {
  CreativePictureParams p;
  p.disc = true;
  p.stripes = true;
  CreativePicture picture(p, 0, 100000);
  EXPECT_FALSE(picture.rendered());
  EXPECT_EQ(picture.width(), 1);
  EXPECT_EQ(picture.height(), kMaxCreativePictureSide);
  CreativePicture small(p, 40, 21);
  // A copy, so it survives the release below and can be compared with the second rendering.
  const std::vector<std::uint8_t> first = small.image().pixels;
  EXPECT_TRUE(small.rendered());
  EXPECT_EQ(first, renderCreativePicture(p, 40, 21).pixels);
  small.release();
  EXPECT_FALSE(small.rendered());
  EXPECT_EQ(small.image().pixels, first);
  EXPECT_EQ(small.image().width, 40);
}
