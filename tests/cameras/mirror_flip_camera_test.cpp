// The mirror camera: its flipped projection, when it is rebuilt, and culling inverted for its
// own drawing only, among all the cameras of a frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cameras/mirror_flip_camera.h"
#include "platform/core/core.h"
#include "platform/core/window_events.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"

namespace {

using engine::Camera;
using engine::Vec3;

// Records each camera the pipeline draws, and whether its faces were culled inverted.
struct RecordingBackend final : engine::RenderBackend {
  std::vector<std::string>* journal;
  explicit RecordingBackend(std::vector<std::string>& j) : journal(&j) {}
  bool drawsPixels() const override { return true; }
  void beginFrame(const engine::FrameInput&) override {}
  void drawCamera(const engine::CameraView& view, engine::FrameStats&) override {
    journal->push_back(view.camera->gameObject().name() + (view.invertCulling ? " inverted" : ""));
  }
  void endFrame(engine::FrameStats&) override {}
  bool saveScreenshot(const std::string&, std::string&) override { return true; }
};

struct MirrorFixture : ::testing::Test {
  engine::Scene scene;
  engine::FrameLoop loop{scene};
  std::vector<std::string> journal;
  engine::Renderer& renderer = engine::Renderer::ensure(scene);
  engine::Display& display = engine::Display::ensure(scene);

  MirrorFixture() {
    display.hasGraphics = true;
    resize(1000, 1000);
    renderer.setBackend(std::make_unique<RecordingBackend>(journal));
  }
  void resize(int width, int height) {
    display.widthPixels = width;
    display.heightPixels = height;
  }
  MirrorFlipCamera& mirror(const std::string& name, bool horizontal, bool vertical, float depth) {
    engine::GameObject& object = scene.createObject(name);
    object.addComponent<Camera>().setDepth(depth);
    auto& m = object.addComponent<MirrorFlipCamera>();
    m.setFlagFromContent(true, horizontal);
    m.setFlagFromContent(false, vertical);
    return m;
  }
  Camera& plain(const std::string& name, float depth) {
    Camera& c = scene.createObject(name).addComponent<Camera>();
    c.setDepth(depth);
    return c;
  }
  std::vector<std::string> frame() {
    journal.clear();
    loop.runFrame(0.02f);
    return journal;
  }
};

// A point up and to the right of the centre of view, seen by the camera at the origin.
const Vec3 kUpperRight(2.0f, 1.0f, 10.0f);

TEST_F(MirrorFixture, EachFlipMirrorsItsAxisAndBothTurnTheImageHalfRound) {
  struct Row {
    bool horizontal, vertical;
    float expectedX, expectedY;  // where the upper-right point lands, 0..1 across the viewport
  };
  const Camera& reference = plain("Reference", 5);
  const Vec3 straight = reference.worldToViewportPoint(kUpperRight);
  ASSERT_GT(straight.x, 0.5f);
  ASSERT_GT(straight.y, 0.5f);
  const Row rows[] = {{false, false, straight.x, straight.y},
                      {true, false, 1.0f - straight.x, straight.y},
                      {false, true, straight.x, 1.0f - straight.y},
                      {true, true, 1.0f - straight.x, 1.0f - straight.y}};
  for (const Row& row : rows) {
    MirrorFlipCamera& m = mirror("Mirror", row.horizontal, row.vertical, 0);
    const Vec3 seen = m.Camera().worldToViewportPoint(kUpperRight);
    EXPECT_NEAR(seen.x, row.expectedX, 1e-5f) << row.horizontal << row.vertical;
    EXPECT_NEAR(seen.y, row.expectedY, 1e-5f) << row.horizontal << row.vertical;
    // The projection is the camera's own one times the flip, nothing else.
    const engine::Mat4 p = m.Camera().projectionMatrix();
    const engine::Mat4 d = m.Camera().defaultProjectionMatrix();
    EXPECT_FLOAT_EQ(p[0][0], d[0][0] * (row.horizontal ? -1.0f : 1.0f));
    EXPECT_FLOAT_EQ(p[1][1], d[1][1] * (row.vertical ? -1.0f : 1.0f));
    EXPECT_FLOAT_EQ(p[2][2], d[2][2]);
    scene.destroy(m.gameObject());
    scene.flushDestroyed();
  }
}

TEST_F(MirrorFixture, CullingIsInvertedForTheOneWayMirrorsOwnDrawingOnly) {
  // Main camera first, then a left-right mirror, then one flipped both ways, drawn in that order;
  // both registration orders of the mirrors' handlers give the same frame.
  for (bool bothWaysFirst : {false, true}) {
    plain("Main", 0);
    if (bothWaysFirst) mirror("Both", true, true, 2);
    mirror("Rear", true, false, 1);
    if (!bothWaysFirst) mirror("Both", true, true, 2);
    const std::vector<std::string> expected = {"Main", "Rear inverted", "Both"};
    EXPECT_EQ(frame(), expected) << bothWaysFirst;
    EXPECT_FALSE(renderer.invertCulling());  // nothing left on for the UI or the next frame
    for (engine::GameObject* root : scene.rootObjects()) scene.destroy(*root);
    scene.flushDestroyed();
  }
}

TEST_F(MirrorFixture, AFlipSetThroughItsSetterTakesEffectAtOnce) {
  MirrorFlipCamera& m = mirror("Rear", false, false, 1);
  plain("Main", 0);
  EXPECT_EQ(frame(), (std::vector<std::string>{"Main", "Rear"}));
  m.SetFlipVertical(true);
  EXPECT_LT(m.Camera().projectionMatrix()[1][1], 0.0f);
  EXPECT_EQ(frame(), (std::vector<std::string>{"Main", "Rear inverted"}));
  m.ToggleFlipHorizontal();
  EXPECT_EQ(frame(), (std::vector<std::string>{"Main", "Rear"}));
}

TEST_F(MirrorFixture, TheProjectionIsRebuiltOnlyWhenTheAspectDriftsBeyondAHundredth) {
  MirrorFlipCamera& m = mirror("Rear", true, false, 0);
  EXPECT_EQ(m.builtAspectRatio(), 0.0f);
  frame();
  EXPECT_FLOAT_EQ(m.builtAspectRatio(), 1.0f);
  const float builtScale = m.Camera().projectionMatrix()[0][0];
  resize(1005, 1000);  // aspect 1.005: kept
  frame();
  EXPECT_FLOAT_EQ(m.builtAspectRatio(), 1.0f);
  EXPECT_FLOAT_EQ(m.Camera().projectionMatrix()[0][0], builtScale);
  resize(1020, 1000);  // aspect 1.02: rebuilt, still mirrored
  frame();
  EXPECT_FLOAT_EQ(m.builtAspectRatio(), 1.02f);
  EXPECT_FLOAT_EQ(m.Camera().projectionMatrix()[0][0], -m.Camera().defaultProjectionMatrix()[0][0]);
  EXPECT_NE(m.Camera().projectionMatrix()[0][0], builtScale);
}

TEST_F(MirrorFixture, AnInactiveOrDestroyedMirrorLeavesCullingAlone) {
  MirrorFlipCamera& m = mirror("Rear", true, false, 1);
  plain("Main", 0);
  m.gameObject().setActive(false);
  EXPECT_EQ(frame(), (std::vector<std::string>{"Main"}));
  m.gameObject().setActive(true);
  EXPECT_EQ(frame(), (std::vector<std::string>{"Main", "Rear inverted"}));
  scene.destroy(m.gameObject());
  EXPECT_EQ(frame(), (std::vector<std::string>{"Main"}));
  EXPECT_FALSE(renderer.invertCulling());
}

TEST_F(MirrorFixture, AMirrorWithoutACameraBringsItsOwn) {
  auto& m = scene.createObject("Bare").addComponent<MirrorFlipCamera>();
  EXPECT_NE(m.gameObject().getComponent<Camera>(), nullptr);
  EXPECT_EQ(&m.Camera(), m.gameObject().getComponent<Camera>());
}

}  // namespace
