#include "vehicle/bike_builder.h"

#include <cmath>
#include <string>
#include <vector>

#include "events/on_collision.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/type_registry.h"
#include "platform/math/angles.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/procedural_mesh.h"
#include "vehicle/basic_vehicle.h"
#include "vehicle/bicycle_controller.h"
#include "vehicle/bike_sfx.h"
#include "vehicle/bike_sounds.h"
#include "vehicle/steer_car.h"
#include "vehicle/wheel_cast.h"

using engine::Mat4;
using engine::Mesh;
using engine::Transform;
using engine::Vec3;
using namespace bike_layout;

namespace {

// --- The ride, as tuned on the test ground ---------------------------------------------------
// Bike and rider together; the centre of mass sits at the rider's hips, and the moments are those
// of that mass spread along the bike (small yaw moment: the grip turns the bike briskly).
constexpr float kMass = 85.0f;
const Vec3 kCenterOfMass{0.0f, 0.45f, -0.05f};
const Vec3 kInertia{9.0f, 3.0f, 7.0f};
constexpr float kAngularDrag = 2.0f;
// Springs: at rest each carries half the weight at 28 % compression, leaving the physics wheels
// two centimetres clear of the ground; dampers a little under critical.
constexpr float kSpringStiffness = 1500.0f;
constexpr float kDamping = 250.0f;
// Drive and grip of the vehicle core: about 15 m/s on the flat against the rolling drag.
constexpr float kDriveAcceleration = 3.2f;
constexpr float kGrip = 6.0f;
constexpr float kMaxTurnAngle = 14.0f;  // steer angle of the front axle's rolling direction (degrees)

const Vec3 kFrontAxle{0.0f, 0.0f, kHalfWheelbase};
const Vec3 kRearAxle{0.0f, 0.0f, -kHalfWheelbase};
const Vec3 kBottomBracket{0.0f, -0.06f, -0.08f};
const Vec3 kHeadTop{0.0f, 0.62f, 0.40f};
const Vec3 kHeadBottom{0.0f, 0.45f, 0.45f};
const Vec3 kSeatTop{0.0f, 0.62f, -0.28f};
constexpr float kCrankRadius = 0.17f;
constexpr float kPedalSpread = 0.12f;  // from the centre plane to each pedal (m)

const Vec3 kFrameColor{0.80f, 0.12f, 0.10f};
const Vec3 kDarkColor{0.12f, 0.12f, 0.13f};
const Vec3 kMetalColor{0.70f, 0.71f, 0.74f};

std::shared_ptr<const Mesh> share(Mesh mesh) { return std::make_shared<const Mesh>(std::move(mesh)); }

Mat4 translate(const Vec3& v) { return glm::translate(Mat4(1.0f), v); }
Mat4 rotateDegrees(float degrees, const Vec3& axis) { return glm::mat4_cast(engine::angleAxis(degrees, axis)); }

Mesh tinted(Mesh mesh, const Vec3& color) {
  mesh.tint(color);
  return mesh;
}

// A wheel in the y-z plane around its axle (x): tyre, rim, hub and 16 spokes.
Mesh wheelMesh() {
  Mesh wheel;
  const Mat4 upright = rotateDegrees(90.0f, engine::kForward);  // the torus's y axis becomes x
  wheel.append(tinted(engine::makeTorus(kWheelRadius - 0.025f, 0.025f, 36, 10), kDarkColor), upright);
  wheel.append(tinted(engine::makeTorus(kWheelRadius - 0.055f, 0.01f, 36, 6), kMetalColor), upright);
  wheel.append(tinted(engine::makeCylinder(0.03f, 0.1f, 12), kMetalColor), upright);
  for (int i = 0; i < 16; ++i) {
    const float a = static_cast<float>(i) * 22.5f * engine::kDegToRad;
    const Vec3 rim(0.0f, std::cos(a) * (kWheelRadius - 0.06f), std::sin(a) * (kWheelRadius - 0.06f));
    const float side = i % 2 == 0 ? 0.03f : -0.03f;
    wheel.append(tinted(engine::makePathTube({Vec3(side, 0, 0), rim}, 0.003f, 4), kMetalColor));
  }
  return wheel;
}

// The frame in the root's frame: main triangle, stays, head tube and saddle.
Mesh frameMesh() {
  Mesh frame;
  auto tube = [&](std::vector<Vec3> path, float radius, const Vec3& color) {
    frame.append(tinted(engine::makePathTube(std::move(path), radius, 10), color));
  };
  tube({kSeatTop, kHeadTop}, 0.022f, kFrameColor);                 // top tube
  tube({kBottomBracket, kHeadBottom}, 0.026f, kFrameColor);        // down tube
  tube({kBottomBracket, kSeatTop + Vec3(0, 0.06f, 0)}, 0.022f, kFrameColor);  // seat tube
  tube({kHeadBottom, kHeadTop}, 0.028f, kFrameColor);              // head tube
  for (float x : {-0.05f, 0.05f}) {
    tube({kBottomBracket + Vec3(x, 0, 0), kRearAxle + Vec3(x, 0, 0)}, 0.013f, kFrameColor);  // chain stays
    tube({kSeatTop + Vec3(x * 0.5f, 0, 0), kRearAxle + Vec3(x, 0, 0)}, 0.012f, kFrameColor);  // seat stays
  }
  tube({kSeatTop, kSeatTop + Vec3(0, 0.12f, -0.02f)}, 0.014f, kMetalColor);  // seat post
  frame.append(tinted(engine::makeBox(Vec3(0.14f, 0.05f, 0.26f)), kDarkColor), translate(kSeatTop + Vec3(0, 0.14f, 0.0f)));
  return frame;
}

// The fork in its pivot's frame (the pivot sits at the bottom of the head tube).
Mesh forkMesh(const Vec3& axleInFork) {
  Mesh fork;
  for (float x : {-0.05f, 0.05f}) {
    fork.append(tinted(engine::makePathTube({Vec3(x * 0.4f, 0.1f, 0), Vec3(x, -0.05f, 0.01f), axleInFork + Vec3(x, 0, 0)}, 0.014f, 8),
                       kMetalColor));
  }
  return fork;
}

Mesh handlebarMesh() {
  Mesh bars;
  bars.append(tinted(engine::makePathTube({Vec3(0, -0.05f, 0), Vec3(0, 0.06f, 0.06f)}, 0.015f, 8), kMetalColor));  // stem
  bars.append(tinted(engine::makePathTube({Vec3(-0.32f, 0.08f, 0.02f), Vec3(0, 0.06f, 0.07f), Vec3(0.32f, 0.08f, 0.02f)}, 0.012f, 8),
                     kMetalColor));
  for (float x : {-0.28f, 0.28f}) bars.append(tinted(engine::makeCylinder(0.018f, 0.1f, 8), kDarkColor), translate(Vec3(x, 0.075f, 0.03f)) * rotateDegrees(90.0f, engine::kForward));
  return bars;
}

// Crank arms in the crank's frame: the right arm points up (+y) at angle 0, the left one down.
Mesh crankMesh() {
  Mesh crank;
  crank.append(tinted(engine::makeCylinder(0.02f, 2.0f * kPedalSpread, 10), kMetalColor), rotateDegrees(90.0f, engine::kForward));
  crank.append(tinted(engine::makeBox(Vec3(0.015f, kCrankRadius, 0.025f)), kMetalColor), translate(Vec3(kPedalSpread - 0.01f, kCrankRadius * 0.5f, 0)));
  crank.append(tinted(engine::makeBox(Vec3(0.015f, kCrankRadius, 0.025f)), kMetalColor), translate(Vec3(-kPedalSpread + 0.01f, -kCrankRadius * 0.5f, 0)));
  return crank;
}

Mesh gearMesh(float radius) {
  return tinted(engine::makeCylinder(radius, 0.006f, 28), kMetalColor * 0.8f);
}

engine::GameObject& child(engine::Scene& scene, Transform& parent, const char* name, const Vec3& localPosition) {
  engine::GameObject& object = scene.createObject(name, &parent);
  object.transform().setLocalPosition(localPosition);
  return object;
}

void addMesh(engine::GameObject& object, std::shared_ptr<const Mesh> mesh) {
  object.addComponent<engine::MeshRenderer>(std::move(mesh), engine::Material{});
}

// A pose-only part: the mesh sits on a child so that the posed transform stays the editor's.
void addMeshAt(engine::Scene& scene, engine::GameObject& object, std::shared_ptr<const Mesh> mesh, const Mat4& offset) {
  Mesh placed;
  placed.append(*mesh, offset);
  addMesh(child(scene, object.transform(), "Mesh", Vec3(0.0f)), share(std::move(placed)));
}

WheelCast& wheelCast(engine::Scene& scene, Transform& root, const char* name, const Vec3& axle, bool rear) {
  auto& wheel = child(scene, root, name, axle).addComponent<WheelCast>();
  wheel.maxSpringLength = kSpringTravel;
  wheel.springStiffness = kSpringStiffness;
  wheel.damping = kDamping;
  wheel.IsRearWheel = rear;
  return wheel;
}

engine::AudioSource& loop(engine::GameObject& root, engine::AudioClipRef clip, float volume) {
  auto& source = root.addComponent<engine::AudioSource>();
  source.setClip(std::move(clip));
  source.setLoop(true);
  source.setVolume(volume);
  return source;
}

// The crash sensor's event is a private editor field of OnCollision: set it as content would.
void wireCrashEvent(OnCollision& sensor, Vorlo::GameEvents::GameEvent& event) {
  const engine::TypeInfo* type = engine::TypeRegistry::global().find("OnCollision");
  const engine::FieldInfo* field = type ? type->findField("CollisionGameEvent") : nullptr;
  if (!field || !field->value.assign) {
    engine::Log::error("Bike: the crash sensor has no event, because OnCollision is not registered");
    return;
  }
  field->value.assign(field->address(static_cast<void*>(static_cast<engine::Object*>(&sensor))), &event);
}

}  // namespace

BikeAssets::BikeAssets() : pedallingLoop(makePedallingLoop()), freewheelLoop(makeFreewheelLoop()) {
  speed.setName("Speed");
  crashEvent.setName("Crash");
  frontTyre.setName("Front Tyre");
  rearTyre.setName("Rear Tyre");
}

engine::GameObject& buildBike(engine::Scene& scene, BikeAssets& assets, const Vec3& position, const engine::Quat& rotation) {
  engine::Scene::ConstructionBatch batch(scene);
  engine::GameObject& root = scene.createObject("Bike");
  root.setTag("Player");
  Transform& t = root.transform();
  t.setPositionAndRotation(position, rotation);

  auto& body = root.addComponent<engine::Rigidbody>();
  body.setMass(kMass);
  body.setCenterOfMass(kCenterOfMass);
  body.setInertiaTensor(kInertia);
  body.setAngularDrag(kAngularDrag);

  auto& sfx = root.addComponent<BikeSfx>();
  sfx.pedallingSfx = &loop(root, assets.pedallingLoop, 0.7f);
  sfx.freewheelingSfx = &loop(root, assets.freewheelLoop, 0.6f);
  // Before the vehicle core, so that its inputs reach the step they are written in.
  auto& bike = root.addComponent<BicycleController>();
  auto& vehicle = root.addComponent<BasicVehicle>();
  vehicle.acceleration = kDriveAcceleration;
  vehicle.frictionFactor = kGrip;
  auto& steer = root.addComponent<SteerCar>();
  steer.maxTurnAngle = kMaxTurnAngle;

  // Raycast wheels at the axles; the rear one is the ground test.
  WheelCast& frontCast = wheelCast(scene, t, "Front Wheel Cast", kFrontAxle, false);
  WheelCast& rearCast = wheelCast(scene, t, "Rear Wheel Cast", kRearAxle, true);
  vehicle.frontWheels = {&frontCast};
  vehicle.rearWheels = {&rearCast};
  steer.frontWheel = &frontCast;

  // Physics wheels: bump stops that catch the bike on a hard landing or when the springs bottom out.
  engine::GameObject& frontPhysics = child(scene, t, "Front Physics Wheel", kFrontAxle);
  frontPhysics.addComponent<engine::SphereCollider>().setRadius(kPhysicsWheelRadius);
  frontPhysics.getComponent<engine::SphereCollider>()->setMaterial(&assets.frontTyre);
  engine::GameObject& rearPhysics = child(scene, t, "Rear Physics Wheel", kRearAxle);
  rearPhysics.addComponent<engine::SphereCollider>().setRadius(kPhysicsWheelRadius);
  rearPhysics.getComponent<engine::SphereCollider>()->setMaterial(&assets.rearTyre);

  // The crash sensor covers the frame and the rider above the wheels, so riding never touches it.
  engine::GameObject& sensor = child(scene, t, "Crash Sensor", Vec3(0.0f, 0.95f, -0.1f));
  auto& sensorBox = sensor.addComponent<engine::BoxCollider>();
  sensorBox.setSize(Vec3(0.45f, 0.9f, 0.9f));
  wireCrashEvent(sensor.addComponent<OnCollision>(), assets.crashEvent);

  engine::GameObject& smokeObject = child(scene, t, "Skid Smoke", kRearAxle + Vec3(0.0f, -kWheelRadius + 0.05f, 0.0f));
  auto& smoke = smokeObject.addComponent<engine::ParticleSystem>();

  // --- Visible parts ---
  const auto wheel = share(wheelMesh());
  addMesh(child(scene, t, "Frame", Vec3(0.0f)), share(frameMesh()));
  // Wheels face backwards so that the spin the controller gives them (negative about x while
  // rolling forwards) turns them forwards.
  const engine::Quat backwards = engine::fromEuler(0.0f, 180.0f, 0.0f);
  engine::GameObject& rearWheel = child(scene, t, "Rear Wheel", kRearAxle);
  rearWheel.transform().setLocalRotation(backwards);
  addMesh(rearWheel, wheel);

  engine::GameObject& handles = child(scene, t, "Handles", kHeadTop);
  addMesh(handles, share(handlebarMesh()));
  engine::GameObject& fork = child(scene, t, "Lower Fork", kHeadBottom);
  const Vec3 axleInFork = kFrontAxle - kHeadBottom;
  addMesh(fork, share(forkMesh(axleInFork)));
  engine::GameObject& frontPivot = child(scene, fork.transform(), "Front Wheel Pivot", axleInFork);
  engine::GameObject& frontWheel = child(scene, frontPivot.transform(), "Front Wheel", Vec3(0.0f));
  frontWheel.transform().setLocalRotation(backwards);
  addMesh(frontWheel, wheel);

  engine::GameObject& crank = child(scene, t, "Crank", kBottomBracket);
  addMesh(crank, share(crankMesh()));
  engine::GameObject& frontGear = child(scene, t, "Front Gear", kBottomBracket + Vec3(0.07f, 0, 0));
  addMeshAt(scene, frontGear, share(gearMesh(0.10f)), rotateDegrees(90.0f, engine::kForward));
  engine::GameObject& rearGear = child(scene, t, "Rear Gear", kRearAxle + Vec3(0.06f, 0, 0));
  addMeshAt(scene, rearGear, share(gearMesh(0.045f)), rotateDegrees(90.0f, engine::kForward));
  const auto pedal = share(tinted(engine::makeBox(Vec3(0.1f, 0.02f, 0.07f)), kDarkColor));
  engine::GameObject& leftPedal = child(scene, t, "Left Pedal", Vec3(0.0f));
  addMeshAt(scene, leftPedal, pedal, translate(Vec3(-0.05f, 0, 0)));
  engine::GameObject& rightPedal = child(scene, t, "Right Pedal", Vec3(0.0f));
  addMeshAt(scene, rightPedal, pedal, translate(Vec3(0.05f, 0, 0)));

  // --- The controller's editor values ---
  bike.setSpeedVariable(&assets.speed);
  bike.psSkid = &smoke;
  bike.fPhysicsWheel = &frontPhysics.transform();
  bike.rPhysicsWheel = &rearPhysics.transform();
  bike.wheelFrictionSettings = {&assets.frontTyre, &assets.rearTyre, {0.3f, 0.2f}, {0.3f, 0.2f}};
  bike.steerAngle = 25.0f;
  bike.leanAngle = 28.0f;
  bike.topSpeed = 12.0f;
  bike.COM = kCenterOfMass;
  bike.oscillationAmount = 1.5f;
  bike.oscillationAffectSteerRatio = 0.2f;
  bike.groundConformity = false;
  bike.axisAngle = 6.0f;
  bike.fRenderWheel = &frontWheel.transform();
  bike.rRenderWheel = &rearWheel.transform();
  bike.cycleGeometry = {&handles.transform(),   &fork.transform(),      &frontPivot.transform(),
                        &rearWheel.transform(), &crank.transform(),     &leftPedal.transform(),
                        &rightPedal.transform(), &frontGear.transform(), &rearGear.transform()};
  bike.pedalAdjustments = {kCrankRadius, kBottomBracket + Vec3(-kPedalSpread, 0, 0), kBottomBracket + Vec3(kPedalSpread, 0, 0), 1.0f};
  return root;
}
