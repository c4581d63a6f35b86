/*
 * Starts the menu switch set on a control, and converts slide directions to and from the names
 * content uses.
 */
#include "menus/menu_switch.h"

#include <array>
#include <string>

namespace {
// Indexed by the numeric value of EaseDirection, so the order must match the enum's.
constexpr std::array<const char*, 5> kDirectionNames{"Left", "Right", "Top", "Bottom", "Instant"};
}  // namespace

void MenuSwitch::Switch() {
  auto& manager = *Vorlo::Menus::MenuManager::Instance;
  if (immediate) {
    manager.ShowMenu(menuTag);
  } else {
    manager.ShowMenu(menuTag, easeOutTo, easeInFrom, duration > 0.0f ? duration : manager.DefaultTransitionDuration());
  }
}

const char* easeDirectionName(MenuSwitch::EaseDirection direction) {
  const auto index = static_cast<std::size_t>(direction);
  // A value past the table reads as "Instant".
  return index < kDirectionNames.size() ? kDirectionNames[index] : "Instant";
}

bool easeDirectionFromName(const std::string& name, MenuSwitch::EaseDirection& direction) {
  for (std::size_t i = 0; i < kDirectionNames.size(); ++i) {
    if (name == kDirectionNames[i]) {
      direction = static_cast<MenuSwitch::EaseDirection>(i);
      return true;
    }
  }
  // An unknown name leaves `direction` as it was.
  return false;
}
