/*
 * Keeps scene builders in a map ordered by name, behind one shared catalog.
 */
#include "app/scene_catalog.h"

namespace app {

void SceneCatalog::add(std::string name, std::string description, Builder builder) {
  // A repeated name replaces the earlier entry.
  entries_[std::move(name)] = {std::move(description), std::move(builder)};
}

const SceneCatalog::Builder* SceneCatalog::find(const std::string& name) const {
  auto it = entries_.find(name);
  return it == entries_.end() ? nullptr : &it->second.builder;
}

std::vector<std::string> SceneCatalog::describe() const {
  std::vector<std::string> lines;
  for (const auto& [name, entry] : entries_) lines.push_back(name + ": " + entry.description);
  return lines;
}

SceneCatalog& sceneCatalog() {
  // Constructed on the first call, so file-scope registrations can use it whatever order files
  // initialise in.
  static SceneCatalog catalog;
  return catalog;
}

}  // namespace app
