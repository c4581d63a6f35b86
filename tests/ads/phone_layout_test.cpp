// The interface on phone and tablet screens at 400 dpi: a game panel laid out for a 1280x720
// desktop and the house ad's card stay whole on the screen in portrait and landscape, inside the
// safe area, and every control takes touches over at least 9 mm.
#include <gtest/gtest.h>

#include <string>

#include "ads/house_ad_overlay.h"
#include "platform/core/frame_loop.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/window_events.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/toggle.h"
#include "platform/ui/touch_size.h"
#include "platform/ui/ui_system.h"

namespace {

using engine::Vec2;

// Pixels per inch given to every screen in the test, so a 1080 px side is about 69 mm wide.
constexpr float kDpi = 400.0f;
constexpr float kNineMillimetres = 9.0f / 25.4f * kDpi;  // 141.7 px

// Size and insets are both in pixels; the test takes each inset off its own edge to get the bounds
// that graphics must keep to.
struct Screen {
  int width, height;
  engine::SafeAreaInsets insets;
};

// The Image goes on before the RectTransform is fetched, because the pointer is dereferenced
// unchecked and must exist by then. The Image also gives a later Button or Toggle a graphic on the
// same object, which is what the touch check looks for.
engine::GameObject& widget(engine::Scene& scene, const std::string& name, engine::Transform& parent, Vec2 position,
                           Vec2 size) {
  engine::GameObject& object = scene.createObject(name, &parent);
  object.addComponent<engine::Image>();
  auto& rect = *object.getComponent<engine::RectTransform>();
  rect.setSizeDelta(size);
  rect.setAnchoredPosition(position);
  return object;
}

// A desktop-authored game screen: a 1258-unit panel with a button and a small toggle in it.
engine::GameObject& buildGameScreen(engine::Scene& scene) {
  engine::GameObject& root = scene.createObject("Canvas");
  root.addComponent<engine::Canvas>();
  // Centred in 1280 units this leaves 11 on each side, but at one pixel per unit it would overrun
  // the 1080 px portrait screen, so the layout has to shrink it.
  engine::GameObject& panel = widget(scene, "Panel", root.transform(), {0, 0}, {1258, 640});
  widget(scene, "Start", panel.transform(), {-300, -150}, {260, 80}).addComponent<engine::Button>();
  // At one pixel per unit 40 px is about 2.5 mm at 400 dpi, so this toggle passes only if its
  // touch area grows beyond its drawn size.
  widget(scene, "Sound", panel.transform(), {400, 200}, {40, 40}).addComponent<engine::Toggle>();
  return root;
}

// Collects depth first, an object's own graphics before those of its children. An inactive object
// ends its whole branch, while a disabled graphic is left out alone and its children are still
// visited.
std::vector<engine::Graphic*> graphicsBelow(engine::GameObject& object) {
  std::vector<engine::Graphic*> found;
  if (!object.activeInHierarchy()) return found;
  for (const auto& c : object.components()) {
    if (auto* g = dynamic_cast<engine::Graphic*>(c.get()); g && g->isActiveAndEnabled()) found.push_back(g);
  }
  for (engine::Transform* child : object.transform().children()) {
    for (engine::Graphic* g : graphicsBelow(child->gameObject())) found.push_back(g);
  }
  return found;
}

TEST(PhoneLayout, NothingLeavesTheScreenAndEveryControlIsAtLeastNineMillimetres) {
  const Screen screens[] = {{1080, 2340, {0, 0, 110, 60}}, {2340, 1080, {110, 60, 0, 0}}, {2560, 1600, {}}};
  for (const Screen& screen : screens) {
    const std::string size = std::to_string(screen.width) + "x" + std::to_string(screen.height);
    engine::Scene scene;
    engine::FrameLoop loop(scene);
    // The display is filled in before the interface is built and the frame runs, so the layout
    // measured below is the one for this screen.
    engine::Display& display = engine::Display::ensure(scene);
    display.widthPixels = screen.width;
    display.heightPixels = screen.height;
    display.dotsPerInch = kDpi;
    display.safeArea = screen.insets;
    engine::GameObject& game = buildGameScreen(scene);
    HouseAdOverlay& ad = HouseAdOverlay::build(scene);
    ad.present("Ride the ridge", "Play now", {}, 0.0);
    loop.runFrame(1.0f / 60.0f);
    // Inactive objects are left out of the graphics list, so a close button still hidden here
    // would escape the checks below.
    ASSERT_TRUE(ad.closeButtonVisible()) << size;
    engine::UiSystem& ui = engine::UiSystem::ensure(scene);
    ui.updateLayout();

    // World y grows upwards from the bottom edge, so the top and right bounds are the screen size
    // less the inset, while left and bottom are the insets themselves.
    const float left = static_cast<float>(screen.insets.left), bottom = static_cast<float>(screen.insets.bottom);
    const float right = static_cast<float>(screen.width - screen.insets.right);
    const float top = static_cast<float>(screen.height - screen.insets.top);
    // Only geometry is compared, so the game's widgets are checked even though the ad lies over
    // them.
    for (engine::GameObject* root : {&game, &ad.gameObject()}) {
      for (engine::Graphic* g : graphicsBelow(*root)) {
        const std::string name = size + " " + g->gameObject().name();
        engine::Vec3 corners[4];
        g->rectTransform().worldCorners(corners);
        // The ad's backdrop covers the whole screen on purpose; everything else keeps to the safe area.
        const bool backdrop = g->gameObject().name() == "Backdrop";
        for (const engine::Vec3& c : corners) {
          EXPECT_GE(c.x, (backdrop ? 0.0f : left) - 0.5f) << name;
          EXPECT_LE(c.x, (backdrop ? screen.width : right) + 0.5f) << name;
          EXPECT_GE(c.y, (backdrop ? 0.0f : bottom) - 0.5f) << name;
          EXPECT_LE(c.y, (backdrop ? screen.height : top) + 0.5f) << name;
        }
        // The Selectable must sit on the graphic's own object, so labels and decoration inside a
        // control are held to the bounds but not to the touch size.
        if (!g->getComponent<engine::Selectable>() || !g->raycastTarget) continue;
        const engine::Rect area = engine::touchArea(*g, engine::minimumTouchPixels(display));
        EXPECT_GE(area.width, kNineMillimetres - 0.01f) << name;
        EXPECT_GE(area.height, kNineMillimetres - 0.01f) << name;
      }
    }
    // The close button answers a fingertip anywhere in its 9 mm square, though its disc is smaller.
    engine::Graphic* close = dynamic_cast<engine::Graphic*>(ad.closeButton().targetGraphic.get());
    ASSERT_NE(close, nullptr);
    // The area is taken from the Image on the parent of the button's target graphic, not from the
    // target graphic itself.
    const engine::Rect area =
        engine::touchArea(*close->gameObject().transform().parent()->gameObject().getComponent<engine::Image>(),
                          engine::minimumTouchPixels(display));
    const Vec2 centre = area.center();
    // Half of 141.7 px less 2 px is about 68.9 px, which puts each probe just inside the edge and
    // clear of rounding.
    const float reach = kNineMillimetres * 0.5f - 2.0f;
    for (const Vec2 offset : {Vec2(-reach, 0), Vec2(reach, 0), Vec2(0, -reach), Vec2(0, reach)}) {
      engine::Graphic* hit = ui.raycast(centre + offset);
      ASSERT_NE(hit, nullptr) << size;
      // Comparing addresses shows that the touch lands on this very button and not on another one
      // or on the backdrop.
      EXPECT_EQ(hit->getComponent<engine::Button>(), &ad.closeButton())
          << size << " at " << offset.x << "," << offset.y;
    }
  }
}

}  // namespace
