// A scene with a physics world and helpers to build bodies and step them.
#pragma once

#include <gtest/gtest.h>

#include "platform/core/clock.h"
#include "platform/core/scene.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

class PhysicsFixture : public ::testing::Test {
 protected:
  engine::Scene scene;
  engine::PhysicsWorld& world = engine::PhysicsWorld::ensure(scene);

  // One fixed step as the frame loop runs it: components, then physics and notifications.
  void step(int count = 1) {
    for (int i = 0; i < count; ++i) {
      scene.runFixedStep();
      world.physicsStep(engine::kFixedStepSeconds);
    }
  }

  // A static box whose top face is at y = 0.
  engine::GameObject& ground(const char* tag = "Ground") {
    engine::GameObject& g = scene.createObject("Ground");
    g.setTag(tag);
    g.transform().setPosition({0.0f, -0.5f, 0.0f});
    g.addComponent<engine::BoxCollider>().setSize({100.0f, 1.0f, 100.0f});
    return g;
  }

  // A dynamic unit cube.
  engine::Rigidbody& cube(const engine::Vec3& position, float mass = 1.0f) {
    engine::GameObject& o = scene.createObject("Cube");
    o.transform().setPosition(position);
    o.addComponent<engine::BoxCollider>();
    auto& body = o.addComponent<engine::Rigidbody>();
    body.setMass(mass);
    return body;
  }
};
