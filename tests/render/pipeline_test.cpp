/*
 * Runs the render pipeline against a recording back end and checks what reaches it, in which
 * order, without a graphics context. The back end and the watching callbacks write to one shared
 * journal, so a single comparison shows how frame start, callbacks, camera drawing and frame end
 * interleave. Tests set up cameras and callbacks first, run a frame through the loop, then read
 * the journal or the values recorded at frame start.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/frame_loop.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/window_events.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/procedural_mesh.h"
#include "platform/render/renderer.h"

namespace {

using engine::Camera;

// Stands in for the GL back end: records what the pipeline hands it.
struct RecordingBackend final : engine::RenderBackend {
  // Not owned: it points to the fixture's journal, which must outlive the frames that are run.
  std::vector<std::string>* journal;
  // -1 until the first frame begins, then 0 or 1, so a frame that never arrived cannot pass for
  // shadows being off.
  int lastQualityShadows = -1;
  std::size_t lastMeshCount = 0;
  explicit RecordingBackend(std::vector<std::string>& j) : journal(&j) {}
  bool drawsPixels() const override { return true; }
  void beginFrame(const engine::FrameInput& frame) override {
    journal->push_back("begin");
    lastQualityShadows = frame.quality.shadows ? 1 : 0;
    lastMeshCount = frame.meshes->size();
  }
  void drawCamera(const engine::CameraView& view, engine::FrameStats&) override {
    // The inversion flag is taken from the view at drawing time, which makes a change from a
    // before-render callback visible in the journal.
    journal->push_back("draw " + view.camera->gameObject().name() + (view.invertCulling ? " inverted" : ""));
  }
  void endFrame(engine::FrameStats&) override { journal->push_back("end"); }
  bool saveScreenshot(const std::string&, std::string&) override { return true; }
};

struct PipelineFixture : ::testing::Test {
  engine::Scene scene;
  engine::FrameLoop loop{scene};
  std::vector<std::string> journal;
  engine::Renderer& renderer = engine::Renderer::ensure(scene);

  PipelineFixture() {
    // Must be set for the back end to be used at all; without graphics only the camera callbacks
    // run.
    engine::Display::ensure(scene).hasGraphics = true;
    renderer.setBackend(std::make_unique<RecordingBackend>(journal));
  }
  Camera& camera(const char* name, float depth) {
    Camera& c = scene.createObject(name).addComponent<Camera>();
    c.setDepth(depth);
    return c;
  }
  // Called by a test when it wants callbacks in the journal. Where it is called matters, since
  // callbacks run in the order they were added.
  void watchCallbacks() {
    renderer.addBeforeCameraRender([this](Camera& c) { journal.push_back("before " + c.gameObject().name()); });
    renderer.addAfterCameraRender([this](Camera& c) { journal.push_back("after " + c.gameObject().name()); });
  }
};

TEST_F(PipelineFixture, EveryCameraIsDrawnInDepthOrderBetweenItsCallbacks) {
  camera("Late", 5.0f);
  camera("Early", -1.0f);
  camera("Also late", 5.0f);  // equal depth keeps the enabling order
  watchCallbacks();
  loop.runFrame(0.02f);
  // Comparing the whole journal also catches extra or repeated entries, which looking for single
  // ones would miss.
  const std::vector<std::string> expected = {"begin",          "before Early",    "draw Early", "after Early",
                                             "before Late",    "draw Late",       "after Late", "before Also late",
                                             "draw Also late", "after Also late", "end"};
  EXPECT_EQ(journal, expected);
}

// A mirrored camera turns culling inversion on in its before-render callback and off in its
// after-render one; the switch reaches the drawing of whichever camera is being drawn.
TEST_F(PipelineFixture, CullingInversionSetInACallbackAppliesToThatCamerasDrawing) {
  camera("A", 0.0f);
  camera("B", 1.0f);
  renderer.addBeforeCameraRender([this](Camera&) { renderer.setInvertCulling(true); });
  renderer.addAfterCameraRender([this](Camera&) { renderer.setInvertCulling(false); });
  loop.runFrame(0.02f);
  // The after-render callback clears the flag between A and B, so B is inverted only because the
  // before-render callback ran again for it.
  EXPECT_EQ(journal, (std::vector<std::string>{"begin", "draw A inverted", "draw B inverted", "end"}));
  EXPECT_FALSE(renderer.invertCulling());
}

TEST_F(PipelineFixture, WithoutGraphicsNothingIsDrawnButTheCallbacksStillRun) {
  camera("A", 0.0f);
  watchCallbacks();
  engine::Display::ensure(scene).hasGraphics = false;  // minimised, or headless
  loop.runFrame(0.02f);
  // Not even begin and end are recorded: the back end is left out of the frame entirely.
  EXPECT_EQ(journal, (std::vector<std::string>{"before A", "after A"}));
}

TEST_F(PipelineFixture, AFailingCallbackIsLoggedAndTheFrameGoesOn) {
  camera("A", 0.0f);
  engine::LogCapture log;
  // Registered ahead of the watching callbacks, so "before A" in the journal shows that the
  // callbacks after a throwing one still run.
  renderer.addBeforeCameraRender([](Camera&) { throw engine::MissingReferenceError("gone"); });
  watchCallbacks();
  loop.runFrame(0.02f);
  EXPECT_EQ(log.count(engine::LogLevel::Error, "gone"), 1);
  EXPECT_EQ(journal, (std::vector<std::string>{"begin", "before A", "draw A", "after A", "end"}));
}

TEST_F(PipelineFixture, ACallbackCanRemoveItselfAndOthersWhileThePipelineRuns) {
  camera("A", 0.0f);
  camera("B", 1.0f);
  int calls = 0;
  // The ids are known only once registration returns, so the callback captures these variables by
  // reference and reads them when it runs.
  int self = 0;
  int other = 0;
  self = renderer.addBeforeCameraRender([&](Camera&) {
    ++calls;
    renderer.removeCameraCallback(self);
    // Removes an after-render callback before its turn in the same frame; it must not run even for
    // the camera now being drawn.
    renderer.removeCameraCallback(other);
  });
  other = renderer.addAfterCameraRender([&](Camera&) { journal.push_back("removed callback ran"); });
  loop.runFrame(0.02f);
  loop.runFrame(0.02f);
  // Two cameras over two frames would give four calls; removal during the first leaves one.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "removed callback ran"), 0);
}

TEST_F(PipelineFixture, DisabledCamerasAndMeshesAreLeftOut) {
  Camera& a = camera("A", 0.0f);
  camera("B", 1.0f);
  engine::GameObject& box = scene.createObject("Box");
  auto& mesh = box.addComponent<engine::MeshRenderer>(
      std::make_shared<const engine::Mesh>(engine::makeBox(engine::Vec3(1.0f))), engine::Material{});
  // Disables just the camera component, whereas the box below is switched off through its whole
  // game object.
  a.setEnabled(false);
  loop.runFrame(0.02f);
  EXPECT_EQ(journal, (std::vector<std::string>{"begin", "draw B", "end"}));
  // The cast holds because the fixture installed a RecordingBackend and no test replaces it.
  EXPECT_EQ(static_cast<RecordingBackend&>(renderer.backend()).lastMeshCount, 1u);
  mesh.gameObject().setActive(false);
  loop.runFrame(0.02f);
  EXPECT_EQ(static_cast<RecordingBackend&>(renderer.backend()).lastMeshCount, 0u);
}

TEST_F(PipelineFixture, QualityLevelsAreZeroToTwoAndReachTheDrawing) {
  camera("A", 0.0f);
  engine::LogCapture log;
  EXPECT_EQ(renderer.qualityLevel(), engine::kDefaultQualityLevel);
  EXPECT_TRUE(renderer.setQualityLevel(0));
  loop.runFrame(0.02f);
  // The setting is read at frame start, so a frame has to run between changing the level and
  // checking it here.
  EXPECT_EQ(static_cast<RecordingBackend&>(renderer.backend()).lastQualityShadows, 0);
  EXPECT_TRUE(renderer.setQualityLevel(2));
  loop.runFrame(0.02f);
  EXPECT_EQ(static_cast<RecordingBackend&>(renderer.backend()).lastQualityShadows, 1);
  // Out-of-range levels are refused with a warning instead of being clamped, and the level stays
  // at 2.
  EXPECT_FALSE(renderer.setQualityLevel(3));
  EXPECT_FALSE(renderer.setQualityLevel(-1));
  EXPECT_EQ(renderer.qualityLevel(), 2);
  EXPECT_EQ(log.count(engine::LogLevel::Warning, "Quality level 3"), 1);
  // Each level changes something the player sees or pays for.
  const engine::QualitySettings q0 = engine::qualitySettings(0), q1 = engine::qualitySettings(1),
                                q2 = engine::qualitySettings(2);
  EXPECT_FALSE(q0.shadows);
  EXPECT_LT(q0.resolutionScale, 1.0f);
  EXPECT_TRUE(q1.shadows);
  EXPECT_GT(q2.shadowMapSize, q1.shadowMapSize);
  EXPECT_GT(q2.msaaSamples, 0);
}

TEST(NullRenderer, HeadlessScreenshotsFailWithAReason) {
  engine::Scene scene;
  engine::LogCapture log;
  // No back end is set here, so the renderer's default one answers: the call returns false and
  // logs the reason.
  EXPECT_FALSE(engine::Renderer::ensure(scene).saveScreenshot("never.png"));
  EXPECT_EQ(log.count(engine::LogLevel::Error, "no pixels"), 1);
}

}  // namespace
