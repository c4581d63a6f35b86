// libFuzzer target for the house-ads file: the input is its contents, parsed and, when accepted,
// each creative's picture drawn small. A refusal is the expected outcome; a crash, sanitizer
// report or escaping exception is a fault.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/services/creative_picture.h"
#include "platform/services/house_ads.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::HouseAdsSettings settings;
  std::string error;
  if (!engine::parseHouseAds(std::string_view(reinterpret_cast<const char*>(data), size), settings, error)) return 0;
  for (const engine::HouseAdCreative& creative : settings.creatives) {
    (void)engine::renderCreativePicture(creative.picture, 16, 9);
  }
  return 0;
}
