// The demonstration scene's controller: two seconds of game time after it starts, its main menu
// slides in from below.
#pragma once

#include "events/enum_tag.h"
#include "menus/game_menus_types.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace Vorlo::Menus::Demo {

class GameController final : public engine::Component {
 public:
  void start() override;

 private:
  friend void ::registerGameMenusTypes(engine::TypeRegistry&);

  engine::Routine ShowMainMenuLater();

  engine::Ref<Vorlo::EnumTags::EnumTag> mainMenuTag;  // the menu to show
};

}  // namespace Vorlo::Menus::Demo
