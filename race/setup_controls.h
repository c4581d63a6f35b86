// On the HUD's touch-controls area: whenever it is enabled, activates the touch-control set the
// player chose ("TouchControls" in the preference store, 0 when missing), one object per set.
// A different choice than last time first deactivates every set.
//
// A stored number that names no set falls back to set 0, the default, rather than leaving the
// player with no controls at all; the stored value is left as it is (a later build with more sets
// may have written it, and reading the HUD should not change the player's settings).
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "race/race_types.h"

namespace engine {
class GameObject;
}

class SetupControls : public engine::Component {
 public:
  void onEnable() override;

  // The set applied last (tests and the trace read it).
  int appliedSet() const { return controlIdx; }

 private:
  friend void ::registerRaceTypes(engine::TypeRegistry&);

  std::vector<engine::Ref<engine::GameObject>> Controls;  // one object per touch-control set
  int controlIdx = 0;                                     // the set applied last
};
