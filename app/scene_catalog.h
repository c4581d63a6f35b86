// The scenes that `--scene NAME` can start, each built by a function.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Scene;
class FrameLoop;
}  // namespace engine

namespace app {

struct Options;

// What a scene builder may use: the scene to fill (its services and systems included) and the
// options of the run.
struct SceneContext {
  engine::Scene& scene;
  const Options& options;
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

// The catalog of this build: scenes built in code, which come before a scene file of the same name.
// Every scene the game ships is a file under content/scenes/; tests and tools may add builders.
SceneCatalog& sceneCatalog();

// Adds a scene to the catalog when the program starts, from a file-scope instance:
//   const app::SceneRegistration registration("name", "...", build);
struct SceneRegistration {
  SceneRegistration(std::string name, std::string description, SceneCatalog::Builder builder) {
    sceneCatalog().add(std::move(name), std::move(description), std::move(builder));
  }
};

}  // namespace app
