// The scenes that `--scene NAME` can start, each built by a function.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {
class Scene;
class FrameLoop;
}  // namespace engine

namespace app {

// What a scene builder may use: the scene to fill and the frame loop to add its systems to.
struct SceneContext {
  engine::Scene& scene;
  engine::FrameLoop& loop;
};

class SceneCatalog {
 public:
  using Builder = std::function<void(SceneContext&)>;

  void add(std::string name, std::string description, Builder builder);
  const Builder* find(const std::string& name) const;
  // "name: description" lines, for error messages and --help.
  std::vector<std::string> describe() const;

 private:
  struct Entry {
    std::string description;
    Builder builder;
  };
  std::map<std::string, Entry> entries_;
};

// The catalog of this build (the game's scene and the test scenes).
SceneCatalog& sceneCatalog();

}  // namespace app
