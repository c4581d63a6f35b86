// The house ad's full-screen view: a dimmed backdrop that takes every press, and a centred,
// rounded card with the creative's picture on top, its bold headline, a bright call-to-action
// button and, once its delay has passed in unscaled time, a small close button in the card's
// top-right corner. Escape / gamepad B work as the close button, and only while it shows.
//
// Lives on the root object of its own modal canvas (built by build()): while it shows, pointer,
// keyboard, gamepad and back-key input reach nothing else. HouseAdPresenter drives it. It only
// reports taps; deciding what a tap means is the presenter's business.
#pragma once

#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/types.h"
#include "platform/ui/picture.h"

namespace engine {
class Button;
class Canvas;
class GameObject;
class Image;
class Scene;
class Text;
}  // namespace engine

struct HouseAdCardLayout {
  static constexpr float kReferenceWidth = 1280.0f;  // canvas reference resolution (canvas units)
  static constexpr float kReferenceHeight = 720.0f;  // (canvas units)
  static constexpr float kWidth = 560.0f;            // card (canvas units)
  static constexpr float kHeight = 580.0f;           // (canvas units)
  static constexpr float kCornerRadius = 28.0f;      // (canvas units)
  static constexpr float kPictureHeight = 315.0f;    // full card width above it (canvas units)
  static constexpr float kScreenMargin = 24.0f;      // kept free around the card on small screens (canvas units)
};

class HouseAdOverlay final : public engine::Component {
 public:
  // Called when the player taps the picture, the headline or the call to action.
  std::function<void()> onAdTapped;
  // Called when the player taps the close button or presses the back key while it shows.
  std::function<void()> onCloseRequested;
  // Called when the overlay's object is destroyed by anyone.
  std::function<void()> onDestroyed;

  // Makes a new canvas object named "HouseAd" with the whole widget tree under it, active.
  static HouseAdOverlay& build(engine::Scene& scene);

  // Fills the card and starts the close button's delay (s, unscaled) from now; hides the close
  // button until then. `picture` may be empty: the picture area is then a flat colour.
  void present(const std::string& headline, const std::string& callToAction, engine::Sprite picture,
               double closeButtonDelaySeconds);
  // Lets go of the picture (the canvas itself is deactivated by the caller).
  void clear();

  bool closeButtonVisible() const;
  engine::Canvas& canvas() const;
  engine::Button& closeButton() const;
  engine::Button& callToActionButton() const;

  void update() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  void revealCloseWhenDue();
  void fitCardToCanvas();

  engine::Ref<engine::Canvas> canvas_;
  engine::Ref<engine::GameObject> card_;
  engine::Ref<engine::Image> picture_;
  engine::Ref<engine::Text> headline_;
  engine::Ref<engine::Text> headlineBold_;
  engine::Ref<engine::Text> caption_;
  engine::Ref<engine::Text> captionBold_;
  engine::Ref<engine::Button> callToAction_;
  engine::Ref<engine::Button> close_;
  double shownAt_ = 0.0;     // unscaled clock time of present() (s)
  double closeDelay_ = 0.0;  // (s)
  int cancelListener_ = 0;   // id in the canvas's back-key listeners, 0 when none
};
