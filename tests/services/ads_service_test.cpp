/*
 * Drives the ads service through initialisation, loading, showing and closing without a window,
 * and checks which notifications arrive, in what order and in which ad state. Loads finish in the
 * background, but their answers wait until the test calls pump() or pollInput(), while the time an
 * ad spends on screen moves with the presenter's advance(). Most tests go through one helper that
 * writes each notification as a line in a journal, so a whole sequence is compared as a list of
 * strings. Those tests wait in real time; the last one hands the service a clock and counts frames
 * instead.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/clock.h"
#include "platform/services/ads_service.h"
#include "platform/services/headless_interstitial_presenter.h"
#include "platform/services/interstitial_ad.h"

using namespace engine;
using Strings = std::vector<std::string>;

namespace {

// Short latencies keep the real-time waits brief, while the close button's full second is what the
// closing test measures against. The order of the two creatives matters: tests expect "first" on
// the first show and "second" on the next.
HouseAdsSettings quickAds() {
  HouseAdsSettings settings;
  settings.behaviour.initLatencySeconds = 0.0;
  settings.behaviour.loadLatencySeconds = 0.01;
  settings.behaviour.closeButtonDelaySeconds = 1.0;
  settings.behaviour.pictureWidth = 32;
  settings.behaviour.pictureHeight = 18;
  settings.creatives.push_back({"first", "Ride the ridge", "Play", {}});
  settings.creatives.push_back({"second", "New tracks", "See", {}});
  return settings;
}

// An ads service with a headless presenter and an ad whose every notification is journaled.
struct Ads {
  // By default the simulated player wants out after 0.5 s; the click test replaces the second
  // value, -1, with 0.2 to get its click.
  explicit Ads(HouseAdsSettings settings, HeadlessPresenterSettings presenting = {0.5, -1.0, ""})
      : presenter(presenting), service(std::move(settings), &presenter) {
    // Impressions come from the service, not the ad, so they are subscribed once here. The record
    // may be null, which is journaled as such.
    service.impressions().addListener([this](const AdImpression& i) {
      journal.push_back("impression " + i.adUnitId + " " + (i.data ? i.data->value("creativeId", "?") : "null"));
    });
  }

  // Initialises the service and creates the ad, subscribed in the game's order.
  void initializeAndCreate(const std::string& gameId = "game-1") {
    service.initialize(
        {gameId}, [this] { journal.push_back("init complete"); },
        [this](const AdError& e) { journal.push_back("init failed: " + e.message); });
    waitFor([this] { return service.initState() != AdsService::InitState::Initializing; });
    ad = service.createInterstitialAd("Interstitial_Android");
    ad->onLoaded().addListener([this] { journal.push_back("loaded"); });
    ad->onFailedToLoad().addListener([this](const AdError& e) { journal.push_back("failed to load: " + e.message); });
    ad->onShown().addListener([this] { journal.push_back("shown"); });
    ad->onFailedToShow().addListener([this](const AdError& e) { journal.push_back("failed to show: " + e.message); });
    ad->onClosed().addListener([this] {
      // The state is noted before the reload: load() moves the ad to Loading at once, and the line
      // would no longer show that closing leaves it unloaded.
      journal.push_back(std::string("closed, state ") + adStateName(ad->state()));
      if (reloadOnClose) ad->load();
    });
    ad->onClicked().addListener([this] { journal.push_back("clicked"); });
  }

  // Runs "frames" of `frameSeconds` until `done` holds (or a few seconds of real time pass).
  void waitFor(const std::function<bool()>& done, double frameSeconds = 0.0) {
    // The deadline is wall time, so a condition that never holds cannot hang the run; the wait
    // then returns silently and the caller's expectations fail. With the default of zero frame
    // seconds an ad on screen does not move on.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      service.pump();
      presenter.advance(frameSeconds);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The last advance() may have met the condition after that round's pump, so one more pump
    // delivers what it queued.
    service.pump();
  }
  void loadAndWait() {
    ad->load();
    // Ends on failure as well as success, since both leave Loading.
    waitFor([this] { return ad->state() != AdState::Loading; });
  }
  void showAndWait() {
    const std::size_t before = journal.size();
    ad->show();
    // The state alone is not enough: a refused show may never enter Showing, so the wait also
    // needs a new journal line. Steps of 0.1 s pass the 1 s close delay in about ten rounds.
    waitFor([&] { return journal.size() > before && ad->state() != AdState::Showing; }, 0.1);
  }

  // Members are destroyed in reverse order: the ad goes first, then the service, then the
  // presenter the service points to, and last the journal that the listeners write to.
  Strings journal;
  bool reloadOnClose = false;
  HeadlessInterstitialPresenter presenter;
  AdsService service;
  std::unique_ptr<InterstitialAd> ad;
};

// A presenter that notes whether the picture it is given is rendered yet, and reads it.
class PictureProbe final : public HeadlessInterstitialPresenter {
 public:
  explicit PictureProbe(bool draws) : HeadlessInterstitialPresenter({0.5, -1.0, ""}), draws_(draws) {}
  bool drawsPicture() const override { return draws_; }
  bool show(const InterstitialPresentation& presentation, std::string& error) override {
    // Asked before image() is called, because reading the picture renders it on demand and the
    // answer would then be true in both cases.
    renderedBeforeShow = presentation.picture && presentation.picture->rendered();
    if (presentation.picture) pixels = presentation.picture->image().pixels;
    return HeadlessInterstitialPresenter::show(presentation, error);
  }
  bool renderedBeforeShow = false;
  std::vector<std::uint8_t> pixels;

 private:
  bool draws_;
};

}  // namespace

// A presenter that draws the picture gets it rendered while the ad loads, off the main thread; one
// that does not (headless runs) gets it rendered only if it reads it, and then the same.
TEST(AdsService, RendersTheCreativePictureAheadOnlyForAPresenterThatDrawsIt) {
  for (const bool draws : {true, false}) {
    SCOPED_TRACE(draws ? "draws" : "does not draw");
    HouseAdsSettings settings = quickAds();
    // With one creative left, the picture shown is sure to be the one compared below.
    settings.creatives.resize(1);
    settings.creatives[0].picture.disc = true;
    PictureProbe probe(draws);
    AdsService service(settings, &probe);
    service.initialize(
        {"game-1"}, [] {}, [](const AdError&) {});
    const std::unique_ptr<InterstitialAd> ad = service.createInterstitialAd("Interstitial_Android");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    auto pumpUntil = [&](const std::function<bool()>& done) {
      while (!done() && std::chrono::steady_clock::now() < deadline) {
        service.pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    };
    pumpUntil([&] { return service.initState() == AdsService::InitState::Initialized; });
    ad->load();
    pumpUntil([&] { return ad->state() == AdState::Loaded; });
    ASSERT_EQ(ad->state(), AdState::Loaded);
    ad->show();
    EXPECT_EQ(probe.renderedBeforeShow, draws);
    // The reference is rendered directly at the 32 x 18 set in quickAds(), so both paths must give
    // identical pixels.
    EXPECT_EQ(probe.pixels, renderCreativePicture(settings.creatives[0].picture, 32, 18).pixels);
  }
}

TEST(AdsService, InitialisationCompletesOrFailsWithAMessageOnThePump) {
  struct Case {
    const char* gameId;
    const char* initFailure;
    const char* expected;
  };
  const Case cases[] = {
      {"game-1", "", "init complete"},
      {"game-1", "Network unreachable", "init failed: Network unreachable"},
      {"", "", "init failed: Invalid game identifier: it is empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    HouseAdsSettings settings = quickAds();
    settings.behaviour.initFailure = c.initFailure;
    Ads ads(settings);
    ads.initializeAndCreate(c.gameId);
    // Comparing the whole journal also rules out a second answer, such as a completion after a
    // failure.
    EXPECT_EQ(ads.journal, Strings{c.expected});
    ads.journal.clear();
    ads.loadAndWait();
    // A load after a failed initialisation must still answer, with an error, so the caller is not
    // left waiting.
    const bool ok = std::string(c.expected) == "init complete";
    EXPECT_EQ(ads.journal, Strings{ok ? "loaded" : "failed to load: The ads service is not initialised"});
  }
}

TEST(AdsService, AnAdLoadsShowsIsClickedAndClosesInOrder) {
  HouseAdsSettings settings = quickAds();
  Ads ads(settings, {0.5, 0.2, ""});
  ads.reloadOnClose = true;
  ads.initializeAndCreate();
  ads.journal.clear();
  EXPECT_EQ(ads.ad->state(), AdState::Unloaded);
  ads.ad->load();
  EXPECT_EQ(ads.ad->state(), AdState::Loading);
  ads.ad->load();  // ignored while loading: one answer
  ads.waitFor([&] { return ads.ad->state() == AdState::Loaded; });
  EXPECT_EQ(ads.journal, Strings{"loaded"});

  ads.ad->show();
  EXPECT_EQ(ads.ad->state(), AdState::Showing);
  EXPECT_TRUE(ads.presenter.isShowing());
  EXPECT_EQ(ads.presenter.headline(), "Ride the ridge");
  // The close button appears after 1 s: a player who wants out at 0.5 s must wait for it.
  ads.presenter.advance(0.9);
  ads.service.pump();
  EXPECT_EQ(ads.ad->state(), AdState::Showing);
  // 0.9 + 0.15 = 1.05 s, just past the close button's 1 s, so the exit wanted since 0.5 s now goes
  // through.
  ads.presenter.advance(0.15);
  ads.service.pump();
  EXPECT_EQ(ads.journal,
            (Strings{"loaded", "shown", "impression Interstitial_Android first", "clicked", "closed, state unloaded"}));
  EXPECT_EQ(ads.ad->state(), AdState::Loading);  // the closed handler started the next load
  ads.waitFor([&] { return ads.ad->state() == AdState::Loaded; });
  ads.journal.clear();
  ads.showAndWait();
  ASSERT_GE(ads.journal.size(), 2u);
  EXPECT_EQ(ads.journal[1], "impression Interstitial_Android second");
}

TEST(AdsService, LoadAndShowFailuresAreReportedAndLeaveTheRightState) {
  struct Case {
    const char* name;
    std::function<void(HouseAdsBehaviour&, HeadlessPresenterSettings&)> configure;
    bool showWithoutLoading;
    Strings expected;
    AdState after;
  };
  // The two show failures end differently: one set in the service's behaviour leaves the ad
  // Unloaded, so it must be loaded again, while one from the presenter leaves it Loaded. A failed
  // load is followed by a show as well, hence its two expected lines.
  const Case cases[] = {
      {"load failure",
       [](HouseAdsBehaviour& b, HeadlessPresenterSettings&) { b.loadFailure = "Server error"; },
       false,
       {"failed to load: Server error", "failed to show: The ad is not loaded"},
       AdState::Unloaded},
      {"no fill",
       [](HouseAdsBehaviour& b, HeadlessPresenterSettings&) { b.fillRate = 0.0; },
       false,
       {"failed to load: No fill", "failed to show: The ad is not loaded"},
       AdState::Unloaded},
      {"network show failure",
       [](HouseAdsBehaviour& b, HeadlessPresenterSettings&) { b.showFailure = "Ad expired"; },
       false,
       {"loaded", "failed to show: Ad expired"},
       AdState::Unloaded},
      {"presenter failure",
       [](HouseAdsBehaviour&, HeadlessPresenterSettings& p) { p.failure = "No window"; },
       false,
       {"loaded", "failed to show: No window"},
       AdState::Loaded},
      {"show before load",
       [](HouseAdsBehaviour&, HeadlessPresenterSettings&) {},
       true,
       {"failed to show: The ad is not loaded"},
       AdState::Unloaded},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HouseAdsSettings settings = quickAds();
    HeadlessPresenterSettings presenting{0.5, -1.0, ""};
    c.configure(settings.behaviour, presenting);
    Ads ads(settings, presenting);
    ads.initializeAndCreate();
    ads.journal.clear();
    if (!c.showWithoutLoading) ads.loadAndWait();
    ads.showAndWait();
    EXPECT_EQ(ads.journal, c.expected);
    EXPECT_EQ(ads.ad->state(), c.after);
    EXPECT_FALSE(ads.presenter.isShowing());
  }
}

TEST(AdsService, AnImpressionMayComeWithoutARecord) {
  HouseAdsSettings settings = quickAds();
  settings.behaviour.impressionData = false;
  Ads ads(settings);
  ads.initializeAndCreate();
  ads.loadAndWait();
  ads.showAndWait();
  // The journal is not cleared here, so the impression comes after "init complete", "loaded" and
  // "shown", at index 3.
  ASSERT_GE(ads.journal.size(), 4u);
  EXPECT_EQ(ads.journal[3], "impression Interstitial_Android null");
}

TEST(AdsService, NothingArrivesOffThePumpNorAfterTheAdIsGone) {
  HouseAdsSettings settings = quickAds();
  settings.behaviour.loadLatencySeconds = 0.0;
  Ads ads(settings);
  ads.initializeAndCreate();
  ads.journal.clear();
  ads.ad->load();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(ads.journal.empty());  // finished in the background, waiting for the main thread
  ads.service.pump();
  EXPECT_EQ(ads.journal, Strings{"loaded"});

  ads.ad->show();
  ads.ad.reset();  // destroyed while showing: the presenter takes it off screen
  EXPECT_FALSE(ads.presenter.isShowing());
  // Five seconds of screen time would take a presentation still running well past its close delay
  // and journal a closing line.
  for (int frame = 0; frame < 5; ++frame) {
    ads.presenter.advance(1.0);
    ads.service.pump();
  }
  EXPECT_EQ(ads.journal, Strings{"loaded"});

  auto pending = ads.service.createInterstitialAd("Interstitial_Android");
  pending->onLoaded().addListener([&] { ads.journal.push_back("late"); });
  pending->load();
  pending.reset();  // destroyed mid-load
  // Gives the background load, which has no latency here, time to finish before the pump that must
  // not deliver it.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ads.service.pump();
  EXPECT_EQ(ads.journal, Strings{"loaded"});
}

// Headless, the latencies count frames of the game's clock: the answer arrives on the same frame
// however long the frames take on the wall clock, on the frame after the latency has passed, and
// the failures come the same way.
TEST(AdsService, OnAFrameClockLatenciesCountFrameTimeNotTheWallClock) {
  struct Case {
    const char* what;
    const char* initFailure;
    const char* loadFailure;
    double fillRate;
    Strings journal;  // with the frame each line arrived on
  };
  // A load refused for lack of initialisation ignores the load latency: it is asked for in frame 3
  // and answered on the next frame, not inside the call.
  const Case cases[] = {
      {"filled", "", "", 1.0, {"frame 3: init complete", "frame 7: loaded"}},
      {"no fill", "", "", 0.0, {"frame 3: init complete", "frame 7: failed to load: No fill"}},
      {"a failing load", "", "Timeout", 1.0, {"frame 3: init complete", "frame 7: failed to load: Timeout"}},
      {"a failing initialisation",
       "No network",
       "",
       1.0,
       {"frame 3: init failed: No network", "frame 4: failed to load: The ads service is not initialised"}},
  };
  for (const Case& c : cases) {
    HouseAdsSettings settings = quickAds();
    // Frames of 0.125 s: the initialisation is done in frame 2 and answered in frame 3, which asks
    // for the load; that is done four frames on, in frame 6, and answered in frame 7.
    settings.behaviour.initLatencySeconds = 0.2;
    // Four frames of 0.125 s make exactly 0.5 s, and both values are exact in binary, so rounding
    // cannot shift the answer by a frame.
    settings.behaviour.loadLatencySeconds = 0.5;
    settings.behaviour.initFailure = c.initFailure;
    settings.behaviour.loadFailure = c.loadFailure;
    settings.behaviour.fillRate = c.fillRate;
    Clock clock;
    HeadlessInterstitialPresenter presenter({});
    AdsService service(settings, &presenter, &clock);
    Strings journal;
    int frame = 0;
    const auto note = [&](const std::string& line) {
      journal.push_back("frame " + std::to_string(frame) + ": " + line);
    };
    // Declared ahead of initialize() because the handlers capture it by reference. It is still
    // null at that point, which works because they run from pollInput(), after the ad has been
    // created below.
    std::unique_ptr<InterstitialAd> ad;
    service.initialize(
        {"game-1"},
        [&] {
          note("init complete");
          ad->load();
        },
        [&](const AdError& e) {
          note("init failed: " + e.message);
          ad->load();
        });
    ad = service.createInterstitialAd("Interstitial_Android");
    ad->onLoaded().addListener([&] { note("loaded"); });
    ad->onFailedToLoad().addListener([&](const AdError& e) { note("failed to load: " + e.message); });
    // Wall time alone moves nothing: a frame of no time after a long wait delivers nothing.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    clock.beginFrame(0.0f);
    service.pollInput();
    EXPECT_EQ(service.initState(), AdsService::InitState::Initializing) << c.what;
    // Runs three frames beyond the last expected answer, so a repeated or late notification would
    // show up in the journal.
    for (frame = 1; frame <= 10; ++frame) {
      clock.beginFrame(0.125f);
      service.pollInput();
    }
    EXPECT_EQ(journal, c.journal) << c.what;
  }
}
