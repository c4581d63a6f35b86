#include <gtest/gtest.h>

#include "platform/core/errors.h"
#include "platform/core/window_events.h"
#include "platform/ui/picture_cache.h"
#include "platform/ui/screen.h"
#include "tests/ui/ui_fixture.h"

namespace uitest {
namespace {

TEST(CanvasScaling, MapsTheReferenceResolutionOntoTheScreen) {
  struct Case {
    int width, height;
    float match;
    float scale;
  };
  for (const Case& c : {Case{1920, 1080, 0.5f, 1.5f}, Case{640, 360, 0.0f, 0.5f}, Case{1280, 1440, 1.0f, 2.0f},
                        Case{2560, 720, 0.5f, 1.41421f}}) {
    engine::Scene scene;
    engine::Canvas& canvas = scene.createObject("Canvas").addComponent<engine::Canvas>();
    canvas.fitWholeReference = false;
    canvas.matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas.scaleFactorFor(c.width, c.height), c.scale, 1e-4f) << c.width << "x" << c.height;
  }
}

TEST(RectLayout, CornerAnchoredWidgetStaysInItsCornerWhenTheScreenChanges) {
  UiFixture ui;
  engine::GameObject& badge = ui.panel("Badge", {0, 0}, {100, 40});
  auto& rect = *badge.getComponent<engine::RectTransform>();
  rect.setAnchors({1, 1}, {1, 1});
  rect.setPivot({1, 1});
  rect.setAnchoredPosition({-10, -10});
  ui.ui().updateLayout();
  engine::Vec3 corners[4];
  rect.worldCorners(corners);
  EXPECT_NEAR(corners[2].x, 1270.0f, 1e-3f);  // upper right corner, 10 px in from the screen's
  EXPECT_NEAR(corners[2].y, 710.0f, 1e-3f);

  engine::Display::ensure(ui.scene).widthPixels = 1920;
  engine::Display::ensure(ui.scene).heightPixels = 1080;
  ui.ui().updateLayout();
  EXPECT_EQ(engine::screenWidth(ui.scene), 1920);
  EXPECT_EQ(engine::screenHeight(ui.scene), 1080);
  EXPECT_EQ(rect.anchoredPosition(), Vec2(-10, -10));
  rect.worldCorners(corners);
  EXPECT_NEAR(corners[2].x, 1920.0f - 15.0f, 1e-3f);  // canvas scale 1.5
  EXPECT_NEAR(corners[2].y, 1080.0f - 15.0f, 1e-3f);
}

TEST(RectLayout, StretchedAnchorsFollowTheParentAndLocalPositionMovesTheWidget) {
  UiFixture ui;
  engine::GameObject& parent = ui.panel("Parent", {0, 0}, {400, 200});
  engine::GameObject& fill = ui.panel("Fill", {0, 0}, {0, 0}, &parent.transform());
  auto& rect = *fill.getComponent<engine::RectTransform>();
  rect.setAnchors({0, 0}, {1, 1});
  rect.setSizeDelta({-20, -20});
  EXPECT_EQ(rect.size(), Vec2(380, 180));

  // Menus slide panels by their local position; the hit area moves with them.
  EXPECT_TRUE(rect.containsScreenPoint(UiFixture::screen({0, 0})));
  rect.setLocalPosition({-1280, 0, 0});
  EXPECT_FALSE(rect.containsScreenPoint(UiFixture::screen({0, 0})));
  EXPECT_TRUE(rect.containsScreenPoint(UiFixture::screen({-1280, 0})));
  EXPECT_EQ(rect.anchoredPosition(), Vec2(-1280, 0));

  Vec2 local;
  ASSERT_TRUE(rect.screenPointToLocalPoint(UiFixture::screen({-1270, 30}), nullptr, local));
  EXPECT_EQ(local, Vec2(10, 30));
}

// The layout pass hands each rectangle its parent's size on the way down; objects without a
// rectangle in between pass their parent's on.
TEST(RectLayout, NestedWidgetsKeepTheirAnchorsThroughObjectsWithoutARectangle) {
  UiFixture ui;
  engine::GameObject& frame = ui.panel("Frame", {0, 0}, {0, 0});
  auto& frameRect = *frame.getComponent<engine::RectTransform>();
  frameRect.setAnchors({0, 0}, {1, 1});
  frameRect.setSizeDelta({-40, -40});                                              // the screen less 20 a side
  engine::GameObject& group = ui.scene.createObject("Group", &frame.transform());  // no rectangle
  engine::GameObject& badge = ui.panel("Badge", {0, 0}, {50, 20}, &group.transform());
  auto& rect = *badge.getComponent<engine::RectTransform>();
  rect.setAnchors({1, 0}, {1, 0});
  rect.setPivot({1, 0});
  rect.setAnchoredPosition({-5, 5});
  ui.ui().updateLayout();
  for (Vec2 screenSize : {Vec2(1280, 720), Vec2(1920, 1080), Vec2(1000, 720)}) {
    engine::Display::ensure(ui.scene).widthPixels = static_cast<int>(screenSize.x);
    engine::Display::ensure(ui.scene).heightPixels = static_cast<int>(screenSize.y);
    ui.ui().updateLayout();
    EXPECT_EQ(rect.anchoredPosition(), Vec2(-5, 5)) << screenSize.x;
    engine::Vec3 corners[4];
    rect.worldCorners(corners);
    const float scale = ui.canvas->scaleFactor();
    EXPECT_NEAR(corners[3].x, screenSize.x - 25.0f * scale, 1e-2f) << screenSize.x;  // lower right corner
    EXPECT_NEAR(corners[3].y, 25.0f * scale, 1e-2f) << screenSize.x;
  }
}

// Canvases are drawn by sorting order, then in the order they were made, whatever the order in
// which they were shown; destroyed and hidden ones are not drawn.
TEST(DrawList, CanvasesDrawBySortingOrderThenCreation) {
  UiFixture ui;  // its canvas: made first, order 0
  auto canvasWithPanel = [&](const std::string& name, int order) -> engine::GameObject& {
    engine::GameObject& root = ui.scene.createObject(name);
    root.setActive(false);
    root.addComponent<engine::Canvas>().sortingOrder = order;
    engine::GameObject& panel = ui.scene.createObject(name + " Panel", &root.transform());
    panel.addComponent<engine::Image>();
    return root;
  };
  engine::GameObject& late = canvasWithPanel("Late", 0);
  engine::GameObject& top = canvasWithPanel("Top", 5);
  engine::GameObject& early = canvasWithPanel("Early", 0);
  ui.panel("Base Panel", {0, 0}, {10, 10});
  // Shown in another order than made.
  for (engine::GameObject* shown : {&early, &top, &late}) shown->setActive(true);
  // Each panel its own picture, so that the draw list's runs tell the canvases apart.
  std::vector<engine::Sprite> pictures;
  for (const char* name : {"Base Panel", "Late Panel", "Top Panel", "Early Panel"}) {
    pictures.push_back(engine::makeDisc(4 + static_cast<int>(pictures.size())));
    ui.scene.find(name)->getComponent<engine::Image>()->sprite = pictures.back();
  }
  auto order = [&] {
    std::vector<engine::Sprite> textures;
    for (const auto& run : ui.ui().buildDrawList().runs()) textures.push_back(run.texture);
    return textures;
  };
  EXPECT_EQ(order(), (std::vector<engine::Sprite>{pictures[0], pictures[1], pictures[3], pictures[2]}));
  late.setActive(false);
  ui.scene.destroy(top);
  EXPECT_EQ(order(), (std::vector<engine::Sprite>{pictures[0], pictures[3]}));
  late.setActive(true);
  EXPECT_EQ(order(), (std::vector<engine::Sprite>{pictures[0], pictures[1], pictures[3]}));
}

TEST(DrawList, ImagesAndTextBecomeQuadsInDrawingOrder) {
  UiFixture ui;
  engine::GameObject& back = ui.panel("Back", {0, 0}, {200, 100});
  back.getComponent<engine::Image>()->sprite = engine::makeRoundedPanel(64, 32, 8);
  engine::GameObject& label = ui.scene.createObject("Label", &back.transform());
  auto& text = label.addComponent<engine::Text>();
  text.setText("Hi");
  text.getComponent<engine::RectTransform>()->setSizeDelta({200, 100});
  ui.panel("Hidden", {0, 0}, {10, 10}).setActive(false);

  const engine::UiDrawList& list = ui.ui().buildDrawList();
  ASSERT_EQ(list.quadCount(), 3);  // panel, H, i
  ASSERT_EQ(list.runs().size(), 2u);
  EXPECT_EQ(list.runs()[0].texture, back.getComponent<engine::Image>()->sprite);
  EXPECT_EQ(list.vertices()[0].position, UiFixture::screen({-100, -50}));
}

TEST(Pictures, GeneratedShapesHaveTheirMaskWhereExpected) {
  auto alphaAt = [](const engine::Sprite& p, int x, int y) { return p->rgba[(y * p->width + x) * 4 + 3]; };
  const engine::Sprite panel = engine::makeRoundedPanel(40, 20, 8);
  EXPECT_EQ(alphaAt(panel, 20, 10), 255);
  EXPECT_EQ(alphaAt(panel, 0, 0), 0);  // the rounded corner is cut away
  const engine::Sprite star = engine::makeStar(64);
  EXPECT_EQ(alphaAt(star, 32, 32), 255);
  EXPECT_EQ(alphaAt(star, 32, 55), 255);  // the top tip
  EXPECT_EQ(alphaAt(star, 2, 60), 0);     // between tips
  const engine::Sprite lock = engine::makePadlock(64);
  EXPECT_EQ(alphaAt(lock, 32, 10), 255);  // body
  EXPECT_EQ(alphaAt(lock, 32, 20), 0);    // key hole
  EXPECT_EQ(alphaAt(lock, 32, 45), 0);    // inside the shackle
}

// Images given the same description share one picture; any other parameter makes another.
TEST(Pictures, AScenesImagesShareThePictureOfOneDescription) {
  UiFixture ui;
  engine::PictureCache& cache = engine::PictureCache::ensure(ui.scene);
  EXPECT_EQ(&engine::PictureCache::ensure(ui.scene), &cache);
  engine::PictureDescription star;
  star.kind = "star";
  const engine::Sprite first = cache.picture(star);
  ASSERT_TRUE(first);
  EXPECT_EQ(cache.picture(star), first);
  EXPECT_EQ(first->rgba, engine::makeStar(64, 5, 0.45f)->rgba);
  engine::PictureDescription other = star;
  other.innerRatio = 0.5f;
  EXPECT_NE(cache.picture(other), first);
  other = star;
  other.width = 10;  // not read by a star, yet a different description
  EXPECT_NE(cache.picture(other), first);
  engine::PictureDescription broken;
  broken.kind = "triangle";
  EXPECT_THROW(cache.picture(broken), engine::EngineError);
}

}  // namespace
}  // namespace uitest
