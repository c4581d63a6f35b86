/*
 * Resolves a scene name to a builder, trying the scenes built in code first and then a scene file
 * in the content folder. The builder for a file runs buildFromFile later, when it is called. The
 * listing follows the same precedence and leaves out files that a scene built in code hides.
 */
#include "app/wiring/content_scenes.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/content/resources.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/files/content_files.h"

namespace app {

namespace {

constexpr const char* kSuffix = ".scene.json";

// The name must be a single path component, since contentScenePath pastes it in unchecked.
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
  // Taken before the load so that the log line counts only the errors this load added.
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
  if (!engine::ContentFiles(contentDir).contains(path)) return std::nullopt;
  // Captures path by value because the builder outlives this call.
  return SceneCatalog::Builder([path](SceneContext& context) { buildFromFile(context, path); });
}

std::vector<std::string> describeContentScenes(const std::string& contentDir) {
  std::vector<std::string> lines;
  const std::string folder = "scenes/";
  for (const std::string& path : engine::ContentFiles(contentDir).withSuffix(kSuffix, folder)) {
    // Strips folder and suffix: "scenes/hill.scene.json" has 22 characters, and taking off 7 and
    // 11 leaves the 4 of "hill".
    const std::string name = path.substr(folder.size(), path.size() - folder.size() - std::string(kSuffix).size());
    // findScene refuses names with separators, so files in subfolders are not listed.
    if (name.empty() || name.find('/') != std::string::npos) continue;
    if (!sceneCatalog().find(name)) lines.push_back(name + ": scene file " + contentScenePath(name));
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

}  // namespace app
