// The settings panel: graphics quality, sound on or off, and which set of touch controls the HUD
// shows. Its operations answer the panel's controls (wired in content); the choices go to the
// preference store ("Quality", "TouchControls"; the sound flag through the game manager), and the
// store is saved when the panel closes after any of them changed.
//
// A stored "TouchControls" that names no set here (a damaged store, or one written by a build with
// more sets) shows set 0, the default, instead of failing the opening with an index error and
// leaving the sound switch and the quality captions stale. The stored number itself is not
// rewritten by this; the panel's own set-0 toggle writes 0 when it is switched on.
//
// It runs after the other components of the panel (kExecutionOrder), so that its toggles are
// enabled and in their group when it switches one on, and the group turns the others off.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "race/race_types.h"

namespace engine {
class GameObject;
class PreferenceStore;
class Text;
class Toggle;
}  // namespace engine

class Settings : public engine::Component {
 public:
  static constexpr int kExecutionOrder = 10;

  Settings();

  // Quality buttons (levels 0, 1, 2): stores and applies the level and recolours the captions.
  void SetQuality(int qLevel);
  // Control-set toggles: remembers and stores the chosen set (no save of its own).
  void ToggleControls(int idx);
  // The sound toggle: switches the game's sound at once through the game manager.
  void ToggleAudio(bool val);
  // The main menu's options button: shows the panel in place of the main-menu content.
  void OpenSettings();
  // The panel's close button: hides the panel and brings the main-menu content back.
  void CloseSettings();

  void onEnable() override;
  void onDisable() override;

 private:
  friend void ::registerRaceTypes(engine::TypeRegistry&);

  void ColourQualityCaptions();
  engine::PreferenceStore& Prefs() const;

  engine::Ref<engine::GameObject> mainMenuDetails;  // optional: the content the panel replaces
  engine::Ref<engine::Text> quality1;               // captions of quality levels 0, 1 and 2
  engine::Ref<engine::Text> quality2;
  engine::Ref<engine::Text> quality3;
  std::vector<engine::Ref<engine::Toggle>> controlToggles;  // index = the set's number
  engine::Ref<engine::Toggle> sfxToggle;
  bool changed = false;  // quality or sound changed since the panel was last enabled
  int controlIdx = 0;    // the chosen touch-control set
};
