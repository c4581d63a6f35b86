// The ad settings asset: the game's identifier with the ads service, the interstitial ad unit and
// the three events that announce how a shown ad went.
#pragma once

#include <string>

#include "events/game_event.h"
#include "platform/core/object.h"

namespace Vorlo::Ads {

class AdDetails : public engine::Asset {
 public:
  engine::Ref<Vorlo::GameEvents::GameEvent> AdShowSuccessGameEvent;  // an ad started showing; optional
  engine::Ref<Vorlo::GameEvents::GameEvent> AdShowFailedGameEvent;   // an ad failed to show; optional
  engine::Ref<Vorlo::GameEvents::GameEvent> AdClosedGameEvent;       // the player closed an ad; optional
  std::string gameId = "bikegame-house";                             // the game's identifier with the ads service
  std::string adUnitId = "Interstitial_Android";                     // the interstitial ad unit
};

}  // namespace Vorlo::Ads
