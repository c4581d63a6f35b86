// Meshes generated from parameters. Every shape is centred on its own origin unless it says
// otherwise, has outward unit normals, and winds its front faces counter-clockwise as seen from
// outside (the renderer culls the other side). Bad parameters (too few segments, sizes that are
// not positive) throw EngineError naming the shape and the parameter.
#pragma once

#include <vector>

#include "platform/render/heightfield.h"
#include "platform/render/mesh.h"

namespace engine {

// Box of `size` (m) with one flat face per side; uv 0..1 on every face.
Mesh makeBox(const Vec3& size);
// Ramp (a wedge): `width` (m) across x, rising along +z over `length` (m) from the ground at
// z = 0 to `height` (m), with a vertical back face; the base sits at y = 0.
Mesh makeRamp(float width, float height, float length);
// Horizontal plane facing +y, `sizeX` by `sizeZ` (m), split into cells; uv 0..1 over the plane.
Mesh makePlane(float sizeX, float sizeZ, int cellsX = 1, int cellsZ = 1);
// Sphere of `radius` (m) with `segments` around the y axis and `rings` from pole to pole.
Mesh makeSphere(float radius, int segments = 24, int rings = 12);
// Solid cylinder along y, `height` (m) tall, with flat caps.
Mesh makeCylinder(float radius, float height, int segments = 24);
// Hollow cylinder along y (a pipe or a rim): outer and inner walls joined by flat rings.
Mesh makeTube(float outerRadius, float innerRadius, float height, int segments = 24);
// Capsule along y: `height` (m) is the whole length, caps included (at least 2 * radius).
Mesh makeCapsule(float radius, float height, int segments = 16, int capRings = 6);
// Ring in the xz plane around the y axis: `majorRadius` to the tube's centre, `minorRadius` of
// the tube itself (a tyre).
Mesh makeTorus(float majorRadius, float minorRadius, int majorSegments = 32, int minorSegments = 12);
// Flat strip of `width` (m) along a path of at least two points, its face turned towards `up`
// (a road). uv.x runs 0..1 across, uv.y is the distance along the path divided by the width.
Mesh makeRibbon(const std::vector<Vec3>& path, float width, const Vec3& up = kUp);
// Round pipe of `radius` along a path of at least two points, open at the ends (frame tubes,
// handlebars).
Mesh makePathTube(const std::vector<Vec3>& path, float radius, int segments = 12);
// The surface of a heightfield in its local frame (origin at sample (0, 0)); uv in metres.
Mesh makeHeightfieldMesh(const Heightfield& field);

// Reorders the corners of every triangle so that it winds counter-clockwise seen from the side
// its vertex normals point to. Generators call it so winding never depends on loop order.
void orientTrianglesToNormals(Mesh& mesh);

}  // namespace engine
