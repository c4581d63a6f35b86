// A checked scene or prefab file: a hierarchy of objects with names, tags, active flags, local
// poses and components with their field values, ready to be built any number of times.
//
// File format (one object; a scene lists its roots under "objects", a prefab has one "root"):
//   {"id": 1, "name": "Bike", "tag": "Player", "active": true,
//    "position": [0, 0, 0], "rotation": [pitch, yaw, roll] (degrees), "scale": [1, 1, 1],
//    "components": [{"id": 2, "type": "GameEventListener", "enabled": true, "fields": {...}}],
//    "children": [ ...objects... ]}
// Ids are local to the file and optional; references name them as {"ref": id}. An object with any
// error is left out with its children; references to it read empty and are reported. Building
// the same document again makes a fresh copy whose references point inside the copy.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/content_resolver.h"
#include "platform/core/type_registry.h"
#include "platform/math/types.h"

namespace engine {

class GameObject;
class Scene;
class Transform;

// A world pose for the root of a built copy.
struct Pose {
  Vec3 position{0.0f};  // (m)
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

class ObjectDocument {
 public:
  enum class Kind { Scene, Prefab };

  // Checks `document` (the parsed file `file`) and keeps what can be built. Every problem goes to
  // `errors`. Returns null only when nothing in the file can be built at all.
  static std::shared_ptr<const ObjectDocument> compile(nlohmann::json document, std::string file, Kind kind,
                                                       const TypeRegistry& registry, AssetSource& assets,
                                                       ContentErrors& errors);

  // Builds every buildable root object into `scene`, under `parent` when given, inside one
  // construction batch (all fields are set before any awake runs). The first root gets `rootPose`
  // as its world pose when given. Returns the roots built.
  std::vector<GameObject*> build(Scene& scene, Transform* parent = nullptr,
                                 const std::optional<Pose>& rootPose = std::nullopt) const;

  const std::string& file() const { return file_; }
  // Root objects that can be built.
  int buildableRootCount() const;

 private:
  struct ComponentEntry {
    const nlohmann::json* node = nullptr;
    const TypeInfo* type = nullptr;
    bool enabled = true;
  };
  struct ObjectEntry {
    const nlohmann::json* node = nullptr;
    int parent = -1;
    std::vector<int> children;  // one per entry of the JSON "children" list
    std::string name = "GameObject";
    std::string tag = "Untagged";
    bool active = true;
    Vec3 position{0.0f};
    Vec3 eulerDegrees{0.0f};
    Vec3 scale{1.0f};
    std::vector<ComponentEntry> components;
    std::vector<const TypeInfo*> componentTypes;
    bool broken = false;
  };
  struct LocalId {
    int object;
    int component;  // -1: the object itself
  };
  class Resolver;
  friend class Resolver;
  struct Built;

  ObjectDocument(nlohmann::json document, std::string file, Kind kind, const TypeRegistry& registry,
                 AssetSource& assets)
      : document_(std::move(document)), file_(std::move(file)), kind_(kind), registry_(registry), assets_(assets) {}

  int readObject(const nlohmann::json& node, int parent, int depth, const JsonPath& path, ContentErrors& errors);
  // Checks (without `built`) or stores (with it) the field values of one object's components.
  // Returns false when one is wrong.
  bool walkFields(int object, const JsonPath& path, ResolveMode mode, ContentErrors* errors, Built* built) const;
  // Calls visit(index, path) for every object, parents before children.
  template <class Visit>
  void forEachObject(Visit&& visit) const;
  template <class Visit>
  void visitTree(int index, const JsonPath& path, Visit& visit) const;
  GameObject* buildObject(int index, Scene& scene, Transform* parent, Built& built) const;

  nlohmann::json document_;
  std::string file_;
  Kind kind_;
  const TypeRegistry& registry_;
  AssetSource& assets_;
  std::vector<ObjectEntry> objects_;
  std::vector<int> roots_;       // one per root node of the file
  std::vector<bool> buildable_;  // per object: no error in it or any ancestor
  std::map<long long, LocalId> ids_;
};

}  // namespace engine
