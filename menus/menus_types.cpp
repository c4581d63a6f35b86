/*
 * Publishes the menu components to the type registry, tying quoted names to members. Plain values
 * go in as fields, while directions and the ease type go in as properties that read and write
 * text. Each of these has a getter that names the value, a setter that parses the name, and a
 * checker that returns an empty string for a good name or the message for a bad one.
 */
#include "menus/menus_types.h"

#include <string>

#include "menus/basic_menu.h"
#include "menus/menu.h"
#include "menus/menu_helper.h"
#include "menus/menu_manager.h"
#include "menus/menu_switch.h"
#include "menus/pause_toggle.h"
#include "platform/core/type_registry.h"

namespace {

// `ignored` only fills the out-parameter; the return value decides. The comparison is exact, so
// "left" gets the message.
std::string directionProblem(const std::string& name) {
  MenuSwitch::EaseDirection ignored;
  return easeDirectionFromName(name, ignored) ? std::string() : "expected Left, Right, Top, Bottom or Instant";
}

// Takes the accepted names from the engine's own list, so the message needs no edit here when an
// ease is added.
std::string easeProblem(const std::string& name) {
  return engine::easeFromName(name) ? std::string() : std::string("expected an ease: ") + engine::easeNameList();
}

}  // namespace

void registerMenusTypes(engine::TypeRegistry& registry) {
  using Vorlo::Menus::Menu;
  using Vorlo::Menus::MenuManager;

  registry.add<MenuHelper>("MenuHelper")
      .field("MainMenuTag", &MenuHelper::MainMenuTag)
      .field("SelectTrackMenuTag", &MenuHelper::SelectTrackMenuTag)
      .field("HudMenuTag", &MenuHelper::HudMenuTag)
      .field("PauseMenuTag", &MenuHelper::PauseMenuTag)
      .field("EndOfLevelMenuTag", &MenuHelper::EndOfLevelMenuTag)
      .field("CrashedMenuTag", &MenuHelper::CrashedMenuTag);
  registry.add<Menu>("Menu")
      .field("menuType", &Menu::menuType)
      .method("ShowMenu", &Menu::ShowMenu)
      .method("HideMenu", &Menu::HideMenu);
  registry.add<BasicMenu, Menu>("BasicMenu");
  // The ease setter dereferences the lookup's result, so it needs a name that easeProblem accepts.
  registry.add<MenuManager>("MenuManager")
      .field("MenuReadyEvent", &MenuManager::MenuReadyEvent)
      .field("MenuHelper", &MenuManager::MenuHelper)
      .field("defaultTransitionDuration", &MenuManager::defaultTransitionDuration)
      .property(
          "defaultEaseType", [](const MenuManager& m) { return std::string(engine::easeName(m.defaultEaseType)); },
          [](MenuManager& m, const std::string& name) { m.defaultEaseType = *engine::easeFromName(name); },
          easeProblem);

  // Both direction setters ignore the parser's result: a name it does not know leaves the current
  // direction in place.
  registry.add<MenuSwitch>("MenuSwitch")
      .method("Switch", &MenuSwitch::Switch)
      .field("menuTag", &MenuSwitch::menuTag)
      .field("immediate", &MenuSwitch::immediate)
      .property(
          "easeOutTo", [](const MenuSwitch& s) { return std::string(easeDirectionName(s.easeOutTo)); },
          [](MenuSwitch& s, const std::string& name) { easeDirectionFromName(name, s.easeOutTo); }, directionProblem)
      .property(
          "easeInFrom", [](const MenuSwitch& s) { return std::string(easeDirectionName(s.easeInFrom)); },
          [](MenuSwitch& s, const std::string& name) { easeDirectionFromName(name, s.easeInFrom); }, directionProblem)
      .field("duration", &MenuSwitch::duration);
  // The paused flag is not registered, so it changes through SetPaused and stays in step with the
  // hold.
  registry.add<PauseToggle>("PauseToggle")
      .method("SetPaused", &PauseToggle::SetPaused)
      .method("TogglePause", &PauseToggle::TogglePause);
}
