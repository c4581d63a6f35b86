/*
 * Places a spline, held in the object's own space, into the world: queries convert through the
 * transform, and a change of points or looping builds a new spline. The debug line is a separate
 * child object that refreshDebugLine replaces as a whole, on enabling and on setting the draw flag
 * while active.
 */
#include "platform/paths/camera_path.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/core/type_registry.h"
#include "platform/core/value_range.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/procedural_mesh.h"

namespace engine {

namespace {

constexpr int kDebugSamplesPerSegment = 16;
constexpr const char* kDebugLineName = "Path Debug Line";

}  // namespace

// The looped flag is read from the old spline before the assignment replaces it, so it carries
// over.
void CameraPath::setPoints(std::vector<Vec3> points) { spline_ = CatmullRomSpline(std::move(points), looped()); }

// The spline's constructor takes its points by value, so the list is copied out of the old spline
// before that is overwritten.
void CameraPath::setLooped(bool looped) { spline_ = CatmullRomSpline(points(), looped); }

float CameraPath::closestPosition(const Vec3& target, int startSegment, int searchRadius, int stepsPerSegment) const {
  // The control points are local, so the target is brought into their space; w = 1 makes the
  // translation count.
  const Vec3 local = Vec3(glm::inverse(transform().localToWorldMatrix()) * Vec4(target, 1.0f));
  return spline_.closestPosition(local, startSegment, searchRadius, stepsPerSegment);
}

Vec3 CameraPath::worldPointAt(float position) const {
  return Vec3(transform().localToWorldMatrix() * Vec4(spline_.pointAt(position), 1.0f));
}

void CameraPath::setDrawInDebug(bool draw) {
  drawInDebug_ = draw;
  if (isActiveAndEnabled()) refreshDebugLine();  // otherwise onEnable builds it
}

void CameraPath::onEnable() { refreshDebugLine(); }

void CameraPath::onDestroy() {
  if (GameObject* line = debugLine_.get()) scene().destroy(*line);
}

void CameraPath::refreshDebugLine() {
  // The earlier line goes before the early return below, which is how switching the drawing off
  // removes it.
  if (GameObject* old = debugLine_.get()) scene().destroy(*old);
  debugLine_ = nullptr;
  const int segments = segmentCount();
  if (!drawInDebug_ || segments == 0) return;
  std::vector<Vec3> samples;
  // Three segments give 48 steps and 49 samples, as both ends are included.
  const int count = segments * kDebugSamplesPerSegment;
  samples.reserve(static_cast<std::size_t>(count) + 1);
  for (int i = 0; i <= count; ++i) {
    // Dividing by the samples per segment gives segment units: i = 24 is position 1.5, the middle
    // of the second segment's parameter range.
    samples.push_back(spline_.pointAt(static_cast<float>(i) / static_cast<float>(kDebugSamplesPerSegment)));
  }
  if (looped()) samples.back() = samples.front();  // close the seam exactly
  Material material;
  material.baseColor = debugColor;
  material.unlit = true;
  Scene::ConstructionBatch batch(scene());
  GameObject& line = scene().createObject(kDebugLineName, &transform());
  auto& renderer =
      line.addComponent<MeshRenderer>(std::make_shared<const Mesh>(makePathTube(samples, debugRadius, 6)), material);
  renderer.setCastShadows(false);
  debugLine_ = line;
}

void registerPathTypes(TypeRegistry& registry) {
  // Points, looped and drawInDebug need their setters, which rebuild the spline or the line;
  // colour and radius are plain fields, read when the line is next built.
  registry.add<CameraPath>("CameraPath")
      .property("points", &CameraPath::points, [](CameraPath& p, const std::vector<Vec3>& v) { p.setPoints(v); })
      .property("looped", &CameraPath::looped, &CameraPath::setLooped)
      .field("debugColor", &CameraPath::debugColor)
      .field("debugRadius", &CameraPath::debugRadius, ranges::kLength)
      .property("drawInDebug", &CameraPath::drawInDebug, &CameraPath::setDrawInDebug)
      .method("SetDrawInDebug", &CameraPath::setDrawInDebug);
}

}  // namespace engine
