// Wires a control to a menu switch: Switch() asks MenuManager::Instance to switch to `menuTag`,
// at once or with a two-half transition, as set in content. Test and demonstration screens use
// it where a screen of the game would call the manager from its own button handlers.
#pragma once

#include <string>

#include "events/enum_tag.h"
#include "menus/menu_manager.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

class MenuSwitch final : public engine::Component {
 public:
  using EaseDirection = Vorlo::Menus::MenuManager::EaseDirection;

  // The menu to switch to; empty switches to no menu.
  engine::Ref<Vorlo::EnumTags::EnumTag> menuTag;
  // True: the immediate switch (the directions and duration are not used).
  bool immediate = false;
  EaseDirection easeOutTo = EaseDirection::Left;
  EaseDirection easeInFrom = EaseDirection::Right;
  // Length of each moving half (s); zero or less uses the manager's default.
  float duration = 0.0f;

  void Switch();
};

// "Left", "Right", "Top", "Bottom", "Instant" as content writes them.
const char* easeDirectionName(MenuSwitch::EaseDirection direction);
bool easeDirectionFromName(const std::string& name, MenuSwitch::EaseDirection& direction);
