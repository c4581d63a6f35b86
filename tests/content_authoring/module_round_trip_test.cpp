// Each module's components set from a prefab text and read back through their getters.
#include <gtest/gtest.h>

#include "authoring_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_material.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/procedural_mesh.h"
#include "platform/render/terrain.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "vehicle/basic_vehicle.h"
#include "vehicle/steer_car.h"
#include "vehicle/test_bike_input.h"
#include "vehicle/wheel_cast.h"

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {
// Writes component fields as prefab text, builds the prefab through the fixture and compares what
// the components hold with the numbers in the text. The tests are split by module: physics,
// rendering, audio, user interface and vehicles. Meshes and clips are described in the text by
// kind and size, so they are compared with ones made directly by the engine's own functions.
// Values that are worked out later, such as a computed centre of mass or a laid out rectangle, are
// read only after a frame has run.
class RoundTrip : public authoring::ContentTest {};
}  // namespace

TEST_F(RoundTrip, Physics) {
  // The asset is loaded before the prefab because the box collider refers to it by its id,
  // "surfaces/ice".
  ASSERT_EQ(library.loadAssetText("surfaces.assets.json", R"({"assets": [
    {"id": "surfaces/ice", "type": "PhysicsMaterial", "fields": {"staticFriction": 0.1, "dynamicFriction": 0.05}}]})"),
            0);
  // The numbers differ from field to field, so a value that lands in the wrong field shows up.
  // Drag and angular drag, for example, are 0.2 and 0.3.
  engine::GameObject* root = instantiate(R"({"root": {"name": "Body", "components": [
    {"type": "Rigidbody", "fields": {"mass": 12.5, "drag": 0.2, "angularDrag": 0.3, "useGravity": false,
      "isKinematic": true, "centerOfMass": [0, -0.25, 0.1], "inertiaTensor": [1, 2, 3], "maxAngularVelocity": 20}},
    {"type": "BoxCollider", "fields": {"size": [2, 0.5, 1], "center": [0, 0.25, 0], "isTrigger": true,
      "material": {"asset": "surfaces/ice"}}},
    {"type": "SphereCollider", "fields": {"radius": 0.3, "center": [0, 1, 0]}},
    {"type": "CapsuleCollider", "fields": {"radius": 0.2, "height": 1.5, "direction": "z"}}]}})");
  ASSERT_NE(root, nullptr) << errorText();
  // Checked in addition to the pointer, so that a reported problem fails the test even when an
  // object came back.
  EXPECT_EQ(library.errors().count(), 0) << errorText();

  const auto& body = *root->getComponent<engine::Rigidbody>();
  EXPECT_FLOAT_EQ(body.mass(), 12.5f);
  EXPECT_FLOAT_EQ(body.drag(), 0.2f);
  EXPECT_FLOAT_EQ(body.angularDrag(), 0.3f);
  EXPECT_FALSE(body.useGravity());
  EXPECT_TRUE(body.isKinematic());
  EXPECT_EQ(body.centerOfMass(), Vec3(0.0f, -0.25f, 0.1f));
  EXPECT_EQ(body.inertiaTensor(), Vec3(1.0f, 2.0f, 3.0f));
  EXPECT_FLOAT_EQ(body.maxAngularVelocity(), 20.0f);

  const auto& box = *root->getComponent<engine::BoxCollider>();
  EXPECT_EQ(box.size(), Vec3(2.0f, 0.5f, 1.0f));
  EXPECT_EQ(box.center(), Vec3(0.0f, 0.25f, 0.0f));
  EXPECT_TRUE(box.isTrigger());
  // Compares pointers: the collider must use the very material the library holds under that id,
  // not a copy with equal values.
  ASSERT_EQ(box.material(), library.findAsset<engine::PhysicsMaterial>("surfaces/ice"));
  EXPECT_FLOAT_EQ(box.material()->dynamicFriction, 0.05f);
  EXPECT_FLOAT_EQ(root->getComponent<engine::SphereCollider>()->radius(), 0.3f);
  const auto& capsule = *root->getComponent<engine::CapsuleCollider>();
  EXPECT_FLOAT_EQ(capsule.height(), 1.5f);
  // The file gives the axis as a letter, and "z" must arrive as the enum value Axis::Z.
  EXPECT_EQ(capsule.direction(), engine::CapsuleCollider::Axis::Z);
}

// The prefab sets only the mass and leaves out centerOfMass and inertiaTensor. Fields that are not
// named must not be written back, or they would count as set by hand and replace the computed
// ones.
TEST_F(RoundTrip, RigidbodyKeepsComputedMassPropertiesUnlessNamed) {
  engine::GameObject* root = instantiate(R"({"root": {"components": [
    {"type": "Rigidbody", "fields": {"mass": 4}}, {"type": "BoxCollider", "fields": {"size": [1, 2, 1], "center": [0, 1, 0]}}]}})");
  ASSERT_NE(root, nullptr) << errorText();
  // The frame lasts one fixed step and comes before the read. The box is 2 high and centred at y =
  // 1, so it spans y from 0 to 2 and its centre of mass lies at y = 1.
  loop.runFrame(engine::kFixedStepSeconds);
  // Computed from the collider, not the zero a read-modify-write would have stored.
  EXPECT_NEAR(root->getComponent<engine::Rigidbody>()->centerOfMass().y, 1.0f, 1e-4f);
}

TEST_F(RoundTrip, Render) {
  // The two children hold a second MeshRenderer and the Terrain, and are read back by index in
  // file order: child 0 is the tube, child 1 the ground.
  engine::GameObject* root = instantiate(R"({"root": {"components": [
    {"type": "MeshRenderer", "fields": {
      "mesh": {"shape": "box", "size": [2, 1, 3]},
      "material": {"baseColor": [0.8, 0.2, 0.1, 1], "specular": 0.4, "unlit": true, "textureScale": [2, 4],
                   "texture": {"kind": "checker", "size": 32, "cells": 4}},
      "castShadows": false}},
    {"type": "Camera", "fields": {"fieldOfView": 50, "near": 0.1, "far": 250, "depth": 2}},
    {"type": "ParticleSystem", "fields": {"settings": {"maxParticles": 40, "burstCount": 3, "color": [1, 0, 0]}}}],
   "children": [
    {"name": "Tube", "components": [{"type": "MeshRenderer", "fields": {
       "mesh": {"shape": "tube", "radius": 0.5, "innerRadius": 0.4, "height": 0.1, "segments": 10}}}]},
    {"name": "Ground", "components": [{"type": "Terrain", "fields": {
       "generation": {"samples": 9, "size": 40, "noise": {"amplitude": 3, "seed": 11}}}}]}]}})");
  ASSERT_NE(root, nullptr) << errorText();
  EXPECT_EQ(library.errors().count(), 0) << errorText();

  const auto& renderer = *root->getComponent<engine::MeshRenderer>();
  ASSERT_NE(renderer.mesh(), nullptr);
  // The expected mesh comes from makeBox() with the size given in the file, so the test does not
  // have to know how a box is divided into vertices. The bounds are compared too, because a vertex
  // count alone says nothing about the size.
  const engine::Mesh box = engine::makeBox(Vec3(2.0f, 1.0f, 3.0f));
  EXPECT_EQ(renderer.mesh()->vertices.size(), box.vertices.size());
  EXPECT_EQ(renderer.mesh()->bounds().max, box.bounds().max);
  EXPECT_EQ(renderer.material().baseColor, Vec4(0.8f, 0.2f, 0.1f, 1.0f));
  EXPECT_FLOAT_EQ(renderer.material().specular, 0.4f);
  EXPECT_TRUE(renderer.material().unlit);
  EXPECT_EQ(renderer.material().textureScale, Vec2(2.0f, 4.0f));
  ASSERT_NE(renderer.material().texture, nullptr);
  // The file gives one size of 32 for the checker texture, and it must arrive as the width in
  // pixels.
  EXPECT_EQ(renderer.material().texture->width, 32);
  EXPECT_FALSE(renderer.castShadows());

  const auto& tube = *root->transform().child(0).gameObject().getComponent<engine::MeshRenderer>();
  ASSERT_NE(tube.mesh(), nullptr);
  // The arguments follow the file's radius, innerRadius, height and segments. Only the vertex
  // count is compared here, so this checks the shape and how finely it is divided, not its
  // dimensions.
  EXPECT_EQ(tube.mesh()->vertices.size(), engine::makeTube(0.5f, 0.4f, 0.1f, 10).vertices.size());

  const auto& camera = *root->getComponent<engine::Camera>();
  EXPECT_FLOAT_EQ(camera.fieldOfView(), 50.0f);
  EXPECT_FLOAT_EQ(camera.nearClipPlane(), 0.1f);
  EXPECT_FLOAT_EQ(camera.farClipPlane(), 250.0f);
  EXPECT_FLOAT_EQ(camera.depth(), 2.0f);

  const auto& settings = root->getComponent<engine::ParticleSystem>()->settings();
  EXPECT_EQ(settings.maxParticles, 40);
  EXPECT_EQ(settings.burstCount, 3);
  // Particle colours have three components, whereas the material's baseColor above has four.
  EXPECT_EQ(settings.color, Vec3(1.0f, 0.0f, 0.0f));
  EXPECT_FLOAT_EQ(settings.lifetime, engine::ParticleSettings{}.lifetime);  // not named: the default

  const auto& field = root->transform().child(1).gameObject().getComponent<engine::Terrain>()->heightfield();
  // Nine samples along a side leave eight gaps, so a side of 40 puts them 5 apart.
  EXPECT_EQ(field.samplesX, 9);
  EXPECT_FLOAT_EQ(field.sizeX(), 40.0f);
}

TEST_F(RoundTrip, Audio) {
  // One source for each of three clip kinds: a tone on the root, noise on the first child and a
  // thud on the second. Only the root also sets the playback fields.
  engine::GameObject* root = instantiate(R"({"root": {"components": [
    {"type": "AudioSource", "fields": {"clip": {"kind": "tone", "frequency": 220, "seconds": 0.5, "amplitude": 0.3},
      "volume": 0.4, "pitch": 1.5, "loop": true, "playOnAwake": true}}],
   "children": [{"components": [{"type": "AudioSource", "fields": {"clip": {"kind": "noise", "seconds": 0.25, "cutoff": 500}}}]},
                {"components": [{"type": "AudioSource", "fields": {"clip": {"kind": "thud"}}}]}]}})");
  ASSERT_NE(root, nullptr) << errorText();
  EXPECT_EQ(library.errors().count(), 0) << errorText();
  const auto& source = *root->getComponent<engine::AudioSource>();
  ASSERT_NE(source.clip(), nullptr);
  // Making the clip again with the same numbers keeps the sample rate out of the test. Only the
  // number of samples is compared, not the sound itself.
  EXPECT_EQ(source.clip()->sampleCount(), engine::makeTone(220.0f, 0.5f, 0.3f)->sampleCount());
  EXPECT_FLOAT_EQ(source.volume(), 0.4f);
  EXPECT_FLOAT_EQ(source.pitch(), 1.5f);
  EXPECT_TRUE(source.loop());
  EXPECT_TRUE(source.playOnAwake);
  const auto* noise = root->transform().child(0).gameObject().getComponent<engine::AudioSource>();
  ASSERT_NE(noise->clip(), nullptr);
  EXPECT_EQ(noise->clip()->sampleCount(), engine::makeFilteredNoise(0.25f, 500.0f)->sampleCount());
  // The file gives nothing but the kind for this clip, so it must match makeThud() called with its
  // defaults.
  EXPECT_EQ(root->transform().child(1).gameObject().getComponent<engine::AudioSource>()->clip()->sampleCount(),
            engine::makeThud()->sampleCount());
}

TEST_F(RoundTrip, UserInterface) {
  // Three levels deep: the canvas holds the panel, and the panel holds the label. In the panel's
  // RectTransform, anchoredPosition is deliberately named before the pivot and the anchors, which
  // the check on it further down depends on.
  engine::GameObject* root = instantiate(R"({"root": {"name": "Canvas", "components": [
      {"type": "Canvas", "fields": {"referenceResolution": [800, 600], "matchWidthOrHeight": 1, "sortingOrder": 3}}],
    "children": [{"name": "Panel", "components": [
      {"type": "RectTransform", "fields": {"anchoredPosition": [10, -20], "pivot": [0, 1],
        "anchorMin": [0, 1], "anchorMax": [0, 1], "sizeDelta": [300, 120]}},
      {"type": "Image", "fields": {"color": [0, 0, 0, 0.5], "sliceBorder": 8, "raycastTarget": false,
        "picture": {"kind": "roundedPanel", "width": 48, "height": 24, "radius": 6}}}],
     "children": [{"name": "Label", "components": [
       {"type": "Text", "fields": {"text": "Hello", "fontSize": 24, "alignment": "MiddleCenter", "wrap": false,
         "lineSpacing": 1.2, "color": [1, 0.5, 0, 1]}}]}]}]}})");
  ASSERT_NE(root, nullptr) << errorText();
  EXPECT_EQ(library.errors().count(), 0) << errorText();
  // One layout pass after the canvas has been fitted to the screen.
  engine::UiSystem::ensure(scene);
  // The rectangle is read after this frame, so the values below must survive a layout pass and not
  // just the loading.
  loop.runFrame(0.02f);
  const auto& canvas = *root->getComponent<engine::Canvas>();
  EXPECT_EQ(canvas.referenceResolution, Vec2(800.0f, 600.0f));
  EXPECT_EQ(canvas.sortingOrder, 3);

  engine::GameObject& panel = root->transform().child(0).gameObject();
  const auto& rect = *panel.getComponent<engine::RectTransform>();
  EXPECT_EQ(rect.anchorMin(), Vec2(0.0f, 1.0f));
  EXPECT_EQ(rect.anchorMax(), Vec2(0.0f, 1.0f));
  EXPECT_EQ(rect.pivot(), Vec2(0.0f, 1.0f));
  EXPECT_EQ(rect.sizeDelta(), Vec2(300.0f, 120.0f));
  // Applied after the anchors and pivot it is measured from, whatever the order in the file.
  EXPECT_EQ(rect.anchoredPosition(), Vec2(10.0f, -20.0f));
  const auto& image = *panel.getComponent<engine::Image>();
  EXPECT_EQ(image.color, Vec4(0.0f, 0.0f, 0.0f, 0.5f));
  EXPECT_FLOAT_EQ(image.sliceBorder, 8.0f);
  EXPECT_FALSE(image.raycastTarget);
  ASSERT_NE(image.sprite, nullptr);
  // Width and height differ, 48 and 24, so swapping the two would be noticed.
  EXPECT_EQ(image.sprite->width, 48);
  EXPECT_EQ(image.sprite->height, 24);

  const auto& text = *panel.transform().child(0).gameObject().getComponent<engine::Text>();
  EXPECT_EQ(text.text(), "Hello");
  EXPECT_FLOAT_EQ(text.fontSize(), 24.0f);
  // The file gives the alignment by name, and "MiddleCenter" must become the enum value of that
  // name.
  EXPECT_EQ(text.alignment(), engine::TextAnchor::MiddleCenter);
  EXPECT_FALSE(text.wrap());
  EXPECT_FLOAT_EQ(text.lineSpacing(), 1.2f);
  EXPECT_EQ(text.color, Vec4(1.0f, 0.5f, 0.0f, 1.0f));
}

TEST_F(RoundTrip, VehicleBase) {
  // References go by the ids inside this text. The root's components refer to 10, 20 and 21, which
  // appear only further down among the children, so references cannot be resolved while the text
  // is read from top to bottom. An id may stand on an object, like 10, or on a component, like 1
  // on the BasicVehicle.
  engine::GameObject* root = instantiate(R"({"root": {"name": "Car", "components": [
      {"type": "Rigidbody", "fields": {"mass": 300}},
      {"id": 1, "type": "BasicVehicle", "fields": {"frictionFactor": 4, "acceleration": 30,
        "frontWheels": [{"ref": 10}], "rearWheels": [{"ref": 20}, {"ref": 21}],
        "frontAxleOffset": [0, 0, 1], "rearAxleOffset": [0, 0, -1]}},
      {"type": "SteerCar", "fields": {"maxTurnAngle": 25, "moveForce": 2, "frontWheel": {"ref": 10}}},
      {"type": "TestBikeInput", "fields": {"basicVehicle": {"ref": 1}}}],
    "children": [
      {"id": 10, "name": "Front", "components": [{"type": "WheelCast", "fields": {"maxSpringLength": 0.4,
         "springStiffness": 5000, "damping": 50, "renderTarget": {"ref": 11}}}],
       "children": [{"id": 11, "name": "FrontVisual"}]},
      {"id": 20, "name": "RearLeft", "components": [{"type": "WheelCast", "fields": {"IsRearWheel": true}}]},
      {"id": 21, "name": "RearRight", "components": [{"type": "WheelCast", "fields": {"IsRearWheel": true}}]}]}})");
  ASSERT_NE(root, nullptr) << errorText();
  EXPECT_EQ(library.errors().count(), 0) << errorText();
  auto& vehicle = *root->getComponent<BasicVehicle>();
  EXPECT_FLOAT_EQ(vehicle.frictionFactor, 4.0f);
  EXPECT_FLOAT_EQ(vehicle.acceleration, 30.0f);
  engine::GameObject& front = root->transform().child(0).gameObject();
  ASSERT_EQ(vehicle.frontWheels.size(), 1u);
  // The id 10 belongs to the object "Front", but the list holds wheels, so the reference must end
  // at the WheelCast on that object.
  EXPECT_EQ(vehicle.frontWheels[0].get(), front.getComponent<WheelCast>());
  ASSERT_EQ(vehicle.rearWheels.size(), 2u);
  // The second entry is {"ref": 21}, the third child. Checking the last one shows that the list
  // keeps the order of the file.
  EXPECT_EQ(vehicle.rearWheels[1].get(), root->transform().child(2).gameObject().getComponent<WheelCast>());
  EXPECT_EQ(root->getComponent<SteerCar>()->frontWheel.get(), front.getComponent<WheelCast>());
  EXPECT_FLOAT_EQ(root->getComponent<SteerCar>()->maxTurnAngle, 25.0f);
  // This reference points straight at a component on the same object, by the id given to the
  // BasicVehicle itself.
  EXPECT_EQ(root->getComponent<TestBikeInput>()->basicVehicle.get(), &vehicle);
  const auto& wheel = *front.getComponent<WheelCast>();
  EXPECT_FLOAT_EQ(wheel.maxSpringLength, 0.4f);
  EXPECT_FLOAT_EQ(wheel.springStiffness, 5000.0f);
  // Here an object's id ends at its Transform, because that is what the field refers to. The same
  // kind of reference gave a WheelCast above, so the field's type decides which part of the object
  // is taken.
  EXPECT_EQ(wheel.renderTarget.get(), &front.transform().child(0));
  EXPECT_TRUE(vehicle.rearWheels[0]->IsRearWheel);
}
