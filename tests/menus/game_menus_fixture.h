// The game's screens over a small game: three tracks (star times 60, 90, 120 s), the six menu tags,
// the cleanup, load-level and menu-ready events, a race timer, an in-memory preference store, the
// game manager with track 1 in place, and every screen of the game with its controls. A journal
// notes, per frame, every event raised with the current menu and the time scale at that moment.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "events/float_variable.h"
#include "events/game_event.h"
#include "menus/menu_manager.h"
#include "platform/audio/audio_engine.h"
#include "platform/core/core.h"
#include "platform/prefs/preference_store.h"
#include "race/game_manager.h"
#include "tests/race/small_game.h"

namespace menus_test {

// The ids are the links between the texts: sceneText() refers to these assets by id, and each
// track refers to its own best-time variable in the same way. Renaming an id here means changing
// it there and in the lookups of MenusGame.
inline const char* kAssets = R"({"assets": [
  {"id": "events/cleanup", "type": "GameEvent", "name": "Cleanup"},
  {"id": "events/load-level", "type": "GameEvent", "name": "Load Level"},
  {"id": "events/menu-ready", "type": "GameEvent", "name": "Menu Ready"},
  {"id": "menus/main", "type": "EnumTag", "name": "Main Menu"},
  {"id": "menus/select", "type": "EnumTag", "name": "Level Select"},
  {"id": "menus/hud", "type": "EnumTag", "name": "HUD"},
  {"id": "menus/pause", "type": "EnumTag", "name": "Pause"},
  {"id": "menus/end", "type": "EnumTag", "name": "End Of Level"},
  {"id": "menus/crashed", "type": "EnumTag", "name": "Crashed"},
  {"id": "variables/timer", "type": "FloatVariable", "name": "Timer"},
  {"id": "variables/best-difference", "type": "FloatVariable", "name": "Best Difference"},
  {"id": "variables/best-1", "type": "FloatVariable", "name": "Best 1"},
  {"id": "variables/best-2", "type": "FloatVariable", "name": "Best 2"},
  {"id": "variables/best-3", "type": "FloatVariable", "name": "Best 3"},
  {"id": "tracks/1", "type": "TrackDetails", "fields": {"bestTime": {"asset": "variables/best-1"}, "starTimes": [60, 90, 120]}},
  {"id": "tracks/2", "type": "TrackDetails", "fields": {"bestTime": {"asset": "variables/best-2"}, "starTimes": [60, 90, 120]}},
  {"id": "tracks/3", "type": "TrackDetails", "fields": {"bestTime": {"asset": "variables/best-3"}, "starTimes": [60, 90, 120]}}
]})";

// One level-select entry with its picture, name, padlock (none on track 1, which is always open) and
// three stars.
inline std::string entry(int n) {
  const std::string s = std::to_string(n);
  const std::string base = std::to_string(100 + 10 * n);
  // Each entry owns a block of ten ids starting at its button: entry 2 has button 120, picture
  // 121, name 122, padlock 123 and stars 124 to 126.
  auto id = [&](int k) { return std::to_string(100 + 10 * n + k); };
  // The pieces share their closing braces. The brace before "stars" closes the padlock reference
  // when n > 1 and the trackName reference on track 1, so the padlock piece must open with a brace
  // and leave its own open.
  return R"({"name": "Entry )" + s + R"(", "components": [{"type": "RectTransform"},
      {"id": )" +
         base + R"(, "type": "Button"},
      {"type": "LevelSelectDetails", "fields": {"trackIdx": )" +
         s + R"(, "button": {"ref": )" + base + R"(}, "trackImage": {"ref": )" + id(1) + R"(}, "trackName": {"ref": )" +
         id(2) + (n > 1 ? R"(}, "padlock": {"ref": )" + id(3) : std::string()) + R"(}, "stars": [{"ref": )" + id(4) +
         R"(}, {"ref": )" + id(5) + R"(}, {"ref": )" + id(6) + R"(}]}}],
    "children": [
      {"name": "Picture", "components": [{"type": "RectTransform"}, {"id": )" +
         id(1) + R"(, "type": "Image"}]},
      {"name": "Name", "components": [{"type": "RectTransform"}, {"id": )" +
         id(2) + R"(, "type": "Text"}]},
      )" +
         (n > 1 ? R"({"id": )" + id(3) + R"(, "name": "Padlock"},)" : std::string()) + R"(
      {"id": )" +
         id(4) + R"(, "name": "Star 0"}, {"id": )" + id(5) + R"(, "name": "Star 1"}, {"id": )" + id(6) +
         R"(, "name": "Star 2"}]})";
}

// Builds one full-size menu whose children hang under an object called "<name> Content", which is
// therefore part of every path to them. `fields` goes in right after menuType and so must start
// with a comma when not empty; `content` is a comma-separated list of objects without a trailing
// comma. An id of 0 leaves the menu component without an id, so nothing can refer to it.
inline std::string menu(const std::string& name, const std::string& type, const std::string& tag,
                        const std::string& fields = "", const std::string& content = "", int id = 0) {
  const std::string idField = id ? R"("id": )" + std::to_string(id) + ", " : std::string();
  return R"({"name": ")" + name +
         R"(", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
    {)" + idField +
         R"("type": ")" + type + R"(", "fields": {"menuType": {"asset": ")" + tag + R"("})" + fields + R"(}}],
    "children": [{"name": ")" +
         name + R"( Content", "children": [)" + content + R"(]}]})";
}

// A back key (or a focus-loss pause) that calls `method` on the component `target`.
inline std::string backKey(int target, const std::string& method, bool gamepadB = true) {
  // gamepadB is written only when false; otherwise the component keeps its own default.
  return R"({"name": "Back Key", "components": [{"type": "BackKey", "fields": {"Response": [{"target": {"ref": )" +
         std::to_string(target) + R"(}, "method": ")" + method + R"("}])" + (gamepadB ? "" : R"(, "gamepadB": false)") +
         "}}]}";
}
// The target must have a PauseButton method; the scene passes the HUD menu, whose back key calls
// the same one.
inline std::string focusPause(int target) {
  return R"({"name": "Focus Pause", "components": [{"type": "FocusPause", "fields": {"Response": [{"target": {"ref": )" +
         std::to_string(target) + R"(}, "method": "PauseButton"}]}}]})";
}

// One builder serves both the finish and the crash screen, which differ in name, tag, ids and
// `complete`. Each uses four ids from firstId on, so the blocks starting at 200 and 210 do not
// meet: next-level object, new-best object, best-time component and difference text.
inline std::string endMenu(const std::string& name, const std::string& tag, bool complete, int firstId) {
  auto id = [&](int k) { return std::to_string(firstId + k); };
  return menu(name, "EndOfLevel", tag,
              R"(, "CleanupGameEvent": {"asset": "events/cleanup"}, "time": {"asset": "variables/timer"},
                 "nextLevelButton": {"ref": )" +
                  id(0) + R"(}, "newBestTime": {"ref": )" + id(1) + R"(}, "showBestTime": {"ref": )" + id(2) +
                  R"(}, "bestDifference": {"asset": "variables/best-difference"}, "levelComplete": )" +
                  (complete ? "true" : "false"),
              R"({"id": )" + id(0) + R"(, "name": "Next Level"}, {"id": )" + id(1) + R"(, "name": "New Best"},
                 {"name": "Best", "components": [{"type": "RectTransform"}, {"type": "Text"}, {"id": )" +
                  id(2) + R"(, "type": "ShowBestTime", "fields": {"suffixSize": 20}}]},
                 {"name": "Best Difference", "components": [{"type": "RectTransform"}, {"id": )" +
                  id(3) + R"(, "type": "Text"}, {"type": "SplitLabel", "fields": {
                   "Split": {"asset": "variables/best-difference"}, "label": {"ref": )" +
                  id(3) + R"(}, "suffix": " vs best"}}]})");
}

// Numeric ids are shared by the whole scene and must stay unique: 1 is the track, 2 the menu
// helper, 30 to 32 the HUD, level select and pause menus, 110 to 136 the track entries, 200 to 213
// the two end screens. The three menus with ids need them because their key objects call back into
// them. The pause menu sits on a modal canvas of its own with sorting order 10.
inline std::string sceneText() {
  return R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Menu Manager", "components": [
      {"type": "MenuManager", "fields": {"MenuReadyEvent": {"asset": "events/menu-ready"}, "MenuHelper": {"ref": 2}}},
      {"id": 2, "type": "MenuHelper", "fields": {"MainMenuTag": {"asset": "menus/main"},
        "SelectTrackMenuTag": {"asset": "menus/select"}, "HudMenuTag": {"asset": "menus/hud"},
        "PauseMenuTag": {"asset": "menus/pause"}, "EndOfLevelMenuTag": {"asset": "menus/end"},
        "CrashedMenuTag": {"asset": "menus/crashed"}}}]},
    )" + menu("Main Menu", "MainMenu", "menus/main") +
         R"(,
    )" +
         menu("Level Select", "LevelSelectMenu", "menus/select", "",
              entry(1) + "," + entry(2) + "," + entry(3) + "," + backKey(31, "Back"), 31) +
         R"(,
    )" + menu("HUD", "HudMenu", "menus/hud", "", backKey(30, "PauseButton", false) + "," + focusPause(30), 30) +
         R"(,
    )" + endMenu("End Of Level", "menus/end", true, 200) +
         R"(,
    )" + endMenu("Crashed", "menus/crashed", false, 210) +
         R"(]},
  {"name": "Pause Canvas", "components": [{"type": "Canvas", "fields": {"modal": true, "sortingOrder": 10}}], "children": [
    )" +
         menu(
             "Pause", "PauseMenu", "menus/pause",
             R"(, "CleanupGameEvent": {"asset": "events/cleanup"}, "LoadLevelGameEvent": {"asset": "events/load-level"})",
             R"({"name": "Dim", "components": [{"type": "RectTransform"}, {"type": "Image"}]},)" +
                 backKey(32, "Continue"),
             32) +
         R"(]},
  {"id": 1, "name": "Track 1"},
  {"name": "Game Manager", "components": [{"type": "GameManager", "fields": {
    "CleanupGameEvent": {"asset": "events/cleanup"}, "LoadLevelGameEvent": {"asset": "events/load-level"},
    "mainMenuTag": {"asset": "menus/main"}, "CurrentTrack": {"ref": 1},
    "TrackDetails": [{"asset": "tracks/1"}, {"asset": "tracks/2"}, {"asset": "tracks/3"}]}}]}
]})";
}

using small_game::StoredPrefs;

// Builds the whole game in its constructor, so a test starts one frame in, with the main menu up.
// Tests then switch menus with show(), advance time with frames() or seconds(), and look objects
// up by path or assets by short id.
class MenusGame : public small_game::SmallGame {
 public:
  using Dir = Vorlo::Menus::MenuManager::EaseDirection;

  // The order is fixed: the base class takes the assets and stored preferences, the scene that
  // refers to those assets is loaded next, and only then can the manager be fetched from its
  // static Instance.
  explicit MenusGame(const StoredPrefs& stored = {}) : SmallGame("menus", kAssets, stored) {
    load("menus", sceneText());
    manager = Vorlo::Menus::MenuManager::Instance.get();
    frames(1);  // the game manager's start shows the main menu
  }

  void frames(int count) {
    for (int i = 0; i < count; ++i) loop.runFrame(0.02);
  }
  // Adding 0.5 rounds to the nearest frame, so a quotient that float division leaves just under 15
  // still gives 15 frames. Times under 0.01 s run no frame.
  void seconds(float s) { frames(static_cast<int>(s / 0.02f + 0.5f)); }

  // Any object by its path from the canvas or a root ("Level Select/Level Select Content/Entry 2"),
  // shown or not.
  engine::GameObject& object(const std::string& path) const {
    // A root matches by its own name; anything else is searched below each root in turn, with the
    // root's name left out of the path. The first match wins.
    for (engine::GameObject* root : scene.rootObjects()) {
      if (root->name() == path) return *root;
      if (engine::Transform* found = root->transform().find(path)) return found->gameObject();
    }
    // Throwing makes a mistyped path fail right at the lookup, with the path in the message.
    throw std::runtime_error("no object " + path);
  }
  template <class T>
  T& component(const std::string& path) const {
    T* found = object(path).getComponent<T>();
    if (!found) throw std::runtime_error("no such component on " + path);
    return *found;
  }
  // Takes the id without its folder: tag("pause") finds "menus/pause". The result is dereferenced
  // at once, so the id must be one listed in kAssets; the same goes for variable().
  Vorlo::EnumTags::EnumTag& tag(const std::string& id) {
    return *library().findAsset<Vorlo::EnumTags::EnumTag>("menus/" + id);
  }
  FloatVariable& variable(const std::string& id) { return *library().findAsset<FloatVariable>("variables/" + id); }
  engine::Ref<Vorlo::GameEvents::GameEvent> event(const std::string& id) {
    return engine::Ref<Vorlo::GameEvents::GameEvent>(library().findAsset<Vorlo::GameEvents::GameEvent>("events/" + id));
  }
  // Switches to a menu at once, as the game's own buttons do.
  void show(const std::string& tagId) {
    // `tagId` is the short form that tag() takes, such as "hud".
    manager->ShowMenu(engine::Ref<Vorlo::EnumTags::EnumTag>(tag(tagId)), Dir::Instant, Dir::Instant);
  }
  // Gives the name of the menu's object, the first argument of menu(), such as "Level Select";
  // "none" stands for no current menu.
  std::string current() const {
    const Vorlo::Menus::Menu* menu = manager->CurrentMenu();
    return menu ? menu->gameObject().name() : "none";
  }
  // Needs both the clock stopped and the sound paused, so a pause that forgot one of them counts
  // as not paused.
  bool paused() { return scene.clock().timeScale() == 0.0f && engine::AudioEngine::ensure(scene).paused(); }

  // Points at a component of the loaded scene; the fixture never deletes it.
  Vorlo::Menus::MenuManager* manager = nullptr;

 protected:
  // Each event with the menu current and whether the game is paused at that moment.
  std::string context() const override {
    // Gives, for example, " (Pause, paused)" or " (HUD)". Only the time scale counts here, not the
    // sound as in paused().
    return " (" + current() + (scene.clock().timeScale() == 0.0f ? ", paused)" : ")");
  }
};

}  // namespace menus_test
