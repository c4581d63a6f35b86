/*
 * Registers types and records, and answers lookups by name, by C++ type or by live object. A new
 * type passes the name, base and chain checks in entry before it is stored, so a refused
 * registration leaves the type maps as they were. Each entry points at its registered base, and
 * field, method and ancestry lookups walk those pointers from the derived type upwards. A call by
 * name joins the parts: typeOf finds the entry for the target, findMethod picks the method by name
 * and argument kind, and the stored callable runs it.
 */
#include "platform/core/type_registry.h"

#include "platform/core/errors.h"
#include "platform/core/game_object.h"

namespace engine {

const char* argKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None: return "no argument";
    case ArgKind::Bool: return "bool";
    case ArgKind::Int: return "int";
    case ArgKind::Float: return "float";
    case ArgKind::Text: return "text";
    case ArgKind::Object: return "object reference";
  }
  return "?";
}

const char* fieldKindName(FieldKind kind) {
  switch (kind) {
    case FieldKind::Bool: return "bool";
    case FieldKind::Int: return "integer";
    case FieldKind::Float: return "number";
    case FieldKind::Text: return "text";
    case FieldKind::Vec3: return "vector [x, y, z]";
    case FieldKind::Reference: return "reference";
    case FieldKind::CallbackList: return "callback list";
    case FieldKind::Record: return "record";
    case FieldKind::List: return "list";
    case FieldKind::Vec2: return "vector [x, y]";
    case FieldKind::Vec4: return "vector [x, y, z, w]";
  }
  return "?";
}

const FieldInfo* RecordInfo::findField(std::string_view fieldName) const {
  for (const FieldInfo& f : fields) {
    if (f.name == fieldName) return &f;
  }
  return nullptr;
}

// Walks from this type towards the root, so a field declared on a derived type hides one of the
// same name on a base.
const FieldInfo* TypeInfo::findField(std::string_view fieldName) const {
  for (const TypeInfo* t = this; t; t = t->base) {
    for (const FieldInfo& f : t->fields) {
      if (f.name == fieldName) return &f;
    }
  }
  return nullptr;
}

// The cast relies on the alternatives of Argument standing in the same order as the ArgKind
// values; reordering one without the other would mislabel arguments.
ArgKind argKindOf(const Argument& argument) { return static_cast<ArgKind>(argument.index()); }

// A method with the right name but another argument kind does not end the walk: a derived X taking
// an int leaves a base's X taking a float reachable. When both match, the derived entry wins.
const MethodInfo* TypeInfo::findMethod(std::string_view methodName, ArgKind argument) const {
  for (const TypeInfo* t = this; t; t = t->base) {
    for (const MethodInfo& m : t->methods) {
      if (m.name == methodName && m.argument == argument) return &m;
    }
  }
  return nullptr;
}

const MethodInfo* TypeInfo::findMethodAnyArgument(std::string_view methodName) const {
  for (const TypeInfo* t = this; t; t = t->base) {
    for (const MethodInfo& m : t->methods) {
      if (m.name == methodName) return &m;
    }
  }
  return nullptr;
}

bool TypeInfo::isA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base) {
    if (t == &other) return true;
  }
  return false;
}

// A type without a base has depth 0 and one registered directly on it has depth 1. typeOf compares
// these numbers to prefer the most derived match.
int TypeInfo::depth() const {
  int n = 0;
  for (const TypeInfo* t = base; t; t = t->base) ++n;
  return n;
}

TypeRegistry& TypeRegistry::global() {
  static TypeRegistry registry;
  return registry;
}

// Component and Asset are entered here because types that name no base default to them, and entry
// refuses a type whose base is absent.
TypeRegistry::TypeRegistry() {
  add<Component>("Component").method("SetEnabled", &Component::setEnabled);
  add<Asset>("Asset");
  add<GameObject>("GameObject").method("SetActive", &GameObject::setActive);
}

TypeInfo& TypeRegistry::entry(const NewType& added) {
  const std::string cppName = demangledName(added.type);
  // Looking up the C++ type before the name lets a repeated registration succeed; the other way
  // round, the type would find its own name taken. On a repeat the existing entry is returned and
  // added.base is not looked at.
  if (auto it = byType_.find(added.type); it != byType_.end()) {
    if (it->second->name != added.name) {
      throw EngineError("Cannot register " + cppName + " as \"" + added.name + "\": it is already registered as \"" +
                        it->second->name + "\"");
    }
    return *it->second;
  }
  if (const TypeInfo* taken = find(added.name)) {
    throw EngineError("Cannot register " + cppName + " as \"" + added.name + "\": the name is taken by " +
                      demangledName(taken->type));
  }
  const TypeInfo* base = nullptr;
  if (added.base) {
    base = find(std::type_index(*added.base));
    if (!base) {
      throw EngineError("Cannot register " + cppName + " as \"" + added.name + "\": its base " +
                        demangledName(*added.base) + " is not registered yet");
    }
  }
  // isComponent and the factory start out unset; add fills them in once entry has returned.
  auto info = std::make_unique<TypeInfo>(TypeInfo{added.name,
                                                  added.type,
                                                  base,
                                                  false,
                                                  {},
                                                  {},
                                                  {},
                                                  added.throwNull,
                                                  added.isInstance,
                                                  added.isBaseOfClass,
                                                  added.pointerType});
  // Must run before the maps change: a throw then leaves no trace, and the loop over byName_ does
  // not meet the new type itself.
  checkChain(*info);
  // byName_ owns the entry and byType_ borrows it. The entry stays at one heap address, so base
  // pointers held by other types remain valid as the map grows.
  TypeInfo* raw = info.get();
  byName_[added.name] = std::move(info);
  byType_.emplace(added.type, raw);
  // A cached answer may name a base less derived than the type just added, or be null, so typeOf
  // has to work them out again.
  std::lock_guard lock(derivedMutex_);
  derived_.clear();
  return *raw;
}

namespace {

// Whether `derived`'s class is `base`'s or derives from it. Throwing the derived class's null
// pointer and catching it as the base's answers that with any C++ library, but a throw costs
// microseconds and the registry asks it of every pair of types when the program starts; with
// libstdc++ the catch clause's own test answers it without the throw.
bool derivesFrom(const TypeInfo& derived, const TypeInfo& base) {
#if defined(__GLIBCXX__)
  // The thrown pointer is null because the question concerns the two classes, not an object.
  void* thrown = nullptr;
  return base.pointerType->__do_catch(derived.pointerType, &thrown, 1);
#else
  return base.isBaseOfClass(derived.throwNull);
#endif
}

}  // namespace

// A registered type that is a C++ base of the new one must be in its chain, and the new type must
// be in the chain of every registered type derived from it; otherwise lookups through the chain
// would depend on which of the two was registered first.
void TypeRegistry::checkChain(const TypeInfo& info) const {
  for (const auto& [name, other] : byName_) {
    // Example: M derives from Component and is registered, and D derives from M but is added
    // without naming it. D's chain is then D, Component, so M is missing and D is refused.
    if (derivesFrom(info, *other) && !info.isA(*other)) {
      throw EngineError("Cannot register " + demangledName(info.type) + " as \"" + info.name +
                        "\": it derives from \"" + name + "\", which is missing from its registered bases");
    }
    if (derivesFrom(*other, info)) {
      throw EngineError("Cannot register " + demangledName(info.type) + " as \"" + info.name + "\": \"" + name +
                        "\" derives from it and was registered first; register bases before the types built on them");
    }
  }
}

RecordInfo& TypeRegistry::recordEntry(std::type_index type, std::string name) {
  // Indexing creates an empty slot for a new type. For a known type the passed name is ignored and
  // the existing record is returned.
  auto& slot = records_[type];
  if (!slot) slot = std::make_unique<RecordInfo>(RecordInfo{std::move(name), type, {}});
  return *slot;
}

const RecordInfo* TypeRegistry::findRecord(std::type_index type) const {
  auto it = records_.find(type);
  return it == records_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::typeOf(const Object& object) const {
  const std::type_index type(typeid(object));
  if (const TypeInfo* exact = find(type)) return exact;
  // Registered classes return above without locking; the mutex guards only the cache, which this
  // const method fills.
  std::lock_guard lock(derivedMutex_);
  if (auto it = derived_.find(type); it != derived_.end()) return it->second;
  const TypeInfo* best = nullptr;
  for (const auto& [name, info] : byName_) {
    // The strict comparison keeps the first match in name order when two have equal depth.
    if (info->isInstance(&object) && (!best || info->depth() > best->depth())) best = info.get();
  }
  // A null result is stored too, so a class with no registered base is scanned for once until the
  // next new registration clears the cache.
  derived_.emplace(type, best);
  return best;
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
  std::vector<const TypeInfo*> out;
  for (const auto& [name, info] : byName_) out.push_back(info.get());
  return out;
}

void TypeRegistry::call(Object& target, std::string_view method, const Argument& argument) const {
  const TypeInfo* type = typeOf(target);
  const std::string typeName = type ? type->name : demangledName(typeid(target));
  if (!type) throw EngineError("Type " + typeName + " is not registered; cannot call " + std::string(method));
  // Kinds must match exactly, with no conversion: an int passed to a method taking only a float is
  // refused. The second lookup serves only to word that error.
  const MethodInfo* info = type->findMethod(method, argKindOf(argument));
  if (!info) {
    if (const MethodInfo* other = type->findMethodAnyArgument(method)) {
      throw EngineError(typeName + "." + std::string(method) + " takes " + argKindName(other->argument) + ", not " +
                        argKindName(argKindOf(argument)));
    }
    throw EngineError(typeName + " has no callable method named " + std::string(method));
  }
  info->call(target, argument);
}

}  // namespace engine
