// A bicycle controller on a weightless body with every part it poses, but no wheels and no ground:
// tests set the body's velocity and pose directly and run fixed steps without a physics step, so
// the body holds still while the controller reads it.
#pragma once

#include <gtest/gtest.h>

#include "events/float_variable.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/input/input_system.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_material.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_system.h"
#include "vehicle/basic_vehicle.h"
#include "vehicle/bicycle_controller.h"
#include "vehicle/bike_sfx.h"
#include "vehicle/ground_test_registry.h"

// A ground test whose answer the test sets.
class FakeGroundTest final : public engine::Component, public IOnGround {
 public:
  // Grounded by default; tests set it to false to keep the crank still while the body has a
  // velocity.
  bool onGround = true;
  bool IsOnGround() override { return onGround; }
  // The registry is looked up through the parents, so this component must sit on or below the
  // object that holds it; with none there, nothing is registered and no error is raised here.
  void start() override {
    if (auto* registry = gameObject().getComponentInParent<IGroundTestRegistry>())
      registry->RegisterGroundTest(*this, *this);
  }
};

class BikeRig : public ::testing::Test {
 protected:
  engine::LogCapture log;
  engine::Scene scene;
  // Built from `scene`, so it must stay declared after it.
  engine::InputSystem& input = engine::InputSystem::ensure(scene);
  FloatVariable speed;
  engine::PhysicsMaterial frontTyre;
  engine::PhysicsMaterial rearTyre;
  engine::GameObject* root = nullptr;
  engine::Rigidbody* body = nullptr;
  BasicVehicle* vehicle = nullptr;
  BikeSfx* sfx = nullptr;
  BicycleController* bike = nullptr;
  FakeGroundTest* rearTest = nullptr;
  engine::ParticleSystem* smoke = nullptr;

  // A null parent means the bike's root, so `root` must be created before the first call.
  engine::Transform& part(const char* name, engine::Transform* parent = nullptr) {
    return scene.createObject(name, parent ? parent : &root->transform()).transform();
  }

  void SetUp() override {
    engine::PhysicsWorld::ensure(scene);
    // step() begins no frame, so this 0.02 s duration stays in force for the axis smoothing until
    // a test begins another frame.
    scene.clock().beginFrame(engine::kFixedStepSeconds);
    engine::Scene::ConstructionBatch batch(scene);
    root = &scene.createObject("Bike");
    root->addComponent<engine::BoxCollider>();
    body = &root->addComponent<engine::Rigidbody>();
    body->setUseGravity(false);
    sfx = &root->addComponent<BikeSfx>();
    sfx->pedallingSfx = &root->addComponent<engine::AudioSource>();
    sfx->freewheelingSfx = &root->addComponent<engine::AudioSource>();
    sfx->pedallingSfx->setClip(engine::makeTone(200.0f, 0.5f));
    sfx->freewheelingSfx->setClip(engine::makeTone(300.0f, 0.5f));
    bike = &root->addComponent<BicycleController>();
    vehicle = &root->addComponent<BasicVehicle>();

    bike->setSpeedVariable(&speed);
    bike->steerAngle = 20.0f;
    bike->leanAngle = 30.0f;
    // The first step captures this as the speed pedalling pulls towards. A test that later writes
    // 6 gets 6 + (12 - 6) × 0.02 = 6.12 after one pedalling step.
    bike->topSpeed = 12.0f;
    bike->oscillationAmount = 2.0f;
    bike->oscillationAffectSteerRatio = 0.5f;
    bike->axisAngle = 6.0f;
    // Four different values, so a mix-up of front with rear or static with dynamic shows in the
    // tests.
    bike->wheelFrictionSettings = {&frontTyre, &rearTyre, {1.1f, 0.9f}, {1.2f, 1.0f}};
    bike->fPhysicsWheel = &part("Front Physics Wheel");
    bike->rPhysicsWheel = &part("Rear Physics Wheel");
    engine::Transform& smokeObject = part("Skid Smoke");
    smoke = &smokeObject.gameObject().addComponent<engine::ParticleSystem>();
    bike->psSkid = smoke;

    CycleGeometry& g = bike->cycleGeometry;
    g.handles = &part("Handles");
    // The handles and fork start rotated, so code that assumes an identity rest pose gives a
    // visibly different result.
    g.handles->setLocalRotation(engine::fromEuler(10.0f, 5.0f, 0.0f));
    g.lowerFork = &part("Lower Fork");
    g.lowerFork->setLocalRotation(engine::fromEuler(-15.0f, 0.0f, 2.0f));
    // Nested under the fork, so turning the fork carries the pivot and the visible wheel with it.
    g.fWheelVisual = &part("Front Wheel Pivot", g.lowerFork.get());
    bike->fRenderWheel = &part("Front Wheel", g.fWheelVisual.get());
    g.RWheel = &part("Rear Wheel");
    bike->rRenderWheel = g.RWheel;
    g.crank = &part("Crank");
    g.lPedal = &part("Left Pedal");
    g.rPedal = &part("Right Pedal");
    g.fGear = &part("Front Gear");
    g.rGear = &part("Rear Gear");
    bike->pedalAdjustments = {0.17f, {-0.1f, 0.3f, 0.0f}, {0.1f, 0.3f, 0.0f}, 1.0f};
    rearTest = &part("Rear Ground Test").gameObject().addComponent<FakeGroundTest>();
  }

  // A test that provokes an error on purpose must clear the log before it ends.
  void TearDown() override { EXPECT_EQ(log.count(engine::LogLevel::Error), 0) << "errors were logged"; }

  // Rides: input on, brakes released.
  void ride() {
    // Both calls are needed: while the forced brake is engaged, steering stays at full left even
    // with the actions enabled.
    bike->AllowInputActions(true);
    bike->ForceBrake(false);
  }
  // Sets all three controls each time, so leaving out `stick` recentres it. Values persist across
  // steps until the next call.
  void hold(float accelerate, float brake, engine::Vec2 stick = engine::Vec2(0.0f)) {
    input.setControl("<Gamepad>/buttonEast", accelerate);
    input.setControl("<Gamepad>/buttonSouth", brake);
    input.setControl("<Gamepad>/leftStick", stick);
  }
  void step(int count = 1) {
    for (int i = 0; i < count; ++i) scene.runFixedStep();
  }
  // Reduced to a signed angle, so a lean to the right compares as -15 rather than 345.
  float roll() const { return engine::reduceAngle(root->transform().eulerAngles().z); }
};
