// A small rider for the tests: a root with Cyclist and stand-ins for the posing components, and a
// jointed body (hips tagged "CyclistHips", chest, head, one leg with a knee) of kinematic bodies
// whose colliders start off, sitting on whatever parent it is given. Three impact sounds.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/scene.h"
#include "platform/physics/colliders.h"
#include "platform/physics/joints.h"
#include "platform/physics/rigidbody.h"
#include "rider/cyclist.h"
#include "rider/impact_sounds.h"

namespace test_rider {

// Stand-ins for the posing components; the rider reaches them by their type names.
namespace posing {
class Animator final : public engine::Component {};
class ProceduralIKHandler final : public engine::Component {};
class CyclistAnimController final : public engine::Component {};
}  // namespace posing

struct Rider {
  engine::GameObject* root = nullptr;
  Cyclist* cyclist = nullptr;
  std::vector<engine::Rigidbody*> bodies;  // hips, chest, head, upper leg, lower leg
  std::vector<engine::Joint*> joints;
  std::vector<engine::AudioSource*> sounds;  // light, medium, heavy
  engine::Component* anim = nullptr;
  engine::Component* ik = nullptr;
  engine::Component* animController = nullptr;
};

inline engine::Rigidbody& bone(engine::Scene& scene, Rider& rider, const char* name, engine::Transform& parent,
                               const engine::Vec3& localPosition, engine::Collider& (*shape)(engine::GameObject&)) {
  engine::GameObject& o = scene.createObject(name, &parent);
  o.transform().setLocalPosition(localPosition);
  shape(o).setEnabled(false);
  auto& body = o.addComponent<engine::Rigidbody>();
  body.setMass(5.0f);
  body.setKinematic(true);
  body.setContinuousCollision(true);
  body.setAngularDrag(0.5f);
  body.setMaxAngularVelocity(20.0f);
  rider.bodies.push_back(&body);
  return body;
}

template <class J>
J& join(Rider& rider, engine::Rigidbody& child, engine::Rigidbody& parent, const engine::Vec3& anchor) {
  auto& joint = child.gameObject().addComponent<J>();
  joint.connectedBody = &parent;
  joint.anchor = anchor;
  rider.joints.push_back(&joint);
  return joint;
}

// Builds the rider under `parent` (the bike) inside one construction batch, so that every field is
// set before the rider's creation step runs.
inline Rider build(engine::Scene& scene, engine::Transform& parent, const engine::Vec3& hipsLocal) {
  Rider rider;
  engine::Scene::ConstructionBatch batch(scene);
  rider.root = &scene.createObject("Rider", &parent);
  rider.anim = &rider.root->addComponent<posing::Animator>();
  rider.ik = &rider.root->addComponent<posing::ProceduralIKHandler>();
  rider.animController = &rider.root->addComponent<posing::CyclistAnimController>();
  rider.cyclist = &rider.root->addComponent<Cyclist>();

  auto boxShape = +[](engine::GameObject& o) -> engine::Collider& {
    auto& c = o.addComponent<engine::BoxCollider>();
    c.setSize({0.3f, 0.25f, 0.2f});
    return c;
  };
  auto headShape = +[](engine::GameObject& o) -> engine::Collider& {
    auto& c = o.addComponent<engine::SphereCollider>();
    c.setRadius(0.11f);
    return c;
  };
  auto limbShape = +[](engine::GameObject& o) -> engine::Collider& {
    auto& c = o.addComponent<engine::CapsuleCollider>();
    c.setRadius(0.06f);
    c.setHeight(0.42f);
    c.setCenter({0.0f, -0.21f, 0.0f});
    return c;
  };
  engine::Rigidbody& hips = bone(scene, rider, "Hips", rider.root->transform(), hipsLocal, boxShape);
  hips.gameObject().setTag("CyclistHips");
  engine::Rigidbody& chest = bone(scene, rider, "Chest", hips.transform(), {0.0f, 0.35f, 0.0f}, boxShape);
  engine::Rigidbody& head = bone(scene, rider, "Head", chest.transform(), {0.0f, 0.3f, 0.0f}, headShape);
  engine::Rigidbody& thigh = bone(scene, rider, "UpperLeg", hips.transform(), {0.1f, -0.1f, 0.0f}, limbShape);
  engine::Rigidbody& shin = bone(scene, rider, "LowerLeg", thigh.transform(), {0.0f, -0.44f, 0.0f}, limbShape);

  auto& spine = join<engine::ConeTwistJoint>(rider, chest, hips, {0.0f, -0.17f, 0.0f});
  spine.axis = {0.0f, 1.0f, 0.0f};
  spine.swingAxis = {0.0f, 0.0f, 1.0f};
  spine.swingLimit1 = 30.0f;
  spine.swingLimit2 = 20.0f;
  spine.twistLimit = 20.0f;
  auto& neck = join<engine::ConeTwistJoint>(rider, head, chest, {0.0f, -0.12f, 0.0f});
  neck.axis = {0.0f, 1.0f, 0.0f};
  neck.swingLimit1 = 40.0f;
  neck.swingLimit2 = 30.0f;
  neck.twistLimit = 45.0f;
  auto& hip = join<engine::ConeTwistJoint>(rider, thigh, hips, {0.0f, 0.0f, 0.0f});
  hip.axis = {0.0f, -1.0f, 0.0f};
  hip.swingAxis = {0.0f, 0.0f, 1.0f};
  hip.swingLimit1 = 80.0f;
  hip.swingLimit2 = 30.0f;
  hip.twistLimit = 20.0f;
  // The knee bends the shin backwards only: a turn about -x swings its foot towards -z.
  auto& knee = join<engine::HingeJoint>(rider, shin, thigh, {0.0f, 0.0f, 0.0f});
  knee.axis = {1.0f, 0.0f, 0.0f};
  knee.lowerLimit = 0.0f;
  knee.upperLimit = 140.0f;

  const char* weights[] = {"light", "medium", "heavy"};
  std::vector<engine::Ref<engine::AudioSource>> sources;
  for (const char* weight : weights) {
    auto& source = scene.createObject(std::string("Impact ") + weight, &rider.root->transform())
                       .addComponent<engine::AudioSource>();
    source.setClip(makeImpactSound(weight));
    rider.sounds.push_back(&source);
  }
  rider.cyclist->setImpactSounds(
      std::vector<engine::Ref<engine::AudioSource>>(rider.sounds.begin(), rider.sounds.end()));
  return rider;
}

}  // namespace test_rider
