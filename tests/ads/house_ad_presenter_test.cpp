/*
 * Drives the house ad presenter and its overlay on a real scene, UI system and frame loop, without
 * a window. AdScreen sets up a game screen with counting buttons and an ad ready to show; the
 * tests show the ad, run frames, inject taps or keys and then read the counters and the overlay's
 * state. Time matters: the close button appears only after frames have used up its delay, so a
 * test that closes the ad must run frames first. The last test puts the ads service in front of
 * the presenter and follows one ad from load to close.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ads/house_ad_overlay.h"
#include "ads/house_ad_presenter.h"
#include "platform/core/frame_loop.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/window_events.h"
#include "platform/services/ads_service.h"
#include "platform/services/interstitial_ad.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace {

using engine::Vec2;

// Corners 0 and 2 are opposite, lower left and upper right, so their difference gives the size.
// This holds for objects that are not rotated.
engine::Rect screenRect(engine::Transform& object) {
  engine::Vec3 corners[4];
  engine::rectTransformOf(object).worldCorners(corners);
  return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
}

// Screen rectangle of an active object found by path.
engine::Rect screenRect(engine::Scene& scene, const std::string& path) {
  // A path that finds nothing records a failure and yields an empty rectangle, so the test runs on
  // without a null pointer.
  engine::GameObject* object = scene.find(path);
  if (!object) ADD_FAILURE() << "no active object " << path;
  return object ? screenRect(object->transform()) : engine::Rect{};
}

// A game screen with a button under where the ad's card goes and one in a corner, a presenter on
// the scene and an ad ready to show, whose callbacks are counted.
struct AdScreen {
  // Declared first because the loop and the presenter point to it: members are destroyed in
  // reverse order, so the scene outlives both.
  engine::Scene scene;
  engine::FrameLoop loop{scene};
  HouseAdPresenter presenter{&scene};
  // The presentation passes the creative and the picture by address, so both live here, as long as
  // the presenter's ad.
  engine::HouseAdCreative creative{"c1", "Downhill season is open", "Ride now", {}};
  engine::CreativePicture picture{{}, 64, 36};
  int clicked = 0;
  int closed = 0;
  int gameCentreClicks = 0;
  int gameCornerClicks = 0;
  engine::Button* gameCentre = nullptr;

  AdScreen() {
    engine::GameObject& root = scene.createObject("Game");
    // Sorted high on purpose: the ad still has to cover it.
    root.addComponent<engine::Canvas>().sortingOrder = 5000;
    // The centre button is 1280 by 720, so a press that slips through the ad almost anywhere would
    // be counted. The corner button's centre lies at (640 - 600, 360 + 320) = (40, 680) on a
    // screen of 1280 by 720.
    gameCentre = &gameButton(root, "Centre", {0.0f, 0.0f}, {1280.0f, 720.0f}, gameCentreClicks);
    gameButton(root, "Corner", {-600.0f, 320.0f}, {60.0f, 60.0f}, gameCornerClicks);
    engine::UiSystem::ensure(scene);
  }

  engine::Button& gameButton(engine::GameObject& canvas, const std::string& name, Vec2 at, Vec2 size, int& clicks) {
    engine::GameObject& object = scene.createObject(name, &canvas.transform());
    object.addComponent<engine::Image>();
    engine::RectTransform& rect = engine::rectTransformOf(object.transform());
    rect.setSizeDelta(size);
    rect.setAnchoredPosition(at);
    auto& button = object.addComponent<engine::Button>();
    button.onClick.addListener([&clicks] { ++clicks; });
    return button;
  }

  // The result holds pointers into this object and callbacks that capture it, so it must not be
  // used after the AdScreen is gone.
  engine::InterstitialPresentation presentation(double closeDelay = 3.0) {
    engine::InterstitialPresentation p;
    p.creative = &creative;
    p.picture = &picture;
    p.closeButtonDelaySeconds = closeDelay;
    p.onClicked = [this] { ++clicked; };
    p.onClosed = [this] { ++closed; };
    return p;
  }

  // ASSERT_TRUE leaves only this function, not the calling test, which goes on after the recorded
  // failure.
  void show(double closeDelay = 3.0) {
    std::string error;
    ASSERT_TRUE(presenter.show(presentation(closeDelay), error)) << error;
  }

  engine::UiSystem& ui() { return engine::UiSystem::ensure(scene); }
  // Dereferences the presenter's pointer, so call it only after a successful show().
  HouseAdOverlay& overlay() { return *presenter.overlay(); }

  // Runs frames of 0.1 s real time.
  void runSeconds(double seconds) {
    // The small tolerance keeps the frame count exact. Ten additions of 0.1 give slightly less
    // than 1.0, so a plain comparison would run an eleventh frame for one second.
    for (double t = 0.0; t < seconds - 1e-9; t += 0.1) loop.runFrame(0.1f);
  }

  // Returns whether the UI took the press. The release is sent in either case, so no pointer stays
  // down for the next tap.
  bool tap(Vec2 at) {
    const bool down = ui().injectPointerDown(0, at);
    ui().injectPointerUp(0, at);
    return down;
  }
  bool tap(const std::string& path) { return tap(screenRect(scene, path).center()); }
};

TEST(HouseAdPresenter, CloseButtonComesAfterItsDelayOfUnscaledTimeWhileTheGameIsPaused) {
  AdScreen s;
  // Stops game time while the frames still bring 0.1 s of real time each.
  s.scene.clock().setTimeScale(0.0f);
  s.show(3.0);
  // Taken from the overlay, because a lookup by scene path finds active objects only and the
  // button is not yet showing.
  engine::Transform& closeButton = s.overlay().closeButton().transform();
  // The sprite serves as an identity: a draw run that uses it as texture means the cross is really
  // drawn, not merely flagged as visible.
  const engine::Sprite cross = closeButton.find("Disc/Cross")->gameObject().getComponent<engine::Image>()->sprite;
  auto crossDrawn = [&] {
    for (const engine::UiDrawRun& run : s.ui().buildDrawList().runs()) {
      if (run.texture == cross) return true;
    }
    return false;
  };
  const Vec2 closeAt = screenRect(closeButton).center();

  // 29 frames, one short of the 3 s delay. The single frame further down completes it.
  s.runSeconds(2.9);
  EXPECT_FALSE(s.overlay().closeButtonVisible());
  EXPECT_FALSE(crossDrawn());
  // Compared with the close button's image, not with null, since other parts of the overlay may
  // lie at this point.
  EXPECT_NE(s.ui().raycast(closeAt), s.overlay().closeButton().getComponent<engine::Image>());
  // Game time has not moved at all, so the delay cannot have been counted on it.
  EXPECT_EQ(s.scene.clock().time(), 0.0);

  s.runSeconds(0.1);
  EXPECT_TRUE(s.overlay().closeButtonVisible());
  EXPECT_TRUE(crossDrawn());
  EXPECT_EQ(s.ui().raycast(closeAt), s.overlay().closeButton().getComponent<engine::Image>());
  EXPECT_EQ(s.closed, 0);
}

TEST(HouseAdPresenter, CloseCallsOnClosedOnceAndTakesTheOverlayDown) {
  AdScreen s;
  s.show(1.0);
  s.runSeconds(1.0);
  // The back key and a scripted click after the tap are the same close: only one may count.
  EXPECT_TRUE(s.tap("HouseAd/Card/Close"));
  s.ui().cancel();
  s.ui().click(s.overlay().closeButton());
  // A few more frames, so that a second close reported late would still be counted.
  s.runSeconds(0.2);

  EXPECT_EQ(s.closed, 1);
  EXPECT_EQ(s.clicked, 0);
  EXPECT_FALSE(s.presenter.isShowing());
  // The overlay is switched off, not destroyed, which is why it can still be read here.
  EXPECT_FALSE(s.overlay().gameObject().activeSelf());
  // What was under the ad is reachable again.
  s.tap(Vec2(640.0f, 360.0f));
  EXPECT_EQ(s.gameCentreClicks, 1);
}

TEST(HouseAdPresenter, BackKeyClosesOnlyOnceTheCloseButtonShows) {
  AdScreen s;
  s.show(2.0);
  s.runSeconds(1.0);
  // Only 1 s of the 2 s delay has passed, so the key must do nothing. The same key after another
  // second closes the ad, and its repetition adds no second close.
  s.ui().cancel();
  EXPECT_EQ(s.closed, 0);
  EXPECT_TRUE(s.presenter.isShowing());

  s.runSeconds(1.0);
  s.ui().cancel();
  s.ui().cancel();
  EXPECT_EQ(s.closed, 1);
  EXPECT_FALSE(s.presenter.isShowing());
}

TEST(HouseAdPresenter, PictureHeadlineAndCallToActionEachReportAClick) {
  for (const char* path : {"HouseAd/Card/Picture", "HouseAd/Card/Headline", "HouseAd/Card/CallToAction"}) {
    SCOPED_TRACE(path);
    // A new screen for each path starts the counters at zero. A click is reported but leaves the
    // ad up, so `closed` stays 0.
    AdScreen s;
    s.show();
    EXPECT_TRUE(s.tap(path));
    EXPECT_EQ(s.clicked, 1);
    EXPECT_EQ(s.closed, 0);
    EXPECT_TRUE(s.presenter.isShowing());
  }
}

TEST(HouseAdPresenter, NoPressOrKeyReachesTheGameUnderTheOverlay) {
  AdScreen s;
  // The game's button gets the focus before the ad is shown. If the ad left it there, submit()
  // below would press that button through the overlay.
  s.ui().setFocus(s.gameCentre);
  s.show();
  // The backdrop at the corner button, the card's blank margin beside the headline, its bottom edge.
  const engine::Rect card = screenRect(s.scene, "HouseAd/Card");
  const float headlineY = screenRect(s.scene, "HouseAd/Card/Headline").center().y;
  // The first point is the centre of the game's corner button; the other two lie inside the card,
  // 6 and 4 pixels from its edges. The overlay must take these presses without counting them as ad
  // clicks.
  for (Vec2 at : {Vec2(40.0f, 680.0f), Vec2(card.x + 6.0f, headlineY), Vec2(card.center().x, card.y + 4.0f)}) {
    EXPECT_TRUE(s.tap(at)) << at.x << "," << at.y;  // taken by the overlay, not passed on
  }
  s.runSeconds(0.1);
  EXPECT_FALSE(s.ui().submit());
  EXPECT_EQ(s.gameCentreClicks, 0);
  EXPECT_EQ(s.gameCornerClicks, 0);
  EXPECT_EQ(s.clicked, 0);
}

TEST(HouseAdPresenter, HideTakesTheOverlayDownWithoutACallbackAndAllowsTheNextShow) {
  AdScreen s;
  s.show(0.5);
  // Longer than the 0.5 s delay, so the close button is already out when the ad is hidden. The
  // back key sent afterwards would close the ad if anything of it were still active.
  s.runSeconds(1.0);
  s.presenter.hide();
  s.runSeconds(0.5);
  s.ui().cancel();
  EXPECT_EQ(s.clicked, 0);
  EXPECT_EQ(s.closed, 0);
  EXPECT_FALSE(s.presenter.isShowing());
  s.tap(Vec2(640.0f, 360.0f));
  EXPECT_EQ(s.gameCentreClicks, 1);

  // The same overlay comes back, with its close button waiting again.
  HouseAdOverlay* first = s.presenter.overlay();
  s.show(0.5);
  EXPECT_EQ(s.presenter.overlay(), first);
  EXPECT_FALSE(s.overlay().closeButtonVisible());
}

TEST(HouseAdPresenter, ShowRefusesWithAReasonAndCallsNothing) {
  AdScreen s;
  std::string error;
  // Built without a scene, so it has nowhere to put an overlay.
  HouseAdPresenter unplaced;
  EXPECT_FALSE(unplaced.show(s.presentation(), error));
  EXPECT_FALSE(error.empty());

  // Emptied before each attempt, or the reason left by the previous refusal would satisfy the
  // check.
  error.clear();
  engine::InterstitialPresentation noCreative = s.presentation();
  noCreative.creative = nullptr;
  EXPECT_FALSE(s.presenter.show(noCreative, error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(s.presenter.isShowing());

  s.show(0.0);
  error.clear();
  int secondClosed = 0;
  engine::InterstitialPresentation second = s.presentation(0.0);
  // A counter of its own tells the two ads apart: the close further down must reach the first ad's
  // callback and not this one.
  second.onClosed = [&] { ++secondClosed; };
  EXPECT_FALSE(s.presenter.show(second, error));
  EXPECT_FALSE(error.empty());
  // The first ad is still the one on screen, and still closes.
  s.runSeconds(0.1);
  s.tap("HouseAd/Card/Close");
  EXPECT_EQ(s.closed, 1);
  EXPECT_EQ(secondClosed, 0);
  EXPECT_EQ(s.clicked, 0);
}

TEST(HouseAdPresenter, AnOverlayDestroyedByOthersStillEndsTheAdOnce) {
  AdScreen s;
  s.show();
  // The close delay of 3 s has not passed and nothing is tapped, so the one `closed` count can
  // come only from the presenter noticing the loss.
  s.scene.destroy(s.overlay().gameObject());
  s.runSeconds(0.1);
  EXPECT_EQ(s.closed, 1);
  EXPECT_FALSE(s.presenter.isShowing());
  s.show();  // built anew
  EXPECT_TRUE(s.presenter.overlay());
}

struct ScreenCase {
  int width, height;
};

class HouseAdLayout : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(HouseAdLayout, CardIsCentredOnScreenWithThePictureAboveTheTextAboveTheButton) {
  const ScreenCase c = GetParam();
  AdScreen s;
  // The size is set before show(), so the overlay is laid out for this screen from the start.
  engine::Display::ensure(s.scene).widthPixels = c.width;
  engine::Display::ensure(s.scene).heightPixels = c.height;
  s.show(0.0);
  s.runSeconds(0.1);
  s.ui().buildDrawList();

  const engine::Rect screen{0.0f, 0.0f, static_cast<float>(c.width), static_cast<float>(c.height)};
  const engine::Rect card = screenRect(s.scene, "HouseAd/Card");
  const engine::Rect picture = screenRect(s.scene, "HouseAd/Card/Picture");
  const engine::Rect headline = screenRect(s.scene, "HouseAd/Card/Headline");
  const engine::Rect action = screenRect(s.scene, "HouseAd/Card/CallToAction");
  const engine::Rect close = screenRect(s.scene, "HouseAd/Card/Close");
  EXPECT_NEAR(card.center().x, screen.center().x, 1.0f);
  EXPECT_NEAR(card.center().y, screen.center().y, 1.0f);
  EXPECT_TRUE(screen.contains(card.min()) && screen.contains(card.max()));
  // The card keeps its proportions on each screen; when space is short it is scaled as a whole,
  // not squeezed.
  EXPECT_NEAR(card.width / card.height, HouseAdCardLayout::kWidth / HouseAdCardLayout::kHeight, 1e-3f);
  // Scaled as the canvas scales its reference resolution (shrunk only when it would not fit).
  const float canvasScale = s.overlay().canvas().scaleFactor();
  // Half a pixel is allowed for rounding. The lower bound of half the nominal width keeps a
  // shrunken card from becoming tiny.
  EXPECT_LE(card.width, HouseAdCardLayout::kWidth * canvasScale + 0.5f);
  EXPECT_GT(card.width, 0.5f * HouseAdCardLayout::kWidth * canvasScale);

  // Screen y grows upwards, so "above" means a larger y. The picture ends flush with the card's
  // top, and each lower part must end no higher than the one above it begins.
  EXPECT_NEAR(picture.max().y, card.max().y, 0.5f);
  EXPECT_GE(picture.min().y, headline.max().y - 0.5f);
  EXPECT_GE(headline.min().y, action.max().y - 0.5f);
  EXPECT_GT(action.min().y, card.min().y);
  // The close button sits in the card's top-right corner.
  EXPECT_TRUE(card.contains(close.min()) && card.contains(close.max()));
  // The centre must lie in the last 15 percent of each direction. For a card that starts at x =
  // 100 and is 400 wide, that means beyond x = 440.
  EXPECT_GT(close.center().x, card.x + card.width * 0.85f);
  EXPECT_GT(close.center().y, card.y + card.height * 0.85f);
}

// Covers wide and tall screens and a small one, so both the width and the height get to be the
// tight dimension.
INSTANTIATE_TEST_SUITE_P(Screens, HouseAdLayout,
                         ::testing::Values(ScreenCase{1280, 720}, ScreenCase{2560, 1440}, ScreenCase{720, 1280},
                                           ScreenCase{1080, 2400}, ScreenCase{800, 480}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST(HouseAdPresenter, UploadsTheCreativePictureCroppedToThePictureArea) {
  AdScreen s;
  // Replaced before show(), which receives the picture's address. The area is 16:9, so a width of
  // 64 keeps 64 * 9 / 16 = 36 of the 48 rows.
  s.picture = engine::CreativePicture({}, 64, 48);  // 4:3, wider area: rows are cropped
  s.show();
  const engine::Sprite& shown = s.scene.find("HouseAd/Card/Picture")->getComponent<engine::Image>()->sprite;
  ASSERT_TRUE(shown);
  EXPECT_FALSE(s.picture.rendered()) << "the card holds its own copy: the creative's pixels are let go";
  EXPECT_EQ(shown->width, 64);
  EXPECT_EQ(shown->height, 36);
  bool drawn = false;
  // Looks for the sprite among the draw runs, since an image can hold a sprite without being
  // drawn.
  for (const engine::UiDrawRun& run : s.ui().buildDrawList().runs()) drawn = drawn || run.texture == shown;
  EXPECT_TRUE(drawn);
  s.presenter.hide();
  EXPECT_FALSE(s.scene.find("HouseAd/Card/Picture"));  // inactive objects are not found
}

// The ads service's whole show path on this presenter: shown, clicked, closed, in order.
TEST(HouseAdPresenter, CarriesAnAdOfTheServiceFromShownToClosed) {
  engine::HouseAdsSettings settings;
  settings.behaviour.initLatencySeconds = 0.0;
  settings.behaviour.loadLatencySeconds = 0.0;
  settings.behaviour.closeButtonDelaySeconds = 0.5;
  settings.behaviour.pictureWidth = 64;
  settings.behaviour.pictureHeight = 36;
  settings.creatives.push_back({"first", "Ride the ridge", "Play", {}});

  AdScreen s;
  // Declared after the screen, so it is destroyed before the presenter that it points to.
  engine::AdsService service(settings, &s.presenter);
  std::vector<std::string> journal;
  // The service is not a system of this scene, so it is pumped by hand along with the frames. The
  // last pump delivers what the final frame may have left waiting.
  auto waitFor = [&](const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      service.pump();
      s.loop.runFrame(0.05f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    service.pump();
  };
  service.initialize(
      {"game-1"}, [] {}, [](const engine::AdError&) {});
  waitFor([&] { return service.initState() == engine::AdsService::InitState::Initialized; });
  std::unique_ptr<engine::InterstitialAd> ad = service.createInterstitialAd("Interstitial_Android");
  ad->onShown().addListener([&] { journal.push_back("shown"); });
  ad->onClicked().addListener([&] { journal.push_back("clicked"); });
  ad->onClosed().addListener([&] { journal.push_back("closed"); });
  // Puts a failure's message into the journal, so the final comparison shows the reason instead of
  // only a missing entry.
  ad->onFailedToShow().addListener([&](const engine::AdError& e) { journal.push_back("failed: " + e.message); });
  ad->load();
  waitFor([&] { return ad->state() == engine::AdState::Loaded; });
  ad->show();
  waitFor([&] { return !journal.empty(); });
  s.tap("HouseAd/Card/CallToAction");
  waitFor([&] { return journal.size() >= 2; });
  // A tap on the close button has no effect before its delay is over, so the test waits for the
  // button instead of counting frames.
  waitFor([&] { return s.overlay().closeButtonVisible(); });
  s.tap("HouseAd/Card/Close");
  waitFor([&] { return journal.size() >= 3; });

  EXPECT_EQ(journal, (std::vector<std::string>{"shown", "clicked", "closed"}));
  // Closing uses the ad up: the object stays, but holds nothing to show until it is loaded again.
  EXPECT_EQ(ad->state(), engine::AdState::Unloaded);
  EXPECT_FALSE(s.presenter.isShowing());
}

}  // namespace
