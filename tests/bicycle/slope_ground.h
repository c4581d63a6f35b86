// A plane of ground for ride tests, as a box or as a heightfield: level, or tilted by a grade
// whose downhill direction is a heading (degrees, 0 = world +z, 90 = world +x). Its surface passes
// through the world origin and is tagged "Ground", like the game's terrain surface.
#pragma once

#include <cmath>
#include <utility>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/math/angles.h"
#include "platform/physics/colliders.h"

namespace slope_ground {

enum class Kind { Box, Heightfield };

inline const char* name(Kind kind) { return kind == Kind::Box ? "box" : "heightfield"; }

// Height of the plane at (x, z) (m).
inline float heightAt(float gradeDegrees, float downhillHeading, float x, float z) {
  const float h = downhillHeading * engine::kDegToRad;
  return -std::tan(gradeDegrees * engine::kDegToRad) * (x * std::sin(h) + z * std::cos(h));
}

inline engine::GameObject& build(engine::Scene& scene, Kind kind, float gradeDegrees, float downhillHeading) {
  engine::GameObject& ground = scene.createObject("Ground");
  ground.setTag("Ground");
  if (kind == Kind::Box) {
    // A positive pitch takes the box's +z edge down: downhill along its own forward axis.
    ground.transform().setRotation(engine::fromEuler(gradeDegrees, downhillHeading, 0.0f));
    ground.transform().setPosition(-0.5f * ground.transform().up());
    ground.addComponent<engine::BoxCollider>().setSize({600.0f, 1.0f, 600.0f});
  } else {
    engine::HeightfieldCollider::Grid grid;
    grid.columns = grid.rows = 151;
    grid.cellSpacing = 4.0f;
    grid.origin = engine::Vec3(-300.0f, 0.0f, -300.0f);
    grid.heights.resize(static_cast<std::size_t>(grid.columns * grid.rows));
    for (int row = 0; row < grid.rows; ++row) {
      for (int column = 0; column < grid.columns; ++column) {
        grid.heights[static_cast<std::size_t>(row * grid.columns + column)] =
            heightAt(gradeDegrees, downhillHeading, grid.origin.x + 4.0f * column, grid.origin.z + 4.0f * row);
      }
    }
    ground.addComponent<engine::HeightfieldCollider>().setGrid(std::move(grid));
  }
  return ground;
}

}  // namespace slope_ground
