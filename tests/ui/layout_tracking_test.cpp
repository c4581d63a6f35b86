// The layout walk runs only after a change it depends on. Each case settles a small tree over a few
// frames (walks skipped), makes one kind of change, and checks that the badge pinned to its
// parent's upper right corner lands where a full layout puts it. Debug builds also check every
// skipped walk against a full one and stop on a miss.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/ui/screen.h"
#include "tests/ui/ui_fixture.h"

namespace uitest {
namespace {

// Frame (400x200, centred) > Holder (Frame less 20 a side, a bare rectangle) > Badge (40x20 in
// the upper right corner, 10 in from it).
struct BadgeTree {
  UiFixture ui;
  engine::GameObject* frame = nullptr;
  engine::GameObject* holder = nullptr;
  engine::GameObject* badge = nullptr;

  BadgeTree() {
    frame = &ui.panel("Frame", {0, 0}, {400, 200});
    holder = &ui.scene.createObject("Holder", &frame->transform());
    auto& holderRect = holder->addComponent<engine::RectTransform>();
    holderRect.setAnchors({0, 0}, {1, 1});
    holderRect.setSizeDelta({-40, -40});
    holderRect.setAnchoredPosition({0, 0});
    badge = &ui.panel("Badge", {0, 0}, {40, 20}, &holder->transform());
    auto& rect = *badge->getComponent<engine::RectTransform>();
    rect.setAnchors({1, 1}, {1, 1});
    rect.setPivot({1, 1});
    rect.setAnchoredPosition({-10, -10});
  }

  void frames(int count) {
    for (int i = 0; i < count; ++i) ui.loop.runFrame(1.0f / 60.0f);
  }

  Vec2 badgeCorner() const {
    engine::Vec3 corners[4];
    badge->getComponent<engine::RectTransform>()->worldCorners(corners);
    return Vec2(corners[2]);
  }
};

void setScreen(engine::Scene& scene, int width, int height) {
  engine::Display::ensure(scene).widthPixels = width;
  engine::Display::ensure(scene).heightPixels = height;
}

TEST(LayoutTracking, EveryKindOfChangeIsLaidOutAfterSkippedFrames) {
  struct Case {
    std::string change;
    std::function<void(BadgeTree&)> apply;
    Vec2 corner;
  };
  const Case cases[] = {
      {"nothing", [](BadgeTree&) {}, {810, 430}},
      {"parent size",
       [](BadgeTree& t) {
         t.frame->getComponent<engine::RectTransform>()->setSizeDelta({600, 300});
       },
       {910, 480}},
      {"parent pivot",
       [](BadgeTree& t) {
         t.frame->getComponent<engine::RectTransform>()->setPivot({0, 0});
       },
       {1010, 530}},
      {"screen size", [](BadgeTree& t) { setScreen(t.ui.scene, 1920, 1080); }, {1215, 645}},
      {"new parent",
       [](BadgeTree& t) {
         engine::GameObject& other = t.ui.panel("Other", {-300, 0}, {200, 100});
         t.frames(3);  // settled again before the move
         t.badge->transform().setParent(&other.transform(), false);
       },
       {430, 400}},
      {"rectangle above destroyed",
       [](BadgeTree& t) { t.ui.scene.destroy(*t.holder->getComponent<engine::RectTransform>()); },
       {830, 450}},
      {"screen changed while the canvas was hidden",
       [](BadgeTree& t) {
         t.ui.canvas->gameObject().setActive(false);
         t.frames(2);
         setScreen(t.ui.scene, 1920, 1080);
         t.frames(2);
         t.ui.canvas->gameObject().setActive(true);
       },
       {1215, 645}},
  };
  for (const Case& c : cases) {
    BadgeTree tree;
    tree.frames(3);
    c.apply(tree);
    tree.frames(2);
    const Vec2 corner = tree.badgeCorner();
    EXPECT_NEAR(corner.x, c.corner.x, 1e-3f) << c.change;
    EXPECT_NEAR(corner.y, c.corner.y, 1e-3f) << c.change;
  }
}

}  // namespace
}  // namespace uitest
