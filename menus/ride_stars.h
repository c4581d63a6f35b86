// The stars a finished ride earned on the track just ridden, for the end-of-level menu: star i is
// lit when the ride's time is at most its threshold. Evaluated each time it is enabled, which is
// when the menu shows its content, after the ride's time is final.
#pragma once

#include <vector>

#include "events/float_variable.h"
#include "menus/game_menus_types.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

class RideStars final : public engine::Component {
 public:
  void onEnable() override;

 private:
  friend void ::registerGameMenusTypes(engine::TypeRegistry&);

  engine::Ref<FloatVariable> time;                     // the ride's time (s); 0 earns nothing
  std::vector<engine::Ref<engine::GameObject>> stars;  // one per star, in star order
};
