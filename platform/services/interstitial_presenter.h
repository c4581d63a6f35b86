// How a loaded interstitial reaches the screen. The ads service decides what to show and when; a
// presenter only draws it full screen above the game and reports the player's taps. The game's
// window uses a UI presenter; tests and headless runs use HeadlessInterstitialPresenter.
#pragma once

#include <functional>
#include <string>

#include "platform/services/creative_picture.h"
#include "platform/services/house_ads.h"

namespace engine {

struct InterstitialPresentation {
  const HouseAdCreative* creative = nullptr;  // headline, call to action; valid until closed or hidden
  CreativePicture* picture = nullptr;         // the creative's picture; same lifetime
  double closeButtonDelaySeconds = 0.0;       // the close button appears this long after showing (s)
  std::function<void()> onClicked;            // call when the player taps the ad or its call to action
  std::function<void()> onClosed;             // call once, when the player taps the close button
};

class InterstitialPresenter {
 public:
  virtual ~InterstitialPresenter() = default;
  // Puts the ad on screen above everything else. Returns false with `error` set when it cannot
  // (no display, already showing one); the callbacks are then never called. Must not call the
  // callbacks from inside show().
  virtual bool show(const InterstitialPresentation& presentation, std::string& error) = 0;
  // Whether show() reads the picture: the ad renders it ahead, while it loads, only for a presenter
  // that draws it.
  virtual bool drawsPicture() const { return true; }
  // Takes the ad off screen without a close (its ad object is being destroyed); no callback follows.
  virtual void hide() = 0;
};

}  // namespace engine
