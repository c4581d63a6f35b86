/*
 * Turns a shape name and its parameters into a mesh. buildMesh and meshDescriptionProblem both go
 * through generate, one keeping the mesh and the other only the error text, so they agree on what
 * is valid.
 */
#include "platform/render/mesh_description.h"

#include <array>
#include <string_view>

#include "platform/core/errors.h"
#include "platform/render/procedural_mesh.h"

namespace engine {

namespace {

// Used only for the message text; generate's chain of comparisons decides what is accepted, so a
// new shape must be added in both places.
constexpr std::array<std::string_view, 10> kShapes{"box",   "sphere", "cylinder", "tube",     "capsule",
                                                   "torus", "plane",  "ramp",     "pathTube", "ribbon"};

// Only 0 means unset: a sphere with 0 segments and 0 rings gets 24 and 12, while a negative count
// is passed on to the generator unchanged.
int orUsual(int count, int usual) { return count != 0 ? count : usual; }

Mesh generate(const MeshDescription& d) {
  const std::string_view shape = d.shape;
  if (shape == "box") return makeBox(d.size);
  if (shape == "sphere") return makeSphere(d.radius, orUsual(d.segments, 24), orUsual(d.rings, 12));
  if (shape == "cylinder") return makeCylinder(d.radius, d.height, orUsual(d.segments, 24));
  if (shape == "tube") return makeTube(d.radius, d.innerRadius, d.height, orUsual(d.segments, 24));
  if (shape == "capsule") return makeCapsule(d.radius, d.height, orUsual(d.segments, 16), orUsual(d.rings, 6));
  if (shape == "torus") return makeTorus(d.majorRadius, d.minorRadius, orUsual(d.segments, 32), orUsual(d.rings, 12));
  if (shape == "plane") return makePlane(d.width, d.length, d.cellsX, d.cellsZ);
  if (shape == "ramp") return makeRamp(d.width, d.height, d.length);
  if (shape == "pathTube") return makePathTube(d.path, d.radius, orUsual(d.segments, 12));
  if (shape == "ribbon") return makeRibbon(d.path, d.width, d.up);
  throw EngineError("unknown mesh shape \"" + d.shape + "\" (expected one of " + meshShapeNames() + ")");
}

}  // namespace

std::string meshShapeNames() {
  std::string names;
  for (std::string_view s : kShapes) {
    if (!names.empty()) names += ", ";
    names += s;
  }
  return names;
}

std::shared_ptr<const Mesh> buildMesh(const MeshDescription& description) {
  return std::make_shared<const Mesh>(generate(description));
}

std::string meshDescriptionProblem(const MeshDescription& description) {
  try {
    // The full mesh is generated and discarded, so a check takes as long as a build. Exceptions
    // other than EngineError pass through to the caller.
    generate(description);
  } catch (const EngineError& e) {
    return e.what();
  }
  return {};
}

}  // namespace engine
