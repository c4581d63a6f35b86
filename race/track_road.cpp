/*
 * Hands out a pointer to the layout's line, not a copy; no terrain, no layout or a single point
 * gives nulls.
 */
#include "race/track_road.h"

#include "platform/core/scene.h"
#include "platform/world/ground_layout.h"

TrackRoadLine findTrackRoad(const engine::Scene& scene) {
  engine::GameObject* terrain = scene.findWithTag("Terrain");
  auto* layout = terrain ? terrain->getComponent<engine::GroundLayout>() : nullptr;
  if (!layout || layout->roadCentreLine().size() < 2) return {};
  return {terrain, &layout->roadCentreLine()};
}
