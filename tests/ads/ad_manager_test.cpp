// The ad manager and its interstitial on the real ads service (house ads, a headless presenter, no
// latency): one table of request sequences, the notification paths, and the request count across
// a restart of the game.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ads/ad_manager.h"
#include "ads/interstitial_ad.h"
#include "app/game_types.h"
#include "events/game_event.h"
#include "platform/content/content_library.h"
#include "platform/core/core.h"
#include "platform/core/system_order.h"
#include "platform/prefs/preference_store.h"
#include "platform/services/ads_service.h"
#include "platform/services/headless_interstitial_presenter.h"
#include "platform/services/interstitial_ad.h"
#include "race/game_manager.h"

namespace {

using Vorlo::Ads::AdManager;
using Formats = AdManager::AdFormats;

// The event names matter: the journal writes "event " plus the name, and onEvent compares against
// "Ad Closed". The ad unit id appears again in the expected impression lines, so a change here
// must be made there too.
const char* kAssets = R"({"assets": [
  {"id": "events/ad-shown", "type": "GameEvent", "name": "Ad Shown"},
  {"id": "events/ad-show-failed", "type": "GameEvent", "name": "Ad Show Failed"},
  {"id": "events/ad-closed", "type": "GameEvent", "name": "Ad Closed"},
  {"id": "ads/details", "type": "AdDetails", "fields": {
    "AdShowSuccessGameEvent": {"asset": "events/ad-shown"},
    "AdShowFailedGameEvent": {"asset": "events/ad-show-failed"},
    "AdClosedGameEvent": {"asset": "events/ad-closed"},
    "gameId": "bikegame-test", "adUnitId": "Interstitial_Android"}}
]})";

// The manager refers to the asset "ads/details", so the asset text has to be loaded before this
// scene text.
const char* kScene = R"({"objects": [
  {"name": "Game", "components": [
    {"type": "GameManager"},
    {"type": "AdManager", "fields": {"AdDetails": {"asset": "ads/details"}}}]}
]})";

// Builds ads settings without waits and with a single creative, whose id "only" shows up in the
// impression text.
engine::HouseAdsSettings quickAds(const std::function<void(engine::HouseAdsBehaviour&)>& change) {
  engine::HouseAdsSettings settings;
  settings.behaviour.initLatencySeconds = 0.0;
  settings.behaviour.loadLatencySeconds = 0.0;
  settings.behaviour.closeButtonDelaySeconds = 0.0;
  settings.behaviour.pictureWidth = 16;
  settings.behaviour.pictureHeight = 9;
  settings.creatives.push_back({"only", "Ride", "Go", {}});
  // Applied last, so a case can override any behaviour value set above. A null function leaves the
  // defaults as they are.
  if (change) change(settings.behaviour);
  return settings;
}

// One launch of the game: the store on `prefsFile`, the ads service, the game and ad managers. A
// journal notes the ad events and the ad lines of the log.
class AdGame {
  // Declared before the scene, so it is destroyed after the scene that it is attached to.
  engine::ContentLibrary library_;
  engine::LogCapture log_;
  int observer_ = 0;
  int sink_ = 0;

 public:
  // The comma expression in the initialiser registers the game's types before the library is
  // built. The directory is one not expected to exist, so the content comes from the two texts
  // loaded below.
  AdGame(const std::string& prefsFile, int frequency, engine::HouseAdsSettings ads,
         engine::HeadlessPresenterSettings presenting = {0.1, -1.0, ""})
      : library_((app::registerGameTypes(engine::TypeRegistry::global()),
                  std::filesystem::temp_directory_path() / "bk_ads_no_such_content")) {
    presenter = std::make_unique<engine::HeadlessInterstitialPresenter>(presenting, &scene.clock());
    EXPECT_EQ(library_.loadAssetText("ads.assets.json", kAssets), 0);
    library_.attach(scene);
    // The store and the service must be in place before the scene text is loaded: the manager has
    // its stored count as soon as loading ends, without a frame having run, as the restart test
    // checks.
    prefs = scene.services().add(std::make_unique<engine::PreferenceStore>(prefsFile));
    service = scene.services().add(std::make_unique<engine::AdsService>(std::move(ads), presenter.get()));
    scene.addSystem(*service, engine::system_order::kServices);
    scene.addSystem(*presenter, engine::system_order::kServices);
    // Both hooks are set before the scene is loaded, so events and log lines from the managers'
    // start also reach the journal.
    observer_ = Vorlo::GameEvents::GameEvent::addRaiseObserver([this](const auto& e) { onEvent(e.name()); });
    sink_ = engine::Log::addSink([this](engine::LogLevel, std::string_view text) {
      // Lines that mention GameManager are dropped, because the expected journals hold ad lines
      // only.
      if (text.find("GameManager") == std::string_view::npos) note(std::string(text));
    });
    library_.loadSceneText("ads.scene.json", kScene, scene);
    // Instance is set by loading the scene, so the frequency can be given only from here on.
    GameManager::Instance->AdFrequency = frequency;
    manager = AdManager::Instance.get();
  }
  // Both hooks are registered outside this object and capture `this`. They are removed before the
  // members go, so that neither can be called with a dead pointer by a later game.
  ~AdGame() {
    engine::Log::removeSink(sink_);
    Vorlo::GameEvents::GameEvent::removeRaiseObserver(observer_);
  }

  // Null while the handler has no ad object yet, and also when initialisation failed, so callers
  // must check it.
  engine::InterstitialAd* ad() const {
    auto* handler = dynamic_cast<Vorlo::Ads::InterstitialAd*>(manager->InterstitialAdHandler.get());
    return handler ? handler->Ad() : nullptr;
  }
  bool loaded() const { return ad() && ad()->state() == engine::AdState::Loaded; }

  // Frames of 0.02 s of game time until `done` holds (at most 5 s of real time).
  void until(const std::function<bool()>& done) {
    // The limit is real time, so a condition that never comes true ends the wait and lets the
    // comparison fail instead of hanging the run. A frame adds 0.02 s of game time but sleeps only
    // about 0.0002 s, so game time normally runs far ahead.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      loop.runFrame(0.02f);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
  void seconds(float gameSeconds) {
    // Adding 0.5 rounds to the nearest frame count. Without it a quotient just under a whole
    // number would lose a frame: 19.9 s has to give 995 frames, not 994.
    for (int i = 0; i < static_cast<int>(gameSeconds / 0.02f + 0.5f); ++i) loop.runFrame(0.02f);
  }
  // A request, noted as "request n: answer".
  bool request(Formats format = Formats::Interstitial) {
    const bool shown = manager->ShowAd(format);
    // The count is read after the call, so it includes this request. Lines logged during ShowAd
    // would stand before this note, those of later frames after it.
    note("request " + std::to_string(manager->AdAttempts) + ": " + (shown ? "true" : "false"));
    return shown;
  }

  std::string journal;
  std::string adStateAtClose = "none";
  // Before the scene: the scene's ads service shows through it until the end.
  std::unique_ptr<engine::HeadlessInterstitialPresenter> presenter;
  engine::Scene scene;
  engine::FrameLoop loop{scene};
  engine::PreferenceStore* prefs = nullptr;
  engine::AdsService* service = nullptr;
  AdManager* manager = nullptr;

 private:
  void onEvent(const std::string& name) {
    // The state is sampled inside the event, because a later frame could already have moved the ad
    // on to another state.
    if (name == "Ad Closed" && ad()) adStateAtClose = engine::adStateName(ad()->state());
    note("event " + name);
  }
  void note(const std::string& what) { journal += (journal.empty() ? "" : " | ") + what; }
};

// The process id keeps test runs that go on at the same time apart, and the name keeps the tests
// of one run apart.
std::string tempPrefs(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("bk_ads_" + std::to_string(::getpid()) + "_" + name + ".sqlite"))
      .string();
}

// One row of the table. `play` drives a freshly launched game and returns a text that must equal
// `expected` exactly. The name also serves as test name and in the store's file name, so it must
// be unique and made of letters and digits.
struct Case {
  const char* name;
  int frequency;
  std::function<void(engine::HouseAdsBehaviour&)> behaviour;
  std::function<std::string(AdGame&)> play;
  std::string expected;
};

// A request is due when its number is a multiple of the frequency. With 2, requests 1 and 3 are
// refused while 2 and 4 are due; with 1 each request is due; 0 makes none due.
const Case kCases[] = {
    {"FrequencyTwoShowsEverySecondRequest", 2, nullptr,
     [](AdGame& g) {
       g.until([&] { return g.loaded(); });
       // Drops the lines written while loading, so the expected text starts at the first request.
       g.journal.clear();
       g.request();
       g.request();
       g.until([&] { return g.journal.find("event Ad Closed") != std::string::npos; });
       g.request();
       return g.journal;
     },
     "request 1: false | request 2: true | Ad shown! | event Ad Shown | Impression event from ad unit id "
     "Interstitial_Android {\n  \"adFormat\": \"interstitial\",\n  \"adUnitId\": \"Interstitial_Android\",\n"
     "  \"creativeId\": \"only\",\n  \"currency\": \"USD\",\n  \"impressionId\": 1,\n  \"network\": \"house\",\n"
     "  \"revenue\": 0.0\n} | Ad has closed | event Ad Closed | request 3: false"},
    {"FrequencyZeroNeverShowsButCountsEveryRequest", 0, nullptr,
     [](AdGame& g) {
       g.until([&] { return g.loaded(); });
       g.journal.clear();
       for (int i = 0; i < 3; ++i) g.request();
       return g.journal;
     },
     "request 1: false | request 2: false | request 3: false"},
    {"RewardAndBannerCountAndAreNeverServed", 1, nullptr,
     [](AdGame& g) {
       g.until([&] { return g.loaded(); });
       g.journal.clear();
       // With frequency 1 both requests are due, so the format is the only reason for the
       // refusals. The loaded interstitial must be left unused.
       g.request(Formats::Reward);
       g.request(Formats::Banner);
       return g.journal + " | loaded " + (g.loaded() ? "yes" : "no");
     },
     "request 1: false | request 2: false | loaded yes"},
    {"ADueRequestWhileLoadingIsLostAndTheNextDueOneComesFRequestsLater", 2,
     [](engine::HouseAdsBehaviour& b) { b.loadLatencySeconds = 0.3; },
     [](AdGame& g) {
       // Waits for the ad object only, not for its load, which takes 0.3 s here. The journal is
       // not cleared, so the "Ad loaded" line shows where the load fell between the requests.
       g.until([&] { return g.ad() != nullptr; });
       g.request();
       g.request();  // due, still loading
       g.until([&] { return g.loaded(); });
       // Number 3 is refused although the ad has loaded by now: the missed request 2 is not made
       // up for, and the next multiple of 2 is 4.
       g.request();
       g.request();
       return g.journal;
     },
     "request 1: false | request 2: false | Ad loaded | request 3: false | request 4: true"},
    {"TheNextAdIsLoadingBeforeTheClosedEvent", 1, nullptr,
     [](AdGame& g) {
       g.until([&] { return g.loaded(); });
       g.request();
       // "none" is the initial value, so any other text means that the closed event has come.
       g.until([&] { return g.adStateAtClose != "none"; });
       return "state at the closed event: " + g.adStateAtClose;
     },
     "state at the closed event: loading"},
    {"AnImpressionWithoutDataEndsInNull", 1, [](engine::HouseAdsBehaviour& b) { b.impressionData = false; },
     [](AdGame& g) {
       g.until([&] { return g.loaded(); });
       g.journal.clear();
       g.request();
       g.until([&] { return g.journal.find("Impression") != std::string::npos; });
       return g.journal;
     },
     "request 1: true | Ad shown! | event Ad Shown | Impression event from ad unit id Interstitial_Android null"},
    {"AFailedInitialisationLeavesNoAdAndIsNotRetried", 1,
     [](engine::HouseAdsBehaviour& b) { b.initFailure = "No network"; },
     [](AdGame& g) {
       g.until([&] { return g.journal.find("Initialization") != std::string::npos; });
       // Longer than the 20 s after which a failed load is retried, so a similar retry of the
       // initialisation would have added a second line to the journal.
       g.seconds(25.0f);
       g.request();
       return g.journal + " | ad object " + (g.ad() ? "yes" : "none");
     },
     "Initialization Failed: No network | request 1: false | ad object none"},
    {"AFailedLoadIsRetriedEveryTwentySecondsOfGameTime", 1,
     [](engine::HouseAdsBehaviour& b) { b.loadFailure = "No fill"; },
     [](AdGame& g) {
       g.until([&] { return g.journal.find("No fill") != std::string::npos; });
       // The wait above ends on the second of the two failure lines, so this copy holds the
       // complete first failure. Any growth beyond it is a retry.
       const std::string first = g.journal;
       g.scene.clock().setTimeScale(0.0f);  // paused: the retry waits
       g.seconds(30.0f);
       const bool heldWhilePaused = g.journal == first;
       g.scene.clock().setTimeScale(1.0f);
       // The 30 s spent paused must not count. Another 19.9 s of running time stays just short of
       // 20 s, so the journal has to be unchanged still.
       g.seconds(19.9f);
       const bool notBefore = g.journal == first;
       g.until([&] { return g.journal.size() > first.size(); });  // the retry's answer
       // Due with frequency 1, but refused because the retry has failed as well and there is no
       // loaded ad.
       g.request();
       return g.journal + " | held while paused " + (heldWhilePaused ? "yes" : "no") + ", not before 20 s " +
              (notBefore ? "yes" : "no");
     },
     "Failed to load ad | No fill | Failed to load ad | No fill | request 1: false | held while paused yes, not "
     "before 20 s yes"},
    {"AFailedShowRaisesTheFailedEventOnly", 1, [](engine::HouseAdsBehaviour& b) { b.showFailure = "Ad expired"; },
     [](AdGame& g) {
       g.until([&] { return g.loaded(); });
       g.journal.clear();
       g.request();
       g.until([&] { return g.journal.find("event") != std::string::npos; });
       // Gives a shown or closed event that wrongly followed the failure time to arrive and spoil
       // the comparison.
       g.seconds(1.0f);
       return g.journal;
     },
     "request 1: true | Ad expired | event Ad Show Failed"},
};

class AdManagerCases : public ::testing::TestWithParam<Case> {};

TEST_P(AdManagerCases, Plays) {
  const Case& c = GetParam();
  const std::string file = tempPrefs(c.name);
  {
    // The inner block ends the game, and with it the store's use of the file, before the file is
    // removed.
    AdGame game(file, c.frequency, quickAds(c.behaviour));
    EXPECT_EQ(c.play(game), c.expected);
  }
  std::filesystem::remove(file);
}

INSTANTIATE_TEST_SUITE_P(Table, AdManagerCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A fresh install counts 1, 2, 3, and finds 3 again after the game is closed and started again.
TEST(AdManager, TheRequestCountSurvivesARestart) {
  const std::string file = tempPrefs("restart");
  // Clears what an earlier run may have left, as the first launch has to find no stored count.
  std::filesystem::remove(file);
  {
    AdGame first(file, 2, quickAds(nullptr));
    EXPECT_EQ(first.manager->AdAttempts, 0);
    EXPECT_TRUE(first.prefs->hasKey("AdAttempts"));  // a fresh install stores its 0 at once
    first.until([&] { return first.loaded(); });
    first.request();
    first.request();
    first.request();
    EXPECT_EQ(first.manager->AdAttempts, 3);
  }  // the game closes: the manager is disabled, which stores the count
  {
    // Same file, new game. Only a count carried over makes the next request number 4, a multiple
    // of 2; a count begun again would make it number 1, which is refused.
    AdGame second(file, 2, quickAds(nullptr));
    EXPECT_EQ(second.manager->AdAttempts, 3);
    second.until([&] { return second.loaded(); });
    EXPECT_TRUE(second.request());  // the 4th request overall is due
  }
  std::filesystem::remove(file);
}

}  // namespace
