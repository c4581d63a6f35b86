// Resolves the reference forms of the content files: null, {"ref": local id}, {"asset": "id"} and
// {"prefab": "Resources/Path"}.
#pragma once

#include <string>
#include <string_view>

#include "platform/content/value_reader.h"

namespace engine {

// Where assets and prefabs are found (the content library).
class AssetSource {
 public:
  struct Lookup {
    ResolvedRef ref;      // Found, NotBuilt (declared but it failed to load) or Failed
    std::string problem;  // why it failed ("no asset has the id ...")
  };
  virtual ~AssetSource() = default;
  virtual Lookup lookupAsset(std::string_view id) = 0;
  virtual Lookup lookupPrefab(std::string_view resourcePath) = 0;
};

// How a walk treats references to targets that could not be built.
enum class ResolveMode {
  Check,   // first check of a file: every declared target counts as found
  Report,  // second check, once it is known what cannot be built: reports references to those
  Build,   // building: resolves to the live objects; unbuilt targets read empty, silently
};

class ContentResolver : public ReferenceResolver {
 public:
  ContentResolver(AssetSource& assets, std::string_view file, ContentErrors* errors, ResolveMode mode)
      : assets_(assets), file_(file), errors_(errors), mode_(mode) {}

  ResolvedRef resolve(const nlohmann::json& value, const JsonPath& path) override;

 protected:
  // A local id of the same file. Asset files have none.
  virtual ResolvedRef local(long long id, const JsonPath& path);

  ResolvedRef failed(const JsonPath& path, std::string message);
  // A target that was declared but not built: reported in Report mode, empty in every mode.
  ResolvedRef notBuilt(const JsonPath& path, const std::string& what);
  ResolveMode mode() const { return mode_; }

 private:
  AssetSource& assets_;
  std::string_view file_;
  ContentErrors* errors_;
  ResolveMode mode_;
};

}  // namespace engine
