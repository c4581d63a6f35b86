// Keeps its object on the object that carries a tag (the bike, "Player"): where it stands, and
// optionally its heading. A scene file cannot refer to an object that a prefab instance makes at
// run time, so content refers to the follower instead (a dolly's target, a chase camera's target,
// mirrors riding along). The tagged object is looked up again whenever the one followed is gone.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

class TagFollower final : public engine::Component {
 public:
  // Before the components of default order that read the follower in the same frame.
  static constexpr int kExecutionOrder = -50;

  TagFollower() { setExecutionOrder(kExecutionOrder); }

  std::string tagToFollow = "Player";  // the tag of the followed object
  bool followHeading = true;           // also turn to its heading (yaw only: no lean, no pitch)

  void update() override;

 private:
  engine::Ref<engine::GameObject> followed_;
};
