// The test ground: rolling hills with a winding road, ramps, crates and trees under a sunny sky,
// seen from a camera behind the start line. Vehicles and bikes are tried out here: the terrain
// (tagged "Terrain", road bed included), the ramps and the crates are solid; the trees are not.
// The crates, the red one included, are "Ground" like the terrain's surface: riding into one
// hard enough to throw the rider against it is a crash.
//
// The red crate stands where the camera looks, so a drawn frame always shows it at the centre.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "app/scene_catalog.h"
#include "platform/content/prefab.h"
#include "platform/content/resources.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/math/angles.h"
#include "platform/physics/colliders.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/noise.h"
#include "platform/render/particle_system.h"
#include "platform/render/procedural_mesh.h"
#include "platform/render/renderer.h"
#include "platform/render/terrain.h"

namespace {

using engine::Vec3;

constexpr float kTerrainSize = 320.0f;  // (m), centred on the origin
constexpr int kTerrainSamples = 161;
const Vec3 kCameraPosition{0.0f, 3.4f, -9.0f};
const Vec3 kMarkerPosition{0.0f, 1.0f, 9.0f};  // centre of the red crate
// The test ramp (20 m descent into a kicker) on the arena's right, running along +z: its kicker
// throws the bike onto the level arena towards the hills.
constexpr const char* kKickerRampPrefab = "prefabs/Props/KickerRamp";
const Vec3 kKickerRampPosition{14.0f, 0.0f, -32.0f};
// The tag crash sensors react to; crates carry it, ramps (ridden over) do not.
constexpr const char* kCrashTag = "Ground";

// Keeps a smoke puff going beside the start, so the particles are seen working.
class SmokePuffer final : public engine::Component {
 public:
  void update() override {
    if (auto* smoke = getComponent<engine::ParticleSystem>()) smoke->play();
  }
};

// Solid for the physics layer: crates as boxes, ramps as the hull of their corners.
void addBoxCollider(engine::GameObject& object, const Vec3& size) {
  object.addComponent<engine::BoxCollider>().setSize(size);
}

void addHullCollider(engine::GameObject& object, const engine::Mesh& mesh) {
  std::vector<Vec3> points;
  for (const engine::Vertex& v : mesh.vertices) points.push_back(v.position);
  object.addComponent<engine::ConvexMeshCollider>().setPoints(std::move(points));
}

// The ramp is content; a ground without content (or without the prefab) goes on without it.
void placeKickerRamp(engine::Scene& scene) {
  auto* resources = scene.services().get<engine::Resources>();
  engine::Prefab* ramp = resources ? resources->load(kKickerRampPrefab) : nullptr;
  if (!ramp) {
    engine::Log::warning(std::string("ground: no test ramp, the prefab did not load: ") + kKickerRampPrefab);
    return;
  }
  ramp->instantiate(scene, kKickerRampPosition, engine::identityRotation());
}

std::shared_ptr<const engine::Mesh> share(engine::Mesh mesh) { return std::make_shared<const engine::Mesh>(std::move(mesh)); }

engine::GameObject& addMesh(engine::Scene& scene, const char* name, std::shared_ptr<const engine::Mesh> mesh,
                            const Vec3& color, const Vec3& position, float yawDegrees = 0.0f) {
  engine::GameObject& object = scene.createObject(name);
  object.transform().setPosition(position);
  object.transform().setRotation(engine::fromEuler(0.0f, yawDegrees, 0.0f));
  engine::Material material;
  material.baseColor = engine::Vec4(color, 1.0f);
  object.addComponent<engine::MeshRenderer>(std::move(mesh), material);
  return object;
}

// The road's centre line: straight through the start, then winding off between the hills.
std::vector<Vec3> roadPath() {
  std::vector<Vec3> path;
  for (float z = -40.0f; z <= 140.0f; z += 4.0f) {
    const float bend = z > 20.0f ? (z - 20.0f) / 120.0f : 0.0f;
    path.emplace_back(28.0f * std::sin(bend * 2.6f) * bend, 0.0f, z);
  }
  // Round the far end back towards the start as a wide loop on the left.
  const Vec3 end = path.back();
  for (int i = 1; i <= 24; ++i) {
    const float a = static_cast<float>(i) / 24.0f * 3.14159f;
    path.emplace_back(end.x - 45.0f + 45.0f * std::cos(a), 0.0f, end.z + 38.0f * std::sin(a));
  }
  return path;
}

// Road heights follow the land, smoothed so that the grades stay rideable.
void settleOnTerrain(std::vector<Vec3>& path, const engine::Terrain& terrain) {
  for (Vec3& p : path) p.y = terrain.sampleHeight(p);
  for (int pass = 0; pass < 6; ++pass) {
    std::vector<Vec3> smoothed = path;
    for (std::size_t i = 1; i + 1 < path.size(); ++i) smoothed[i].y = (path[i - 1].y + 2.0f * path[i].y + path[i + 1].y) / 4.0f;
    path = smoothed;
  }
}

engine::Mesh treeMesh(float height, float seed) {
  engine::Mesh tree = engine::makeCylinder(0.18f * height / 6.0f + 0.12f, height * 0.45f, 8);
  tree.tint(Vec3(0.40f, 0.28f, 0.18f));
  engine::Mesh crown = engine::makeSphere(height * 0.28f, 10, 7);
  crown.tint(Vec3(0.17f + 0.05f * seed, 0.38f + 0.08f * seed, 0.14f));
  tree.append(crown, glm::translate(engine::Mat4(1.0f), Vec3(0.0f, height * 0.55f, 0.0f)) *
                         glm::scale(engine::Mat4(1.0f), Vec3(1.0f, 1.25f, 1.0f)));
  engine::Mesh lower = engine::makeSphere(height * 0.22f, 10, 7);
  lower.tint(Vec3(0.15f + 0.04f * seed, 0.33f + 0.06f * seed, 0.12f));
  tree.append(lower, glm::translate(engine::Mat4(1.0f), Vec3(height * 0.12f, height * 0.36f, 0.05f)));
  // The trunk's mesh is centred on its middle: lift the whole tree onto its foot.
  engine::Mesh placed;
  placed.append(tree, glm::translate(engine::Mat4(1.0f), Vec3(0.0f, height * 0.225f, 0.0f)));
  return placed;
}

float distanceToPath(const std::vector<Vec3>& path, float x, float z) {
  float best = 1e30f;
  for (const Vec3& p : path) best = std::min(best, std::hypot(p.x - x, p.z - z));
  return best;
}

void build(app::SceneContext& context) {
  engine::Scene& scene = context.scene;
  engine::Renderer& renderer = engine::Renderer::ensure(scene);
  engine::Environment& env = renderer.environment();
  env = engine::Environment{};

  // --- Ground ---
  engine::GameObject& ground = scene.createObject("Terrain");
  ground.setTag("Terrain");
  ground.transform().setPosition(Vec3(-kTerrainSize * 0.5f, 0.0f, -kTerrainSize * 0.5f));
  auto& terrain = ground.addComponent<engine::Terrain>();
  engine::TerrainNoise hills;
  hills.amplitude = 16.0f;
  hills.featureSize = 110.0f;
  hills.seed = 11;
  terrain.generate(kTerrainSamples, kTerrainSize, hills);
  // A level arena around the start, rising into the hills beyond it.
  terrain.flattenAlong({Vec3(0.0f, 0.0f, -30.0f), Vec3(0.0f, 0.0f, 25.0f)}, 16.0f, 30.0f);

  std::vector<Vec3> road = roadPath();
  settleOnTerrain(road, terrain);
  terrain.flattenAlong(road, 4.5f, 7.0f);
  std::vector<Vec3> roadSurface = road;
  for (Vec3& p : roadSurface) p.y += 0.04f;  // just above the ground it was pressed into

  engine::GameObject& roadObject = scene.createObject("Road");
  engine::Material asphalt;
  asphalt.texture = std::make_shared<const engine::Texture>(engine::makeRoadTexture());
  asphalt.specular = 0.1f;
  auto& roadRenderer = roadObject.addComponent<engine::MeshRenderer>(share(engine::makeRibbon(roadSurface, 7.0f)), asphalt);
  roadRenderer.setCastShadows(false);

  // --- Ramps and crates in the arena ---
  const auto ramp = share(engine::makeRamp(3.0f, 1.0f, 4.0f));
  const auto bigRamp = share(engine::makeRamp(4.0f, 2.0f, 7.0f));
  addHullCollider(addMesh(scene, "Ramp", ramp, Vec3(0.93f, 0.62f, 0.18f), Vec3(-7.0f, 0.0f, 4.0f)), *ramp);
  addHullCollider(addMesh(scene, "Ramp", ramp, Vec3(0.93f, 0.62f, 0.18f), Vec3(7.5f, 0.0f, 14.0f), -20.0f), *ramp);
  addHullCollider(addMesh(scene, "Big Ramp", bigRamp, Vec3(0.25f, 0.55f, 0.85f), Vec3(-12.0f, 0.0f, 18.0f), 15.0f),
                  *bigRamp);

  const auto crate = share(engine::makeBox(Vec3(1.0f)));
  const Vec3 crateColor(0.72f, 0.52f, 0.30f);
  const Vec3 crates[] = {{9.0f, 0.5f, 2.0f}, {10.2f, 0.5f, 2.3f}, {9.6f, 1.5f, 2.1f}, {-9.5f, 0.5f, -3.0f},
                         {4.5f, 0.5f, 22.0f}, {5.6f, 0.5f, 21.5f}, {-4.0f, 0.5f, 27.0f}};
  for (const Vec3& p : crates) {
    engine::GameObject& object = addMesh(scene, "Crate", crate, crateColor, p, p.x * 7.0f);
    object.setTag(kCrashTag);
    addBoxCollider(object, Vec3(1.0f));
  }

  engine::GameObject& marker = addMesh(scene, "Red Crate", share(engine::makeBox(Vec3(2.0f))), Vec3(0.86f, 0.10f, 0.08f),
                                       kMarkerPosition);
  marker.setTag(kCrashTag);
  addBoxCollider(marker, Vec3(2.0f));

  placeKickerRamp(scene);

  // Cones marking the start line.
  const auto cone = share(engine::makeCapsule(0.18f, 0.8f, 10, 3));
  for (float x : {-3.9f, 3.9f}) addMesh(scene, "Start Post", cone, Vec3(0.95f, 0.95f, 0.92f), Vec3(x, 0.4f, 0.0f));

  // --- Trees scattered over the hills, clear of the road and the arena ---
  std::vector<std::shared_ptr<const engine::Mesh>> trees;
  for (int i = 0; i < 4; ++i) trees.push_back(share(treeMesh(5.0f + 1.5f * static_cast<float>(i), static_cast<float>(i) / 3.0f)));
  int planted = 0;
  for (int i = 0; i < 400 && planted < 70; ++i) {
    const float x = (engine::fractalNoise2(static_cast<float>(i) * 0.37f, 1.3f, 1, 5) * 0.5f) * kTerrainSize * 0.9f;
    const float z = (engine::fractalNoise2(2.1f, static_cast<float>(i) * 0.41f, 1, 9) * 0.5f) * kTerrainSize * 0.9f + 40.0f;
    if (distanceToPath(road, x, z) < 9.0f || (std::abs(x) < 22.0f && z < 32.0f && z > -35.0f)) continue;
    const Vec3 at(x, 0.0f, z);
    addMesh(scene, "Tree", trees[static_cast<std::size_t>(i) % trees.size()], Vec3(1.0f),
            Vec3(x, terrain.sampleHeight(at) - 0.2f, z), static_cast<float>(i) * 47.0f);
    ++planted;
  }

  // --- Smoke beside the start ---
  engine::GameObject& smoke = scene.createObject("Smoke");
  smoke.transform().setPosition(Vec3(4.5f, 0.2f, 3.0f));
  smoke.addComponent<engine::ParticleSystem>();
  smoke.addComponent<SmokePuffer>();

  // --- Camera behind the start line, looking at the red crate ---
  engine::GameObject& cameraObject = scene.createObject("Main Camera");
  cameraObject.setTag(engine::Camera::kMainCameraTag);
  cameraObject.transform().setPosition(kCameraPosition);
  cameraObject.transform().lookAt(kMarkerPosition);
  auto& camera = cameraObject.addComponent<engine::Camera>();
  camera.setFieldOfView(55.0f);
  camera.setClipPlanes(0.3f, 600.0f);
}

const app::SceneRegistration registration("ground",
                                          "hills, a road, ramps and crates under a sunny sky (for vehicles and bikes)",
                                          build);

}  // namespace
