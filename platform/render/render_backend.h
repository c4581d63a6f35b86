// What the renderer hands to the code that draws: per frame the things to draw and the settings,
// per camera its matrices. The GL back end draws them; the null back end (headless runs) draws
// nothing, so no GL call is ever made without a display.
#pragma once

#include <string>
#include <vector>

#include "platform/math/types.h"
#include "platform/render/camera.h"
#include "platform/render/environment.h"
#include "platform/render/quality.h"

namespace engine {

class MeshRenderer;
class ParticleSystem;

// Counts of the last frame.
struct FrameStats {
  int cameras = 0;          // cameras drawn
  int drawCalls = 0;        // GL draw calls, shadow pass and sky included
  long long triangles = 0;  // triangles submitted, shadow pass included
};

struct FrameInput {
  int widthPixels = 0;  // drawable size
  int heightPixels = 0;
  QualitySettings quality;
  const Environment* environment = nullptr;
  const std::vector<MeshRenderer*>* meshes = nullptr;       // enabled, on active objects
  const std::vector<ParticleSystem*>* particles = nullptr;  // enabled, on active objects
};

struct CameraView {
  const Camera* camera = nullptr;
  Mat4 view{1.0f};        // world to camera frame
  Mat4 projection{1.0f};  // camera frame to GL clip space
  Vec3 position{0.0f};    // world (m)
  ViewportRect viewport;
  float farClip = 1000.0f;     // (m)
  bool invertCulling = false;  // draw the faces that wind clockwise on screen instead
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  // Whether this back end makes pixels (false for the null back end).
  virtual bool drawsPixels() const = 0;
  virtual void beginFrame(const FrameInput& frame) = 0;
  virtual void drawCamera(const CameraView& view, FrameStats& stats) = 0;
  // Finishes the 3D frame in the window's framebuffer.
  virtual void endFrame(FrameStats& stats) = 0;
  // Writes the window's current framebuffer as a PNG. False with `error` set when it cannot.
  virtual bool saveScreenshot(const std::string& path, std::string& error) = 0;
};

// The back end of headless runs.
class NullRenderBackend final : public RenderBackend {
 public:
  bool drawsPixels() const override { return false; }
  void beginFrame(const FrameInput&) override {}
  void drawCamera(const CameraView&, FrameStats&) override {}
  void endFrame(FrameStats&) override {}
  bool saveScreenshot(const std::string&, std::string& error) override {
    error = "there are no pixels to save in a run without graphics";
    return false;
  }
};

}  // namespace engine
