/*
 * Finds the panel and content once in awake, then only toggles the content.
 */
#include "menus/menu.h"

#include "menus/menu_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/ui/rect_transform.h"

namespace Vorlo::Menus {

void Menu::awake() {
  mRectTransform = engine::Ref<engine::RectTransform>(engine::rectTransformOf(*this));
  // Only logs: AddMenu then skips the untagged menu, so it stays hidden and no tag finds it.
  if (!menuType) engine::Log::error("Menu type needed for this menu: " + gameObject().name());
  MenuManager::Instance->AddMenu(*this);
  menuParent = engine::Ref<engine::GameObject>(transform().child(0).gameObject());
  // Hides the child, not the menu's own object.
  menuParent->setActive(false);
}

void Menu::ShowMenu() { menuParent->setActive(true); }

void Menu::HideMenu() { menuParent->setActive(false); }

}  // namespace Vorlo::Menus
