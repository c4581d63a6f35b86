// Keeps a cart on a camera path at the path's point nearest a target object, every frame: a
// camera on the cart rides alongside whatever it tracks.
#pragma once

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/paths/camera_path.h"

class DollyTest final : public engine::Component {
 public:
  // The search the cart makes each frame: from segment 0, this many segments, in this many
  // pieces per segment.
  static constexpr int kStartSegment = 0;
  static constexpr int kSearchRadius = 10;
  static constexpr int kStepsPerSegment = 5;

  engine::Ref<engine::CameraPath> path;    // the path the cart runs on
  engine::Ref<engine::GameObject> cart;    // the object moved along it
  engine::Ref<engine::GameObject> target;  // the object it keeps level with

  void update() override;
};
