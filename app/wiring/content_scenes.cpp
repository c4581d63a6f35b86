#include "app/wiring/content_scenes.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/content/resources.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace app {

namespace {

constexpr const char* kSuffix = ".scene.json";

bool plainName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    if (c == '/' || c == '\\' || c == '\0') return false;
  }
  return true;
}

}  // namespace

void buildFromFile(SceneContext& context, const std::string& path) {
  engine::Scene& scene = context.scene;
  engine::ContentLibrary& library = engine::Resources::of(scene).library();
  const int errorsBefore = library.errors().count();
  const auto roots = library.loadScene(path, scene);
  engine::Log::info("content scene " + path + ": " + std::to_string(roots.size()) + " root objects, " +
                    std::to_string(library.errors().count() - errorsBefore) + " content errors");
}

std::string contentScenePath(const std::string& name) { return "scenes/" + name + kSuffix; }

std::optional<SceneCatalog::Builder> findScene(const std::string& name, const std::string& contentDir) {
  if (const SceneCatalog::Builder* builder = sceneCatalog().find(name)) return *builder;
  if (!plainName(name)) return std::nullopt;
  const std::string path = contentScenePath(name);
  std::error_code error;
  if (!std::filesystem::is_regular_file(std::filesystem::path(contentDir) / path, error)) return std::nullopt;
  return SceneCatalog::Builder([path](SceneContext& context) { buildFromFile(context, path); });
}

std::vector<std::string> describeContentScenes(const std::string& contentDir) {
  std::vector<std::string> lines;
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::path(contentDir) / "scenes";
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string file = it->path().filename().string();
    const std::size_t suffix = std::string(kSuffix).size();
    if (file.size() <= suffix || file.compare(file.size() - suffix, suffix, kSuffix) != 0) continue;
    const std::string name = file.substr(0, file.size() - suffix);
    if (!sceneCatalog().find(name)) lines.push_back(name + ": scene file " + contentScenePath(name));
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

}  // namespace app
