/*
 * Runs Response on each back press it accepts, listening from onEnable() to onDisable() on one
 * source: the modal canvas at the root of its hierarchy, or else the scene's UI system.
 */
#include "menus/back_key.h"

#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"

namespace {

engine::Canvas* modalRootCanvasAbove(const engine::Transform& start) {
  const engine::Transform* root = &start;
  while (root->parent()) root = root->parent();
  engine::Canvas* canvas = root->gameObject().getComponent<engine::Canvas>();
  return canvas && canvas->modal ? canvas : nullptr;
}

}  // namespace

void BackKey::onEnable() {
  auto press = [this] {
    const engine::UiSystem* ui = scene().services().get<engine::UiSystem>();
    // Checked at each press, because the key behind a cancel can differ from press to press.
    if (!gamepadB && ui && ui->cancelKey() == engine::UiSystem::CancelKey::GamepadB) return;
    Response.invoke();
  };
  if (engine::Canvas* modal = modalRootCanvasAbove(transform())) {
    modalCanvas_ = engine::Ref<engine::Canvas>(*modal);
    listener_ = modal->onCancel.addListener(press);
  } else {
    // Cleared so that onDisable() does not turn to a canvas from an earlier enable.
    modalCanvas_ = {};
    listener_ = engine::UiSystem::ensure(scene()).onCancel.addListener(press);
  }
}

void BackKey::onDisable() {
  if (modalCanvas_) {
    // Uses the canvas remembered at enabling, since the parent or the modal flag may have changed
    // meanwhile.
    modalCanvas_->onCancel.removeListener(listener_);
  } else if (engine::UiSystem* ui = scene().services().get<engine::UiSystem>()) {
    ui->onCancel.removeListener(listener_);
  }
  listener_ = 0;
}
