// The one registry of component and asset types: their names, base chains, factories and the
// public methods that callback lists, delayed calls and scripts may call by name. The content
// loader adds the editable fields of each type (field_info.h) to the same entries.
//
// Rules (checked when a type is registered; a broken rule throws EngineError):
// - a name belongs to one type;
// - every type has a complete chain of registered bases: a component defaults to Component, an
//   asset to Asset, and a base named explicitly must be registered first; a registered C++ base
//   missing from the chain is refused;
// - typeOf finds the most derived registered class, so unregistered subclasses (test doubles)
//   behave as their registered base.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/errors.h"
#include "platform/core/field_info.h"
#include "platform/core/method_info.h"
#include "platform/core/object.h"
#include "platform/core/value_range.h"

namespace engine {

struct TypeInfo {
  std::string name;
  std::type_index type;
  const TypeInfo* base = nullptr;  // registered base type, if any
  bool isComponent = false;
  std::function<std::unique_ptr<Object>()> factory;  // null for abstract types
  std::vector<MethodInfo> methods;
  std::vector<FieldInfo> fields;  // editable fields declared by this type (not its bases)
  void (*throwNull)() = nullptr;  // throws a null pointer of this type (see ValueType)
  // Whether `object` is an instance of this type (or of a C++ subclass).
  bool (*isInstance)(const Object* object) = nullptr;
  // Whether the class whose null pointer `throwNull` throws is this type or derives from it.
  bool (*isBaseOfClass)(void (*throwNull)()) = nullptr;
  const std::type_info* pointerType = nullptr;  // typeid of a pointer to this type

  // The field named `name` on this type or a registered base; nullptr if none.
  const FieldInfo* findField(std::string_view name) const;

  // The method named `name` taking `argument` on this type or a registered base; nullptr if none.
  const MethodInfo* findMethod(std::string_view name, ArgKind argument) const;
  // Any method with that name (whatever its argument), for error messages.
  const MethodInfo* findMethodAnyArgument(std::string_view name) const;
  bool isA(const TypeInfo& other) const;
  // Number of registered bases above this type.
  int depth() const;
};

namespace detail {
// The base a type gets when its registration names none: the engine's component or asset base.
template <class T>
using DefaultBase =
    std::conditional_t<std::is_same_v<T, Component> || std::is_same_v<T, Asset>, void,
                       std::conditional_t<std::is_base_of_v<Component, T>, Component,
                                          std::conditional_t<std::is_base_of_v<Asset, T>, Asset, void>>>;
}  // namespace detail

class TypeRegistry {
 public:
  // The game's registry. Filled once at start-up by each module's registration function, then
  // only read.
  static TypeRegistry& global();

  // A registry holding the engine's roots: Component (SetEnabled), Asset and GameObject (SetActive).
  TypeRegistry();
  TypeRegistry(const TypeRegistry&) = delete;
  TypeRegistry& operator=(const TypeRegistry&) = delete;

  template <class T>
  class Builder {
   public:
    explicit Builder(TypeInfo& info) : info_(info) {}
    // A method with no argument.
    Builder& method(std::string name, void (T::*fn)()) {
      putMethod({std::move(name), ArgKind::None, [fn](Object& o, const Argument&) { (static_cast<T&>(o).*fn)(); }});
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
    // An editable field; `member` may be private when the registration is a friend of T. A
    // number (or vector, or list of them) lies in `range`, kAnyNumber when none is named.
    template <class V>
    Builder& field(std::string name, V T::*member) {
      putField(info_.fields,
               {std::move(name),
                describeValue<V>(),
                [member](void* owner) -> void* { return &(static_cast<T*>(static_cast<Object*>(owner))->*member); },
                {}});
      return *this;
    }
    template <class V>
    Builder& field(std::string name, V T::*member, const ValueRange& range) {
      FieldInfo field{
          std::move(name),
          describeValue<V>(),
          [member](void* owner) -> void* { return &(static_cast<T*>(static_cast<Object*>(owner))->*member); },
          {}};
      setRange(field.value, range);
      putField(info_.fields, std::move(field));
      return *this;
    }
    // An editable property reached through `get` (a const member function or a callable taking a
    // const T&) and `set` (a member function or a callable taking T& and the value). Content reads
    // and writes it like a member field. `check`, when given, is the ValueRange the setter also
    // requires, or a callable taking the value and returning why it is refused (an empty text
    // accepts it). It runs before the setter and also when content is checked before any object
    // exists, so refusals are reported with their place in the file. A setter refuses by throwing
    // EngineError (see value_range.h); the message becomes the refusal.
    template <class Get, class Set, class Check = std::nullptr_t>
    Builder& property(std::string name, Get get, Set set, Check check = nullptr) {
      using V = std::remove_cvref_t<std::invoke_result_t<Get, const T&>>;
      static_assert(std::is_void_v<std::invoke_result_t<Set, T&, V&&>>,
                    "a setter refuses by throwing EngineError, not by returning a value");
      FieldInfo field;
      field.name = std::move(name);
      field.value = describeValue<V>();
      constexpr bool kRange = std::is_same_v<Check, ValueRange>;
      if constexpr (kRange) setRange(field.value, check);
      field.property = [get, set, check](void* owner, const PropertyEdit& edit) -> std::string {
        T* target = owner ? static_cast<T*>(static_cast<Object*>(owner)) : nullptr;
        V value = target ? V(std::invoke(get, std::as_const(*target))) : V{};
        if (!edit(&value)) return {};  // the edit already checked the range
        try {
          if constexpr (!kRange && !std::is_same_v<Check, std::nullptr_t>) {
            std::string problem = std::invoke(check, std::as_const(value));
            if (!problem.empty()) return problem;
          }
          if (target) std::invoke(set, *target, std::move(value));
        } catch (const EngineError& e) {
          return e.what();
        }
        return {};
      };
      putField(info_.fields, std::move(field));
      return *this;
    }
    TypeInfo& info() { return info_; }

   private:
    template <class A, class Fn>
    Builder& with(std::string name, ArgKind kind, Fn fn) {
      putMethod(
          {std::move(name), kind, [fn](Object& o, const Argument& a) { (static_cast<T&>(o).*fn)(std::get<A>(a)); }});
      return *this;
    }
    // Registering a module twice (every test program does it once per fixture) must not list a
    // method twice: the same name and argument replace the earlier entry.
    void putMethod(MethodInfo method) {
      for (MethodInfo& existing : info_.methods) {
        if (existing.name == method.name && existing.argument == method.argument) {
          existing = std::move(method);
          return;
        }
      }
      info_.methods.push_back(std::move(method));
    }
    TypeInfo& info_;
  };

  // Registers T under `name` (once; registering again returns the existing entry). `Base` is the
  // registered base whose fields and methods T inherits; it defaults to Component for components
  // and Asset for assets. Throws EngineError when the name belongs to another type, when `Base` is
  // not registered yet, or when a registered C++ base of T is missing from its chain.
  template <class T, class Base = detail::DefaultBase<T>>
  Builder<T> add(std::string name) {
    static_assert(std::is_base_of_v<Object, T>, "registered types are Objects");
    static_assert(std::is_void_v<Base> || std::is_base_of_v<Base, T>, "Base must be a base class of T");
    NewType added{std::type_index(typeid(T)),
                  std::move(name),
                  &throwNullOf<T>,
                  &detail::acceptsObject<T>,
                  &detail::acceptsClass<T>,
                  std::is_void_v<Base> ? nullptr : &typeid(Base),
                  &typeid(T*)};
    TypeInfo& info = entry(added);
    info.isComponent = std::is_base_of_v<Component, T>;
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
      if (!info.factory) info.factory = [] { return std::unique_ptr<Object>(new T()); };
    }
    return Builder<T>(info);
  }

  template <class V>
  class RecordBuilder {
   public:
    explicit RecordBuilder(RecordInfo& info) : info_(info) {}
    // A field of the record; numbers lie in `range`, kAnyNumber when none is named.
    template <class F>
    RecordBuilder& field(std::string name, F V::*member) {
      putField(info_.fields, {std::move(name),
                              describeValue<F>(),
                              [member](void* owner) -> void* { return &(static_cast<V*>(owner)->*member); },
                              {}});
      return *this;
    }
    template <class F>
    RecordBuilder& field(std::string name, F V::*member, const ValueRange& range) {
      FieldInfo field{std::move(name),
                      describeValue<F>(),
                      [member](void* owner) -> void* { return &(static_cast<V*>(owner)->*member); },
                      {}};
      setRange(field.value, range);
      putField(info_.fields, std::move(field));
      return *this;
    }

   private:
    RecordInfo& info_;
  };

  // Registers the plain record V (once; registering again returns the existing entry).
  template <class V>
  RecordBuilder<V> addRecord(std::string name) {
    return RecordBuilder<V>(recordEntry(std::type_index(typeid(V)), std::move(name)));
  }
  const RecordInfo* findRecord(std::type_index type) const;

  const TypeInfo* find(std::string_view name) const;
  const TypeInfo* find(std::type_index type) const;
  // The registered type of `object`: its own class when registered, else its most derived
  // registered base class; nullptr when none is registered.
  const TypeInfo* typeOf(const Object& object) const;
  std::vector<const TypeInfo*> all() const;

  // Calls `method` on `target` with `argument`. Throws EngineError when the type has no such
  // method or the argument kind does not match; errors of the call itself propagate.
  void call(Object& target, std::string_view method, const Argument& argument = {}) const;

 private:
  struct NewType {
    std::type_index type;
    std::string name;
    void (*throwNull)();
    bool (*isInstance)(const Object*);
    bool (*isBaseOfClass)(void (*)());
    const std::type_info* base;  // nullptr: no base
    const std::type_info* pointerType;
  };
  TypeInfo& entry(const NewType& added);
  void checkChain(const TypeInfo& info) const;
  RecordInfo& recordEntry(std::type_index type, std::string name);

  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
  std::map<std::type_index, TypeInfo*> byType_;
  std::map<std::type_index, std::unique_ptr<RecordInfo>> records_;
  // typeOf answers for unregistered classes, filled as they are met.
  mutable std::mutex derivedMutex_;
  mutable std::map<std::type_index, const TypeInfo*> derived_;
};

}  // namespace engine
