/*
 * Stands in for the player: show() stores the presentation and restarts the elapsed time, and
 * advance() adds to that time until the tap and then the close come due. pollInput() feeds
 * advance() from the clock; without one, the owner has to call advance() itself.
 */
#include "platform/services/headless_interstitial_presenter.h"

#include <algorithm>

#include "platform/core/clock.h"

namespace engine {

HeadlessInterstitialPresenter::HeadlessInterstitialPresenter(HeadlessPresenterSettings settings, const Clock* clock)
    : settings_(std::move(settings)), clock_(clock) {}

bool HeadlessInterstitialPresenter::show(const InterstitialPresentation& presentation, std::string& error) {
  if (!settings_.failure.empty()) {
    error = settings_.failure;
    return false;
  }
  if (showing_) {
    error = "another ad is on screen";
    return false;
  }
  current_ = presentation;
  headline_ = presentation.creative ? presentation.creative->headline : std::string();
  showing_ = true;
  clicked_ = false;
  elapsed_ = 0.0;
  ++shownCount_;
  return true;
}

void HeadlessInterstitialPresenter::hide() {
  showing_ = false;
  headline_.clear();
  current_ = {};
}

void HeadlessInterstitialPresenter::advance(double seconds) {
  if (!showing_) return;
  elapsed_ += seconds;
  if (!clicked_ && settings_.clickAfterSeconds >= 0.0 && elapsed_ >= settings_.clickAfterSeconds) {
    clicked_ = true;
    if (current_.onClicked) current_.onClicked();
  }
  // The player cannot close before the close button is there.
  if (elapsed_ >= std::max(settings_.showSeconds, current_.closeButtonDelaySeconds)) {
    // Moved out first because hide() clears current_, callback included. showing_ is already false
    // when the callback runs, so it can start another show.
    const auto onClosed = std::move(current_.onClosed);
    hide();
    if (onClosed) onClosed();
  }
}

void HeadlessInterstitialPresenter::pollInput() {
  if (clock_) advance(clock_->unscaledDeltaTime());
}

}  // namespace engine
