// A presenter without a screen: "shows" an ad for a set time, optionally "clicks" it, then closes
// it, on unscaled frame time so that a headless run stays deterministic. For tests and --headless.
#pragma once

#include <string>

#include "platform/core/frame_loop.h"
#include "platform/services/interstitial_presenter.h"

namespace engine {

class Clock;

struct HeadlessPresenterSettings {
  double showSeconds = 2.0;         // how long the player "looks" before closing; never before the close button (s)
  double clickAfterSeconds = -1.0;  // when the player "taps" the ad; negative: never (s)
  std::string failure;              // non-empty: every show fails with this message
};

class HeadlessInterstitialPresenter : public InterstitialPresenter, public FrameSystem {
 public:
  // `clock` (optional) supplies the unscaled frame time when the presenter runs as a frame system.
  explicit HeadlessInterstitialPresenter(HeadlessPresenterSettings settings, const Clock* clock = nullptr);

  bool show(const InterstitialPresentation& presentation, std::string& error) override;
  void hide() override;
  // Nothing is drawn: ads shown here never render their pictures.
  bool drawsPicture() const override { return false; }

  // Lets `seconds` of real time pass for the ad on "screen".
  void advance(double seconds);
  void pollInput() override;

  bool isShowing() const { return showing_; }
  // Headline of the ad on "screen" (empty when none).
  const std::string& headline() const { return headline_; }
  // Ads shown so far.
  int shownCount() const { return shownCount_; }

 private:
  HeadlessPresenterSettings settings_;
  const Clock* clock_;
  InterstitialPresentation current_;
  std::string headline_;
  bool showing_ = false;
  bool clicked_ = false;
  double elapsed_ = 0.0;
  int shownCount_ = 0;
};

}  // namespace engine
