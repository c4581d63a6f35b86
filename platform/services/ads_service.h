// The ads mediation service, serving house ads: initialisation, interstitial ad objects and the
// service-wide impression notifications. Work runs on a background thread (the latencies a network
// would have, rendering the creative's picture); every answer reaches the caller on the main
// thread through pump() (or the frame loop's input phase, at order -10).
//
// Given a frame clock (a headless run), the latencies count that clock's unscaled frame time
// instead and the work runs on the main thread when it comes due, so the frame an answer arrives
// on depends on the run alone, never on the machine's speed. Answers still come through the queue,
// on the frame after the work, never during the call that asked.
//
// Limitations: there is no ad network; fill, latency and failures follow HouseAdsBehaviour. The
// service must outlive the ad objects it creates.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/frame_loop.h"
#include "platform/core/listener_list.h"
#include "platform/services/background_timer.h"
#include "platform/services/frame_timer.h"
#include "platform/services/house_ads.h"
#include "platform/services/main_thread_queue.h"

namespace engine {

class Clock;
class InterstitialAd;
class InterstitialPresenter;

struct AdError {
  std::string message;  // for the log, e.g. "No fill"
};

struct AdsInitOptions {
  std::string gameId;  // the game's identifier with the ads service
};

// One ad shown to the player.
struct AdImpression {
  std::string adUnitId;
  std::optional<nlohmann::json> data;  // the impression record, absent when the network sends none
};

class AdsService : public FrameSystem {
 public:
  enum class InitState { NotStarted, Initializing, Initialized, Failed };

  // `presenter` may be set later (setPresenter); shows fail while there is none. With
  // `frameClock`, the latencies count its unscaled frame time (see above); it must outlive the
  // service.
  explicit AdsService(HouseAdsSettings settings, InterstitialPresenter* presenter = nullptr,
                      const Clock* frameClock = nullptr);
  ~AdsService() override;
  AdsService(const AdsService&) = delete;
  AdsService& operator=(const AdsService&) = delete;

  // Starts the initialisation and returns at once; exactly one of the two callbacks follows on the
  // main thread. An empty game identifier fails. Calling again after success completes again; a
  // call while one is running waits for the same answer; after a failure it tries again.
  void initialize(const AdsInitOptions& options, std::function<void()> onComplete,
                  std::function<void(const AdError&)> onFailed);
  InitState initState() const { return initState_; }

  // A new interstitial ad object for `adUnitId`, unloaded.
  std::unique_ptr<InterstitialAd> createInterstitialAd(std::string adUnitId);

  // Every impression of every ad unit.
  ListenerList<const AdImpression&>& impressions() { return impressions_; }

  void setPresenter(InterstitialPresenter* presenter) { presenter_ = presenter; }
  InterstitialPresenter* presenter() const { return presenter_; }
  const HouseAdsSettings& settings() const { return settings_; }

  // Delivers what the background work has finished.
  void pump() { queue_.pump(); }
  // Delivers, then lets the frame's time pass for the latencies on the frame clock.
  void pollInput() override;

 private:
  friend class InterstitialAd;

  void finishInitialization(const std::string& error);
  // Draws whether the next load fills, and which creative it shows (-1: no fill). Main thread.
  int drawCreative();
  // Runs `work` after `seconds` of latency, on the frame clock or the background thread.
  void afterLatency(double seconds, std::function<void()> work);

  HouseAdsSettings settings_;
  InterstitialPresenter* presenter_;
  InitState initState_ = InitState::NotStarted;
  std::vector<std::function<void()>> onComplete_;
  std::vector<std::function<void(const AdError&)>> onFailed_;
  std::mt19937 random_;
  int nextCreative_ = 0;
  long long impressionCount_ = 0;
  ListenerList<const AdImpression&> impressions_;
  const Clock* frameClock_;
  FrameTimer frameTimer_;
  MainThreadQueue queue_;
  BackgroundTimer timer_;  // after the queue: stopped before the queue it posts to goes away
};

}  // namespace engine
