/*
 * Loads assets, prefabs and scenes from JSON files or given text, and keeps the assets and prefabs
 * it makes. Text passes through parse(), then assets go through loadAssetFiles() in several
 * passes, while prefabs and scenes are compiled by ObjectDocument. The compiler gets this library
 * as its source of assets and prefabs, so compiling one document can load further prefabs through
 * lookupPrefab(). Problems are collected in errors_ and the affected item is left out, while the
 * rest goes on loading. Assets should be loaded before the documents that refer to them, because
 * looking up an asset loads nothing.
 */
#include "platform/content/content_library.h"

#include <algorithm>
#include <system_error>

#include "platform/content/content_path.h"
#include "platform/content/object_document.h"
#include "platform/content/resources.h"
#include "platform/content/value_reader.h"
#include "platform/core/hook_guard.h"
#include "platform/core/scene.h"

namespace engine {

using nlohmann::json;

namespace {

// Deep enough for any hand-written file, shallow enough for every recursive walk.
constexpr int kMaxJsonNesting = 128;

}  // namespace

// The index is built from root_, as the parameter has been moved from by then; root_ must
// therefore be declared before files_.
ContentLibrary::ContentLibrary(std::filesystem::path root, const TypeRegistry& registry)
    : root_(std::move(root)), files_(root_), registry_(registry) {}

ContentLibrary::~ContentLibrary() = default;

std::optional<json> ContentLibrary::parse(std::string_view file, std::string_view text) {
  // Measured on the raw text before parsing, so that no document deeper than the limit reaches the
  // code that walks it recursively.
  if (!nestingWithin(text, kMaxJsonNesting)) {
    errors_.report(file, "/", "expected JSON nested at most " + std::to_string(kMaxJsonNesting) + " levels deep");
    return std::nullopt;
  }
  try {
    return json::parse(text.begin(), text.end());
  } catch (const json::exception& error) {
    errors_.report(file, "/", std::string("expected valid JSON: ") + error.what());
    return std::nullopt;
  }
}

std::optional<json> ContentLibrary::readFile(std::string_view relativePath) {
  // The path is resolved before the index or the disk is asked, so a path that leaves the content
  // folder is refused whether or not a file is there.
  const std::optional<std::filesystem::path> full = resolveContentPath(root_, relativePath);
  if (!full) {
    errors_.report(relativePath, "/", "expected a path inside the content folder " + root_.string());
    return std::nullopt;
  }
  if (!files_.contains(relativePath)) {
    errors_.report(relativePath, "/", "expected a file at " + full->string() + ", found none");
    return std::nullopt;
  }
  const FileRead file = files_.read(relativePath, kMaxFileBytes);
  if (!file.ok) {
    errors_.report(
        relativePath, "/",
        "expected a readable content file of at most " + std::to_string(kMaxFileBytes) + " bytes: " + file.error);
    return std::nullopt;
  }
  return parse(relativePath, file.bytes);
}

// --- Assets --------------------------------------------------------------------------------------

int ContentLibrary::loadAssets() {
  // The result is the number of errors this call added, not the number of assets; 0 means that all
  // went well.
  const int before = errors_.count();
  if (!files_.indexError().empty()) errors_.report(root_.string(), "/", "the content index: " + files_.indexError());
  const std::vector<std::string> paths = files_.withSuffix(".assets.json");
  std::vector<AssetFile> files;
  for (const std::string& path : paths) {
    // A file that cannot be read or parsed has been reported by readFile() and is skipped; the
    // other files still load.
    if (std::optional<json> document = readFile(path)) files.push_back({path, std::move(*document)});
  }
  loadAssetFiles(files);
  return errors_.count() - before;
}

int ContentLibrary::loadAssetText(std::string_view file, std::string_view text) {
  const int before = errors_.count();
  // The text takes the same route as files do, as a list of at most one; the file name serves only
  // to label errors.
  std::vector<AssetFile> files;
  if (std::optional<json> document = parse(file, text)) files.push_back({std::string(file), std::move(*document)});
  loadAssetFiles(files);
  return errors_.count() - before;
}

int ContentLibrary::loadAssetFiles(std::vector<AssetFile>& files) {
  // An asset on its way through the passes. The file and fields pointers lead into `files`, which
  // must not change until the function returns; the asset pointer is null once the asset has been
  // removed.
  struct Pending {
    Asset* asset;
    const TypeInfo* type;
    const std::string* file;
    const json* fields;
    std::size_t index;
    bool failed;
  };
  std::vector<Pending> pending;
  const JsonPath top;
  const JsonPath list = top.key("assets");

  // 1. Create every asset first, so that assets may refer to each other in any order.
  for (AssetFile& f : files) {
    const json& doc = f.document;
    const json* entries = nullptr;
    if (!doc.is_object()) {
      errors_.report(f.file, "/", "expected an object with \"assets\", got " + describeJson(doc));
      continue;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
      if (it.key() == "assets" && it->is_array()) entries = &*it;
      else if (it.key() == "assets")
        errors_.report(f.file, list.str(), "expected a list of assets, got " + describeJson(*it));
      else errors_.report(f.file, top.key(it.key()).str(), "unknown key (an assets file holds \"assets\")");
    }
    if (!entries) {
      // When the key is there but holds no list, the loop above has already said so.
      if (!doc.contains("assets")) errors_.report(f.file, "/", "expected the key \"assets\"");
      continue;
    }
    for (std::size_t i = 0; i < entries->size(); ++i) {
      const json& entry = (*entries)[i];
      const JsonPath at = list.index(i);
      if (!entry.is_object()) {
        errors_.report(f.file, at.str(), "expected an asset object, got " + describeJson(entry));
        continue;
      }
      bool ok = true;
      // Marks the entry as bad without leaving the loop, so that one run reports the faults of all
      // its keys.
      auto fail = [&](const JsonPath& p, std::string message) {
        errors_.report(f.file, p.str(), std::move(message));
        ok = false;
      };
      std::string id;
      const TypeInfo* type = nullptr;
      const json* fields = nullptr;
      std::string name;
      for (auto it = entry.begin(); it != entry.end(); ++it) {
        const JsonPath p = at.key(it.key());
        if (it.key() == "id") {
          if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
            fail(p, "expected the asset's id as non-empty text, got " + describeJson(*it));
          } else if (byId_.count(it->get_ref<const std::string&>()) ||
                     failedIds_.count(it->get_ref<const std::string&>())) {
            // An id whose asset failed counts as taken too, also when it failed in an earlier
            // load.
            fail(p, "the asset id \"" + it->get<std::string>() + "\" is used twice");
          } else {
            id = it->get<std::string>();
          }
        } else if (it.key() == "type") {
          if (!it->is_string()) {
            fail(p, "expected an asset type name, got " + describeJson(*it));
          } else if (!(type = registry_.find(it->get<std::string>()))) {
            fail(p, "unknown type \"" + it->get<std::string>() + "\"");
          } else if (type->isComponent || !type->factory) {
            fail(p, "\"" + type->name + "\" is not an asset type that content can create");
            type = nullptr;
          }
        } else if (it.key() == "name") {
          if (!it->is_string()) fail(p, "expected text, got " + describeJson(*it));
          else name = it->get<std::string>();
        } else if (it.key() == "fields") {
          fields = &*it;
        } else {
          fail(p, "unknown key in an asset (expected id, type, name, fields)");
        }
      }
      // Asked only when nothing else was wrong, so that a bad id is not reported again as a
      // missing one. An entry with neither id nor type gets the id message alone.
      if (id.empty() && ok) fail(at, "expected the asset's \"id\"");
      if (!type && ok) fail(at, "expected the asset's \"type\"");
      std::unique_ptr<Object> made = ok ? type->factory() : nullptr;
      auto* asset = dynamic_cast<Asset*>(made.get());
      // The registry can also create objects that are not assets; such an object is destroyed with
      // `made`.
      if (ok && !asset) fail(at.key("type"), "\"" + type->name + "\" is not an asset type");
      if (!ok) {
        // Remembered so that references to this asset can be told from references to an unknown
        // id. A duplicate leaves id empty above, so the asset that first took the id is not marked
        // as failed.
        if (!id.empty()) failedIds_.insert(id);
        errors_.report(f.file, at.str(), "the asset \"" + (id.empty() ? std::string("?") : id) + "\" is not loaded");
        continue;
      }
      asset->setAssetId(id);
      // An asset without a name can be found by its id in findAssetByName().
      asset->setName(name.empty() ? id : name);
      // Ownership passes to assets_, while byId_ and pending keep plain pointers; remove() has to
      // clear all three.
      assets_.emplace_back(static_cast<Asset*>(made.release()));  // `asset` is the same object
      byId_[id] = asset;
      pending.push_back({asset, type, &f.file, fields, i, false});
    }
  }

  auto remove = [&](Pending& p) {
    p.failed = true;
    const std::string id = p.asset->assetId();
    // From here on lookupAsset() answers NotBuilt for this id instead of calling it unknown.
    failedIds_.insert(id);
    byId_.erase(id);
    std::erase_if(assets_, [&](const std::unique_ptr<Asset>& a) { return a.get() == p.asset; });
    p.asset = nullptr;
  };

  // 2. Check the values; an asset with a wrong value is not loaded.
  for (Pending& p : pending) {
    // Without "fields" the asset keeps the values its factory gave it.
    if (!p.fields) continue;
    ContentResolver resolver(*this, *p.file, &errors_, ResolveMode::Check);
    ValueReader reader(registry_, *p.file, &errors_, resolver);
    const JsonPath at = list.index(p.index);
    // The reader gets no object to write to, so this pass only judges the values.
    if (!reader.readFields(*p.fields, *p.type, nullptr, at.key("fields"))) {
      errors_.report(*p.file, at.str(), "the asset \"" + p.asset->assetId() + "\" is not loaded");
      remove(p);
    }
  }
  // 3. Report references to the assets that were not loaded, then 4. store the values.
  for (const ResolveMode mode : {ResolveMode::Report, ResolveMode::Build}) {
    // This waits until every asset has been checked, because an early asset may refer to a later
    // one that turns out wrong. With A pointing at B and B failing its check, B is already gone
    // when A's references are reported.
    for (Pending& p : pending) {
      if (p.failed || !p.fields) continue;
      // Build reads the same fields again, so it gets no error list; otherwise a message could
      // appear twice.
      ContentErrors* errors = mode == ResolveMode::Report ? &errors_ : nullptr;
      ContentResolver resolver(*this, *p.file, errors, mode);
      ValueReader reader(registry_, *p.file, errors, resolver);
      reader.readFields(*p.fields, *p.type, mode == ResolveMode::Build ? p.asset : nullptr,
                        list.index(p.index).key("fields"));
    }
  }
  // 5. Loaded.
  for (Pending& p : pending) {
    // Runs after all values are stored, so that an asset may use the others it refers to in its
    // onEnable().
    if (!p.failed) runGuarded("OnEnable", p.asset, [&] { p.asset->onEnable(); });
  }
  return static_cast<int>(pending.size());
}

Asset* ContentLibrary::findAsset(std::string_view id) const {
  const auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : it->second;
}

Asset* ContentLibrary::findAssetByName(std::string_view name) const {
  for (const auto& asset : assets_) {
    // Names need not be unique as ids are; the first asset loaded with the name is returned.
    if (asset->name() == name) return asset.get();
  }
  return nullptr;
}

std::vector<Asset*> ContentLibrary::assets() const {
  std::vector<Asset*> out;
  out.reserve(assets_.size());
  for (const auto& asset : assets_) out.push_back(asset.get());
  return out;
}

AssetSource::Lookup ContentLibrary::lookupAsset(std::string_view id) {
  Lookup found;
  // Gives one of three answers: Found, NotBuilt for an asset whose errors were reported when it
  // failed, or Failed with a text for the caller to report. Only an id that was not seen at all
  // gets the text.
  if (Asset* asset = findAsset(id)) {
    found.ref.status = ResolvedRef::Status::Found;
    found.ref.object = asset;
  } else if (failedIds_.count(id)) {
    found.ref.status = ResolvedRef::Status::NotBuilt;
  } else {
    found.ref.status = ResolvedRef::Status::Failed;
    found.problem = "no asset has the id \"" + std::string(id) + "\"";
  }
  return found;
}

// --- Prefabs -------------------------------------------------------------------------------------

Prefab* ContentLibrary::compilePrefab(std::string_view resourcePath, std::optional<json> document, std::string file) {
  // Kept before it is checked, so that prefabs that refer to each other find one another.
  auto& slot = prefabs_[std::string(resourcePath)];
  // Replaces an entry already held under this path and destroys its Prefab, so older pointers to
  // it must no longer be used.
  slot = std::make_unique<Prefab>(std::string(resourcePath));
  // Compiling may come back into lookupPrefab() and add entries; the Prefab itself stays where it
  // is, since the container holds it by pointer.
  Prefab* prefab = slot.get();
  // Without a document the entry still stays in prefabs_, so later requests do not read the file
  // again.
  if (document) {
    prefab->setDocument(ObjectDocument::compile(std::move(*document), std::move(file), ObjectDocument::Kind::Prefab,
                                                registry_, *this, errors_));
  }
  return prefab->isLoaded() ? prefab : nullptr;
}

AssetSource::Lookup ContentLibrary::lookupPrefab(std::string_view resourcePath) {
  Lookup found;
  if (const auto it = prefabs_.find(resourcePath); it != prefabs_.end()) {
    // A prefab still being checked (one that refers back to itself) counts as found.
    found.ref.status = ResolvedRef::Status::Found;
    found.ref.object = it->second.get();
    return found;
  }
  const std::string file = std::string(resourcePath) + ".prefab.json";
  // Checked apart from the search below, which would only say that no prefab was found.
  if (!resolveContentPath(root_, file)) {
    found.ref.status = ResolvedRef::Status::Failed;
    found.problem = "the Resources path \"" + std::string(resourcePath) + "\" leaves the content folder";
    return found;
  }
  const std::optional<std::string> existing = prefabFileFor(resourcePath);
  if (!existing) {
    found.ref.status = ResolvedRef::Status::Failed;
    found.problem = "no prefab at the Resources path \"" + std::string(resourcePath) + "\" (expected the file " + file +
                    " or " + kPrefabsFolder + file + ")";
    return found;
  }
  Prefab* prefab = compilePrefab(resourcePath, readFile(*existing), *existing);
  if (prefab) {
    found.ref.status = ResolvedRef::Status::Found;
    found.ref.object = prefab;
  } else {
    // No problem text is set, because reading and compiling have reported their own errors.
    found.ref.status = ResolvedRef::Status::NotBuilt;
  }
  return found;
}

std::optional<std::string> ContentLibrary::prefabFileFor(std::string_view resourcePath) const {
  const std::string file = std::string(resourcePath) + ".prefab.json";
  // The path as given comes before the one under kPrefabsFolder: for "bike", bike.prefab.json in
  // the content folder wins over the file of that name in the prefabs folder.
  for (const std::string& candidate : {file, std::string(kPrefabsFolder) + file}) {
    if (resolveContentPath(root_, candidate) && files_.contains(candidate)) return candidate;
  }
  return std::nullopt;
}

Prefab* ContentLibrary::loadPrefab(std::string_view resourcePath) {
  if (const auto it = prefabs_.find(resourcePath); it != prefabs_.end()) {
    // An entry that did not compile gives null again, without a second report.
    return it->second->isLoaded() ? it->second.get() : nullptr;
  }
  const Lookup found = lookupPrefab(resourcePath);
  // Failed is the one status that carries a text which nobody has reported yet.
  if (found.ref.status == ResolvedRef::Status::Failed) errors_.report(resourcePath, "/", found.problem);
  return found.ref.status == ResolvedRef::Status::Found ? static_cast<Prefab*>(found.ref.object) : nullptr;
}

Prefab* ContentLibrary::loadPrefabText(std::string_view resourcePath, std::string_view text) {
  // No such file needs to exist; the name is for error messages.
  const std::string file = std::string(resourcePath) + ".prefab.json";
  return compilePrefab(resourcePath, parse(file, text), file);
}

// --- Scenes --------------------------------------------------------------------------------------

std::vector<GameObject*> ContentLibrary::loadScene(std::string_view path, Scene& scene) {
  std::optional<json> document = readFile(path);
  if (!document) return {};
  const auto doc = ObjectDocument::compile(std::move(*document), std::string(path), ObjectDocument::Kind::Scene,
                                           registry_, *this, errors_);
  // The whole document is compiled before anything is built, so a scene document that yields no
  // result adds no objects to the scene.
  return doc ? doc->build(scene) : std::vector<GameObject*>{};
}

std::vector<GameObject*> ContentLibrary::loadSceneText(std::string_view file, std::string_view text, Scene& scene) {
  std::optional<json> document = parse(file, text);
  if (!document) return {};
  const auto doc = ObjectDocument::compile(std::move(*document), std::string(file), ObjectDocument::Kind::Scene,
                                           registry_, *this, errors_);
  // As in loadScene(), an empty list can mean either a failed document or one that builds no
  // objects; errors_ tells them apart.
  return doc ? doc->build(scene) : std::vector<GameObject*>{};
}

// The service is made from a reference to this library, which must therefore outlive the scene's
// use of it.
void ContentLibrary::attach(Scene& scene) { scene.services().add(std::make_unique<Resources>(*this)); }

}  // namespace engine
