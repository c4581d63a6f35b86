// One interstitial ad unit of the ads service: load it, show it, and hear how it went. Every
// notification arrives on the main thread, in the order the events happened.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/services/ads_service.h"
#include "platform/services/creative_picture.h"

namespace engine {

enum class AdState { Unloaded, Loading, Loaded, Showing };

// "unloaded", "loading", "loaded" or "showing".
const char* adStateName(AdState state);

class InterstitialAd {
 public:
  // Takes the ad off screen if it is showing; no notification follows.
  ~InterstitialAd();
  InterstitialAd(const InterstitialAd&) = delete;
  InterstitialAd& operator=(const InterstitialAd&) = delete;

  const std::string& adUnitId() const { return adUnitId_; }
  AdState state() const { return state_; }

  // Starts loading; answered by loaded or failedToLoad. While loading, another load is ignored;
  // when loaded, it answers loaded again; while showing, it fails.
  void load();
  // Shows a loaded ad; answered by shown (then, later, clicked and closed) or by failedToShow.
  // After closing, or a show that failed in the network, the ad is unloaded again.
  void show();

  ListenerList<>& onLoaded() { return loaded_; }
  ListenerList<const AdError&>& onFailedToLoad() { return failedToLoad_; }
  ListenerList<>& onShown() { return shown_; }
  ListenerList<const AdError&>& onFailedToShow() { return failedToShow_; }
  ListenerList<>& onClosed() { return closed_; }
  ListenerList<>& onClicked() { return clicked_; }

 private:
  friend class AdsService;
  InterstitialAd(AdsService& service, std::string adUnitId);

  // Posts `task` for the main thread, run only if this ad still exists then.
  template <class Task>
  void later(Task task);
  void failShow(std::string message);

  struct Creative {
    HouseAdCreative creative;
    CreativePicture picture;
  };

  AdsService& service_;
  std::string adUnitId_;
  AdState state_ = AdState::Unloaded;
  unsigned long long loadSequence_ = 0;  // tells the answer of the latest load from older ones
  unsigned long long showSequence_ = 0;  // tells the callbacks of the current show from older ones
  std::optional<Creative> ready_;        // the loaded (or showing) creative
  ListenerList<> loaded_;
  ListenerList<const AdError&> failedToLoad_;
  ListenerList<> shown_;
  ListenerList<const AdError&> failedToShow_;
  ListenerList<> closed_;
  ListenerList<> clicked_;
  std::shared_ptr<InterstitialAd*> self_;  // background work holds it weakly: a destroyed ad is skipped
};

}  // namespace engine
