// The scene's renderer: the 3D frame system (order 100). It knows the enabled cameras, meshes and
// particle systems, holds the environment and the quality level, and runs the render pipeline:
// for every camera, in depth order, the before-render callbacks, the drawing, then the
// after-render callbacks. Drawing goes to a back end: GL in the window, null when headless (the
// callbacks still run there).
//
// GL state left for the next system (the UI at order 200) when a frame was drawn: framebuffer 0
// bound, viewport = the whole drawable, depth test and face culling off, depth writes on, blending
// off, front faces counter-clockwise, no program, vertex array or texture bound on unit 0.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/frame_loop.h"
#include "platform/render/environment.h"
#include "platform/render/render_backend.h"

namespace engine {

class Scene;
class Camera;
class MeshRenderer;
class ParticleSystem;

class Renderer final : public FrameSystem {
 public:
  // The scene's renderer: `of` finds it or throws EngineError, `ensure` makes it on first use (null back end, a frame
  // system).
  static Renderer& of(const Scene& scene);
  static Renderer& ensure(Scene& scene);
  using CameraCallback = std::function<void(Camera&)>;

  explicit Renderer(Scene& scene);
  ~Renderer() override;

  // Replaces the back end (the window's front end installs the GL one); null resets to none.
  void setBackend(std::unique_ptr<RenderBackend> backend);
  RenderBackend& backend() { return *backend_; }

  // Quality level, 0..2 (see quality.h). Levels outside that range are refused with a warning
  // and the current level is kept; returns whether the level was taken.
  int qualityLevel() const { return qualityLevel_; }
  bool setQualityLevel(int level);

  // Swaps which faces are culled, for every camera drawn while it is on (mirrored projections).
  bool invertCulling() const { return invertCulling_; }
  void setInvertCulling(bool invert) { invertCulling_ = invert; }

  Environment& environment() { return environment_; }

  // Called for every camera the pipeline draws, before and after drawing it. Returns an id for
  // removeCameraCallback. A callback added while the pipeline runs takes part from the next
  // frame on; one removed while it runs is not called again.
  int addBeforeCameraRender(CameraCallback callback);
  int addAfterCameraRender(CameraCallback callback);
  void removeCameraCallback(int id);

  // Enabled cameras in the order they were enabled; the components register themselves.
  const std::vector<Camera*>& cameras() const { return cameras_; }
  void add(Camera& camera);
  void remove(Camera& camera);
  void add(MeshRenderer& mesh);
  void remove(MeshRenderer& mesh);
  void add(ParticleSystem& particles);
  void remove(ParticleSystem& particles);

  // Counts of the last rendered frame.
  const FrameStats& lastFrameStats() const { return stats_; }

  // Writes the window's framebuffer (3D frame and UI) as a PNG; call after the frame loop's
  // frame and before the buffers are swapped. Logs and returns false when it cannot.
  bool saveScreenshot(const std::string& path);

  void render() override;

 private:
  struct CallbackEntry {
    int id;
    bool before;  // before-render (or after-render)
    CameraCallback callback;
    bool removed = false;  // erased after the frame, never while a callback may be running
  };
  int addCallback(bool before, CameraCallback callback);
  void runCallbacks(bool before, Camera& camera);
  void settleCallbacks();

  Scene& scene_;
  std::unique_ptr<RenderBackend> backend_;
  Environment environment_;
  int qualityLevel_ = 1;
  bool invertCulling_ = false;
  std::vector<CallbackEntry> callbacks_;
  std::vector<CallbackEntry> addedWhileRendering_;
  bool rendering_ = false;
  bool callbacksRemoved_ = false;
  int nextCallbackId_ = 1;
  std::vector<Camera*> cameras_;
  std::vector<Camera*> drawOrder_;
  std::vector<MeshRenderer*> meshes_;
  std::vector<ParticleSystem*> particles_;
  FrameStats stats_;
};

}  // namespace engine
