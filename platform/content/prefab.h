// An object template loaded from content ("Tracks/Track 3"): each instantiation builds a fresh copy
// whose references to its own objects and components point inside the copy.
#pragma once

#include <memory>
#include <string>

#include "platform/core/object.h"
#include "platform/math/types.h"

namespace engine {

class GameObject;
class ObjectDocument;
class Scene;
class Transform;

class Prefab final : public Asset {
 public:
  // Made by the content library; `document` is null while the file is being checked, and stays
  // null when it could not be loaded.
  explicit Prefab(std::string resourcePath);
  ~Prefab() override;

  // The Resources path it was loaded from.
  const std::string& resourcePath() const { return resourcePath_; }
  bool isLoaded() const { return document_ != nullptr; }

  // A copy with the pose of the file, under `parent` (local pose) or at the root.
  // Throws MissingReferenceError when the prefab could not be loaded.
  GameObject& instantiate(Scene& scene, Transform* parent = nullptr) const;
  // A copy whose root has this world pose.
  GameObject& instantiate(Scene& scene, const Vec3& position, const Quat& rotation, Transform* parent = nullptr) const;

  void setDocument(std::shared_ptr<const ObjectDocument> document) { document_ = std::move(document); }

 private:
  std::string resourcePath_;
  std::shared_ptr<const ObjectDocument> document_;
};

}  // namespace engine
