/*
 * Checks the camera's projection and view matrices through the viewport points they produce, where
 * the screen centre is (0.5, 0.5) and z is the distance ahead of the camera. The fixture supplies
 * a scene with one moved and turned camera, so tests build their points from its transform rather
 * than from world axes. Custom matrices are set, compared and then reset, to show that they
 * override the derived ones just until the reset. The last tests make scenes of their own to cover
 * how the main camera is chosen and how bad settings are handled.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/scene.h"
#include "platform/core/window_events.h"
#include "platform/math/angles.h"
#include "platform/render/camera.h"
#include "platform/render/procedural_mesh.h"

namespace {

using engine::Camera;
using engine::Mat4;
using engine::Vec3;

struct CameraFixture : ::testing::Test {
  engine::Scene scene;
  // This initializer calls makeCamera, which uses scene, so scene must stay declared above it.
  Camera& camera = makeCamera("Camera", Vec3(3.0f, 2.0f, -5.0f), Vec3(10.0f, 30.0f, 0.0f));

  Camera& makeCamera(const char* name, const Vec3& position, const Vec3& euler) {
    engine::GameObject& object = scene.createObject(name);
    object.transform().setPosition(position);
    object.transform().setEulerAngles(euler);
    return object.addComponent<Camera>();
  }
};

// S of the mirror: scale x and y of the camera frame before the projection.
Mat4 mirrored(const Mat4& projection, float sx, float sy) {
  // The scale stands on the right, so it acts on camera-space points before the projection.
  // Negating x there leaves depth alone and keeps w, so just the screen x changes sign.
  return projection * glm::scale(Mat4(1.0f), Vec3(sx, sy, 1.0f));
}

TEST_F(CameraFixture, APointStraightAheadProjectsToTheCentreAtItsDistance) {
  const Vec3 ahead = camera.transform().position() + camera.transform().forward() * 12.0f;
  const Vec3 p = camera.worldToViewportPoint(ahead);
  EXPECT_NEAR(p.x, 0.5f, 1e-5f);
  EXPECT_NEAR(p.y, 0.5f, 1e-5f);
  EXPECT_NEAR(p.z, 12.0f, 1e-4f);
}

TEST_F(CameraFixture, RightAndUpOfTheCameraLandRightAndUpOnScreen) {
  const engine::Transform& t = camera.transform();
  const Vec3 ahead = t.position() + t.forward() * 10.0f;
  EXPECT_GT(camera.worldToViewportPoint(ahead + t.right() * 2.0f).x, 0.55f);
  EXPECT_GT(camera.worldToViewportPoint(ahead + t.up()).y, 0.55f);
  // Near and far planes bound GL's depth range.
  const Mat4 vp = camera.projectionMatrix() * camera.worldToCameraMatrix();
  // Points on the two planes are taken through the matrices by hand, because worldToViewportPoint
  // returns distance instead of clip depth. After dividing by w, near must give -1 and far 1.
  const engine::Vec4 nearClip = vp * engine::Vec4(t.position() + t.forward() * camera.nearClipPlane(), 1.0f);
  const engine::Vec4 farClip = vp * engine::Vec4(t.position() + t.forward() * camera.farClipPlane(), 1.0f);
  EXPECT_NEAR(nearClip.z / nearClip.w, -1.0f, 1e-4f);
  EXPECT_NEAR(farClip.z / farClip.w, 1.0f, 1e-3f);
}

TEST_F(CameraFixture, MirrorFlipsOfTheProjectionMirrorTheImage) {
  const engine::Transform& t = camera.transform();
  const Vec3 point = t.position() + t.forward() * 10.0f + t.right() * 2.0f + t.up() * 1.0f;
  const Vec3 plain = camera.worldToViewportPoint(point);
  const Mat4 projection = camera.projectionMatrix();
  struct Case {
    float sx, sy;
  };
  for (const Case c : {Case{-1, 1}, Case{1, -1}, Case{-1, -1}}) {
    // Each mirror is built from the saved projection. Reading it back from the camera would return
    // the previous case's mirror and the flips would add up.
    camera.setProjectionMatrix(mirrored(projection, c.sx, c.sy));
    const Vec3 flipped = camera.worldToViewportPoint(point);
    // A mirror turns about the screen centre, so 0.5 is taken off before the sign is applied: a
    // plain x of 0.6 becomes 0.4.
    EXPECT_NEAR(flipped.x - 0.5f, (plain.x - 0.5f) * c.sx, 1e-5f) << c.sx << " " << c.sy;
    EXPECT_NEAR(flipped.y - 0.5f, (plain.y - 0.5f) * c.sy, 1e-5f) << c.sx << " " << c.sy;
    EXPECT_NEAR(flipped.z, plain.z, 1e-4f);
  }
  camera.resetProjectionMatrix();
  EXPECT_FALSE(camera.hasCustomProjection());
  EXPECT_NEAR(camera.worldToViewportPoint(point).x, plain.x, 1e-6f);
}

TEST_F(CameraFixture, AspectFollowsTheDrawableAndTheViewport) {
  engine::Display& surface = engine::Display::ensure(scene);
  surface.widthPixels = 1920;
  surface.heightPixels = 1080;
  EXPECT_NEAR(camera.aspect(), 16.0f / 9.0f, 1e-5f);
  // The viewport is a fraction of the drawable: half of 1920 is 960, and 960 / 1080 is 8 / 9.
  camera.setViewport({0.0f, 0.0f, 0.5f, 1.0f});
  EXPECT_NEAR(camera.aspect(), 8.0f / 9.0f, 1e-5f);
  // The default projection is rebuilt from the aspect; a custom one stays until reset.
  const Mat4 custom = camera.projectionMatrix();
  // Setting the camera's own current matrix still makes it custom. When the width drops to 1000
  // the default follows the new aspect of 500 / 1080, and the custom one must not move.
  camera.setProjectionMatrix(custom);
  surface.widthPixels = 1000;
  EXPECT_EQ(camera.projectionMatrix(), custom);
  EXPECT_NE(camera.defaultProjectionMatrix(), custom);
  surface.heightPixels = 0;  // a minimised window
  // With no height there is no ratio to compute, so the aspect falls back to 1 instead of dividing
  // by zero.
  EXPECT_EQ(camera.aspect(), 1.0f);
}

TEST_F(CameraFixture, ACustomViewReplacesTheTransformUntilReset) {
  const Mat4 fromTransform = camera.worldToCameraMatrix();
  camera.setWorldToCameraMatrix(Mat4(1.0f));
  EXPECT_EQ(camera.worldToCameraMatrix(), Mat4(1.0f));
  // Moving the transform must not show through while a custom view is set. The old position is put
  // back before the reset, because the view is then derived from the transform again and compared
  // with the first one.
  camera.transform().setPosition(Vec3(100.0f));
  EXPECT_EQ(camera.worldToCameraMatrix(), Mat4(1.0f));
  camera.transform().setPosition(Vec3(3.0f, 2.0f, -5.0f));
  camera.resetWorldToCameraMatrix();
  const Mat4 again = camera.worldToCameraMatrix();
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(again[c][r], fromTransform[c][r], 1e-5f);
}

// Faces turned towards the camera must wind counter-clockwise on screen, or the renderer's back-face
// culling would remove them.
TEST_F(CameraFixture, FacesTurnedToTheCameraWindCounterClockwiseOnScreen) {
  const engine::Mesh box = engine::makeBox(Vec3(2.0f));
  engine::GameObject& boxObject = scene.createObject("Box");
  // The box is placed wholly in front of the camera; a corner behind it would have a negative w,
  // and the divide would flip its place on screen and spoil the winding.
  boxObject.transform().setPosition(camera.transform().position() + camera.transform().forward() * 8.0f);
  boxObject.transform().setEulerAngles(Vec3(20.0f, 35.0f, 10.0f));
  const Mat4 model = boxObject.transform().localToWorldMatrix();
  int facing = 0;
  for (std::size_t i = 0; i < box.indices.size(); i += 3) {
    Vec3 world[3], screen[3];
    for (int k = 0; k < 3; ++k) {
      world[k] = Vec3(model * engine::Vec4(box.vertices[box.indices[i + k]].position, 1.0f));
      screen[k] = camera.worldToViewportPoint(world[k]);
    }
    // The upper 3x3 of the model matrix is enough for normals here because the box is rotated and
    // moved but not scaled. Only the sign of the dot product is used below.
    const Vec3 normal = glm::mat3(model) * box.vertices[box.indices[i]].normal;
    // Under perspective, facing depends on where the triangle is, so the direction runs from one
    // of its corners to the camera rather than along the camera's forward axis.
    const bool towards = glm::dot(normal, camera.transform().position() - world[0]) > 0.0f;
    const Vec3 e1 = screen[1] - screen[0], e2 = screen[2] - screen[0];
    // This is twice the triangle's signed area, positive for counter-clockwise with y up: (0,0),
    // (1,0), (0,1) gives 1 * 1 - 0 * 0 = 1.
    const float signedArea = e1.x * e2.y - e1.y * e2.x;
    EXPECT_EQ(signedArea > 0.0f, towards) << "triangle " << i / 3;
    facing += towards ? 1 : 0;
  }
  // From outside, at least one side of a box is visible, and a side is two triangles. The check
  // also stops the test from passing on a mesh with no triangles.
  EXPECT_GE(facing, 2);
}

TEST(CameraMain, PrefersTheTaggedCameraThenTheFirstEnabledOne) {
  engine::Scene scene;
  EXPECT_EQ(Camera::main(scene), nullptr);
  // The untagged camera is created first, so creation order alone would pick it and the tag has to
  // win. An inactive object and a disabled component both take a camera out of the choice, and
  // null is returned when none is left.
  Camera& first = scene.createObject("First").addComponent<Camera>();
  engine::GameObject& taggedObject = scene.createObject("Tagged");
  taggedObject.setTag(Camera::kMainCameraTag);
  Camera& tagged = taggedObject.addComponent<Camera>();
  EXPECT_EQ(Camera::main(scene), &tagged);
  taggedObject.setActive(false);
  EXPECT_EQ(Camera::main(scene), &first);
  first.setEnabled(false);
  EXPECT_EQ(Camera::main(scene), nullptr);
}

TEST(CameraSettings, RefuseValuesThatBreakTheProjection) {
  engine::Scene scene;
  Camera& camera = scene.createObject("Camera").addComponent<Camera>();
  // A value slightly too large is pulled back to 179, while 500 and NaN are refused with an
  // exception and leave the stored angle as it was. NaN needs its own care because ordered
  // comparisons with it are false.
  camera.setFieldOfView(179.5f);
  EXPECT_EQ(camera.fieldOfView(), 179.0f) << "kept short of a flat projection";
  EXPECT_THROW(camera.setFieldOfView(500.0f), engine::EngineError);
  EXPECT_THROW(camera.setFieldOfView(std::nanf("")), engine::EngineError);
  EXPECT_EQ(camera.fieldOfView(), 179.0f);
  // The far distance is given below the near one on purpose. The camera must still end up with far
  // beyond near, since equal planes would divide by zero in the projection, which the finite check
  // below would catch.
  camera.setClipPlanes(5.0f, 1.0f);
  EXPECT_GT(camera.farClipPlane(), camera.nearClipPlane());
  const Mat4 p = camera.projectionMatrix();
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_TRUE(std::isfinite(p[c][r]));
}

}  // namespace
