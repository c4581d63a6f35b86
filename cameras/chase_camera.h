// A plain chase camera for test scenes: it eases towards a place behind and above its target and
// looks at it. The game's own follow camera has its own component; this one only needs a target.
#pragma once

#include "platform/core/component.h"
#include "platform/core/transform.h"

class ChaseCamera final : public engine::Component {
 public:
  engine::Ref<engine::Transform> target;  // followed object; the camera stays put while it is empty
  float distance = 6.0f;                  // behind the target, along its flattened heading (m)
  float height = 2.5f;                    // above the target (m)
  float lookAtHeight = 0.8f;              // aim point above the target (m)
  float stiffness = 4.0f;                 // share of the gap closed per second (1/s)

  void lateUpdate() override;
};
