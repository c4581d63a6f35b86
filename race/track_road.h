// Where the loaded track's road runs: the centre line laid by the ground layout on the track's
// terrain (the object tagged "Terrain").
#pragma once

#include <vector>

#include "platform/math/types.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

struct TrackRoadLine {
  engine::GameObject* owner = nullptr;                    // the terrain object; null when there is no road
  const std::vector<engine::Vec3>* centreLine = nullptr;  // world points (m), at least two
};

TrackRoadLine findTrackRoad(const engine::Scene& scene);
