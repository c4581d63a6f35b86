// The one registry of component and asset types: their names, factories and the public methods that
// callback lists, delayed calls and scripts may call by name. The content loader adds the editable
// fields of each type to the same entries.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace engine {

// The constant argument a by-name call may carry.
enum class ArgKind { None, Bool, Int, Float, Text, Object };
using Argument = std::variant<std::monostate, bool, int, float, std::string, Ref<Object>>;

const char* argKindName(ArgKind kind);
ArgKind argKindOf(const Argument& argument);

struct MethodInfo {
  std::string name;
  ArgKind argument = ArgKind::None;
  std::function<void(Object&, const Argument&)> call;  // argument already checked against `argument`
};

struct TypeInfo {
  std::string name;
  std::type_index type;
  const TypeInfo* base = nullptr;  // registered base type, if any
  bool isComponent = false;
  std::function<std::unique_ptr<Object>()> factory;  // null for abstract types
  std::vector<MethodInfo> methods;

  // The method named `name` taking `argument` on this type or a registered base; nullptr if none.
  const MethodInfo* findMethod(std::string_view name, ArgKind argument) const;
  // Any method with that name (whatever its argument), for error messages.
  const MethodInfo* findMethodAnyArgument(std::string_view name) const;
  bool isA(const TypeInfo& other) const;
};

class TypeRegistry {
 public:
  // The game's registry. Filled once at start-up by each module's registration function, then
  // only read.
  static TypeRegistry& global();

  template <class T>
  class Builder {
   public:
    explicit Builder(TypeInfo& info) : info_(info) {}
    // A method with no argument.
    Builder& method(std::string name, void (T::*fn)()) {
      info_.methods.push_back({std::move(name), ArgKind::None,
                               [fn](Object& o, const Argument&) { (static_cast<T&>(o).*fn)(); }});
      return *this;
    }
    Builder& method(std::string name, void (T::*fn)(bool)) { return with<bool>(std::move(name), ArgKind::Bool, fn); }
    Builder& method(std::string name, void (T::*fn)(int)) { return with<int>(std::move(name), ArgKind::Int, fn); }
    Builder& method(std::string name, void (T::*fn)(float)) { return with<float>(std::move(name), ArgKind::Float, fn); }
    Builder& method(std::string name, void (T::*fn)(const std::string&)) {
      return with<std::string>(std::move(name), ArgKind::Text, fn);
    }
    Builder& method(std::string name, void (T::*fn)(Ref<Object>)) {
      return with<Ref<Object>>(std::move(name), ArgKind::Object, fn);
    }
    TypeInfo& info() { return info_; }

   private:
    template <class A, class Fn>
    Builder& with(std::string name, ArgKind kind, Fn fn) {
      info_.methods.push_back({std::move(name), kind, [fn](Object& o, const Argument& a) {
                                 (static_cast<T&>(o).*fn)(std::get<A>(a));
                               }});
      return *this;
    }
    TypeInfo& info_;
  };

  // Registers T under `name` (once; registering again returns the existing entry). `Base` is a
  // registered base whose methods T inherits, or void.
  template <class T, class Base = void>
  Builder<T> add(std::string name) {
    TypeInfo& info = entry(std::type_index(typeid(T)), std::move(name));
    info.isComponent = std::is_base_of_v<Component, T>;
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
      info.factory = [] { return std::unique_ptr<Object>(new T()); };
    }
    if constexpr (!std::is_void_v<Base>) info.base = find(std::type_index(typeid(Base)));
    return Builder<T>(info);
  }

  const TypeInfo* find(std::string_view name) const;
  const TypeInfo* find(std::type_index type) const;
  // The registered type of `object` (its most derived registered class), or nullptr.
  const TypeInfo* typeOf(const Object& object) const;
  std::vector<const TypeInfo*> all() const;

  // Calls `method` on `target` with `argument`. Throws EngineError when the type has no such
  // method or the argument kind does not match; errors of the call itself propagate.
  void call(Object& target, std::string_view method, const Argument& argument = {}) const;

 private:
  TypeInfo& entry(std::type_index type, std::string name);

  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
  std::map<std::type_index, TypeInfo*> byType_;
};

}  // namespace engine
