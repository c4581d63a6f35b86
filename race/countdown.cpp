#include "race/countdown.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/text.h"

void Countdown::onEnable() {
  // 1. Nothing of an earlier count may step this one.
  StopLabelTweens();
  // 2.
  currentValue = 3;
  glyph->setText("3");
  // 3.
  Pop();
}

// A count that is switched off ends there: its last pop must not step it after the object has
// gone (it would raise countdown-complete for a countdown nobody sees).
void Countdown::onDisable() {
  if (glyph) StopLabelTweens();
}

void Countdown::StopLabelTweens() {
  if (auto* tweens = scene().services().get<engine::TweenSystem>()) tweens->stopAll(glyph->transform());
}

void Countdown::Pop() {
  engine::Transform& label = glyph->transform();
  engine::TweenSystem::ensure(scene())
      .scale(label, engine::Vec3(0.0f), engine::Vec3(1.0f), kPopSeconds)
      .onComplete([this] { Step(); });
}

// 4.
void Countdown::Step() {
  --currentValue;
  if (currentValue == 0) {
    glyph->setText("GO");
    Pop();
  } else if (currentValue < 0) {
    CountdownCompleteGameEvent->Raise();
    glyph->setText("");
    gameObject().setActive(false);
  } else {
    glyph->setText(std::to_string(currentValue));
    Pop();
  }
}
