// The game's screens over a small three-track game: locks and stars of the level select, the
// end-of-level completion (badge, stored best, next level), pause and restart, the directions of
// every switch, and the demonstration controller.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <SDL.h>
#include <nlohmann/json.hpp>
#include "app/lifecycle/app_lifecycle.h"
#include "menus/end_of_level.h"
#include "menus/game_controller.h"
#include "menus/hud_menu.h"
#include "menus/instant_retry.h"
#include "menus/level_select_details.h"
#include "menus/level_select_menu.h"
#include "menus/main_menu.h"
#include "menus/pause_menu.h"

#include "platform/content/content_library.h"
#include "platform/core/frame_loop.h"
#include "platform/core/window_events.h"
#include "platform/prefs/preference_store.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_system.h"
#include "race/settings.h"
#include "tests/menus/game_menus_fixture.h"

namespace {

using menus_test::MenusGame;
using Dir = MenusGame::Dir;

const engine::Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};

std::string entryPath(int n) { return "Level Select/Level Select Content/Entry " + std::to_string(n); }

// What a player can tell about one entry of the level select. The stars string is indexed by star
// number, not by place on the screen, so "011" means star 0 is dark and stars 1 and 2 are lit.
struct EntryLook {
  bool padlock;
  bool interactable;
  bool greyName;
  std::string stars;  // "110": stars 0 and 1 lit
};

// Reads the entry from its live objects. activeSelf is an object's own switch, not its parents',
// so the result does not depend on whether the menu around the entry is showing.
EntryLook look(MenusGame& game, int n) {
  const std::string path = entryPath(n);
  std::string stars;
  for (int i = 0; i < 3; ++i) stars += game.object(path + "/Star " + std::to_string(i)).activeSelf() ? "1" : "0";
  // The padlock is looked up by pointer because it may be absent: an entry without one reads as
  // "no padlock" and does not fail here. The button, the name and the stars are expected to exist.
  const engine::Transform* padlock = game.object(path).transform().find("Padlock");
  return {padlock && padlock->gameObject().activeSelf(), game.component<engine::Button>(path).interactable(),
          game.component<engine::Text>(path + "/Name").getColor() == kGrey, stars};
}

// Must be called with the main menu current. The wait gives the switch time to finish before
// anything is read. A failed ASSERT leaves only this helper, so the calling test still runs on.
void showLevelSelect(MenusGame& game) {
  game.component<MainMenu>("Main Menu").Play();
  game.seconds(1.1f);
  ASSERT_EQ(game.current(), "Level Select");
}

TEST(LevelSelect, TrackOneIsAlwaysOpenAndEachLaterTrackWaitsForATimeOnTheOneBefore) {
  struct Case {
    const char* stored;  // best times of tracks 1 to 3 (0: none)
    float best1, best2, best3;
    EntryLook one, two, three;
  };
  // Times are in seconds and smaller is better. On track 1, 60 lights all three stars and 90
  // lights two. The last case gives track 2 a time of 121, which earns no star there but still
  // opens track 3: having a time is what counts, not its stars.
  const std::vector<Case> cases = {
      {"none", 0, 0, 0, {false, true, false, "000"}, {true, false, true, "000"}, {true, false, true, "000"}},
      // A time equal to a threshold earns that star; a later track's own time does not unlock it.
      {"track 1 at 90", 90, 0, 0, {false, true, false, "011"}, {false, true, false, "000"}, {true, false, true, "000"}},
      {"track 3 only", 0, 0, 50, {false, true, false, "000"}, {true, false, true, "000"}, {true, false, true, "111"}},
      {"1 and 2", 60, 121, 0, {false, true, false, "111"}, {false, true, false, "000"}, {false, true, false, "000"}},
  };
  // A new game for every case, so no stored time or unlocked track carries over to the next one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    MenusGame game([&](engine::PreferenceStore& prefs) {
      const float bests[] = {c.best1, c.best2, c.best3};
      for (int n = 1; n <= 3; ++n) {
        // A zero leaves the key out instead of storing 0, so "none" is tested as a missing
        // preference. Keys count tracks from 1, the array from 0.
        if (bests[n - 1] > 0) prefs.setFloat("Best_" + std::to_string(n), bests[n - 1]);
      }
    });
    showLevelSelect(game);
    const EntryLook expected[] = {c.one, c.two, c.three};
    for (int n = 1; n <= 3; ++n) {
      SCOPED_TRACE("track " + std::to_string(n));
      const EntryLook seen = look(game, n);
      EXPECT_EQ(seen.padlock, expected[n - 1].padlock);
      EXPECT_EQ(seen.interactable, expected[n - 1].interactable);
      EXPECT_EQ(seen.greyName, expected[n - 1].greyName);
      EXPECT_EQ(seen.stars, expected[n - 1].stars);
    }
  }
}

// The entry is read three times: locked at first, still locked right after the time is stored, and
// open once the menu has been left and shown again.
TEST(LevelSelect, ATrackUnlockedByARideShowsOpenTheNextTimeTheMenuIsShown) {
  MenusGame game;
  showLevelSelect(game);
  EXPECT_TRUE(look(game, 2).padlock);
  // Stored directly, without a ride or an end menu, so nothing but the level select itself can
  // refresh the entry.
  GameManager::StoreBestTime(1, 70.0f);
  EXPECT_TRUE(look(game, 2).padlock) << "the entry refreshes when shown, not by itself";
  game.component<LevelSelectMenu>("Level Select").Back();
  game.seconds(1.1f);
  showLevelSelect(game);
  EXPECT_FALSE(look(game, 2).padlock);
  EXPECT_TRUE(look(game, 2).interactable);
  // 60 lights three stars in the cases above and 90 lights two. 70 also gives two, so star 0 needs
  // a time below 70.
  EXPECT_EQ(look(game, 1).stars, "011");
}

TEST(LevelSelect, AnEntryStartsItsTrackThroughTheGameManager) {
  MenusGame game;
  showLevelSelect(game);
  // Emptied after the menu is open, so the events found below were raised by the entry and not on
  // the way here.
  game.journal.clear();
  game.component<LevelSelectDetails>(entryPath(2)).SelectTrack();
  // Load Level may follow Cleanup a frame later, as it does for the pause menu's restart, so a few
  // frames pass before the journal is read.
  game.frames(3);
  EXPECT_EQ(GameManager::currentTrackLoaded, 2);
  EXPECT_NE(game.journal.find("Cleanup"), std::string::npos);
  EXPECT_NE(game.journal.find("Load Level"), std::string::npos);
  EXPECT_EQ(game.current(), "Level Select") << "the HUD comes with the level flow, not from the entry";
}

// Finishes the current track in `ride` seconds: the timer holds the time, the end menu is shown.
void finish(MenusGame& game, float ride) {
  // Set before the switch, so the time is already there whenever the end menu reads it.
  game.variable("timer").Value(ride);
  game.manager->ShowMenu(engine::Ref<Vorlo::EnumTags::EnumTag>(game.tag("end")), Dir::Bottom, Dir::Right);
  game.seconds(1.1f);
  ASSERT_EQ(game.current(), "End Of Level");
}

// The difference to the best is taken against the best before this ride, so a new best reads
// negative; it is the difference of the two times as shown, to the hundredth.
TEST(EndOfLevel, TheBadgeMarksAStrictlyBetterTimeOrAFirstFinishAndTheBetterTimeIsKept) {
  // One ride on track 1 and what the end menu must then show. The stored time is in place before
  // the ride; best is the value expected after it.
  struct Case {
    const char* name;
    float stored;  // 0: no time yet
    float ride;
    bool badge;
    float best;
    const char* label;
    const char* difference;  // the label under the best time; empty when hidden
  };
  const std::vector<Case> cases = {
      {"first finish", 0, 70, true, 70, "70.00<size=20>S", ""},
      {"equal time", 60, 60, false, 60, "60.00<size=20>S", "0.00 vs best"},
      {"better", 60, 50.5f, true, 50.5f, "50.50<size=20>S", "\u22129.50 vs best"},
      {"slower", 60, 70, false, 60, "60.00<size=20>S", "+10.00 vs best"},
      {"as shown: 26.72 against 27.15", 27.146f, 26.724f, true, 26.724f, "26.72<size=20>S", "\u22120.43 vs best"},
  };
  // Expected label colours: ahead for a ride faster than the old best, behind for a slower one.
  const engine::Color ahead{0.35f, 0.95f, 0.45f, 1.0f}, behind{1.0f, 0.4f, 0.35f, 1.0f};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MenusGame game([&](engine::PreferenceStore& prefs) {
      if (c.stored > 0) prefs.setFloat("Best_1", c.stored);
    });
    finish(game, c.ride);
    EXPECT_EQ(game.object("End Of Level/End Of Level Content/New Best").activeSelf(), c.badge);
    EXPECT_FLOAT_EQ(GameManager::GetBestTimeForLevel(1), c.best);
    // The store is checked as well as the game manager, so a best held only in memory would fail.
    // The default of -1 tells a missing key from a stored time.
    EXPECT_FLOAT_EQ(game.prefs->getFloat("Best_1", -1.0f), c.best);
    EXPECT_EQ(game.component<engine::Text>("End Of Level/End Of Level Content/Best").text(), c.label);
    const auto& difference = game.component<engine::Text>("End Of Level/End Of Level Content/Best Difference");
    EXPECT_EQ(difference.text(), c.difference);
    // A first finish has an empty label and an equal time is neither ahead nor behind, so no
    // colour is asked of those two.
    if (c.stored > 0 && c.ride != c.stored) {
      EXPECT_EQ(difference.getColor(), c.ride < c.stored ? ahead : behind);
    }
  }
}

// A second finish after a first one compares with the first, and the first finish of another
// track shows no difference (none left over from the ride before).
TEST(EndOfLevel, EachFinishComparesWithTheBestBeforeIt) {
  // Three finishes in one game, the first two on track 1 and the third on track 2. The label
  // object stays the same throughout, so text left from an earlier ride would show up here.
  MenusGame game;
  finish(game, 80);
  const auto& difference = game.component<engine::Text>("End Of Level/End Of Level Content/Best Difference");
  EXPECT_EQ(difference.text(), "");
  // Play Again keeps the track, so the second finish is measured against the 80 just stored: 78.25
  // - 80 = -1.75.
  game.component<EndOfLevel>("End Of Level").PlayAgain();
  game.frames(3);
  finish(game, 78.25f);
  EXPECT_EQ(difference.text(), "\u22121.75 vs best");
  // Moves on to track 2, which has no time yet. The 90 is a first finish there, and the label must
  // go back to empty from the -1.75 of the ride before.
  game.component<EndOfLevel>("End Of Level").NextLevel();
  game.frames(3);
  finish(game, 90);
  EXPECT_EQ(GameManager::currentTrackLoaded, 2);
  EXPECT_EQ(difference.text(), "");
}

TEST(EndOfLevel, TheNextLevelButtonShowsOnEveryTrackButTheLast) {
  for (int track : {1, 2, 3}) {
    SCOPED_TRACE(track);
    MenusGame game;
    // Set before the finish, because the end menu has to know the track when it is shown. With
    // three tracks, track 3 is the last and has no next level.
    GameManager::currentTrackLoaded = track;
    finish(game, 80);
    EXPECT_EQ(game.object("End Of Level/End Of Level Content/Next Level").activeSelf(), track < 3);
  }
}

// No time is stored beforehand, so if the crashed menu stored its 12 seconds they would count as a
// first finish, and both checks of the best would fail.
TEST(EndOfLevel, TheCrashedMenuStoresNothingAndKeepsItsObjectsAsAuthored) {
  MenusGame game;
  game.variable("timer").Value(12.0f);
  game.manager->ShowMenu(engine::Ref<Vorlo::EnumTags::EnumTag>(game.tag("crashed")), Dir::Bottom, Dir::Right);
  game.seconds(1.1f);
  ASSERT_EQ(game.current(), "Crashed");
  EXPECT_FLOAT_EQ(GameManager::GetBestTimeForLevel(1), 0.0f);
  EXPECT_FALSE(game.prefs->hasKey("Best_1"));
  // Both objects are active as authored. The end menu's logic would switch them by time and track;
  // here they must be left alone.
  EXPECT_TRUE(game.object("Crashed/Crashed Content/New Best").activeSelf());
  EXPECT_TRUE(game.object("Crashed/Crashed Content/Next Level").activeSelf());
}

TEST(GameMenus, EverySwitchGoesToItsMenuInItsDirections) {
  // One menu switch as the observer hears it: the tag of the menu asked for, the direction the old
  // menu leaves in and the direction the new one enters from.
  struct Request {
    std::string tag, out, in;
  };
  MenusGame game;
  std::vector<Request> requests;
  // The observer is registered through a static call, outside the game object, and writes into the
  // local vector by reference. It must therefore be removed before that vector goes out of scope.
  const int observer = Vorlo::Menus::MenuManager::addMenuRequestObserver(
      [&](const Vorlo::EnumTags::EnumTag* tag, const char* out, const char* in) {
        requests.push_back({tag ? tag->name() : "none", out, in});
      });
  struct Case {
    const char* name;
    std::function<void()> press;
    Request expected;
  };
  // The presses share one game and run in this order. Play again leaves track 1 loaded and Next
  // level then moves to 2, which the check after the loop relies on; reordering the last two cases
  // would still end on 2, adding another Next level would not.
  const std::vector<Case> cases = {
      {"Play", [&] { game.component<MainMenu>("Main Menu").Play(); }, {"Level Select", "Left", "Bottom"}},
      {"Back", [&] { game.component<LevelSelectMenu>("Level Select").Back(); }, {"Main Menu", "Top", "Left"}},
      {"Pause", [&] { game.component<HudMenu>("HUD").PauseButton(); }, {"Pause", "Instant", "Instant"}},
      {"Continue", [&] { game.component<PauseMenu>("Pause").Continue(); }, {"HUD", "Instant", "Instant"}},
      {"Pause to main", [&] { game.component<PauseMenu>("Pause").MainMenu(); }, {"Main Menu", "Instant", "Left"}},
      {"End to main", [&] { game.component<EndOfLevel>("End Of Level").MainMenu(); }, {"Main Menu", "Top", "Left"}},
      {"Play again", [&] { game.component<EndOfLevel>("End Of Level").PlayAgain(); }, {"HUD", "Instant", "Instant"}},
      {"Next level", [&] { game.component<EndOfLevel>("End Of Level").NextLevel(); }, {"HUD", "Instant", "Instant"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    requests.clear();
    c.press();
    // An ASSERT, because the next lines index the first request. Exactly one also means that no
    // button asks for its menu twice.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].tag, c.expected.tag);
    EXPECT_EQ(requests[0].out, c.expected.out);
    EXPECT_EQ(requests[0].in, c.expected.in);
    // Lets the switch finish, so the next press does not land in the middle of a slide.
    game.seconds(1.1f);
  }
  Vorlo::Menus::MenuManager::removeMenuRequestObserver(observer);
  EXPECT_EQ(GameManager::currentTrackLoaded, 2) << "next level after play again on track 1";
}

TEST(PauseMenu, PausingHoldsTimeAndSoundAndTheMainMenuGivesThemBackBeforeItSlidesIn) {
  MenusGame game;
  game.manager->ShowMenu(engine::Ref<Vorlo::EnumTags::EnumTag>(game.tag("hud")), Dir::Instant, Dir::Instant);
  game.component<HudMenu>("HUD").PauseButton();
  EXPECT_EQ(game.current(), "Pause");
  EXPECT_TRUE(game.paused());
  game.frames(10);
  EXPECT_TRUE(game.paused()) << "nothing but a switch ends the pause";

  game.journal.clear();
  game.component<PauseMenu>("Pause").MainMenu();
  // A journal entry reads "frame event (menu, paused)". Cutting after the first space drops the
  // frame number, and comparing the whole rest shows that Cleanup is the sole entry so far and was
  // raised while still paused. With an empty journal, npos + 1 wraps to 0 and the comparison
  // simply fails.
  EXPECT_EQ(game.journal.substr(game.journal.find(' ') + 1), "Cleanup (Pause, paused)");
  EXPECT_EQ(game.scene.clock().timeScale(), 1.0f);
  EXPECT_FALSE(engine::AudioEngine::ensure(game.scene).paused());
  EXPECT_EQ(game.current(), "Main Menu");
  // Read before any frame has run, so this is where the slide begins. The menu can only leave this
  // spot if the clock is running again.
  const float startX = game.object("Main Menu").transform().localPosition().x;
  EXPECT_LT(startX, -1000.0f) << "at the left edge, about to move in";
  game.frames(5);
  EXPECT_GT(game.object("Main Menu").transform().localPosition().x, startX) << "moving, on a running clock";
}

TEST(PauseMenu, RestartRaisesCleanupThenLoadLevelAFrameLaterWhilePausedThenShowsTheHud) {
  MenusGame game;
  game.manager->ShowMenu(engine::Ref<Vorlo::EnumTags::EnumTag>(game.tag("hud")), Dir::Instant, Dir::Instant);
  game.component<HudMenu>("HUD").PauseButton();
  game.journal.clear();
  // The frame number is taken before the press because the journal stamps each event with it. From
  // frame 12 the full journal would read "12 Cleanup (Pause, paused) | 13 Load Level (Pause,
  // paused) | 13 Menu Ready (HUD)".
  const int frame = game.scene.clock().frameCount();
  game.component<PauseMenu>("Pause").PlayAgain();
  // Checked before any frame runs: Cleanup is raised inside the call itself, and Load Level has
  // not come yet.
  EXPECT_EQ(game.journal, std::to_string(frame) + " Cleanup (Pause, paused)");
  game.frames(1);
  EXPECT_EQ(game.journal, std::to_string(frame) + " Cleanup (Pause, paused) | " + std::to_string(frame + 1) +
                              " Load Level (Pause, paused) | " + std::to_string(frame + 1) + " Menu Ready (HUD)");
  EXPECT_EQ(game.current(), "HUD");
  EXPECT_FALSE(game.paused());
  EXPECT_EQ(GameManager::currentTrackLoaded, 1) << "the restart keeps the track";
}

// cancel() reports whether something took the key. Called without an argument it stands for the
// ordinary back key, and GamepadB is passed where the button must behave differently.
TEST(BackKey, PausesTheRideContinuesFromThePauseMenuAndGoesBackFromTheLevelSelect) {
  MenusGame game;
  engine::UiSystem& ui = engine::UiSystem::ensure(game.scene);
  EXPECT_FALSE(ui.cancel()) << "the main menu has no back key";
  showLevelSelect(game);
  EXPECT_TRUE(ui.cancel());
  game.seconds(1.1f);
  EXPECT_EQ(game.current(), "Main Menu");

  // Directions that slide, not Instant, so there is a stretch in which the HUD has been asked for
  // but has not arrived.
  game.manager->ShowMenu(engine::Ref<Vorlo::EnumTags::EnumTag>(game.tag("hud")), Dir::Top, Dir::Left);
  EXPECT_FALSE(ui.cancel()) << "not while the HUD is still on its way";
  game.seconds(1.1f);
  // The result is not checked here; what matters is that the menu and the clock stay as they were.
  ui.cancel(engine::UiSystem::CancelKey::GamepadB);
  EXPECT_EQ(game.current(), "HUD") << "the gamepad's B accelerates: it must not pause the ride";
  EXPECT_FALSE(game.paused());
  EXPECT_TRUE(ui.cancel());
  EXPECT_EQ(game.current(), "Pause");
  EXPECT_TRUE(game.paused());
  EXPECT_TRUE(ui.cancel(engine::UiSystem::CancelKey::GamepadB)) << "the modal pause menu hears B as back";
  EXPECT_EQ(game.current(), "HUD");
  EXPECT_FALSE(game.paused());
}

TEST(FocusPause, LeavingTheWindowPausesARideAndNothingElse) {
  MenusGame game;
  // Zeroed first, so no unset field of the SDL union reaches the handlers. The event is handed
  // straight to the dispatcher, without passing through SDL's queue.
  SDL_Event leave{};
  leave.type = SDL_WINDOWEVENT;
  leave.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  engine::WindowEvents::ensure(game.scene).dispatch(leave);
  game.frames(2);
  EXPECT_EQ(game.current(), "Main Menu");

  game.manager->ShowMenu(engine::Ref<Vorlo::EnumTags::EnumTag>(game.tag("hud")), Dir::Instant, Dir::Instant);
  // Going to the background is an event type of its own, not a window event, and has to pause the
  // ride just as losing the focus does.
  SDL_Event background{};
  background.type = SDL_APP_WILLENTERBACKGROUND;
  engine::WindowEvents::ensure(game.scene).dispatch(background);
  game.frames(1);
  EXPECT_EQ(game.current(), "Pause");
  EXPECT_TRUE(game.paused());
}

// SDL keeps the window event's id in a Uint8 field, hence the cast.
SDL_Event windowEvent(SDL_WindowEventID id) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = static_cast<Uint8>(id);
  return event;
}

// The app's lifecycle and the pause menu together: coming back to the app ends the pause made for
// leaving it, never the pause menu's, whichever came first.
TEST(FocusPause, ComingBackKeepsThePauseMenuPausedUntilThePlayerChooses) {
  // Both orders are tried: in one the pause menu opens because the player leaves, in the other it
  // was open already. After coming back they must look the same.
  for (const bool pausedBeforeLeaving : {false, true}) {
    SCOPED_TRACE(pausedBeforeLeaving ? "paused, then left" : "left during the ride");
    MenusGame game;
    app::AppLifecycle::ensure(game.scene);
    game.show("hud");
    if (pausedBeforeLeaving) game.component<HudMenu>("HUD").PauseButton();
    engine::WindowEvents& window = engine::WindowEvents::ensure(game.scene);
    window.dispatch(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    game.frames(2);
    ASSERT_EQ(game.current(), "Pause");
    window.dispatch(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_TRUE(game.paused()) << "time and sound stay held behind the pause menu";
    // Game time, which stands still at a time scale of 0. No step adds anything to it, so the two
    // readings can be compared exactly.
    const double before = game.scene.clock().time();
    game.frames(10);
    EXPECT_EQ(game.scene.clock().time(), before) << "the ride went on behind the pause menu";
    // Continue must release time and sound together. If the pause for leaving the app were still
    // held, one of the two checks below would fail.
    game.component<PauseMenu>("Pause").Continue();
    EXPECT_EQ(game.scene.clock().timeScale(), 1.0f);
    EXPECT_FALSE(engine::AudioEngine::ensure(game.scene).paused());
  }
  // Away from the main menu, nothing else pauses: coming back gives the game back at once.
  MenusGame game;
  app::AppLifecycle::ensure(game.scene);
  engine::WindowEvents::ensure(game.scene).dispatch(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  game.frames(2);
  EXPECT_TRUE(game.paused());
  engine::WindowEvents::ensure(game.scene).dispatch(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  // The menu never changed: the pause on leaving came without the pause menu, so there is nothing
  // for the player to dismiss.
  EXPECT_EQ(game.current(), "Main Menu");
  EXPECT_FALSE(game.paused());
  EXPECT_EQ(game.scene.clock().timeScale(), 1.0f);
}

// The HUD sliding out for the end menu after a finish: the pause button (the back key, a focus
// loss) does nothing, so the end menu still comes; the HUD coming in may be paused.
TEST(HudMenu, NoPauseWhileTheHudSlidesOutForTheEndMenu) {
  MenusGame game;
  game.show("hud");
  game.manager->ShowMenu(engine::Ref<Vorlo::EnumTags::EnumTag>(game.tag("end")), Dir::Bottom, Dir::Right);
  // Far enough to be in the middle of the slide. The HUD still counts as current while it moves
  // out, so being current is not enough to allow a pause.
  game.frames(5);
  game.component<HudMenu>("HUD").PauseButton();
  EXPECT_EQ(game.current(), "HUD");
  EXPECT_FALSE(game.paused());
  game.seconds(1.1f);
  EXPECT_EQ(game.current(), "End Of Level");

  // The end menu leaves at once and the HUD slides in, so after five frames it is current and
  // still moving, the opposite of the case above.
  game.manager->ShowMenu(engine::Ref<Vorlo::EnumTags::EnumTag>(game.tag("hud")), Dir::Instant, Dir::Left);
  game.frames(5);
  game.component<HudMenu>("HUD").PauseButton();
  EXPECT_EQ(game.current(), "Pause");
  EXPECT_TRUE(game.paused());
  game.component<PauseMenu>("Pause").Continue();
  EXPECT_EQ(game.object("HUD").transform().localPosition(), engine::Vec3(0.0f)) << "at rest, not half way in";
}

// An instant retry on an object of its own, as on the game's always active "Game" object.
InstantRetry& addRetry(MenusGame& game) {
  // A separate object, so a test can switch it off without touching a menu. It shares the game's
  // own events, which is how its restarts reach the journal.
  auto& retry = game.scene.createObject("Retry").addComponent<InstantRetry>();
  retry.CleanupGameEvent = game.event("cleanup");
  retry.LoadLevelGameEvent = game.event("load-level");
  return retry;
}

// Matches " name (" so that a menu's name inside the brackets is not counted as an event. Even the
// first entry has the leading space, after its frame number. For "12 Cleanup (Pause, paused) | 13
// Load Level (Pause, paused)" both events count 1. Searching on from at + 1 keeps the loop from
// finding the same place again.
int count(const std::string& journal, const std::string& event) {
  int n = 0;
  for (std::size_t at = journal.find(" " + event + " ("); at != std::string::npos;
       at = journal.find(" " + event + " (", at + 1))
    ++n;
  return n;
}

TEST(InstantRetry, RestartsOnlyFromTheRideItsPauseAndItsEndMenus) {
  // Opens one menu by its tag, presses retry there and tells whether a ride must start.
  struct Case {
    const char* tag;
    const char* menu;
    bool restarts;
  };
  const Case cases[] = {{"main", "Main Menu", false}, {"select", "Level Select", false}, {"hud", "HUD", true},
                        {"pause", "Pause", true},     {"crashed", "Crashed", true},      {"end", "End Of Level", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.menu);
    MenusGame game;
    InstantRetry& retry = addRetry(game);
    game.show(c.tag);
    game.frames(1);
    // Opening the menu may have left entries of its own; without this the check for an empty
    // journal could not hold.
    game.journal.clear();
    retry.Retry();
    // Two frames cover a whole restart: Cleanup comes at once and Load Level a frame later.
    game.frames(2);
    if (c.restarts) {
      EXPECT_EQ(count(game.journal, "Cleanup"), 1) << game.journal;
      EXPECT_EQ(count(game.journal, "Load Level"), 1) << game.journal;
      EXPECT_EQ(game.current(), "HUD");
      EXPECT_FALSE(game.paused());
    } else {
      // Stricter than counting the events: not even a Menu Ready may appear, so no switch has
      // completed either.
      EXPECT_EQ(game.journal, "") << "no ride starts from " << c.menu;
      EXPECT_EQ(game.current(), c.menu);
    }
  }
}

// A restart meeting another restart, a track load or the way to the main menu: one level start at
// most, so never two bikes.
TEST(InstantRetry, OneLevelStartAtATime) {
  // Two requests made within one frame, with the number of events and the menu they must come to.
  struct Case {
    const char* name;
    const char* tag;  // the menu current before
    std::function<void(MenusGame&, InstantRetry&)> press;
    int cleanups, loads;
    const char* menu;  // current afterwards
  };
  // The return type is spelled out because a lambda would otherwise return the menu by value, and
  // the press would act on a copy.
  auto pause = [](MenusGame& game) -> PauseMenu& { return game.component<PauseMenu>("Pause"); };
  // In the last case both presses raise their own Cleanup, so there are two, but the way to the
  // main menu cancels the pending Load Level. In the others the second press adds nothing.
  const std::vector<Case> cases = {
      {"R twice in a frame", "hud",
       [](MenusGame&, InstantRetry& r) {
         r.Retry();
         r.Retry();
       },
       1, 1, "HUD"},
      {"R and the pause menu's restart", "pause",
       [&](MenusGame& g, InstantRetry& r) {
         r.Retry();
         pause(g).PlayAgain();
       },
       1, 1, "HUD"},
      {"the pause menu's restart and R", "pause",
       [&](MenusGame& g, InstantRetry& r) {
         pause(g).PlayAgain();
         r.Retry();
       },
       1, 1, "HUD"},
      {"the end menu's Play Again, then R during the load", "end",
       [](MenusGame& g, InstantRetry& r) {
         g.component<EndOfLevel>("End Of Level").PlayAgain();
         r.Retry();
       },
       1, 1, "HUD"},
      {"R, then the main menu before the level starts", "pause",
       [&](MenusGame& g, InstantRetry& r) {
         r.Retry();
         pause(g).MainMenu();
       },
       2, 0, "Main Menu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MenusGame game;
    InstantRetry& retry = addRetry(game);
    game.show(c.tag);
    game.frames(1);
    game.journal.clear();
    c.press(game, retry);
    // More frames than one restart needs, so a second level start that came late would still be
    // counted.
    game.frames(4);
    EXPECT_EQ(count(game.journal, "Cleanup"), c.cleanups) << game.journal;
    EXPECT_EQ(count(game.journal, "Load Level"), c.loads) << game.journal;
    EXPECT_EQ(game.current(), c.menu);
    // Each case leaves retry working.
    game.show("hud");
    game.journal.clear();
    // A restart that had left the "one at a time" guard set would make this retry do nothing.
    retry.Retry();
    game.frames(2);
    EXPECT_EQ(count(game.journal, "Load Level"), 1) << "retry afterwards: " << game.journal;
  }
}

TEST(InstantRetry, ARestartStoppedOrUnableToStartLeavesRetryWorking) {
  MenusGame game;
  InstantRetry& retry = addRetry(game);
  game.show("hud");
  // Raises Cleanup and leaves Load Level waiting for the next frame, which the next line prevents.
  retry.Retry();
  retry.gameObject().setActive(false);  // the routine stops between cleanup and load-level
  game.frames(2);
  retry.Retry();  // cannot start on an inactive object
  // Exactly one error, from the second call; the first one did start its routine.
  EXPECT_EQ(game.log.count(engine::LogLevel::Error, "Routine couldn't be started"), 1);
  retry.gameObject().setActive(true);
  game.frames(1);
  game.journal.clear();
  // The real check: neither the routine cut short nor the one that never started may leave retry
  // believing that a restart is still under way.
  retry.Retry();
  game.frames(2);
  EXPECT_EQ(count(game.journal, "Cleanup"), 1) << game.journal;
  EXPECT_EQ(count(game.journal, "Load Level"), 1) << game.journal;
}

TEST(DemoController, ShowsItsMainMenuTwoSecondsAfterStartSlidingInFromBelow) {
  menus_test::MenusGame game;
  engine::GameObject& holder = game.scene.createObject("Demo");
  auto& controller = holder.addComponent<Vorlo::Menus::Demo::GameController>();
  // The tag is set by field name through the type registry, as scene data would do it. It names
  // the level select because the game already stands on the main menu, where a switch to the same
  // menu could not be seen.
  const engine::FieldInfo* field = engine::TypeRegistry::global().typeOf(controller)->findField("mainMenuTag");
  *field->valueIn<engine::Ref<Vorlo::EnumTags::EnumTag>>(controller) =
      engine::Ref<Vorlo::EnumTags::EnumTag>(game.tag("select"));
  game.frames(1);
  // Just short of the two seconds, so the switch must not have happened yet.
  game.seconds(1.9f);
  EXPECT_EQ(game.current(), "Main Menu");
  // Now about 2.6 seconds in: the old menu is gone and the new one is still below its resting
  // place.
  game.seconds(0.7f);  // the main menu has slid out downwards
  EXPECT_EQ(game.current(), "Level Select");
  EXPECT_LT(game.object("Level Select").transform().localPosition().y, 0.0f) << "coming in from below";
  game.journal.clear();
  // Long enough for the slide to end. The position must then be exactly 0, not merely close.
  game.seconds(0.6f);
  EXPECT_EQ(game.object("Level Select").transform().localPosition().y, 0.0f);
  EXPECT_NE(game.journal.find("Menu Ready (Level Select)"), std::string::npos);
}

}  // namespace

namespace {

// Every object of the shipped game scene, and those with a local id by that id.
void indexObjects(const nlohmann::json& object, std::vector<const nlohmann::json*>& all,
                  std::map<int, const nlohmann::json*>& byId) {
  // Parents come before their children. The lists hold pointers into the parsed document, so it
  // must outlive them and stay unchanged.
  all.push_back(&object);
  // Objects without an id are still listed in all, but cannot be looked up by reference.
  if (object.contains("id")) byId[object["id"].get<int>()] = &object;
  if (object.contains("children")) {
    for (const auto& child : object["children"]) indexObjects(child, all, byId);
  }
}

// The position is relative to the object's own anchor, so two values compare only between objects
// anchored alike. An object without a RectTransform throws, which fails the test.
float anchoredX(const nlohmann::json& object) {
  for (const auto& c : object.value("components", nlohmann::json::array())) {
    if (c["type"] == "RectTransform") return c["fields"]["anchoredPosition"][0].get<float>();
  }
  throw std::runtime_error("no rectangle");
}

}  // namespace

// Star 1 needs the fastest time (star times rise star by star), so a ride earns star 3 first: for
// the lit stars to fill from the left, star 1 must be drawn rightmost, on the end-of-level menu and
// on every level-select entry.
TEST(StarRows, TheStarsAnEarnedTimeLightsFillTheRowFromTheLeft) {
  // Without the variable the path is taken from the working directory, so the test must then be
  // started from the source root.
  const char* source = std::getenv("BK_SOURCE_DIR");
  std::ifstream in(std::filesystem::path(source ? source : ".") / "content/scenes/game.scene.json");
  ASSERT_TRUE(in) << "the game scene";
  const nlohmann::json scene = nlohmann::json::parse(in);
  std::vector<const nlohmann::json*> all;
  std::map<int, const nlohmann::json*> byId;
  // The index is completed before any row is read, because a star's reference may point to an
  // object that appears later in the file.
  for (const auto& object : scene["objects"]) indexObjects(object, all, byId);
  int rows = 0;
  for (const nlohmann::json* object : all) {
    for (const auto& c : object->value("components", nlohmann::json::array())) {
      if (c["type"] != "RideStars" && c["type"] != "LevelSelectDetails") continue;
      ++rows;
      std::vector<float> xs;
      // The stars are stored as references to local ids. at() throws on an unknown id, so a broken
      // reference fails the test and is not skipped.
      for (const auto& ref : c["fields"]["stars"]) xs.push_back(anchoredX(*byId.at(ref["ref"].get<int>())));
      ASSERT_EQ(xs.size(), 3u) << (*object)["name"];
      // A time that earns k stars lights the last k (stars 3, then 2, then 1): they must be the k leftmost.
      EXPECT_GT(xs[0], xs[1]) << (*object)["name"];
      EXPECT_GT(xs[1], xs[2]) << (*object)["name"];
    }
  }
  // Also keeps the test from passing on nothing: if the component types were renamed, the loop
  // would find no row and check nothing.
  EXPECT_EQ(rows, 6) << "the end-of-level menu and five level-select entries";
}

// The shipped settings panel, driven as a keyboard or gamepad player does: "Ghost" sits beside
// "Sound" (right of it, and next in the tab order), its confirm switches the ghost and keeps the
// choice at once, and moving down from either leads to the touch-control sets.
TEST(SettingsPanel, TheGhostSwitchIsReachedAndUsedLikeTheSoundSwitch) {
  const char* source = std::getenv("BK_SOURCE_DIR");
  // The inner parentheses make this a comma expression: the game's types are registered first, and
  // the constructor receives just the content path.
  engine::ContentLibrary content((app::registerGameTypes(engine::TypeRegistry::global()),
                                  std::filesystem::path(source ? source : ".") / "content"));
  content.loadAssets();
  engine::Scene scene;
  content.attach(scene);
  // Added before the scene is loaded, so the panel's components find the store when they start.
  // The scene owns it; the plain pointer is for the check at the end.
  auto* prefs = scene.services().add(std::make_unique<engine::PreferenceStore>(""));
  content.loadScene("scenes/game.scene.json", scene);
  engine::FrameLoop loop(scene);
  loop.runFrame(0.02);
  // Looks below each root in turn, so a path leaves out the root's own name. A missing object
  // throws, which makes the reference it returns good to use.
  auto find = [&](const std::string& path) -> engine::GameObject& {
    for (engine::GameObject* root : scene.rootObjects()) {
      if (engine::Transform* found = root->transform().find(path)) return found->gameObject();
    }
    throw std::runtime_error("no object " + path);
  };
  const std::string panel = "Main Menu/Settings/";
  find(panel.substr(0, panel.size() - 1)).getComponent<Settings>()->OpenSettings();
  loop.runFrame(0.02);
  auto* sound = find(panel + "Sound").getComponent<engine::Toggle>();
  auto* ghost = find(panel + "Ghost").getComponent<engine::Toggle>();
  ASSERT_TRUE(sound && ghost);
  EXPECT_TRUE(ghost->isOn()) << "on by default";
  engine::UiSystem& ui = engine::UiSystem::ensure(scene);
  // Right tests the layout and Next the tab order. The focus is put back on "Sound" before each
  // move.
  for (const auto move : {engine::NavigationMove::Right, engine::NavigationMove::Next}) {
    ui.setFocus(sound);
    ui.navigate(move);
    EXPECT_EQ(ui.focused(), ghost);
  }
  ui.navigate(engine::NavigationMove::Left);
  EXPECT_EQ(ui.focused(), sound);
  for (engine::Toggle* from : {sound, ghost}) {
    ui.setFocus(from);
    ui.navigate(engine::NavigationMove::Down);
    // Stops here if moving down led nowhere, since the next lines read the focused object's name.
    ASSERT_NE(ui.focused(), nullptr);
    // rfind with position 0 can match only at the very start, so a result of 0 means that the name
    // begins with "Controls ".
    EXPECT_EQ(ui.focused()->gameObject().name().rfind("Controls ", 0), 0u)
        << "down from " << from->gameObject().name() << " to the touch-control sets, not "
        << ui.focused()->gameObject().name();
    // Up must lead back to the switch it came from, so for "Ghost" it may not fall back to
    // "Sound".
    ui.navigate(engine::NavigationMove::Up);
    EXPECT_EQ(ui.focused(), from) << "and back up";
  }
  ui.setFocus(ghost);
  EXPECT_TRUE(ui.submit());
  EXPECT_FALSE(ghost->isOn());
  // No frame runs between the confirm and this check, so the choice must be written during submit.
  // The default of -1 tells "never written" from the 0 for off.
  EXPECT_EQ(prefs->getInt("Ghost", -1), 0);
}
