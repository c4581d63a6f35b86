// A keyboard shortcut: runs a callback list each time a key goes down (a desktop player's quick
// restart, test scenes). The key is a control path such as "<Keyboard>/r"; scripts press it like
// any other key.
#pragma once

#include <memory>
#include <string>

#include "platform/core/callback_list.h"
#include "platform/core/component.h"

namespace engine {
class InputAction;
class InputActionAsset;
class TypeRegistry;
}  // namespace engine

void registerInputTypes(engine::TypeRegistry& registry);

class KeyShortcut final : public engine::Component {
 public:
  KeyShortcut();
  ~KeyShortcut() override;

  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  friend void ::registerInputTypes(engine::TypeRegistry&);

  std::string key = "<Keyboard>/r";  // the key's control path
  engine::CallbackList Response;     // the calls made when it goes down

  std::unique_ptr<engine::InputActionAsset> actions_;
  engine::InputAction* press_ = nullptr;
  bool wasDown_ = false;
};
