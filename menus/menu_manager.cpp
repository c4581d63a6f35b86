#include "menus/menu_manager.h"

#include <string>
#include <utility>

#include "menus/menu_switch.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen.h"

namespace Vorlo::Menus {

using Vorlo::EnumTags::EnumTag;

engine::Ref<MenuManager> MenuManager::Instance;

namespace {

std::vector<std::pair<int, MenuManager::CurrentMenuObserver>>& observers() {
  static std::vector<std::pair<int, MenuManager::CurrentMenuObserver>> list;
  return list;
}

std::vector<std::pair<int, MenuManager::MenuRequestObserver>>& requestObservers() {
  static std::vector<std::pair<int, MenuManager::MenuRequestObserver>> list;
  return list;
}

void notifyRequest(const EnumTag* tag, const char* easeOutTo, const char* easeInFrom) {
  // A copy: an observer may remove itself.
  const auto snapshot = requestObservers();
  for (const auto& entry : snapshot) entry.second(tag, easeOutTo, easeInFrom);
}

// The outermost canvas above the panel: its size is the area the menus slide across.
const engine::Canvas* rootCanvasOf(const engine::Component& panel) {
  const engine::Canvas* found = nullptr;
  for (const engine::Transform* t = &panel.transform(); t; t = t->parent()) {
    if (auto* canvas = t->gameObject().getComponent<engine::Canvas>()) found = canvas;
  }
  return found;
}

}  // namespace

MenuManager::MenuManager() { setExecutionOrder(kExecutionOrder); }

void MenuManager::awake() { Instance = engine::Ref<MenuManager>(this); }

int MenuManager::addCurrentMenuObserver(CurrentMenuObserver observer) {
  static int nextId = 1;
  observers().emplace_back(nextId, std::move(observer));
  return nextId++;
}

void MenuManager::removeCurrentMenuObserver(int id) {
  std::erase_if(observers(), [id](const auto& entry) { return entry.first == id; });
}

int MenuManager::addMenuRequestObserver(MenuRequestObserver observer) {
  static int nextId = 1;
  requestObservers().emplace_back(nextId, std::move(observer));
  return nextId++;
}

void MenuManager::removeMenuRequestObserver(int id) {
  std::erase_if(requestObservers(), [id](const auto& entry) { return entry.first == id; });
}

const MenuManager::Registration* MenuManager::find(const EnumTag* tag) const {
  if (!tag) return nullptr;
  for (const Registration& r : menus) {
    if (r.tag.get() == tag && r.menu) return &r;
  }
  return nullptr;
}

bool MenuManager::IsCurrentMenu(const engine::Ref<EnumTag>& enumTag) const {
  const Registration* r = find(enumTag.get());
  return r && currentMenu && r->menu.get() == currentMenu.get();
}

Menu* MenuManager::GetMenu(const engine::Ref<EnumTag>& menuTag) const {
  const Registration* r = find(menuTag.get());
  return r ? r->menu.get() : nullptr;
}

void MenuManager::AddMenu(Menu& menu) {
  const engine::Ref<EnumTag>& tag = menu.MenuType();
  if (!tag) return;  // the menu has already said it needs a type; it cannot be registered
  if (find(tag.get())) {
    engine::Log::error("Menu Already added: " + tag->name());
    return;
  }
  std::erase_if(menus, [&](const Registration& r) { return r.tag.get() == tag.get(); });  // a destroyed menu's
  menus.push_back({tag, engine::Ref<Menu>(menu)});
}

void MenuManager::RemoveMenu(Menu& menu) {
  const EnumTag* tag = menu.MenuType().get();
  const auto removed = std::erase_if(menus, [&](const Registration& r) { return tag && r.tag.get() == tag; });
  if (removed == 0)
    engine::Log::error("Unable to remove menu. Menu NOT available: " + (tag ? tag->name() : std::string()));
}

void MenuManager::SetCurrent(Menu* menu) {
  if (currentMenu.get() == menu) return;
  currentMenu = engine::Ref<Menu>(menu);
  // A copy: an observer may remove itself.
  const auto snapshot = observers();
  for (const auto& entry : snapshot) entry.second(menu);
}

void MenuManager::RaiseMenuReady() {
  if (MenuReadyEvent) MenuReadyEvent->Raise();
}

void MenuManager::TakeOver() {
  ++transition_;
  if (slide_) engine::TweenSystem::ensure(scene()).stop(slide_);
  slide_ = {};
}

bool MenuManager::IsMovingOut() const {
  const auto* tweens = scene().services().get<engine::TweenSystem>();
  return slideIsOut_ && tweens && tweens->isRunning(slide_);
}

void MenuManager::Slide(engine::Transform& panel, const engine::Vec3* from, const engine::Vec3& to, float duration,
                        bool out, std::function<void()> completion) {
  engine::TweenSystem& tweens = engine::TweenSystem::ensure(scene());
  auto builder = from ? tweens.moveLocal(panel, *from, to, duration) : tweens.moveLocal(panel, to, duration);
  const engine::Ref<MenuManager> self(this);
  builder.ease(defaultEaseType).onComplete([self, generation = transition_, completion = std::move(completion)] {
    // A switch asked for since this slide began owns the menus now.
    if (!self || self->transition_ != generation) return;
    self->slide_ = {};
    completion();
  });
  slide_ = builder.id();
  slideIsOut_ = out;
}

engine::Vec3 MenuManager::GetTransitionPosition(EaseDirection direction, const Menu& menu) const {
  engine::Vec2 area(static_cast<float>(engine::screenWidth(scene())),
                    static_cast<float>(engine::screenHeight(scene())));
  if (const engine::Canvas* canvas = rootCanvasOf(menu)) {
    area = engine::rectTransformOf(const_cast<engine::Canvas&>(*canvas)).size();
  }
  switch (direction) {
    case EaseDirection::Left: return {-area.x, 0.0f, 0.0f};
    case EaseDirection::Right: return {area.x, 0.0f, 0.0f};
    case EaseDirection::Top: return {0.0f, area.y, 0.0f};
    case EaseDirection::Bottom: return {0.0f, -area.y, 0.0f};
    default: return engine::Vec3(0.0f);
  }
}

// Immediate switch, steps 1 to 4.
void MenuManager::ShowMenu(const engine::Ref<EnumTag>& menuTag) {
  notifyRequest(menuTag.get(), "", "");
  // 1. Nothing asked for and nothing to hide.
  if (!menuTag && !currentMenu) return;
  TakeOver();
  // 2. Hide the current menu.
  if (Menu* current = currentMenu.get()) current->HideMenu();
  // 3. Show the registered menu where its panel stands.
  if (const Registration* r = find(menuTag.get())) {
    Menu& menu = *r->menu;
    SetCurrent(&menu);
    menu.ShowMenu();
    return;
  }
  // 4. No menu is current; an unknown tag is worth a message, an absent one is not.
  SetCurrent(nullptr);
  if (menuTag) engine::Log::error("Unable to show menu. Menu NOT available: " + menuTag->name());
}

void MenuManager::ShowMenu(const engine::Ref<EnumTag>& menuTag, EaseDirection easeOutTo, EaseDirection easeInFrom) {
  ShowMenu(menuTag, easeOutTo, easeInFrom, defaultTransitionDuration);
}

// Transitioned switch, step 1; TransitionOut and TransitionIn carry steps 2 and 3.
void MenuManager::ShowMenu(const engine::Ref<EnumTag>& menuTag, EaseDirection easeOutTo, EaseDirection easeInFrom,
                           float duration) {
  notifyRequest(menuTag.get(), easeDirectionName(easeOutTo), easeDirectionName(easeInFrom));
  if (!menuTag && !currentMenu) return;
  TakeOver();
  TransitionOut(menuTag, easeOutTo, easeInFrom, duration);
}

void MenuManager::TransitionOut(const engine::Ref<EnumTag>& menuIn, EaseDirection easeOutTo, EaseDirection easeInFrom,
                                float duration) {
  // 2.1 The second half's tag, direction and duration travel with this transition's own
  //     completion step, so a later switch cannot change where this one ends.
  Menu* current = currentMenu.get();
  // 2.2 Nothing to move out.
  if (!current) {
    TransitionIn(menuIn, easeInFrom, duration);
    return;
  }
  // 2.3 Out at once.
  if (easeOutTo == EaseDirection::Instant) {
    current->HideMenu();
    SetCurrent(nullptr);
    TransitionIn(menuIn, easeInFrom, duration);
    return;
  }
  // 2.4 Slide out; the completion hides the menu current by then (the one that moved: a later
  //     switch would have made this completion stale).
  const engine::Ref<MenuManager> self(this);
  Slide(current->mRectTransform->transform(), nullptr, GetTransitionPosition(easeOutTo, *current), duration, true,
        [self, menuIn, easeInFrom, duration] {
          if (Menu* now = self->currentMenu.get()) now->HideMenu();
          self->SetCurrent(nullptr);
          self->TransitionIn(menuIn, easeInFrom, duration);
        });
}

void MenuManager::TransitionIn(const engine::Ref<EnumTag>& menuTag, EaseDirection easeIn, float duration) {
  // 3.1 Nothing to bring in.
  if (!menuTag) {
    RaiseMenuReady();
    return;
  }
  // 3.2 Unknown tag.
  const Registration* r = find(menuTag.get());
  if (!r) {
    engine::Log::error("Unable to show menu. Menu NOT available: " + menuTag->name());
    SetCurrent(nullptr);
    RaiseMenuReady();
    return;
  }
  // 3.3 Show it.
  Menu& menu = *r->menu;
  SetCurrent(&menu);
  menu.ShowMenu();
  engine::Transform& panel = menu.mRectTransform->transform();
  // 3.4 In at once, at rest.
  if (easeIn == EaseDirection::Instant) {
    panel.setLocalPosition(engine::Vec3(0.0f));
    RaiseMenuReady();
    return;
  }
  // 3.5 From off screen to rest.
  const engine::Ref<MenuManager> self(this);
  const engine::Vec3 from = GetTransitionPosition(easeIn, menu);
  Slide(panel, &from, engine::Vec3(0.0f), duration, false, [self] { self->RaiseMenuReady(); });
}

}  // namespace Vorlo::Menus
