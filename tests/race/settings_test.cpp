// The settings panel and the HUD's control sets on the race fixture (game manager, in-memory
// store): a panel with its quality buttons, sound switch, three control-set toggles and close
// button, opened from an options button, and a HUD whose touch-controls area holds three sets.
// Every step goes through the controls' content wiring, as a player's clicks would.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/audio/audio_engine.h"
#include "platform/render/renderer.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_system.h"
#include "race/setup_controls.h"
#include "race_fixture.h"

namespace {

using race_test::RaceGame;
using race_test::StoredPrefs;

std::string toggle(int n) {
  return R"({"name": "Controls )" + std::to_string(n) +
         R"(", "components": [{"type": "RectTransform"}, {"type": "Image"},
    {"id": )" +
         std::to_string(20 + n) + R"(, "type": "Toggle", "fields": {"isOn": )" + (n == 0 ? "true" : "false") +
         R"(, "group": {"ref": 19}, "onValueChanged": [{"target": {"ref": 10}, "method": "ToggleControls", "argument": )" +
         std::to_string(n) + "}]}}]}";
}

std::string qualityButton(const char* name, int level) {
  const std::string id = std::to_string(30 + level);
  return std::string(R"({"name": ")") + name + R"(", "components": [{"type": "RectTransform"}, {"type": "Image"},
    {"type": "Button", "fields": {"onClick": [{"target": {"ref": 10}, "method": "SetQuality", "argument": )" +
         std::to_string(level) + R"(}]}}], "children": [{"name": "Caption", "components": [{"type": "RectTransform"},
    {"id": )" +
         id + R"(, "type": "Text", "fields": {"text": "q"}}]}]})";
}

// `withMainMenu`: whether the panel knows the main-menu content it replaces.
std::string panelScene(bool withMainMenu) {
  return std::string(R"({"objects": [{"name": "Settings Canvas", "components": [{"type": "Canvas"}], "children": [
    {"id": 1, "name": "Main Menu Content", "children": [
      {"name": "Options", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button",
        "fields": {"onClick": [{"target": {"ref": 10}, "method": "OpenSettings"}]}}]}]},
    {"name": "Settings", "active": false, "components": [{"type": "RectTransform"},
      {"id": 10, "type": "Settings", "fields": {)") +
         (withMainMenu ? R"("mainMenuDetails": {"ref": 1}, )" : "") +
         R"("quality1": {"ref": 30}, "quality2": {"ref": 31}, "quality3": {"ref": 32},
        "controlToggles": [{"ref": 20}, {"ref": 21}, {"ref": 22}], "sfxToggle": {"ref": 40}}}],
     "children": [)" +
         qualityButton("Quality Low", 0) + "," + qualityButton("Quality Medium", 1) + "," +
         qualityButton("Quality High", 2) + R"(,
      {"name": "Sound", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"id": 40, "type": "Toggle",
        "fields": {"isOn": true, "onValueChanged": [{"target": {"ref": 10}, "method": "ToggleAudio"}]}}]},
      {"name": "Control Sets", "components": [{"id": 19, "type": "ToggleGroup"}], "children": [)" +
         toggle(0) + "," + toggle(1) + "," + toggle(2) + R"(]},
      {"name": "Close", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button",
        "fields": {"onClick": [{"target": {"ref": 10}, "method": "CloseSettings"}]}}]}]}]},
  {"name": "HUD", "active": false, "children": [{"name": "Touch Controls", "components": [
    {"type": "SetupControls", "fields": {"Controls": [{"ref": 50}, {"ref": 51}, {"ref": 52}]}}], "children": [
      {"id": 50, "name": "Touch Controls 0"},
      {"id": 51, "name": "Touch Controls 1", "active": false},
      {"id": 52, "name": "Touch Controls 2", "active": false}]}]}]})";
}

struct Panel {
  RaceGame game;

  explicit Panel(const StoredPrefs& stored = {}, bool withMainMenu = true) : game(stored) {
    game.library().loadSceneText("settings.scene.json", panelScene(withMainMenu), game.scene);
    game.frames(1);
  }

  engine::UiSystem& ui() { return engine::UiSystem::ensure(game.scene); }
  void click(const char* name) { EXPECT_TRUE(ui().click(name)) << name; }
  // The object of that name, shown or not.
  engine::GameObject& object(const std::string& name) {
    for (engine::GameObject* root : game.scene.rootObjects()) {
      if (engine::GameObject* found = named(root->transform(), name)) return *found;
    }
    throw std::runtime_error("no object " + name);
  }
  static engine::GameObject* named(engine::Transform& t, const std::string& name) {
    if (t.gameObject().name() == name) return &t.gameObject();
    for (engine::Transform* child : t.children()) {
      if (engine::GameObject* found = named(*child, name)) return found;
    }
    return nullptr;
  }
  bool active(const char* name) { return object(name).activeInHierarchy(); }
  bool on(const char* name) { return object(name).getComponent<engine::Toggle>()->isOn(); }
  // The caption colours of the three quality buttons: G for green, W for white, ? otherwise.
  std::string captions() {
    std::string out;
    for (const char* name : {"Quality Low", "Quality Medium", "Quality High"}) {
      const engine::Color c = object(name).getComponentInChildren<engine::Text>()->color;
      out += c == engine::Color{0, 1, 0, 1} ? "G" : c == engine::Color{1, 1, 1, 1} ? "W" : "?";
    }
    return out;
  }
  // Which sets the HUD shows, as "010".
  std::string sets() {
    std::string out;
    for (const char* name : {"Touch Controls 0", "Touch Controls 1", "Touch Controls 2"})
      out += active(name) ? "1" : "0";
    return out;
  }
  void showHud(bool shown) { object("HUD").setActive(shown); }
};

TEST(Settings, QualityCaptionsAndTheSaveWhenThePanelCloses) {
  Panel p;
  engine::Renderer::ensure(p.game.scene).setQualityLevel(1);
  p.click("Options");
  EXPECT_TRUE(p.active("Settings"));
  EXPECT_FALSE(p.active("Main Menu Content"));
  EXPECT_EQ(p.captions(), "WGW");

  p.click("Quality High");
  EXPECT_EQ(p.captions(), "WWG");
  EXPECT_EQ(engine::Renderer::ensure(p.game.scene).qualityLevel(), 2);
  EXPECT_EQ(p.game.prefs->getInt("Quality"), 2);
  EXPECT_TRUE(p.game.prefs->hasUnsavedChanges());
  p.click("Close");
  EXPECT_FALSE(p.active("Settings"));
  EXPECT_TRUE(p.active("Main Menu Content"));
  EXPECT_FALSE(p.game.prefs->hasUnsavedChanges());
}

// Saved when the panel closes, as the quality and the sound are: a game killed later keeps it.
TEST(Settings, AControlSetChoiceIsStoredAtOnceAndSavedWhenThePanelCloses) {
  Panel p;
  p.game.prefs->save();
  p.click("Options");
  p.click("Controls 1");
  EXPECT_EQ(p.game.prefs->getInt("TouchControls"), 1);
  EXPECT_FALSE(p.on("Controls 0"));
  EXPECT_TRUE(p.game.prefs->hasUnsavedChanges());
  p.click("Close");
  EXPECT_FALSE(p.game.prefs->hasUnsavedChanges());
  // Opened again: the stored choice is shown.
  p.click("Options");
  EXPECT_TRUE(p.on("Controls 1"));
  EXPECT_FALSE(p.on("Controls 0"));
}

TEST(Settings, SoundOffSilencesTheGameAtOnce) {
  Panel p;
  p.click("Options");
  p.click("Sound");
  EXPECT_EQ(engine::AudioEngine::ensure(p.game.scene).volume(), 0.0f);
  EXPECT_FALSE(p.game.manager->SfxOn());
  p.click("Close");
  EXPECT_FALSE(p.game.prefs->hasUnsavedChanges());
  // Opened again with sound off: the switch shows it and nothing else changes.
  p.click("Options");
  EXPECT_FALSE(p.on("Sound"));
  EXPECT_EQ(engine::AudioEngine::ensure(p.game.scene).volume(), 0.0f);
}

// Sound switched off stays off from the launch on, before the settings panel is ever opened.
TEST(Settings, TheStoredSoundFlagSilencesTheGameFromTheStart) {
  Panel p([](engine::PreferenceStore& prefs) { prefs.setInt("SFX", 0); });
  EXPECT_FALSE(p.game.manager->SfxOn());
  EXPECT_EQ(engine::AudioEngine::ensure(p.game.scene).volume(), 0.0f);
  p.click("Options");
  EXPECT_FALSE(p.on("Sound"));
  EXPECT_EQ(engine::AudioEngine::ensure(p.game.scene).volume(), 0.0f);
}

TEST(Settings, CloseWithoutMainMenuContentOnlyHidesThePanel) {
  Panel p({}, false);
  p.object("Settings").setActive(true);
  p.click("Close");
  EXPECT_FALSE(p.active("Settings"));
  EXPECT_TRUE(p.active("Main Menu Content"));
  EXPECT_EQ(p.game.log.count(engine::LogLevel::Error), 0);
}

TEST(SetupControls, NoStoredSetShowsSetZeroOnThePanelAndTheHud) {
  Panel p;
  p.click("Options");
  EXPECT_TRUE(p.on("Controls 0"));
  p.showHud(true);
  EXPECT_EQ(p.sets(), "100");
  EXPECT_FALSE(p.game.prefs->hasKey("TouchControls"));
}

TEST(SetupControls, AChosenSetReplacesTheOthersOnceThenOnlyActivatesItself) {
  Panel p;
  p.object("Touch Controls 2").setActive(true);  // authored shown: the first change hides it too
  p.click("Options");
  p.click("Controls 1");
  p.click("Close");
  p.showHud(true);
  EXPECT_EQ(p.sets(), "010");
  p.showHud(false);
  p.object("Touch Controls 0").setActive(true);
  p.showHud(true);
  EXPECT_EQ(p.sets(), "110");  // the same choice again: set 1 activated, nothing deactivated
}

TEST(SetupControls, AStoredSetThatNamesNoSetFallsBackToTheDefault) {
  for (const int stored : {3, 7, -1}) {
    Panel p([stored](engine::PreferenceStore& prefs) {
      prefs.setInt("TouchControls", stored);
      prefs.setInt("SFX", 0);
    });
    p.showHud(true);
    EXPECT_EQ(p.sets(), "100") << stored;
    EXPECT_EQ(p.game.prefs->getInt("TouchControls"), stored) << "the HUD leaves the stored value alone";
    // The panel still opens whole: set 0 on, the sound switch and the captions updated.
    p.click("Options");
    EXPECT_TRUE(p.on("Controls 0")) << stored;
    EXPECT_FALSE(p.on("Sound")) << stored;
    EXPECT_EQ(p.captions(), "WGW") << stored;
    EXPECT_EQ(p.game.log.count(engine::LogLevel::Error), 0) << stored;
    EXPECT_GT(p.game.log.count(engine::LogLevel::Warning, "TouchControls"), 0) << stored;
  }
}

}  // namespace
