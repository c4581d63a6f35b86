// A screen of the game: a component on a full-screen panel whose visible content is the panel's
// first child. It registers itself with the menu manager under its tag when created and starts
// hidden; the manager shows, hides and slides it.
#pragma once

#include "events/enum_tag.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace engine {
class GameObject;
class RectTransform;
class TypeRegistry;
}  // namespace engine

void registerMenusTypes(engine::TypeRegistry& registry);

namespace Vorlo::Menus {

class Menu : public engine::Component {
 public:
  // The menu's content: the first child of the menu's object, taken when the menu is created.
  engine::Ref<engine::GameObject> menuParent;
  // The menu's own panel rectangle; transitions move its local position.
  engine::Ref<engine::RectTransform> mRectTransform;

  // The tag the menu registers under.
  const engine::Ref<Vorlo::EnumTags::EnumTag>& MenuType() const { return menuType; }

  // Creation step: takes the panel, registers with MenuManager::Instance, hides the content.
  void awake() override;
  // Activates the content; screens with behaviour of their own override it and call this.
  virtual void ShowMenu();
  // Deactivates the content.
  virtual void HideMenu();

 protected:
  Menu() = default;

 private:
  friend void ::registerMenusTypes(engine::TypeRegistry&);
  engine::Ref<Vorlo::EnumTags::EnumTag> menuType;  // set in content
};

}  // namespace Vorlo::Menus
