/*
 * Builds triangle meshes from a few numbers, a path or a height grid. A generator first checks its
 * parameters, then appends vertices with their normals, joins them by index, and last has the
 * winding settled from those normals. Most round shapes are a flat (u, v) grid bent by a lambda,
 * so they differ mainly in that lambda. Path shapes first compute a frame per point and place
 * vertices around it. Because winding follows the normals, a wrong normal sign also turns the
 * triangle to face the other way.
 */
#include "platform/render/procedural_mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "platform/core/errors.h"
#include "platform/math/vectors.h"

namespace engine {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kPi = std::numbers::pi_v<float>;

void requirePositive(const char* shape, const char* parameter, float value) {
  // Written as a negated comparison so that NaN, which fails every comparison, is rejected too;
  // isfinite then catches infinity.
  if (!(value > 0.0f) || !std::isfinite(value)) {
    throw EngineError(std::string(shape) + ": " + parameter + " must be a positive number (got " +
                      std::to_string(value) + ")");
  }
}

void requireAtLeast(const char* shape, const char* parameter, int value, int minimum) {
  if (value < minimum) {
    throw EngineError(std::string(shape) + ": " + parameter + " must be at least " + std::to_string(minimum) +
                      " (got " + std::to_string(value) + ")");
  }
}

std::uint32_t addVertex(Mesh& mesh, const Vec3& position, const Vec3& normal, const Vec2& uv) {
  mesh.vertices.push_back({position, normal, uv, Vec3(1.0f)});
  return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
}

// The corners must run around the outline, since both triangles share the diagonal a-c. Either
// direction will do where orientTrianglesToNormals runs afterwards.
void addQuad(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
}

// A grid of (columns + 1) x (rows + 1) vertices from `at(u, v)` with u, v in [0, 1], joined into
// quads. The generators below are all such grids (a lathe, a sweep, a plane).
template <class At>
void addGrid(Mesh& mesh, int columns, int rows, At at) {
  // Indices start after the vertices already present, so several grids can go into one mesh, as
  // the cylinder and tube do.
  const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
  for (int r = 0; r <= rows; ++r) {
    for (int c = 0; c <= columns; ++c) {
      // The last column lands on u = 1 exactly. On closed shapes it repeats the positions of
      // column 0, which lets the texture run to 1 at the seam instead of jumping back: 24 segments
      // give 25 columns.
      const float u = static_cast<float>(c) / static_cast<float>(columns);
      const float v = static_cast<float>(r) / static_cast<float>(rows);
      Vec3 position, normal;
      at(u, v, position, normal);
      addVertex(mesh, position, normal, Vec2(u, v));
    }
  }
  const auto stride = static_cast<std::uint32_t>(columns + 1);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const std::uint32_t i = base + static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(c);
      // With 2 columns the stride is 3, so the first cell joins vertices 0, 1, 4 and 3.
      addQuad(mesh, i, i + 1, i + stride + 1, i + stride);
    }
  }
}

// A flat disc of `radius` at height y, facing up or down.
void addDisc(Mesh& mesh, float radius, float innerRadius, float y, bool facingUp, int segments) {
  const Vec3 normal = facingUp ? kUp : -kUp;
  addGrid(mesh, segments, 1, [&](float u, float v, Vec3& p, Vec3& n) {
    const float angle = u * kTwoPi;
    // With innerRadius 0 the whole first row falls on the centre, so one triangle of each quad has
    // no area and the other forms the pie slice.
    const float r = innerRadius + (radius - innerRadius) * v;
    p = Vec3(std::cos(angle) * r, y, std::sin(angle) * r);
    n = normal;
  });
}

// Right-hand frame along a path: per point a unit tangent and a side vector across it.
void pathFrames(const std::vector<Vec3>& path, const Vec3& up, std::vector<Vec3>& tangents, std::vector<Vec3>& sides) {
  const std::size_t n = path.size();
  tangents.resize(n);
  sides.resize(n);
  // Reads path[1], so callers run requirePath first.
  Vec3 lastSide = normalizeOrZero(glm::cross(up, path[1] - path[0]));
  // The path starts parallel to `up`, or its first two points coincide, so there is no side to
  // derive. An axis well away from `up` stands in until a usable direction appears.
  if (glm::length(lastSide) == 0.0f) lastSide = glm::abs(up.y) < 0.9f ? kUp : kRight;
  for (std::size_t i = 0; i < n; ++i) {
    // An inner point takes its direction from both neighbours, which smooths bends; the two end
    // points use their single segment.
    const Vec3 ahead = path[std::min(i + 1, n - 1)] - path[i > 0 ? i - 1 : 0];
    tangents[i] = normalizeOrZero(ahead);
    Vec3 side = normalizeOrZero(glm::cross(up, tangents[i]));
    // Where the path runs along `up` the cross product vanishes, and keeping the previous side
    // stops the strip or pipe from collapsing to zero width there.
    if (glm::length(side) == 0.0f) side = lastSide;
    sides[i] = side;
    lastSide = side;
  }
}

void requirePath(const char* shape, const std::vector<Vec3>& path) {
  if (path.size() < 2) {
    throw EngineError(std::string(shape) + ": the path needs at least 2 points (got " + std::to_string(path.size()) +
                      ")");
  }
}

}  // namespace

void orientTrianglesToNormals(Mesh& mesh) {
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const Vertex& a = mesh.vertices[mesh.indices[t]];
    const Vertex& b = mesh.vertices[mesh.indices[t + 1]];
    const Vertex& c = mesh.vertices[mesh.indices[t + 2]];
    // Worked case: corners (0,0,0), (1,0,0), (0,0,1) give the cross product (0,-1,0). With normals
    // pointing to +y the dot product is -3, so the order stays; with normals to -y it is 3 and two
    // corners swap. Triangles without area give 0 and are left alone.
    const Vec3 faceCross = glm::cross(b.position - a.position, c.position - a.position);
    // In a left-handed frame a triangle that winds counter-clockwise towards the viewer has its
    // cross product pointing away from the viewer.
    if (glm::dot(faceCross, a.normal + b.normal + c.normal) > 0.0f) std::swap(mesh.indices[t + 1], mesh.indices[t + 2]);
  }
}

namespace {

// Joins a grid of (columns + 1) x (rows + 1) vertices into quads, as addGrid does, each triangle
// wound to face along its vertices' normals (what orientTrianglesToNormals makes of them).
void addGridQuadsFacingNormals(Mesh& mesh, int columns, int rows) {
  const std::size_t first = mesh.indices.size();
  mesh.indices.resize(first + static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows) * 6);
  // The indices are sized once and filled through this pointer, so nothing may grow the vector
  // before the loops end.
  std::uint32_t* out = mesh.indices.data() + first;
  const auto stride = static_cast<std::uint32_t>(columns + 1);
  const Vertex* vertices = mesh.vertices.data();
  const auto addFacing = [&out, vertices](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const Vertex &va = vertices[a], &vb = vertices[b], &vc = vertices[c];
    const Vec3 faceCross = glm::cross(vb.position - va.position, vc.position - va.position);
    if (glm::dot(faceCross, va.normal + vb.normal + vc.normal) > 0.0f) std::swap(b, c);
    *out++ = a;
    *out++ = b;
    *out++ = c;
  };
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      // Unlike addGrid there is no base offset: the grid's vertices must be the first ones in the
      // mesh.
      const std::uint32_t i = static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(c);
      addFacing(i, i + 1, i + stride + 1);
      addFacing(i, i + stride + 1, i + stride);
    }
  }
}

}  // namespace

Mesh makeBox(const Vec3& size) {
  requirePositive("box", "size.x", size.x);
  requirePositive("box", "size.y", size.y);
  requirePositive("box", "size.z", size.z);
  Mesh mesh;
  const Vec3 h = size * 0.5f;
  const Vec3 axes[3] = {kRight, kUp, kForward};
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {1.0f, -1.0f}) {
      // Each face gets four vertices of its own, 24 in all, because corners shared between faces
      // could not carry three different flat normals.
      const Vec3 normal = axes[axis] * sign;
      const Vec3 tangentU = axes[(axis + 1) % 3];
      const Vec3 tangentV = axes[(axis + 2) % 3];
      const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
      for (int corner = 0; corner < 4; ++corner) {
        // Corners run (0,0), (1,0), (1,1), (0,1), around the outline as addQuad needs.
        const float u = (corner == 1 || corner == 2) ? 1.0f : 0.0f;
        const float v = (corner >= 2) ? 1.0f : 0.0f;
        // The sum is a corner of a cube reaching from -1 to 1, scaled per axis by the half size.
        // For size (2, 4, 6), corner 2 of the +x face is (1, 1, 1) * (1, 2, 3) = (1, 2, 3).
        const Vec3 p = (normal + tangentU * (u * 2.0f - 1.0f) + tangentV * (v * 2.0f - 1.0f)) * h;
        addVertex(mesh, p, normal, Vec2(u, v));
      }
      addQuad(mesh, base, base + 1, base + 2, base + 3);
    }
  }
  orientTrianglesToNormals(mesh);
  return mesh;
}

Mesh makeRamp(float width, float height, float length) {
  requirePositive("ramp", "width", width);
  requirePositive("ramp", "height", height);
  requirePositive("ramp", "length", length);
  Mesh mesh;
  const float x = width * 0.5f;
  // Perpendicular to the incline (0, height, length): the products length * height and -height *
  // length cancel.
  const Vec3 slope = glm::normalize(Vec3(0.0f, length, -height));
  auto face = [&](std::initializer_list<Vec3> corners, const Vec3& normal) {
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    int i = 0;
    for (const Vec3& c : corners) {
      // The uv is in metres, dropping the axis the face mostly looks along. The incline counts as
      // facing z once it is steeper than 30 degrees: height 3 over length 4 gives a normal z of
      // -0.6, so its v follows y rather than z.
      const Vec2 uv = std::abs(normal.x) > 0.5f ? Vec2(c.z, c.y) : Vec2(c.x + x, std::abs(normal.z) > 0.5f ? c.y : c.z);
      addVertex(mesh, c, normal, uv);
      ++i;
    }
    // The two side faces have three corners, the other faces four.
    if (i == 4) {
      addQuad(mesh, base, base + 1, base + 2, base + 3);
    } else {
      mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2});
    }
  };
  face({{-x, 0, 0}, {x, 0, 0}, {x, height, length}, {-x, height, length}}, slope);
  face({{-x, 0, 0}, {x, 0, 0}, {x, 0, length}, {-x, 0, length}}, -kUp);
  face({{-x, 0, length}, {x, 0, length}, {x, height, length}, {-x, height, length}}, kForward);
  face({{-x, 0, 0}, {-x, 0, length}, {-x, height, length}}, -kRight);
  face({{x, 0, 0}, {x, 0, length}, {x, height, length}}, kRight);
  orientTrianglesToNormals(mesh);
  return mesh;
}

Mesh makePlane(float sizeX, float sizeZ, int cellsX, int cellsZ) {
  requirePositive("plane", "sizeX", sizeX);
  requirePositive("plane", "sizeZ", sizeZ);
  requireAtLeast("plane", "cellsX", cellsX, 1);
  requireAtLeast("plane", "cellsZ", cellsZ, 1);
  Mesh mesh;
  addGrid(mesh, cellsX, cellsZ, [&](float u, float v, Vec3& p, Vec3& n) {
    // Subtracting 0.5 centres the plane on the origin: sizeX 10 with 2 cells puts vertices at x =
    // -5, 0 and 5.
    p = Vec3((u - 0.5f) * sizeX, 0.0f, (v - 0.5f) * sizeZ);
    n = kUp;
  });
  orientTrianglesToNormals(mesh);
  return mesh;
}

Mesh makeSphere(float radius, int segments, int rings) {
  requirePositive("sphere", "radius", radius);
  requireAtLeast("sphere", "segments", segments, 3);
  // A single ring would leave only the two poles, with no surface between them.
  requireAtLeast("sphere", "rings", rings, 2);
  Mesh mesh;
  addGrid(mesh, segments, rings, [&](float u, float v, Vec3& p, Vec3& n) {
    const float polar = v * kPi;
    const float azimuth = u * kTwoPi;
    // v = 0 is the bottom pole and v = 1 the top one. The vector already has unit length, so it
    // serves as the normal and, scaled by the radius, as the position.
    n = Vec3(std::sin(polar) * std::cos(azimuth), -std::cos(polar), std::sin(polar) * std::sin(azimuth));
    p = n * radius;
  });
  orientTrianglesToNormals(mesh);
  return mesh;
}

Mesh makeCylinder(float radius, float height, int segments) {
  requirePositive("cylinder", "radius", radius);
  requirePositive("cylinder", "height", height);
  requireAtLeast("cylinder", "segments", segments, 3);
  Mesh mesh;
  const float half = height * 0.5f;
  addGrid(mesh, segments, 1, [&](float u, float v, Vec3& p, Vec3& n) {
    const float angle = u * kTwoPi;
    n = Vec3(std::cos(angle), 0.0f, std::sin(angle));
    p = n * radius + Vec3(0.0f, -half + v * height, 0.0f);
  });
  // The caps bring their own rim vertices instead of sharing the wall's, which keeps the edge
  // between wall and cap sharp in the shading.
  addDisc(mesh, radius, 0.0f, half, true, segments);
  addDisc(mesh, radius, 0.0f, -half, false, segments);
  orientTrianglesToNormals(mesh);
  return mesh;
}

Mesh makeTube(float outerRadius, float innerRadius, float height, int segments) {
  requirePositive("tube", "outerRadius", outerRadius);
  requirePositive("tube", "innerRadius", innerRadius);
  requirePositive("tube", "height", height);
  requireAtLeast("tube", "segments", segments, 3);
  // Equal radii would leave a wall without thickness and end rings without area.
  if (innerRadius >= outerRadius) {
    throw EngineError("tube: innerRadius must be smaller than outerRadius (got " + std::to_string(innerRadius) +
                      " and " + std::to_string(outerRadius) + ")");
  }
  Mesh mesh;
  const float half = height * 0.5f;
  for (float side : {1.0f, -1.0f}) {
    const float radius = side > 0.0f ? outerRadius : innerRadius;
    addGrid(mesh, segments, 1, [&](float u, float v, Vec3& p, Vec3& n) {
      const float angle = u * kTwoPi;
      const Vec3 radial(std::cos(angle), 0.0f, std::sin(angle));
      // The inner wall's normals point towards the axis, so the winding step makes it visible from
      // inside the bore.
      n = radial * side;
      p = radial * radius + Vec3(0.0f, -half + v * height, 0.0f);
    });
  }
  addDisc(mesh, outerRadius, innerRadius, half, true, segments);
  addDisc(mesh, outerRadius, innerRadius, -half, false, segments);
  orientTrianglesToNormals(mesh);
  return mesh;
}

Mesh makeCapsule(float radius, float height, int segments, int capRings) {
  requirePositive("capsule", "radius", radius);
  requirePositive("capsule", "height", height);
  requireAtLeast("capsule", "segments", segments, 3);
  requireAtLeast("capsule", "capRings", capRings, 1);
  if (height < 2.0f * radius) {
    throw EngineError("capsule: height must be at least twice the radius (got " + std::to_string(height) +
                      " for radius " + std::to_string(radius) + ")");
  }
  Mesh mesh;
  // Zero when height is exactly twice the radius; the body then has no length and the shape is a
  // sphere.
  const float halfBody = height * 0.5f - radius;
  // One lathe from the bottom pole to the top one; the middle row pair is the straight body.
  const int rows = capRings * 2 + 1;
  addGrid(mesh, segments, rows, [&](float u, float v, Vec3& p, Vec3& n) {
    // Recovers the whole row number from v; rounding absorbs the error of the division in addGrid.
    const int row = static_cast<int>(std::lround(v * static_cast<float>(rows)));
    const bool upper = row > capRings;
    // The equator is used twice, once per cap. With capRings 6 there are rows 0 to 13, and rows 6
    // and 7 both map to capRow 6, a polar angle of 90 degrees, one at -halfBody and one at
    // +halfBody. The quads between them are the straight wall.
    const int capRow = upper ? row - 1 : row;  // 0..2*capRings over the two caps
    const float polar = static_cast<float>(capRow) / static_cast<float>(capRings * 2) * kPi;
    const float azimuth = u * kTwoPi;
    n = Vec3(std::sin(polar) * std::cos(azimuth), -std::cos(polar), std::sin(polar) * std::sin(azimuth));
    p = n * radius + Vec3(0.0f, upper ? halfBody : -halfBody, 0.0f);
  });
  orientTrianglesToNormals(mesh);
  return mesh;
}

Mesh makeTorus(float majorRadius, float minorRadius, int majorSegments, int minorSegments) {
  requirePositive("torus", "majorRadius", majorRadius);
  requirePositive("torus", "minorRadius", minorRadius);
  requireAtLeast("torus", "majorSegments", majorSegments, 3);
  requireAtLeast("torus", "minorSegments", minorSegments, 3);
  Mesh mesh;
  addGrid(mesh, majorSegments, minorSegments, [&](float u, float v, Vec3& p, Vec3& n) {
    const float major = u * kTwoPi;
    const float minor = v * kTwoPi;
    const Vec3 radial(std::cos(major), 0.0f, std::sin(major));
    // The minor angle turns from outward to up. For radii 1 and 0.25 the surface reaches 1.25 from
    // the axis at angle 0, height 0.25 at a quarter turn, and 0.75 from the axis at half a turn.
    n = radial * std::cos(minor) + kUp * std::sin(minor);
    p = radial * majorRadius + n * minorRadius;
  });
  orientTrianglesToNormals(mesh);
  return mesh;
}

Mesh makeRibbon(const std::vector<Vec3>& path, float width, const Vec3& up) {
  requirePath("ribbon", path);
  requirePositive("ribbon", "width", width);
  std::vector<Vec3> tangents, sides;
  pathFrames(path, up, tangents, sides);
  Mesh mesh;
  float distance = 0.0f;
  const auto stride = 2u;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (i > 0) distance += glm::length(path[i] - path[i - 1]);
    const Vec3 normal = normalizeOrZero(glm::cross(tangents[i], sides[i]));
    // A side taken from `up` already gives a normal on the side of `up`; the flip matters where
    // pathFrames carried over an earlier side. Coincident points can leave no normal at all, and
    // then `up` itself is used.
    const Vec3 faceNormal = glm::dot(normal, up) >= 0.0f ? normal : -normal;
    const Vec3 n = glm::length(faceNormal) > 0.0f ? faceNormal : up;
    // Dividing by the width keeps the texture's proportions: at 10 m along a 4 m wide strip, uv.y
    // is 2.5.
    addVertex(mesh, path[i] - sides[i] * (width * 0.5f), n, Vec2(0.0f, distance / width));
    addVertex(mesh, path[i] + sides[i] * (width * 0.5f), n, Vec2(1.0f, distance / width));
    if (i > 0) {
      // Two vertices per point, left then right: at i = 1 the quad is 0, 1, 3, 2, which goes
      // around the outline.
      const auto b = static_cast<std::uint32_t>((i - 1) * stride);
      addQuad(mesh, b, b + 1, b + 3, b + 2);
    }
  }
  orientTrianglesToNormals(mesh);
  return mesh;
}

Mesh makePathTube(const std::vector<Vec3>& path, float radius, int segments) {
  requirePath("path tube", path);
  requirePositive("path tube", "radius", radius);
  requireAtLeast("path tube", "segments", segments, 3);
  const Vec3 dir = normalizeOrZero(path[1] - path[0]);
  // Within about 26 degrees of vertical, the first segment would give a poorly defined side
  // against kUp, so kRight takes over. Only that segment decides; later stretches along `up` rely
  // on the side carried over in pathFrames.
  const Vec3 up = std::abs(glm::dot(dir, kUp)) > 0.9f ? kRight : kUp;
  std::vector<Vec3> tangents, sides;
  pathFrames(path, up, tangents, sides);
  Mesh mesh;
  const int rows = static_cast<int>(path.size()) - 1;
  addGrid(mesh, segments, rows, [&](float u, float v, Vec3& p, Vec3& n) {
    // Each grid row is one path point, so v advances evenly per point, not per metre.
    const auto i = static_cast<std::size_t>(std::lround(v * static_cast<float>(rows)));
    const Vec3 binormal = normalizeOrZero(glm::cross(tangents[i], sides[i]));
    const float angle = u * kTwoPi;
    // Side and binormal span the plane across the path, so the angle sweeps a circle around it.
    n = sides[i] * std::cos(angle) + binormal * std::sin(angle);
    p = path[i] + n * radius;
  });
  orientTrianglesToNormals(mesh);
  return mesh;
}

Mesh makeHeightfieldMesh(const Heightfield& field) {
  if (field.samplesX < 2 || field.samplesZ < 2 ||
      field.heights.size() != static_cast<std::size_t>(field.samplesX) * static_cast<std::size_t>(field.samplesZ)) {
    throw EngineError("heightfield mesh: the grid needs at least 2 x 2 samples and one height per sample");
  }
  Mesh mesh;
  mesh.vertices.reserve(field.heights.size());
  const int columns = field.samplesX - 1;
  const int rows = field.samplesZ - 1;
  // The grid is checked above: the samples are read straight from the heights, row by row.
  const auto stride = static_cast<std::size_t>(field.samplesX);
  const auto height = [&](int x, int z) {
    return field.heights[static_cast<std::size_t>(z) * stride + static_cast<std::size_t>(x)];
  };
  for (int z = 0; z <= rows; ++z) {
    for (int x = 0; x <= columns; ++x) {
      // Central differences give smooth shading across cells.
      const int x0 = std::max(x - 1, 0), x1 = std::min(x + 1, columns);
      const int z0 = std::max(z - 1, 0), z1 = std::min(z + 1, rows);
      // At the border only one neighbour exists, so the distance is one spacing instead of two.
      // The check for 2 x 2 samples guarantees that x0 and x1 differ.
      const float dx = static_cast<float>(x1 - x0) * field.spacing;
      const float dz = static_cast<float>(z1 - z0) * field.spacing;
      // The normal leans away from rising ground: a height gain of 2 m over 2 m along x gives (-1,
      // 1, 0) before normalising.
      const Vec3 normal =
          glm::normalize(Vec3(-(height(x1, z) - height(x0, z)) / dx, 1.0f, -(height(x, z1) - height(x, z0)) / dz));
      const Vec3 position(static_cast<float>(x) * field.spacing, height(x, z), static_cast<float>(z) * field.spacing);
      mesh.vertices.push_back({position, normal, Vec2(position.x, position.z), Vec3(1.0f)});  // uv in metres
    }
  }
  // Runs after the loops because it reads the finished positions and normals, and it already
  // settles the winding, so no orienting pass follows.
  addGridQuadsFacingNormals(mesh, columns, rows);
  return mesh;
}

}  // namespace engine
