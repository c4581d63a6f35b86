// Keeps the bodies on this object and its descendants from colliding with a few other bodies: a
// rider's ragdoll with the bike it was sitting on, whose frame and crash sensor it starts inside.
// The bodies are taken when the component is enabled; the pairs hold until it is disabled.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;

class IgnoreCollisions final : public Component {
 public:
  // The bodies that the bodies below never collide with.
  std::vector<Ref<Rigidbody>> with;

  void onEnable() override;
  void onDisable() override;

 private:
  void apply(bool ignore);
  std::vector<Ref<Rigidbody>> own_;
};

}  // namespace engine
