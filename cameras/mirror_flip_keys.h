// Keyboard keys that turn a mirror camera's flips over: one key per flip, acting once per press.
// Reads the real keyboard and the emulated one, so scripts can press them too.
#pragma once

#include <string>

#include "cameras/mirror_flip_camera.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

class MirrorFlipKeys final : public engine::Component {
 public:
  engine::Ref<MirrorFlipCamera> mirror;  // the camera whose flips the keys turn
  std::string horizontalKey = "h";       // control name of the key for the left-right flip
  std::string verticalKey = "v";         // control name of the key for the top-bottom flip

  void update() override;

 private:
  bool held(const std::string& key) const;

  bool horizontalWasHeld_ = false;
  bool verticalWasHeld_ = false;
};
