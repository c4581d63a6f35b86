// A procedural mesh described by parameters, so that content files can give an object its shape
// without storing vertices. Each shape reads only its own parameters (listed beside them) and
// ignores the rest.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/math/types.h"
#include "platform/render/mesh.h"

namespace engine {

struct MeshDescription {
  // "box", "sphere", "cylinder", "tube", "capsule", "torus", "plane", "ramp", "pathTube" or "ribbon".
  std::string shape = "box";
  Vec3 size{1.0f};            // box: edge lengths (m)
  float radius = 0.5f;        // sphere, cylinder, capsule, pathTube; tube: the outer radius (m)
  float innerRadius = 0.25f;  // tube (m)
  float majorRadius = 0.5f;   // torus: to the centre of the ring's tube (m)
  float minorRadius = 0.1f;   // torus: of the ring's tube (m)
  float height = 1.0f;        // cylinder, tube, capsule (caps included), ramp (m)
  float width = 1.0f;         // ramp, ribbon; plane along x (m)
  float length = 1.0f;        // ramp; plane along z (m)
  int segments = 0;           // around the axis; 0 picks the shape's usual count
  int rings = 0;              // sphere pole to pole, capsule per cap, torus around its tube; 0: usual
  int cellsX = 1;             // plane
  int cellsZ = 1;             // plane
  std::vector<Vec3> path;     // pathTube, ribbon: at least two points (m)
  Vec3 up{0.0f, 1.0f, 0.0f};  // ribbon: the side its face turns to
};

// Every shape name a description accepts, for messages: "box, sphere, ...".
std::string meshShapeNames();

// Generates the mesh. Throws EngineError for an unknown shape or parameters the shape refuses.
std::shared_ptr<const Mesh> buildMesh(const MeshDescription& description);

// Why `description` cannot be built, or an empty text when it can.
std::string meshDescriptionProblem(const MeshDescription& description);

}  // namespace engine
