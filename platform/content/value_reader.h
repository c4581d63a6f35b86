// Reads field values from content JSON into objects through the registry's field descriptions.
//
// One walk serves both checking and building: with a null slot a value is only checked, with a
// slot it is also stored. Checking reports every problem with its JSON pointer; building a value
// that was checked finds none. References are resolved by the caller (a scene or prefab document
// resolves local ids, the asset loader asset ids), through ReferenceResolver.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/content_error.h"
#include "platform/core/type_registry.h"

namespace engine {

// What a reference in content names.
struct ResolvedRef {
  enum class Status {
    Empty,     // null: no target
    Found,     // a target that exists, or will exist once the document is built
    NotBuilt,  // a target that was declared but could not be built; reads empty
    Failed,    // not a valid reference (already reported)
  };
  Status status = Status::Empty;
  Object* object = nullptr;                                        // the target, when it exists
  const TypeInfo* type = nullptr;                                  // a component not built yet: its type
  bool isGameObject = false;                                       // a scene object not built yet
  const std::vector<const TypeInfo*>* objectComponents = nullptr;  // ... and the types of its components
};

class ReferenceResolver {
 public:
  virtual ~ReferenceResolver() = default;
  // `value` is a reference in one of the content forms: null, {"ref": local id},
  // {"asset": "id"}, {"prefab": "Resources/Path"}. Reports its own errors.
  virtual ResolvedRef resolve(const nlohmann::json& value, const JsonPath& path) = 0;
};

class ValueReader {
 public:
  // `errors` may be null when building content that has been checked already.
  ValueReader(const TypeRegistry& registry, std::string_view file, ContentErrors* errors, ReferenceResolver& resolver);

  // Checks `value` against `type`, and stores it at `slot` when it is not null. False when the value
  // is wrong (the error is reported).
  bool read(const nlohmann::json& value, const ValueType& type, void* slot, const JsonPath& path);
  // `fields` is an object of field name -> value for `type`; values go into `owner` when it is not null.
  bool readFields(const nlohmann::json& fields, const TypeInfo& type, Object* owner, const JsonPath& path);
  bool readRecord(const nlohmann::json& fields, const RecordInfo& record, void* slot, const JsonPath& path);

  // Reports an error at `path`; returns false.
  bool fail(const JsonPath& path, std::string message);

  const TypeRegistry& registry() const { return registry_; }

 private:
  bool readReference(const nlohmann::json& value, const ValueType& type, void* slot, const JsonPath& path);
  bool readProperty(const nlohmann::json& value, const FieldInfo& field, Object* owner, const JsonPath& path);
  // `passed`: the kind of value the list hands to calls that give no constant (see ValueType).
  bool readCallbacks(const nlohmann::json& value, ArgKind passed, void* slot, const JsonPath& path);
  bool readCall(const nlohmann::json& entry, ArgKind passed, CallbackList* list, const JsonPath& path);

  const TypeRegistry& registry_;
  std::string_view file_;
  ContentErrors* errors_;
  ReferenceResolver& resolver_;
};

// A short description of a JSON value for messages ("text \"abc\"", "a list", "the number 2.5").
std::string describeJson(const nlohmann::json& value);

// Rejects documents nested deeper than `maxDepth` before they are parsed, so that no walk over
// them can exhaust the stack.
bool nestingWithin(std::string_view text, int maxDepth);

}  // namespace engine
