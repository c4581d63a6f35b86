/*
 * Connects benchmark scenes to the shared window and builds the single-mesh scene they are
 * compared with. setWindow() must come before any scene is prepared, because drawInWindow() takes
 * the display size from that window and throws without one. SingleDrawCall prepares its own scene
 * that way, then fills it with a snapshot of the source, so later changes in the source do not
 * reach it.
 */
#include "bench/render_bench/frame_harness.h"

#include <epoxy/gl.h>

#include <memory>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/window_events.h"
#include "platform/render/camera.h"
#include "platform/render/gl/gl_backend.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"

namespace render_bench {
namespace {
// Not owned: the window must outlive the drawing, and null means that none is set.
engine::Window* gWindow = nullptr;
}

void setWindow(engine::Window* window) { gWindow = window; }

void drawInWindow(engine::Scene& scene) {
  if (!gWindow) throw engine::EngineError("render_bench: no window to draw in");
  engine::Display& d = engine::Display::ensure(scene);
  d.hasGraphics = true;
  // The size is read once here; a later resize of the window does not reach the scene.
  d.widthPixels = gWindow->drawableWidth();
  d.heightPixels = gWindow->drawableHeight();
  engine::Renderer::ensure(scene).setBackend(engine::makeGlRenderBackend());
}

void drawFrame(engine::FrameLoop& loop) {
  loop.runFrame(kFrameSeconds);
  glFinish();  // count the (software) GPU's work, not just the submission
}

SingleDrawCall::SingleDrawCall(engine::Scene& source) {
  drawInWindow(scene_);
  engine::Renderer& r = engine::Renderer::ensure(scene_);
  r.environment() = engine::Renderer::ensure(source).environment();
  r.setQualityLevel(engine::Renderer::ensure(source).qualityLevel());
  std::vector<engine::MeshRenderer*> meshes;
  source.findObjectsOfType(meshes);
  engine::Mesh merged;
  for (engine::MeshRenderer* m : meshes) {
    // Leaves out what the source itself would not draw, so that the triangles match.
    if (!m->isActiveAndEnabled() || !m->mesh()) continue;
    // A copy, because tint() changes the mesh and the source still draws the original.
    engine::Mesh part = *m->mesh();
    // The merged mesh has one default material, so each part has to carry its own base colour.
    part.tint(engine::Vec3(m->material().baseColor));
    // The part's pose goes into its vertices, so the object holding the merged mesh can stay at
    // the origin.
    merged.append(part, m->transform().localToWorldMatrix());
  }
  scene_.createObject("Everything")
      .addComponent<engine::MeshRenderer>(std::make_shared<const engine::Mesh>(std::move(merged)), engine::Material{});
  engine::Camera* sourceCamera = engine::Camera::main(source);
  // Without a camera there is no view to copy, and the limit could not show the same picture.
  if (!sourceCamera) throw engine::EngineError("render_bench: the scene has no main camera");
  engine::GameObject& cameraObject = scene_.createObject("Camera");
  cameraObject.transform().setPositionAndRotation(sourceCamera->transform().position(),
                                                  sourceCamera->transform().rotation());
  engine::Camera& camera = cameraObject.addComponent<engine::Camera>();
  camera.setFieldOfView(sourceCamera->fieldOfView());
  camera.setClipPlanes(sourceCamera->nearClipPlane(), sourceCamera->farClipPlane());
}

}  // namespace render_bench
