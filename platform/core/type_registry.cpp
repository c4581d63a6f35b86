#include "platform/core/type_registry.h"

#include "platform/core/errors.h"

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

const FieldInfo* TypeInfo::findField(std::string_view fieldName) const {
  for (const TypeInfo* t = this; t; t = t->base) {
    for (const FieldInfo& f : t->fields) {
      if (f.name == fieldName) return &f;
    }
  }
  return nullptr;
}

ArgKind argKindOf(const Argument& argument) { return static_cast<ArgKind>(argument.index()); }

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

TypeRegistry& TypeRegistry::global() {
  static TypeRegistry registry;
  return registry;
}

TypeInfo& TypeRegistry::entry(std::type_index type, std::string name) {
  if (auto it = byType_.find(type); it != byType_.end()) return *it->second;
  auto info = std::make_unique<TypeInfo>(TypeInfo{name, type, nullptr, false, {}, {}, {}, nullptr});
  TypeInfo* raw = info.get();
  byName_[name] = std::move(info);
  byType_[type] = raw;
  return *raw;
}

RecordInfo& TypeRegistry::recordEntry(std::type_index type, std::string name) {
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

const TypeInfo* TypeRegistry::typeOf(const Object& object) const { return find(std::type_index(typeid(object))); }

std::vector<const TypeInfo*> TypeRegistry::all() const {
  std::vector<const TypeInfo*> out;
  for (const auto& [name, info] : byName_) out.push_back(info.get());
  return out;
}

void TypeRegistry::call(Object& target, std::string_view method, const Argument& argument) const {
  const TypeInfo* type = typeOf(target);
  const std::string typeName = type ? type->name : demangledName(typeid(target));
  if (!type) throw EngineError("Type " + typeName + " is not registered; cannot call " + std::string(method));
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
