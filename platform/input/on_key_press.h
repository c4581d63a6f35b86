// Runs a list of calls when a key goes down: a test scene's key that clears a crash away and brings
// a new bike (R on the test ground). The keyboard and the emulated keyboard that scripts and
// on-screen controls press count alike; holding the key down calls once.
//
// Limitation: only keyboard keys; a game's own actions belong in its action document.
#pragma once

#include <string>

#include "platform/core/callback_list.h"
#include "platform/core/component.h"

namespace engine {

class InputDevice;

class OnKeyPress final : public Component {
 public:
  // The keyboard control's name as in binding paths ("r", "space", "f1").
  std::string key;
  // Calls made each time the key goes down.
  CallbackList onPressed;

  void update() override;

 private:
  bool held(InputDevice& keyboard) const;
  bool wasDown_ = false;
};

// Why `key` names no keyboard control, or an empty text when it names one.
std::string keyNameProblem(const std::string& key);

}  // namespace engine
