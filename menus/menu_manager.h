// The single manager of the game's menus: one menu is current at a time, or none. A switch either
// happens at once, or as two halves: the current menu slides off screen one way and is hidden,
// then the new one is shown and slides in from another side to its rest position; when it has
// arrived the manager raises MenuReadyEvent.
//
// Switches are neither queued nor refused: one asked for while another is moving takes over at
// once. The slide under way stops where it is and its completion step is dropped (a transition
// counter tells a stale completion from the current one), and the new switch starts on the menu
// current at that moment. Otherwise an overtaken slide would finish later, hide the menu the new
// switch showed and bring it in a second time, with a second MenuReadyEvent: after every restart
// from a ride the HUD would leave the screen and slide back. The slides are tweens on the game
// clock, so they stand still while the game is paused.
//
// Off-screen positions are local positions of the panel: the width or height of the canvas the
// panel is on, in canvas units (the canvas scales its reference size to the screen, so one
// canvas width is one screen width in pixels), or of the screen in pixels when the panel is on no
// canvas.
#pragma once

#include <functional>
#include <vector>

#include "events/enum_tag.h"
#include "events/game_event.h"
#include "menus/menu.h"
#include "menus/menu_helper.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/types.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween_system.h"

namespace Vorlo::Menus {

class MenuManager final : public engine::Component {
 public:
  // The direction of one half of a transition.
  enum class EaseDirection { Left = 0, Right = 1, Top = 2, Bottom = 3, Instant = 4 };

  // Creation runs before components of default order, so Instance is set before menus register.
  static constexpr int kExecutionOrder = -100;

  // The manager, set by its creation step; empty before that and once it is destroyed.
  static engine::Ref<MenuManager> Instance;

  // Raised when a menu has finished coming in; may be left unset.
  engine::Ref<Vorlo::GameEvents::GameEvent> MenuReadyEvent;
  // The tags of the game's menus.
  engine::Ref<::MenuHelper> MenuHelper;

  MenuManager();

  void awake() override;

  bool IsCurrentMenu(const engine::Ref<Vorlo::EnumTags::EnumTag>& enumTag) const;
  // The menu registered under the tag, or nullptr.
  Menu* GetMenu(const engine::Ref<Vorlo::EnumTags::EnumTag>& menuTag) const;
  void AddMenu(Menu& menu);
  void RemoveMenu(Menu& menu);
  // Switches at once: no movement, no MenuReadyEvent.
  void ShowMenu(const engine::Ref<Vorlo::EnumTags::EnumTag>& menuTag);
  // Two-half transition with defaultTransitionDuration for each moving half.
  void ShowMenu(const engine::Ref<Vorlo::EnumTags::EnumTag>& menuTag, EaseDirection easeOutTo,
                EaseDirection easeInFrom);
  // Two-half transition; `duration` is the length of each moving half (s, game clock).
  void ShowMenu(const engine::Ref<Vorlo::EnumTags::EnumTag>& menuTag, EaseDirection easeOutTo, EaseDirection easeInFrom,
                float duration);

  // The current menu, or nullptr.
  Menu* CurrentMenu() const { return currentMenu.get(); }
  // True while the current menu slides off screen in the first half of a transition.
  bool IsMovingOut() const;
  float DefaultTransitionDuration() const { return defaultTransitionDuration; }

  // --- For tools only (the trace), never for game code -----------------------------------------
  // Called with the new current menu (nullptr for none) whenever it changes, on any manager.
  using CurrentMenuObserver = std::function<void(const Menu* current)>;
  static int addCurrentMenuObserver(CurrentMenuObserver observer);
  static void removeCurrentMenuObserver(int id);
  // Called with every switch asked of any manager, as it is asked: the tag (nullptr for none) and,
  // for a transitioned switch, its two directions ("Bottom", "Right"; both empty for an immediate one).
  using MenuRequestObserver =
      std::function<void(const Vorlo::EnumTags::EnumTag* tag, const char* easeOutTo, const char* easeInFrom)>;
  static int addMenuRequestObserver(MenuRequestObserver observer);
  static void removeMenuRequestObserver(int id);

 private:
  friend void ::registerMenusTypes(engine::TypeRegistry&);
  struct Registration {
    engine::Ref<Vorlo::EnumTags::EnumTag> tag;
    engine::Ref<Menu> menu;
  };

  // Off-screen local position of `menu`'s panel for `direction`; (0, 0, 0) for anything else.
  engine::Vec3 GetTransitionPosition(EaseDirection direction, const Menu& menu) const;
  void TransitionOut(const engine::Ref<Vorlo::EnumTags::EnumTag>& menuIn, EaseDirection easeOutTo,
                     EaseDirection easeInFrom, float duration);
  void TransitionIn(const engine::Ref<Vorlo::EnumTags::EnumTag>& menuTag, EaseDirection easeIn, float duration);
  void SetCurrent(Menu* menu);
  void RaiseMenuReady();
  // A new switch begins: the slide under way stops and every completion step pending is stale.
  void TakeOver();
  // Starts a slide of the panel that belongs to the current transition.
  void Slide(engine::Transform& panel, const engine::Vec3* from, const engine::Vec3& to, float duration, bool out,
             std::function<void()> completion);
  const Registration* find(const Vorlo::EnumTags::EnumTag* tag) const;

  float defaultTransitionDuration = 0.5f;                  // (s) each half, when the caller gives none
  engine::Ease defaultEaseType = engine::Ease::SineInOut;  // curve of every transition tween
  std::vector<Registration> menus;                         // keyed by tag identity
  engine::Ref<Menu> currentMenu;
  unsigned transition_ = 0;  // counts the switches; a completion of an earlier one does nothing
  engine::TweenId slide_;    // the slide under way, if any
  bool slideIsOut_ = false;  // whether that slide is a first half
};

}  // namespace Vorlo::Menus
