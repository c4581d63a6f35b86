/*
 * Builds a tree from a trunk cylinder and two spheres, each tinted before it is appended so that
 * one mesh carries all the colours.
 */
#include "platform/world/prop_meshes.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/procedural_mesh.h"

namespace engine {

Mesh makeTreeMesh(float height, float shade) {
  // For a height of 6 the radius is 0.18 + 0.12 = 0.30 and the length 2.7.
  Mesh tree = makeCylinder(0.18f * height / 6.0f + 0.12f, height * 0.45f, 8);
  tree.tint(Vec3(0.40f, 0.28f, 0.18f));
  Mesh crown = makeSphere(height * 0.28f, 10, 7);
  crown.tint(Vec3(0.17f + 0.05f * shade, 0.38f + 0.08f * shade, 0.14f));
  // The stretch applies before the shift, so it does not move the crown's centre.
  tree.append(crown, glm::translate(Mat4(1.0f), Vec3(0.0f, height * 0.55f, 0.0f)) *
                         glm::scale(Mat4(1.0f), Vec3(1.0f, 1.25f, 1.0f)));
  Mesh lower = makeSphere(height * 0.22f, 10, 7);
  lower.tint(Vec3(0.15f + 0.04f * shade, 0.33f + 0.06f * shade, 0.12f));
  tree.append(lower, glm::translate(Mat4(1.0f), Vec3(height * 0.12f, height * 0.36f, 0.05f)));
  // The trunk's mesh is centred on its middle: lift the whole tree onto its foot.
  Mesh placed;
  placed.append(tree, glm::translate(Mat4(1.0f), Vec3(0.0f, height * 0.225f, 0.0f)));
  return placed;
}

}  // namespace engine
