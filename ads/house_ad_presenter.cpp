#include "ads/house_ad_presenter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "ads/house_ad_overlay.h"
#include "ads/house_ad_pictures.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"

HouseAdPresenter::HouseAdPresenter(engine::Scene* scene) : scene_(scene) {}

HouseAdPresenter::~HouseAdPresenter() {
  // The overlay may outlive this presenter in its scene; it must not call back into it.
  if (HouseAdOverlay* overlay = overlay_.get()) {
    overlay->onAdTapped = nullptr;
    overlay->onCloseRequested = nullptr;
    overlay->onDestroyed = nullptr;
    overlay->scene().destroy(overlay->gameObject());
  }
}

void HouseAdPresenter::setScene(engine::Scene* scene) {
  if (scene == scene_) return;
  hide();
  scene_ = scene;
}

HouseAdOverlay& HouseAdPresenter::overlayFor(engine::Scene& scene) {
  HouseAdOverlay* overlay = overlay_.get();
  if (overlay && &overlay->scene() != &scene) {
    overlay->onDestroyed = nullptr;
    overlay->scene().destroy(overlay->gameObject());
    overlay = nullptr;
  }
  if (!overlay) {
    engine::UiSystem::ensure(scene);
    overlay = &HouseAdOverlay::build(scene);
    overlay->onAdTapped = [this] { adTapped(); };
    overlay->onCloseRequested = [this] { closeRequested(); };
    overlay->onDestroyed = [this] { overlayDestroyed(); };
    overlay_ = overlay;
  }
  // Above every other root canvas, including ones made since the last show.
  std::vector<engine::Canvas*> canvases;
  scene.findObjectsOfType<engine::Canvas>(canvases);
  int order = kMinSortingOrder;
  for (const engine::Canvas* canvas : canvases) {
    if (canvas != &overlay->canvas() && canvas->sortingOrder >= order) order = canvas->sortingOrder + 1;
  }
  overlay->canvas().sortingOrder = order;
  return *overlay;
}

bool HouseAdPresenter::show(const engine::InterstitialPresentation& presentation, std::string& error) {
  if (showing_) {
    error = "Another ad is already showing";
    return false;
  }
  if (!scene_) {
    error = "No scene to show the ad on";
    return false;
  }
  if (!presentation.creative) {
    error = "The ad has no creative to show";
    return false;
  }
  HouseAdOverlay& overlay = overlayFor(*scene_);
  current_ = presentation;
  showing_ = true;

  constexpr float pictureAspect = HouseAdCardLayout::kWidth / HouseAdCardLayout::kPictureHeight;
  constexpr float cornerRadius = HouseAdCardLayout::kCornerRadius / HouseAdCardLayout::kWidth;
  engine::Sprite picture;
  if (presentation.picture) {
    picture = cardPictureFrom(presentation.picture->image(), pictureAspect, cornerRadius);
    // The card keeps its own copy, which is what the UI uploads.
    presentation.picture->release();
  }
  const double delay = std::isfinite(presentation.closeButtonDelaySeconds)
                           ? std::clamp(presentation.closeButtonDelaySeconds, 0.0, kMaxCloseButtonDelaySeconds)
                           : 0.0;
  overlay.gameObject().setActive(true);
  overlay.present(presentation.creative->headline, presentation.creative->callToAction, std::move(picture), delay);
  return true;
}

void HouseAdPresenter::takeDown() {
  showing_ = false;
  current_ = {};
  if (HouseAdOverlay* overlay = overlay_.get()) {
    overlay->clear();
    overlay->gameObject().setActive(false);
  }
}

void HouseAdPresenter::hide() {
  if (showing_) takeDown();
}

void HouseAdPresenter::adTapped() {
  if (!showing_ || !current_.onClicked) return;
  // A copy: the callback may hide this ad or show the next one.
  const std::function<void()> onClicked = current_.onClicked;
  onClicked();
}

void HouseAdPresenter::closeRequested() {
  if (!showing_) return;
  const std::function<void()> onClosed = std::move(current_.onClosed);
  takeDown();
  if (onClosed) onClosed();
}

void HouseAdPresenter::overlayDestroyed() {
  overlay_.reset();
  if (!showing_) return;
  // Someone else took the ad off the screen: the game waits for the close to carry on, so it gets one.
  const std::function<void()> onClosed = std::move(current_.onClosed);
  showing_ = false;
  current_ = {};
  if (onClosed) onClosed();
}
