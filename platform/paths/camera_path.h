// A path for a camera or a camera cart to move along: a smooth curve through control points
// authored in content, in the path object's own space (see spline.h for the curve and its
// position units). The path can draw itself as a thin unlit line for debugging.
//
// Known limits: the nearest point is found in the path's own space, which is exact under
// movement, rotation and uniform scale of the path object; a non-uniform scale distorts it.
// The debug line is built from the points as they are when it is switched on; switch it off and
// on again after moving points.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/types.h"
#include "platform/paths/spline.h"

namespace engine {

class GameObject;

class CameraPath final : public Component {
 public:
  // Control points, in the object's own space (m).
  const std::vector<Vec3>& points() const { return spline_.points(); }
  void setPoints(std::vector<Vec3> points);
  // Whether the path closes on itself, its last point joining its first.
  bool looped() const { return spline_.looped(); }
  void setLooped(bool looped);

  // Segment count and highest position (segment units).
  int segmentCount() const { return spline_.segmentCount(); }
  float maxPosition() const { return spline_.maxPosition(); }

  // The position (segment units) of the path point nearest the world point `target`, searched
  // within `searchRadius` segments either side of `startSegment` (negative: the whole path), each
  // segment first walked in `stepsPerSegment` pieces. 0 on a path without segments.
  float closestPosition(const Vec3& target, int startSegment, int searchRadius, int stepsPerSegment) const;
  // The world point at a position (segment units; clamped, or wrapped on a looped path).
  Vec3 worldPointAt(float position) const;

  // The debug line: a thin unlit tube along the curve, on a child object.
  bool drawInDebug() const { return drawInDebug_; }
  void setDrawInDebug(bool draw);
  Vec4 debugColor{1.0f, 0.85f, 0.1f, 1.0f};  // RGB 0..1
  float debugRadius = 0.05f;                 // (m)

  void onEnable() override;
  void onDestroy() override;

 private:
  void refreshDebugLine();

  CatmullRomSpline spline_;
  bool drawInDebug_ = false;
  Ref<GameObject> debugLine_;
};

// Registers CameraPath with the type registry.
class TypeRegistry;
void registerPathTypes(TypeRegistry& registry);

}  // namespace engine
