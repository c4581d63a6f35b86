#include "ads/ads_types.h"

#include "ads/interstitial_preview.h"
#include "platform/core/type_registry.h"

void registerAdsTypes(engine::TypeRegistry& registry) {
  registry.add<InterstitialPreview>("InterstitialPreview")
      .field("gameId", &InterstitialPreview::gameId)
      .field("adUnitId", &InterstitialPreview::adUnitId);
}
