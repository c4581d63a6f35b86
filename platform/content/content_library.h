// The game's data, loaded from a content folder: assets by stable id, prefabs by Resources path,
// and scene files.
//
// Files (paths relative to the folder, always inside it):
//   *.assets.json   {"assets": [{"id": "events/crash", "type": "GameEvent", "name": "Crash",
//                                "fields": {...}}]}
//   *.prefab.json   {"root": object}; the Resources path "Tracks/Track 3" names
//                   "Tracks/Track 3.prefab.json" or "prefabs/Tracks/Track 3.prefab.json"
//   *.scene.json    {"objects": [object, ...]}
// (objects: see object_document.h; field values: bool, number, text, [x, y], [x, y, z], [x, y, z, w]
// (colours are [r, g, b, a]), lists, records,
// references null / {"ref": local id} / {"asset": "id"} / {"prefab": "path"}, and callback lists
// [{"target": reference, "method": "Name", "argument": constant}].)
//
// Bad content is reported (file, JSON pointer, what was expected) to the log and to errors();
// what is broken is left out and everything else loads. Assets live as long as the library, which
// must outlive the scenes that use them.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/content_error.h"
#include "platform/content/content_resolver.h"
#include "platform/content/prefab.h"
#include "platform/core/type_registry.h"
#include "platform/files/content_files.h"

namespace engine {

class GameObject;
class Scene;

class ContentLibrary final : public AssetSource {
 public:
  // Largest content file read (bytes); a bigger one is reported and skipped.
  static constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

  explicit ContentLibrary(std::filesystem::path root, const TypeRegistry& registry = TypeRegistry::global());
  ~ContentLibrary() override;
  ContentLibrary(const ContentLibrary&) = delete;
  ContentLibrary& operator=(const ContentLibrary&) = delete;

  const std::filesystem::path& root() const { return root_; }

  // Loads every "*.assets.json" under the folder, in path order, so that assets of one file may
  // refer to assets of another. Returns the number of errors found.
  int loadAssets();
  // The same for one file's text (`file` names it in messages).
  int loadAssetText(std::string_view file, std::string_view text);

  Asset* findAsset(std::string_view id) const;
  template <class T>
  T* findAsset(std::string_view id) const {
    return dynamic_cast<T*>(findAsset(id));
  }
  // The first asset loaded with that name (names need not be unique; ids are), or nullptr.
  Asset* findAssetByName(std::string_view name) const;
  // Every loaded asset, in load order.
  std::vector<Asset*> assets() const;

  // Resources paths are looked up from the content folder, then from its prefabs folder, so that
  // "Tracks/Track 3" finds prefabs/Tracks/Track 3.prefab.json and "prefabs/Bike" the bike.
  static constexpr const char* kPrefabsFolder = "prefabs/";
  // The file (relative to the folder) that holds the prefab at `resourcePath`, when one exists.
  std::optional<std::string> prefabFileFor(std::string_view resourcePath) const;

  // The prefab at a Resources path ("Tracks/Track 3"), loaded on first use and kept. nullptr (the
  // errors are logged) when the file is missing, outside the folder or has nothing buildable.
  Prefab* loadPrefab(std::string_view resourcePath);
  // A prefab from text, kept under `resourcePath` (for tools and tests).
  Prefab* loadPrefabText(std::string_view resourcePath, std::string_view text);

  // Builds a scene file ("scenes/testground.scene.json") into `scene`; returns its root objects.
  std::vector<GameObject*> loadScene(std::string_view path, Scene& scene);
  std::vector<GameObject*> loadSceneText(std::string_view file, std::string_view text, Scene& scene);

  // Makes Resources::of(scene) reach this library.
  void attach(Scene& scene);

  const ContentErrors& errors() const { return errors_; }

  // AssetSource
  Lookup lookupAsset(std::string_view id) override;
  Lookup lookupPrefab(std::string_view resourcePath) override;

 private:
  struct AssetFile {
    std::string file;
    nlohmann::json document;
  };
  // Reads and parses a file under the folder; reports and returns nullopt on failure.
  std::optional<nlohmann::json> readFile(std::string_view relativePath);
  std::optional<nlohmann::json> parse(std::string_view file, std::string_view text);
  int loadAssetFiles(std::vector<AssetFile>& files);
  Prefab* compilePrefab(std::string_view resourcePath, std::optional<nlohmann::json> document, std::string file);

  std::filesystem::path root_;
  ContentFiles files_;
  const TypeRegistry& registry_;
  ContentErrors errors_;
  std::vector<std::unique_ptr<Asset>> assets_;
  std::map<std::string, Asset*, std::less<>> byId_;
  std::set<std::string, std::less<>> failedIds_;
  std::map<std::string, std::unique_ptr<Prefab>, std::less<>> prefabs_;
};

}  // namespace engine
