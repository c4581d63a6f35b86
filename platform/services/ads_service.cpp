/*
 * Runs the ads initialisation, delays work by the configured latencies and picks the creative for
 * a load. Callers' callbacks wait in two lists until finishInitialization, which is reached
 * through queue_ and so runs inside pump(), not inside initialize(). afterLatency is the one place
 * that chooses between frame time and the background thread.
 */
#include "platform/services/ads_service.h"

#include "platform/core/clock.h"
#include "platform/services/interstitial_ad.h"

namespace engine {

// The seed is read from settings_, not the moved-from parameter; settings_ must stay declared
// before random_.
AdsService::AdsService(HouseAdsSettings settings, InterstitialPresenter* presenter, const Clock* frameClock)
    : settings_(std::move(settings)),
      presenter_(presenter),
      random_(settings_.behaviour.seed),
      frameClock_(frameClock) {}

AdsService::~AdsService() = default;

void AdsService::initialize(const AdsInitOptions& options, std::function<void()> onComplete,
                            std::function<void(const AdError&)> onFailed) {
  if (onComplete) onComplete_.push_back(std::move(onComplete));
  if (onFailed) onFailed_.push_back(std::move(onFailed));
  if (initState_ == InitState::Initialized) {
    queue_.post([this] { finishInitialization({}); });
    return;
  }
  // The callbacks just stored are answered together with those of the running attempt.
  if (initState_ == InitState::Initializing) return;
  initState_ = InitState::Initializing;
  std::string error;
  if (options.gameId.empty()) {
    error = "Invalid game identifier: it is empty";
  } else if (!settings_.behaviour.initFailure.empty()) {
    error = settings_.behaviour.initFailure;
  }
  // The error is captured by value, so the timer's thread touches nothing but the queue.
  afterLatency(settings_.behaviour.initLatencySeconds,
               [this, error] { queue_.post([this, error] { finishInitialization(error); }); });
}

void AdsService::afterLatency(double seconds, std::function<void()> work) {
  if (frameClock_) {
    frameTimer_.runAfter(seconds, std::move(work));
  } else {
    timer_.runAfter(seconds, std::move(work));
  }
}

void AdsService::pollInput() {
  pump();
  // After the pump: what comes due now is delivered on the next frame, as from a thread.
  if (frameClock_) frameTimer_.advance(frameClock_->unscaledDeltaTime());
}

void AdsService::finishInitialization(const std::string& error) {
  initState_ = error.empty() ? InitState::Initialized : InitState::Failed;
  // Taken first: a callback may call initialize again.
  auto completed = std::move(onComplete_);
  auto failed = std::move(onFailed_);
  // A moved-from vector has no promised content; clearing makes sure no callback is answered
  // twice.
  onComplete_.clear();
  onFailed_.clear();
  if (error.empty()) {
    for (auto& callback : completed) callback();
  } else {
    const AdError e{error};
    for (auto& callback : failed) callback(e);
  }
}

std::unique_ptr<InterstitialAd> AdsService::createInterstitialAd(std::string adUnitId) {
  return std::unique_ptr<InterstitialAd>(new InterstitialAd(*this, std::move(adUnitId)));
}

int AdsService::drawCreative() {
  std::uniform_real_distribution<double> roll(0.0, 1.0);
  // Rolls lie in [0, 1), so a rate of 1 fills each time and 0 never does. Rolling before the check
  // for creatives uses one draw per call either way.
  const bool fills = roll(random_) < settings_.behaviour.fillRate;
  if (!fills || settings_.creatives.empty()) return -1;
  const int index = nextCreative_;
  // Creatives take turns, 0, 1, 2, 0 with three of them; a load without fill does not use up a
  // turn.
  nextCreative_ = (nextCreative_ + 1) % static_cast<int>(settings_.creatives.size());
  return index;
}

}  // namespace engine
