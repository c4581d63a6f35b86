/*
 * Walks the scene's active cameras once per frame and passes each to the back end between its
 * before and after callbacks. The components add and remove themselves from lists of plain
 * pointers that the renderer does not own. User callbacks run in the middle of that walk and may
 * change the same state, so the walk uses a copy of the camera list, and changes to the callback
 * list are held until the frame ends.
 */
#include "platform/render/renderer.h"

#include <algorithm>

#include "platform/core/hook_guard.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/system_order.h"
#include "platform/core/window_events.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"

namespace engine {
namespace {

// Adding an item twice keeps its first place; a second entry would have a camera drawn twice in a
// frame.
template <class T>
void addOnce(std::vector<T*>& list, T& item) {
  if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}

// The remaining items must not be reordered, since the enabling order decides between cameras of
// equal depth. An item that is not in the list is ignored.
template <class T>
void removeKeepingOrder(std::vector<T*>& list, T& item) {
  std::erase(list, &item);
}

}  // namespace

Renderer::Renderer(Scene& scene) : scene_(scene), backend_(std::make_unique<NullRenderBackend>()) {
  qualityLevel_ = kDefaultQualityLevel;
}

Renderer::~Renderer() = default;

void Renderer::setBackend(std::unique_ptr<RenderBackend> backend) {
  // The back end is never left null, which lets the other methods use it without a check. A
  // reference taken from backend() earlier dies with the old one.
  backend_ = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
}

bool Renderer::setQualityLevel(int level) {
  if (level < 0 || level >= kQualityLevelCount) {
    Log::warning("Quality level " + std::to_string(level) + " does not exist (levels are 0 to " +
                 std::to_string(kQualityLevelCount - 1) + "); keeping level " + std::to_string(qualityLevel_));
    return false;
  }
  qualityLevel_ = level;
  return true;
}

int Renderer::addBeforeCameraRender(CameraCallback callback) { return addCallback(true, std::move(callback)); }
int Renderer::addAfterCameraRender(CameraCallback callback) { return addCallback(false, std::move(callback)); }

// Before and after callbacks share one list and one id sequence, so an id alone is enough to
// remove either kind.
int Renderer::addCallback(bool before, CameraCallback callback) {
  // While the pipeline walks the list, growing it could move the very callback that is running.
  (rendering_ ? addedWhileRendering_ : callbacks_).push_back({nextCallbackId_, before, std::move(callback)});
  return nextCallbackId_++;
}

void Renderer::removeCameraCallback(int id) {
  for (auto* list : {&callbacks_, &addedWhileRendering_}) {
    for (CallbackEntry& entry : *list) {
      if (entry.id == id) {
        // Only marked here, because the entry may be the callback that is running now; erasing it
        // would destroy the function under its own call.
        entry.removed = true;
        callbacksRemoved_ = true;
      }
    }
  }
  if (!rendering_) settleCallbacks();
}

// Must run only while no callback list is being walked. Removed entries are erased from both lists
// before the merge, so a callback added and removed within the same frame never reaches the main
// list.
void Renderer::settleCallbacks() {
  if (callbacksRemoved_) {
    std::erase_if(callbacks_, [](const CallbackEntry& e) { return e.removed; });
    std::erase_if(addedWhileRendering_, [](const CallbackEntry& e) { return e.removed; });
    callbacksRemoved_ = false;
  }
  for (CallbackEntry& entry : addedWhileRendering_) callbacks_.push_back(std::move(entry));
  addedWhileRendering_.clear();
}

void Renderer::runCallbacks(bool before, Camera& camera) {
  for (CallbackEntry& entry : callbacks_) {
    // The removed flag is read at each step, so a callback can cancel a later one within the same
    // frame.
    if (entry.before != before || entry.removed) continue;
    runGuarded("camera render callback", &camera, [&] { entry.callback(camera); });
  }
}

void Renderer::add(Camera& camera) { addOnce(cameras_, camera); }
void Renderer::remove(Camera& camera) { removeKeepingOrder(cameras_, camera); }
void Renderer::add(MeshRenderer& mesh) { addOnce(meshes_, mesh); }
void Renderer::remove(MeshRenderer& mesh) { removeKeepingOrder(meshes_, mesh); }
void Renderer::add(ParticleSystem& particles) { addOnce(particles_, particles); }
void Renderer::remove(ParticleSystem& particles) { removeKeepingOrder(particles_, particles); }

void Renderer::render() {
  const Display& surface = Display::ensure(scene_);
  // A minimised window (or a headless run) draws nothing, but the pipeline still runs its
  // callbacks so that what they set up stays the same with and without pixels.
  bool draw = backend_->drawsPixels() && surface.hasGraphics && surface.widthPixels > 0 && surface.heightPixels > 0;

  // A copy, so callbacks that enable or disable cameras do not disturb the loop below; a camera
  // enabled during the frame is first drawn in the next one.
  drawOrder_.assign(cameras_.begin(), cameras_.end());
  // Insertion sort: stable (equal depths keep their enabling order) and allocation-free.
  for (std::size_t i = 1; i < drawOrder_.size(); ++i) {
    // The strict comparison stops at equal depths. With A at 1, B at 0 and C at 0, B passes A,
    // then C passes A but stops behind B: B, C, A.
    for (std::size_t j = i; j > 0 && drawOrder_[j]->depth() < drawOrder_[j - 1]->depth(); --j) {
      std::swap(drawOrder_[j], drawOrder_[j - 1]);
    }
  }

  stats_ = FrameStats{};
  rendering_ = true;
  if (draw) {
    FrameInput frame;
    frame.widthPixels = surface.widthPixels;
    frame.heightPixels = surface.heightPixels;
    frame.quality = qualitySettings(qualityLevel_);
    frame.environment = &environment_;
    frame.meshes = &meshes_;
    frame.particles = &particles_;
    // If the frame cannot begin, drawing is off for the rest of it, including endFrame, while the
    // callbacks still run.
    draw = runGuarded("begin frame", nullptr, [&] { backend_->beginFrame(frame); });
  }
  for (Camera* camera : drawOrder_) {
    if (!camera->isActiveAndEnabled()) continue;
    runCallbacks(true, *camera);
    // Asked again because a before callback may have disabled the camera. The view is filled only
    // now, so it includes what those callbacks changed, such as the matrices or the inverted
    // culling.
    if (draw && camera->isActiveAndEnabled()) {
      CameraView view;
      view.camera = camera;
      view.view = camera->worldToCameraMatrix();
      view.projection = camera->projectionMatrix();
      view.position = camera->transform().position();
      view.viewport = camera->viewport();
      view.farClip = camera->farClipPlane();
      view.invertCulling = invertCulling_;
      runGuarded("draw camera", camera, [&] { backend_->drawCamera(view, stats_); });
      ++stats_.cameras;
    }
    runCallbacks(false, *camera);
  }
  if (draw) runGuarded("end frame", nullptr, [&] { backend_->endFrame(stats_); });
  rendering_ = false;
  settleCallbacks();
}

bool Renderer::saveScreenshot(const std::string& path) {
  std::string error;
  if (!backend_->saveScreenshot(path, error)) {
    Log::error("Cannot save the screenshot '" + path + "': " + error);
    return false;
  }
  Log::info("Screenshot saved: " + path);
  return true;
}

Renderer& Renderer::of(const Scene& scene) { return scene.services().require<Renderer>(); }

Renderer& Renderer::ensure(Scene& scene) {
  if (auto* existing = scene.services().get<Renderer>()) return *existing;
  // The scene's services own the renderer; the frame system list is given a reference to that same
  // object.
  Renderer& made = *scene.services().add(std::make_unique<Renderer>(scene));
  scene.addSystem(made, system_order::kRender);
  return made;
}

}  // namespace engine
