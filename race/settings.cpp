#include "race/settings.h"

#include "platform/core/errors.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/prefs/preference_store.h"
#include "platform/render/renderer.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "race/game_manager.h"
#include "race/touch_controls_choice.h"

namespace {
constexpr engine::Color kCurrentCaption{0.0f, 1.0f, 0.0f, 1.0f};
constexpr engine::Color kOtherCaption{1.0f, 1.0f, 1.0f, 1.0f};
}  // namespace

Settings::Settings() { setExecutionOrder(kExecutionOrder); }

engine::PreferenceStore& Settings::Prefs() const {
  auto* store = scene().services().get<engine::PreferenceStore>();
  if (!store) throw engine::MissingReferenceError("Settings: the scene has no preference store");
  return *store;
}

void Settings::onEnable() {
  // 1. A new opening: nothing changed yet.
  changed = false;
  // 2. The stored set, or set 0 when the stored number names none of the toggles.
  engine::PreferenceStore& prefs = Prefs();
  if (prefs.hasKey(kTouchControlsKey)) controlIdx = chosenTouchControls(prefs, controlToggles.size(), "Settings");
  // 3. Its toggle on (the group turns the others off; the wiring may call ToggleControls).
  engine::checkedAt(controlToggles, controlIdx)->setIsOn(true);
  // 4. The sound switch shows the game manager's flag (the wiring may call ToggleAudio).
  sfxToggle->setIsOn(GameManager::Instance->SfxOn());
  // 5. The current quality's caption in green.
  ColourQualityCaptions();
}

void Settings::onDisable() {
  if (changed) Prefs().save();
}

void Settings::ColourQualityCaptions() {
  const int level = engine::Renderer::ensure(scene()).qualityLevel();
  const engine::Ref<engine::Text>* captions[] = {&quality1, &quality2, &quality3};
  for (int k = 0; k < 3; ++k) (*captions[k])->color = level == k ? kCurrentCaption : kOtherCaption;
}

void Settings::SetQuality(int qLevel) {
  changed = true;
  Prefs().setInt("Quality", qLevel);
  engine::Renderer::ensure(scene()).setQualityLevel(qLevel);
  ColourQualityCaptions();
}

void Settings::ToggleControls(int idx) {
  changed = true;
  controlIdx = idx;
  Prefs().setInt(kTouchControlsKey, idx);
}

void Settings::ToggleAudio(bool val) {
  changed = true;
  GameManager::Instance->SfxOn(val);
}

void Settings::OpenSettings() {
  gameObject().setActive(true);
  if (engine::GameObject* details = mainMenuDetails.get()) details->setActive(false);
}

void Settings::CloseSettings() {
  gameObject().setActive(false);
  if (engine::GameObject* details = mainMenuDetails.get()) details->setActive(true);
}
