#include "race/setup_controls.h"

#include "platform/core/errors.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/prefs/preference_store.h"
#include "race/touch_controls_choice.h"

void SetupControls::onEnable() {
  // 1. The chosen set (0 when none is stored, or when the stored one names no set here).
  auto* prefs = scene().services().get<engine::PreferenceStore>();
  if (!prefs) throw engine::MissingReferenceError("SetupControls: the scene has no preference store");
  const int s = chosenTouchControls(*prefs, Controls.size(), "SetupControls");
  // 2. A different choice: every set off first.
  if (s != controlIdx) {
    controlIdx = s;
    for (const engine::Ref<engine::GameObject>& set : Controls) set->setActive(false);
  }
  // 3. The chosen set on.
  engine::checkedAt(Controls, controlIdx)->setActive(true);
}
