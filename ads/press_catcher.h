// Catches pointer presses on its object and the objects below it, so that they stop here instead
// of reaching whatever lies underneath; a tap (press and release over it) runs `onTap` when set.
#pragma once

#include <functional>

#include "platform/core/component.h"
#include "platform/ui/pointer_events.h"

class PressCatcher final : public engine::Component,
                           public engine::PointerDownHandler,
                           public engine::PointerClickHandler {
 public:
  // Runs on every tap; empty only swallows presses.
  std::function<void()> onTap;

  void onPointerDown(const engine::PointerEventData&) override {}
  void onPointerClick(const engine::PointerEventData&) override {
    if (onTap) onTap();
  }
};
