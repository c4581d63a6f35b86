// The house ads that the ads service serves in place of an ad network: the creatives (from
// content/ads) and how the service behaves (latencies, fill rate, failures), which tests and
// trial runs set to drive every path.
#pragma once

#include <cstddef>

#include <string>
#include <string_view>
#include <vector>

#include "platform/services/creative_picture.h"

namespace engine {

struct HouseAdCreative {
  std::string id;            // stable name, reported in impression records
  std::string headline;      // the big line of text
  std::string callToAction;  // the caption of the button that counts as a click
  CreativePictureParams picture;
};

struct HouseAdsBehaviour {
  double initLatencySeconds = 0.1;       // until the initialisation answers (s)
  std::string initFailure;               // non-empty: initialisation fails with this message
  double loadLatencySeconds = 0.3;       // until a load answers (s)
  double fillRate = 1.0;                 // chance that a load finds an ad, 0..1
  std::string loadFailure;               // non-empty: every load fails with this message
  std::string showFailure;               // non-empty: every show fails with this message
  double closeButtonDelaySeconds = 3.0;  // before the close button appears (s)
  bool impressionData = true;            // whether impressions carry a record
  unsigned seed = 1;                     // of the fill-rate draws, so that runs repeat
  int pictureWidth = 640;                // of the generated picture (pixels)
  int pictureHeight = 360;               // (pixels)
};

struct HouseAdsSettings {
  HouseAdsBehaviour behaviour;
  std::vector<HouseAdCreative> creatives;
};

// Reads {"behaviour": {...}, "creatives": [...]}; both members are optional and a behaviour field
// left out keeps the value `out` already has, so a test file can override a few fields of the
// game's settings. Returns false with an error naming the path inside the document ("creatives[1].
// picture.top: expected ...") and leaves `out` unchanged.
bool parseHouseAds(std::string_view json, HouseAdsSettings& out, std::string& error);
// The most a house-ads file may hold: a few dozen creatives fit in a fraction of it.
inline constexpr std::size_t kMaxHouseAdsBytes = 1u << 20;
// The same, from a file, through the file check (a regular file of at most kMaxHouseAdsBytes,
// opened without blocking); the error names the file.
bool loadHouseAds(const std::string& path, HouseAdsSettings& out, std::string& error);

}  // namespace engine
