// Shows the ads service's interstitials on the game's screen, through the UI widgets: a
// full-screen canvas above every other one (HouseAdOverlay) that nothing under it can be pressed
// through. Taps on the picture, the headline or the call to action report a click; the close
// button, which comes after the creative's delay of unscaled time, reports the close once and
// takes the overlay down. The overlay is built on the first show and reused after that.
//
// Callbacks never run from inside show(); they run from the UI's input handling.
#pragma once

#include <string>

#include "platform/core/object.h"
#include "platform/services/interstitial_presenter.h"

namespace engine {
class Scene;
}

class HouseAdOverlay;

class HouseAdPresenter final : public engine::InterstitialPresenter {
 public:
  // Canvas order the overlay uses at least; it goes above any canvas sorted higher.
  static constexpr int kMinSortingOrder = 1000;
  // Longest close-button delay honoured (s): a bad setting must not trap the player in an ad.
  static constexpr double kMaxCloseButtonDelaySeconds = 30.0;

  // `scene` may be set later; shows fail while there is none.
  explicit HouseAdPresenter(engine::Scene* scene = nullptr);
  // Takes the overlay away without a callback.
  ~HouseAdPresenter() override;
  HouseAdPresenter(const HouseAdPresenter&) = delete;
  HouseAdPresenter& operator=(const HouseAdPresenter&) = delete;

  // Where the next ad shows; an ad on the old scene is hidden first.
  void setScene(engine::Scene* scene);

  bool show(const engine::InterstitialPresentation& presentation, std::string& error) override;
  void hide() override;

  bool isShowing() const { return showing_; }
  // The overlay's view, for the scene's checks and tests; nullptr before the first show.
  HouseAdOverlay* overlay() const { return overlay_.get(); }

 private:
  HouseAdOverlay& overlayFor(engine::Scene& scene);
  void takeDown();
  void adTapped();
  void closeRequested();
  void overlayDestroyed();

  engine::Scene* scene_;
  engine::Ref<HouseAdOverlay> overlay_;
  engine::InterstitialPresentation current_;
  bool showing_ = false;
};
