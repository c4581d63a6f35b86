// The game manager's behaviour as one table of cases on the three-track fixture: each case sets up
// the stored preferences, plays a few frames and reports what it saw as one line of text.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/audio/audio_engine.h"
#include "platform/render/renderer.h"
#include "race_fixture.h"

namespace {

using race_test::RaceGame;
using race_test::StoredPrefs;

std::string text(float value) { return floatText(value); }
std::string flag(bool value) { return value ? "true" : "false"; }

// One row of the table. The first three values and withMenus build the game, then play acts on it
// and its text must equal expected exactly. withMenus stands last so that rows can leave it out.
struct Case {
  const char* name;
  StoredPrefs stored;
  std::string configText;
  std::function<std::string(RaceGame&)> play;
  std::string expected;
  bool withMenus = true;

  // GoogleTest finds this by argument-dependent lookup and prints the row's name for a parameter
  // instead of its raw bytes.
  friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

// Gives "none" both without a menu manager and with a manager that shows no menu yet; the rows
// tell the two apart by their setup.
std::string currentMenu() {
  auto* manager = Vorlo::Menus::MenuManager::Instance.get();
  auto* menu = manager ? manager->CurrentMenu() : nullptr;
  return menu ? menu->gameObject().name() : "none";
}

// Captures the seconds by value, because the returned function runs long after this call, when the
// row's game is built.
StoredPrefs best2(float seconds) {
  return [seconds](engine::PreferenceStore& p) { p.setFloat("Best_2", seconds); };
}

// Offers `time` for track 2 and reports the variable, the store and whether it was saved.
std::function<std::string(RaceGame&)> offerTrack2(float time) {
  // The unsaved flag tells the two outcomes apart: an accepted time is saved at once (false),
  // while a refused one leaves the seeded preference still unsaved (true).
  return [time](RaceGame& g) {
    GameManager::StoreBestTime(2, time);
    return "var " + text(GameManager::GetBestTimeForLevel(2)) + " stored " + text(g.prefs->getFloat("Best_2")) +
           " unsaved " + flag(g.prefs->hasUnsavedChanges());
  };
}

// In the journal texts the number before each entry counts the frames run so far: an event raised
// before any frame has 0, one raised during the second frame has 2. Track changes are noted after
// the frame, so they follow the events of the same frame.
const Case kCases[] = {
    {"FirstLoadOfTrackOneOnlyRaisesTheTwoEventsAFrameApart",
     {},
     "{}",
     [](RaceGame& g) {
       g.frames(1);
       g.manager->LoadTrack(1);
       g.frames(3);
       return g.journal + " | current " + std::to_string(GameManager::currentTrackLoaded) + " " + g.trackNames();
     },
     "1 Cleanup | 2 Load Level | current 1 Track 1"},
    {"PlayAgainKeepsTheTrackObject",
     {},
     "{}",
     [](RaceGame& g) {
       g.manager->LoadTrack(3);
       g.frames(4);
       // The address is kept to compare after the second load; an equal pointer shows that the
       // track object stayed in place and was not rebuilt.
       engine::GameObject* first = g.scene.find("Track 3");
       // Drops the first load's entries but not the frame count, so the second load starts at 4.
       g.journal.clear();
       g.manager->LoadTrack(3);
       g.frames(3);
       return g.journal + " | same " + flag(g.scene.find("Track 3") == first);
     },
     "4 Cleanup | 5 Load Level | same true"},
    {"TrackThreeFromTrackOneFrameByFrame",
     {},
     "{}",
     [](RaceGame& g) {
       g.manager->LoadTrack(3);
       g.frames(1);
       // Read between the removal of the old track in frame 1 and the arrival of the new one in
       // frame 2: the current number is still 1 while the scene holds no track.
       const std::string afterOne = " | after 1 frame current " + std::to_string(GameManager::currentTrackLoaded);
       g.frames(3);
       return g.journal + afterOne + " | current " + std::to_string(GameManager::currentTrackLoaded);
     },
     "0 Cleanup | 1 tracks none | 2 Load Level | 2 tracks Track 3 | after 1 frame current 1 | current 3"},
    {"AMissingTemplateKeepsTheOldTrackAndRaisesNoLoadLevel",
     {},
     "{}",
     [](RaceGame& g) {
       // The fixture has tracks 1 to 3 only. Cleanup is still raised, but the journal has no
       // "tracks none", so the old track never left the scene.
       g.manager->LoadTrack(9);
       g.frames(4);
       return g.journal + " | current " + std::to_string(GameManager::currentTrackLoaded) + " " + g.trackNames() +
              " | logged " + flag(g.log.count(engine::LogLevel::Error, "no track template at Tracks/Track 9") == 1);
     },
     "0 Cleanup | current 1 Track 1 | logged true"},
    {"ASecondLoadWhileOneRunsIsIgnored",
     {},
     "{}",
     [](RaceGame& g) {
       g.manager->LoadTrack(2);
       g.frames(1);
       // Comes one frame into the load of track 2. The single warning expected at the end belongs
       // to this call, not to the later one for the same track.
       g.manager->LoadTrack(3);
       g.frames(3);
       g.manager->LoadTrack(3);  // once the first is done, loads run again
       g.frames(3);
       return g.journal + " | warned " + flag(g.log.count(engine::LogLevel::Warning, "LoadTrack 3 ignored") == 1);
     },
     "0 Cleanup | 1 tracks none | 2 Load Level | 2 tracks Track 2 | 4 Cleanup | 5 tracks none | 6 Load Level | "
     "6 tracks Track 3 | warned true"},
    {"BestTimeWith60StoredTakes50", best2(60), "{}", offerTrack2(50), "var 50 stored 50 unsaved false"},
    {"BestTimeWith60StoredKeeps60AgainstAnEqual60", best2(60), "{}", offerTrack2(60), "var 60 stored 60 unsaved true"},
    {"BestTimeWith60StoredKeeps60Against70", best2(60), "{}", offerTrack2(70), "var 60 stored 60 unsaved true"},
    {"BestTimeWithNoneStoredTakesAnyTime", {}, "{}", offerTrack2(500), "var 500 stored 500 unsaved false"},
    {"BestTimeWithAStoredZeroTakesAnyTime", best2(0), "{}", offerTrack2(500), "var 500 stored 500 unsaved false"},
    {"BestTimeOutsideTheTracksFailsOnlyWhenItWouldBeStored",
     [](engine::PreferenceStore& p) { p.setFloat("Best_4", 10); }, "{}",
     [](RaceGame& g) {
       // The store holds 10 for track 4, which the game does not have. 20 is slower and returns
       // without an error; 5 is faster and throws, and the 10 read at the end shows that the throw
       // comes before the preference is written.
       std::string seen;
       try {
         GameManager::StoreBestTime(4, 20);
         seen += "slower accepted quietly";
       } catch (const engine::IndexOutOfRangeError&) {
         seen += "slower failed";
       }
       try {
         GameManager::StoreBestTime(4, 5);
       } catch (const engine::IndexOutOfRangeError&) {
         seen += ", faster failed";
       }
       try {
         // Track numbers start at 1, so 0 is just below the range.
         GameManager::GetBestTimeForLevel(0);
       } catch (const engine::IndexOutOfRangeError&) {
         seen += ", track 0 failed";
       }
       return seen + ", stored " + text(g.prefs->getFloat("Best_4"));
     },
     "slower accepted quietly, faster failed, track 0 failed, stored 10"},
    {"SfxStoredAsZeroSilencesTheGameFromTheStart", [](engine::PreferenceStore& p) { p.setInt("SFX", 0); }, "{}",
     [](RaceGame& g) {
       // Read before any frame has run, so the stored setting must already be applied while the
       // game loads.
       std::string seen =
           "on " + flag(g.manager->SfxOn()) + " volume " + text(engine::AudioEngine::ensure(g.scene).volume());
       g.manager->SfxOn(true);
       seen += " | on " + flag(g.manager->SfxOn()) + " volume " + text(engine::AudioEngine::ensure(g.scene).volume());
       g.manager->SfxOn(false);
       // The fallback of -1 keeps a missing key apart from a stored 0.
       seen += " | on " + flag(g.manager->SfxOn()) + " volume " + text(engine::AudioEngine::ensure(g.scene).volume()) +
               " stored " + std::to_string(g.prefs->getInt("SFX", -1)) + " unsaved " +
               flag(g.prefs->hasUnsavedChanges());
       return seen;
     },
     "on false volume 0 | on true volume 1 | on false volume 0 stored 0 unsaved false"},
    {"SfxStoredAsTwoReadsOff", [](engine::PreferenceStore& p) { p.setInt("SFX", 2); }, "{}",
     [](RaceGame& g) {
       return "on " + flag(g.manager->SfxOn()) + " volume " + text(engine::AudioEngine::ensure(g.scene).volume());
     },
     "on false volume 0"},
    {"SfxMissingKeepsTheDefaultAndIsWrittenWhenTheManagerIsDestroyed",
     {},
     "{}",
     [](RaceGame& g) {
       std::string seen = "on " + flag(g.manager->SfxOn()) + " stored " + flag(g.prefs->hasKey("SFX"));
       // The frame after this lets the destruction take effect. From here on the row reads the
       // preferences only, since the manager is gone.
       g.scene.destroy(g.manager->gameObject());
       g.frames(1);
       return seen + " | after destroy " + std::to_string(g.prefs->getInt("SFX", -1));
     },
     "on true stored false | after destroy 1"},
    {"QualityStoredIsApplied", [](engine::PreferenceStore& p) { p.setInt("Quality", 2); }, "{}",
     [](RaceGame& g) { return "quality " + std::to_string(engine::Renderer::ensure(g.scene).qualityLevel()); },
     "quality 2"},
    {"AdFrequencyIsTwoUntilAFetchWithoutTheKeyCompletesThenZero",
     {},
     "{\"Other\": 1}",
     [](RaceGame& g) {
       // The fetch is delivered only by the pump inside deliverFetch, so this reads the value from
       // before it.
       const std::string before = std::to_string(g.manager->AdFrequency);
       g.deliverFetch();
       return before + " then " + std::to_string(g.manager->AdFrequency);
     },
     "2 then 0"},
    {"AdFrequencyTakesTheFetchedValue",
     {},
     "{\"AdFrequency\": 5}",
     [](RaceGame& g) {
       g.deliverFetch();
       return std::to_string(g.manager->AdFrequency);
     },
     "5"},
    {"TheMainMenuIsShownBeforeTheFirstFrame",
     {},
     "{}",
     [](RaceGame& g) {
       // Building the game runs no frame, and no menu is current until the first one.
       const std::string before = currentMenu();
       g.frames(1);
       return before + " then " + currentMenu();
     },
     "none then Main Menu"},
    {"WithoutAMenuManagerTheMainMenuIsNotShownAndTheErrorIsLogged",
     {},
     "{}",
     [](RaceGame& g) {
       g.frames(1);
       return currentMenu() + " " + std::to_string(g.log.count(engine::LogLevel::Error, "MissingReferenceError"));
     },
     "none 1",
     false},
    {"StartLogsWhichTracksHaveATime", [](engine::PreferenceStore& p) { p.setFloat("Best_1", 42.5f); }, "{}",
     [](RaceGame& g) {
       std::string lines;
       for (const auto& line : g.log.lines()) {
         // rfind with position 0 matches only at the start of the line, so other log lines are
         // left out.
         if (line.text.rfind("Has ", 0) == 0) lines += line.text + "; ";
       }
       return lines + "best 1 " + text(GameManager::GetBestTimeForLevel(1)) + " best 2 " +
              text(GameManager::GetBestTimeForLevel(2));
     },
     "Has 1: True; Has 2: False; Has 3: False; best 1 42.5 best 2 0"},
};

class GameManagerCases : public ::testing::TestWithParam<Case> {};

TEST_P(GameManagerCases, Behaves) {
  const Case& c = GetParam();
  // Each row gets a game of its own, so its journal and preferences do not carry over to the next
  // row.
  RaceGame game(c.stored, c.configText, c.withMenus);
  // Stops here on a null manager, which most rows would dereference.
  ASSERT_NE(game.manager, nullptr);
  EXPECT_EQ(c.play(game), c.expected);
}

// The row's name becomes part of the test name, so it must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Table, GameManagerCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
