/*
 * Builds the ad's widget tree once and refills it for each ad. build() creates the objects and
 * wires taps to the callbacks, which the owner assigns afterwards; present() then sets texts and
 * picture and restarts the close delay. From there update() reveals the close button when it is
 * due and keeps the card within the canvas. The cancel listener lives only while the component is
 * enabled, so showing and hiding the root object adds and removes it.
 */
#include "ads/house_ad_overlay.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ads/house_ad_pictures.h"
#include "ads/press_catcher.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/color.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace {

using engine::Color;
using engine::Vec2;
using Layout = HouseAdCardLayout;

constexpr Color kBackdrop{0.02f, 0.03f, 0.06f, 0.72f};
constexpr Color kShadow{0.0f, 0.0f, 0.0f, 0.22f};
constexpr Color kCard{1.0f, 1.0f, 1.0f, 1.0f};
// Fills the picture area when an ad comes without a usable picture.
constexpr Color kPicturePlaceholder{0.20f, 0.24f, 0.32f, 1.0f};
constexpr Color kHeadline{0.09f, 0.11f, 0.16f, 1.0f};
constexpr Color kCallToAction{0.10f, 0.78f, 0.36f, 1.0f};
constexpr Color kCaption{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kCloseDisc{0.0f, 0.0f, 0.0f, 0.55f};
constexpr Color kBadge{0.0f, 0.0f, 0.0f, 0.45f};

constexpr float kHeadlineSize = 34.0f;  // (canvas units)
constexpr float kCaptionSize = 32.0f;   // (canvas units)
constexpr Vec2 kCallToActionSize{480.0f, 76.0f};
constexpr float kCallToActionBottom = 28.0f;  // above the card's bottom edge (canvas units)
// A disc of 36 centred in this target leaves 10 units around it that still take the tap.
constexpr float kCloseHitSize = 56.0f;        // larger than the disc: a comfortable touch target
constexpr float kCloseDiscSize = 36.0f;
constexpr float kCrossSize = 14.0f;
constexpr float kCloseInset = 8.0f;  // from the card's top and right edges
// Horizontal offset of the second copy of a label that makes it read bold (fraction of font size):
// the UI has one regular font.
constexpr float kBoldOffset = 0.045f;

// Sets a rectangle relative to its parent. With equal anchors sizeDelta is the size itself; with
// anchors apart it is added to the parent's extent.
engine::RectTransform& place(engine::GameObject& object, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position,
                             Vec2 sizeDelta) {
  engine::RectTransform& rect = engine::rectTransformOf(object.transform());
  rect.setAnchors(anchorMin, anchorMax);
  rect.setPivot(pivot);
  rect.setSizeDelta(sizeDelta);
  rect.setAnchoredPosition(position);
  return rect;
}

// Anchors at both corners and no size difference make the object fill its parent. An offset moves
// it without resizing it, which boldCopy relies on.
engine::RectTransform& stretch(engine::GameObject& object, Vec2 offset = Vec2(0.0f)) {
  return place(object, Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), offset, Vec2(0.0f));
}

// Returns the image so that callers can adjust it further, such as turning off raycastTarget on
// decoration. Without a sprite it is a plain rectangle of the colour.
engine::Image& image(engine::GameObject& object, const Color& color, engine::Sprite sprite = nullptr,
                     float sliceBorder = 0.0f) {
  auto& image = object.addComponent<engine::Image>();
  image.color = color;
  image.sprite = std::move(sprite);
  image.sliceBorder = sliceBorder;
  return image;
}

engine::Text& text(engine::GameObject& object, float size, const Color& color) {
  auto& label = object.addComponent<engine::Text>();
  label.setFontSize(size);
  label.setAlignment(engine::TextAnchor::MiddleCenter);
  // Ad texts come from the network: shown as typed, never read as markup.
  label.setRichText(false);
  label.color = color;
  return label;
}

// A label and the offset copy of it that thickens its strokes; returns the copy.
engine::Text& boldCopy(engine::Scene& scene, engine::GameObject& label, float size, const Color& color) {
  // The copy is a child of the label, so it follows the label's place and size. At font size 34 it
  // sits 34 * 0.045 = 1.53 units to the right. Its text is separate and has to be set along with
  // the label's.
  engine::GameObject& copy = scene.createObject("Bold", &label.transform());
  stretch(copy, Vec2(size * kBoldOffset, 0.0f));
  return text(copy, size, color);
}

}  // namespace

HouseAdOverlay& HouseAdOverlay::build(engine::Scene& scene) {
  engine::GameObject& root = scene.createObject("HouseAd");
  auto& canvas = root.addComponent<engine::Canvas>();
  canvas.referenceResolution = {Layout::kReferenceWidth, Layout::kReferenceHeight};
  canvas.matchWidthOrHeight = 0.5f;
  // Only the ad gets input while it shows: keys, buttons and the back key included.
  canvas.modal = true;
  // Presses anywhere on the overlay climb to here and stop.
  root.addComponent<PressCatcher>();
  // The canvas has to be on the object already: adding this component runs onEnable, which looks
  // the canvas up there because canvas_ is still empty.
  auto& overlay = root.addComponent<HouseAdOverlay>();
  overlay.canvas_ = canvas;

  engine::GameObject& backdrop = scene.createObject("Backdrop", &root.transform());
  stretch(backdrop);
  image(backdrop, kBackdrop);

  engine::GameObject& card = scene.createObject("Card", &root.transform());
  // All visible parts but the backdrop hang under the card, so scaling this one object in
  // fitCardToCanvas shrinks them together.
  place(card, Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0.0f), {Layout::kWidth, Layout::kHeight});
  overlay.card_ = card;

  engine::GameObject& shadow = scene.createObject("Shadow", &card.transform());
  // The shadow is 12 units larger than the card each way and 6 lower, so it ends level with the
  // card's top, shows 6 units at either side and 12 below.
  place(shadow, Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), {0.0f, -6.0f}, {12.0f, 12.0f});
  image(shadow, kShadow, engine::makeRoundedPanel(128, 128, 40.0f), 40.0f).raycastTarget = false;

  engine::GameObject& panel = scene.createObject("Panel", &card.transform());
  stretch(panel);
  image(panel, kCard, engine::makeRoundedPanel(96, 96, Layout::kCornerRadius), Layout::kCornerRadius);

  engine::GameObject& picture = scene.createObject("Picture", &card.transform());
  place(picture, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, Vec2(0.0f), {Layout::kWidth, Layout::kPictureHeight});
  overlay.picture_ = image(picture, kPicturePlaceholder);
  // The callback is read at the time of the tap, so it may be assigned after build() or cleared
  // later.
  picture.addComponent<PressCatcher>().onTap = [&overlay] {
    if (overlay.onAdTapped) overlay.onAdTapped();
  };

  engine::GameObject& badge = scene.createObject("AdBadge", &picture.transform());
  place(badge, {0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}, {16.0f, -16.0f}, {46.0f, 28.0f});
  image(badge, kBadge, engine::makeRoundedPanel(64, 64, 12.0f), 10.0f).raycastTarget = false;
  engine::GameObject& badgeText = scene.createObject("Label", &badge.transform());
  stretch(badgeText);
  text(badgeText, 18.0f, kCaption).setText("Ad");

  // Centred between the picture and the call to action.
  const float pictureBottom = Layout::kHeight * 0.5f - Layout::kPictureHeight;
  // Measured from the card's centre, the picture ends at 290 - 315 = -25 and the button's top is
  // at -290 + 28 + 76 = -186. The headline is centred at -105.5 and is 161 - 16 = 145 units high.
  const float buttonTop = -Layout::kHeight * 0.5f + kCallToActionBottom + kCallToActionSize.y;
  engine::GameObject& headline = scene.createObject("Headline", &card.transform());
  place(headline, Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), {0.0f, (pictureBottom + buttonTop) * 0.5f},
        {Layout::kWidth - 60.0f, pictureBottom - buttonTop - 16.0f});
  overlay.headline_ = text(headline, kHeadlineSize, kHeadline);
  // The headline must be hit by pointer rays itself for the PressCatcher on it to report taps.
  overlay.headline_->raycastTarget = true;
  overlay.headlineBold_ = boldCopy(scene, headline, kHeadlineSize, kHeadline);
  headline.addComponent<PressCatcher>().onTap = [&overlay] {
    if (overlay.onAdTapped) overlay.onAdTapped();
  };

  engine::GameObject& action = scene.createObject("CallToAction", &card.transform());
  place(action, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, kCallToActionBottom}, kCallToActionSize);
  // A corner radius of 38 is half the button's height of 76, which gives it fully round ends.
  image(action, kCallToAction, engine::makeRoundedPanel(96, 96, 38.0f), 38.0f);
  overlay.callToAction_ = action.addComponent<engine::Button>();
  overlay.callToAction_->onClick.addListener([&overlay] {
    if (overlay.onAdTapped) overlay.onAdTapped();
  });
  engine::GameObject& caption = scene.createObject("Caption", &action.transform());
  stretch(caption);
  overlay.caption_ = text(caption, kCaptionSize, kCaption);
  overlay.captionBold_ = boldCopy(scene, caption, kCaptionSize, kCaption);

  engine::GameObject& close = scene.createObject("Close", &card.transform());
  place(close, Vec2(1.0f), Vec2(1.0f), Vec2(1.0f), {-kCloseInset, -kCloseInset}, Vec2(kCloseHitSize));
  image(close, engine::kClear);  // the touch target, larger than what shows
  engine::GameObject& disc = scene.createObject("Disc", &close.transform());
  place(disc, Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0.0f), Vec2(kCloseDiscSize));
  engine::Image& discImage = image(disc, kCloseDisc, engine::makeDisc(64));
  discImage.raycastTarget = false;
  engine::GameObject& cross = scene.createObject("Cross", &disc.transform());
  place(cross, Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0.0f), Vec2(kCrossSize));
  image(cross, engine::kWhite, makeCross(48, 0.16f)).raycastTarget = false;
  overlay.close_ = close.addComponent<engine::Button>();
  // The button's own image is clear, so the pressed tint goes to the disc, where it can be seen.
  overlay.close_->targetGraphic = discImage;
  overlay.close_->pressedColor = {0.6f, 0.6f, 0.6f, 1.0f};
  overlay.close_->onClick.addListener([&overlay] {
    if (overlay.onCloseRequested) overlay.onCloseRequested();
  });
  // Stays hidden until present() starts the delay.
  close.setActive(false);
  return overlay;
}

void HouseAdOverlay::present(const std::string& headline, const std::string& callToAction, engine::Sprite picture,
                             double closeButtonDelaySeconds) {
  headline_->setText(headline);
  headlineBold_->setText(headline);
  caption_->setText(callToAction);
  captionBold_->setText(callToAction);
  // White leaves the picture's own colours unchanged. The test has to come before the next line,
  // which moves the picture away.
  picture_->color = picture ? engine::kWhite : kPicturePlaceholder;
  picture_->setSprite(std::move(picture));
  shownAt_ = scene().clock().unscaledTime();
  closeDelay_ = closeButtonDelaySeconds;
  // The overlay is reused, so the button may still be active from the ad before. Hiding it first
  // and checking right after gives every ad its own delay, and a delay of 0 shows the button at
  // once.
  close_->gameObject().setActive(false);
  revealCloseWhenDue();
  fitCardToCanvas();
}

void HouseAdOverlay::clear() { picture_->setSprite(nullptr); }

// Also decides whether the back key counts, so the key cannot close an ad before the button could.
bool HouseAdOverlay::closeButtonVisible() const { return close_ && close_->isActiveAndEnabled(); }

engine::Canvas& HouseAdOverlay::canvas() const { return *canvas_; }
engine::Button& HouseAdOverlay::closeButton() const { return *close_; }
engine::Button& HouseAdOverlay::callToActionButton() const { return *callToAction_; }

void HouseAdOverlay::update() {
  revealCloseWhenDue();
  fitCardToCanvas();
}

// Only ever reveals: once active, the button stays so until the next present(). With a start at
// 100 s and a delay of 5 s it appears in the first update at or after 105 s; the tiny tolerance
// keeps rounding from costing another frame.
void HouseAdOverlay::revealCloseWhenDue() {
  engine::GameObject& close = close_->gameObject();
  if (close.activeSelf()) return;
  // Unscaled: the game may be paused at time scale 0 while the ad is up.
  if (scene().clock().unscaledTime() - shownAt_ + 1e-9 >= closeDelay_) close.setActive(true);
}

void HouseAdOverlay::fitCardToCanvas() {
  // The layout is authored for the reference resolution; a screen whose other side is much
  // narrower (a tall phone) would cut the card off, so it shrinks to fit.
  const Vec2 area = engine::rectTransformOf(*canvas_).size() - Vec2(2.0f * Layout::kScreenMargin);
  // A canvas 500 units wide leaves 452 after the margins, so the scale is 452 / 560, about 0.81.
  // The upper limit keeps the card from growing on large screens, and the lower one keeps the
  // scale positive when the margins use up the whole area.
  const float scale = std::clamp(std::min(area.x / Layout::kWidth, area.y / Layout::kHeight), 0.1f, 1.0f);
  card_->transform().setLocalScale({scale, scale, 1.0f});
}

void HouseAdOverlay::onEnable() {
  // The canvas on this object: the field is set only after the first enable, in build().
  engine::Canvas* canvas = canvas_ ? canvas_.get() : getComponent<engine::Canvas>();
  // A listener id other than 0 means one is already registered; a second would report the same key
  // press twice.
  if (cancelListener_ != 0 || !canvas) return;
  cancelListener_ = canvas->onCancel.addListener([this] {
    if (closeButtonVisible() && onCloseRequested) onCloseRequested();
  });
}

void HouseAdOverlay::onDisable() {
  if (cancelListener_ == 0) return;
  // The canvas may already be gone during teardown. The id is reset either way, so the next enable
  // registers afresh.
  if (canvas_) canvas_->onCancel.removeListener(cancelListener_);
  cancelListener_ = 0;
}

// Lets the owner drop its reference. HouseAdPresenter clears this callback before it destroys the
// overlay itself, so it hears only of removals by others.
void HouseAdOverlay::onDestroy() {
  if (onDestroyed) onDestroyed();
}
