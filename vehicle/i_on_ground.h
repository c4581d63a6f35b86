// The one-question ground test that the bicycle controller asks about its rear wheel.
#pragma once

class IOnGround {
 public:
  virtual ~IOnGround() = default;
  // True while the tested wheel touches the ground.
  virtual bool IsOnGround() = 0;
};
