// The one registry of component and asset types: their names, factories and the public methods that
// callback lists, delayed calls and scripts may call by name. The content loader adds the editable
// fields of each type to the same entries.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/errors.h"
#include "platform/core/object.h"
#include "platform/math/types.h"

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

// --- Editable fields ------------------------------------------------------------------------------
// The values an editor (a content file) may set on a type. Each field knows its kind and reaches
// its value either through a type-erased address (a member field) or through the type's getter and
// setter (a property), so the content loader needs no per-type code.

enum class FieldKind { Bool, Int, Float, Text, Vec3, Reference, CallbackList, Record, List, Vec2, Vec4 };

const char* fieldKindName(FieldKind kind);

class CallbackList;      // defined by the content layer
class BoolCallbackList;  // a CallbackList whose calls may take the bool the caller passes

// How one value is held: the field itself, or one element of a list field.
struct ValueType {
  FieldKind kind = FieldKind::Bool;
  std::type_index cppType = typeid(void);

  // Reference: the referenced class (Ref<T> holds a T), readable for messages.
  std::string referencedName;
  // Whether `target` is a T; for checks against live objects (assets).
  bool (*acceptsObject)(const Object* target) = nullptr;
  // Whether an object of a class whose null pointer `throwNull` throws is a T; for checks against
  // a type that has no instance yet (an object of a file not built yet).
  bool (*acceptsClass)(void (*throwNull)()) = nullptr;
  // Sets the Ref<T> at `slot`; an empty target clears it. False when `target` is not a T.
  bool (*assign)(void* slot, Object* target) = nullptr;
  // The target of the Ref<T> at `slot`, or nullptr.
  Object* (*read)(const void* slot) = nullptr;

  // CallbackList: the kind of value the caller passes on to calls that give no constant
  // (ArgKind::None: every call has its own constant or takes nothing).
  ArgKind passedArgument = ArgKind::None;

  // Record: the registered record type (see TypeRegistry::addRecord).
  std::type_index record = typeid(void);

  // List (a std::vector): its element type and size operations.
  std::shared_ptr<const ValueType> element;
  std::size_t (*listSize)(const void* list) = nullptr;
  void (*listResize)(void* list, std::size_t size) = nullptr;
  void* (*listElement)(void* list, std::size_t index) = nullptr;
};

// Edits a property's value in place: gets the address of a copy, returns false when it left the
// copy unusable (the setter is then not called).
using PropertyEdit = std::function<bool(void* value)>;

struct FieldInfo {
  std::string name;
  ValueType value;
  // Member fields: address of the value inside its owner. The owner is passed as an Object*
  // converted to void* for the fields of a type, and as a pointer to the record for the fields of a
  // record. Null for a property.
  std::function<void*(void* owner)> address;
  // Properties: copies the value out through the getter, lets `edit` change the copy, checks it and
  // hands it to the setter. With a null owner the copy starts from a default value and only the
  // check runs (content checked before any object exists). Returns why the value was refused (by
  // the check or by the setter throwing EngineError), or an empty text when it was accepted or
  // `edit` failed. Null for a member field.
  std::function<std::string(void* owner, const PropertyEdit& edit)> property;

  bool isProperty() const { return static_cast<bool>(property); }

  // The member field's value in `owner`, or nullptr when the field does not hold a V or is a
  // property (whose value lives behind its getter).
  template <class V>
  V* valueIn(Object& owner) const {
    if (value.cppType != std::type_index(typeid(V)) || !address) return nullptr;
    return static_cast<V*>(address(static_cast<void*>(&owner)));
  }
};

// A plain record edited inside a component or asset (not an Object).
struct RecordInfo {
  std::string name;
  std::type_index type;
  std::vector<FieldInfo> fields;

  const FieldInfo* findField(std::string_view name) const;
};

namespace detail {

template <class V>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};

template <class V>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};

template <class T>
bool acceptsObject(const Object* target) {
  return dynamic_cast<const T*>(target) != nullptr;
}

// A thrown U* is caught as T* exactly when a U is a T, which answers the question for a class
// known only through a function that throws its null pointer.
template <class T>
bool acceptsClass(void (*throwNull)()) {
  try {
    throwNull();
  } catch (T*) {
    return true;
  } catch (...) {
    return false;
  }
  return false;
}

template <class T>
bool assignRef(void* slot, Object* target) {
  auto& ref = *static_cast<Ref<T>*>(slot);
  if (!target) {
    ref.reset();
    return true;
  }
  T* typed = dynamic_cast<T*>(target);
  if (!typed) return false;
  ref = Ref<T>(typed);
  return true;
}

template <class T>
Object* readRef(const void* slot) {
  return static_cast<const Ref<T>*>(slot)->get();
}

}  // namespace detail

// The ValueType of a C++ value type: bool, int, float, std::string, Vec2, Vec3, Vec4 (also colours),
// Ref<T>, CallbackList, BoolCallbackList, std::vector of any of these, or a registered record.
template <class V>
ValueType describeValue() {
  ValueType v;
  v.cppType = std::type_index(typeid(V));
  if constexpr (std::is_same_v<V, bool>) {
    v.kind = FieldKind::Bool;
  } else if constexpr (std::is_same_v<V, int>) {
    v.kind = FieldKind::Int;
  } else if constexpr (std::is_same_v<V, float>) {
    v.kind = FieldKind::Float;
  } else if constexpr (std::is_same_v<V, std::string>) {
    v.kind = FieldKind::Text;
  } else if constexpr (std::is_same_v<V, Vec2>) {
    v.kind = FieldKind::Vec2;
  } else if constexpr (std::is_same_v<V, Vec3>) {
    v.kind = FieldKind::Vec3;
  } else if constexpr (std::is_same_v<V, Vec4>) {
    v.kind = FieldKind::Vec4;
  } else if constexpr (std::is_same_v<V, CallbackList>) {
    v.kind = FieldKind::CallbackList;
  } else if constexpr (std::is_same_v<V, BoolCallbackList>) {
    v.kind = FieldKind::CallbackList;
    v.passedArgument = ArgKind::Bool;
  } else if constexpr (detail::IsRef<V>::value) {
    using T = typename detail::IsRef<V>::Target;
    static_assert(std::is_base_of_v<Object, T>, "references point at Objects");
    v.kind = FieldKind::Reference;
    v.referencedName = demangledName(typeid(T));
    v.acceptsObject = &detail::acceptsObject<T>;
    v.acceptsClass = &detail::acceptsClass<T>;
    v.assign = &detail::assignRef<T>;
    v.read = &detail::readRef<T>;
  } else if constexpr (detail::IsVector<V>::value) {
    using E = typename V::value_type;
    v.kind = FieldKind::List;
    v.element = std::make_shared<const ValueType>(describeValue<E>());
    v.listSize = [](const void* list) { return static_cast<const V*>(list)->size(); };
    v.listResize = [](void* list, std::size_t size) { static_cast<V*>(list)->resize(size); };
    v.listElement = [](void* list, std::size_t index) -> void* { return &(*static_cast<V*>(list))[index]; };
  } else {
    static_assert(std::is_class_v<V> && !std::is_base_of_v<Object, V>,
                  "a field holds a scalar, text, a vector, Ref<T>, a callback list, a std::vector or a record");
    v.kind = FieldKind::Record;
    v.record = std::type_index(typeid(V));
  }
  return v;
}

// Throws a null T*, for ValueType::acceptsClass.
template <class T>
void throwNullOf() {
  throw static_cast<T*>(nullptr);
}

struct TypeInfo {
  std::string name;
  std::type_index type;
  const TypeInfo* base = nullptr;  // registered base type, if any
  bool isComponent = false;
  std::function<std::unique_ptr<Object>()> factory;  // null for abstract types
  std::vector<MethodInfo> methods;
  std::vector<FieldInfo> fields;      // editable fields declared by this type (not its bases)
  void (*throwNull)() = nullptr;      // throws a null pointer of this type (see ValueType)

  // The field named `name` on this type or a registered base; nullptr if none.
  const FieldInfo* findField(std::string_view name) const;

  // The method named `name` taking `argument` on this type or a registered base; nullptr if none.
  const MethodInfo* findMethod(std::string_view name, ArgKind argument) const;
  // Any method with that name (whatever its argument), for error messages.
  const MethodInfo* findMethodAnyArgument(std::string_view name) const;
  bool isA(const TypeInfo& other) const;
};

// Adds `field` to `fields`, replacing a field of the same name: registering a type again keeps one
// entry per field, in the order of the first registration.
inline void putField(std::vector<FieldInfo>& fields, FieldInfo field) {
  for (FieldInfo& existing : fields) {
    if (existing.name == field.name) {
      existing = std::move(field);
      return;
    }
  }
  fields.push_back(std::move(field));
}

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
    // An editable field; `member` may be private when the registration is a friend of T.
    template <class V>
    Builder& field(std::string name, V T::*member) {
      putField(info_.fields, {std::move(name), describeValue<V>(), [member](void* owner) -> void* {
                                 return &(static_cast<T*>(static_cast<Object*>(owner))->*member);
                               }, {}});
      return *this;
    }
    // An editable property reached through `get` (a const member function or a callable taking a
    // const T&) and `set` (a member function or a callable taking T& and the value). Content reads
    // and writes it like a member field. `check`, when given, is a callable taking the value and
    // returning why it is refused (an empty text accepts it); it runs before the setter and also
    // when content is checked before any object exists, so refusals are reported with their place
    // in the file. A setter returning bool refuses with false; one throwing EngineError refuses
    // with its message.
    template <class Get, class Set, class Check = std::nullptr_t>
    Builder& property(std::string name, Get get, Set set, Check check = nullptr) {
      using V = std::remove_cvref_t<std::invoke_result_t<Get, const T&>>;
      FieldInfo field;
      field.name = std::move(name);
      field.value = describeValue<V>();
      field.property = [get, set, check](void* owner, const PropertyEdit& edit) -> std::string {
        T* target = owner ? static_cast<T*>(static_cast<Object*>(owner)) : nullptr;
        V value = target ? V(std::invoke(get, std::as_const(*target))) : V{};
        if (!edit(&value)) return {};
        try {
          if constexpr (!std::is_same_v<Check, std::nullptr_t>) {
            std::string problem = std::invoke(check, std::as_const(value));
            if (!problem.empty()) return problem;
          }
          if (!target) return {};
          if constexpr (std::is_same_v<std::invoke_result_t<Set, T&, V&&>, bool>) {
            if (!std::invoke(set, *target, std::move(value))) return "the value was refused";
          } else {
            std::invoke(set, *target, std::move(value));
          }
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
      putMethod({std::move(name), kind, [fn](Object& o, const Argument& a) { (static_cast<T&>(o).*fn)(std::get<A>(a)); }});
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

  // Registers T under `name` (once; registering again returns the existing entry). `Base` is a
  // registered base whose methods T inherits, or void.
  template <class T, class Base = void>
  Builder<T> add(std::string name) {
    TypeInfo& info = entry(std::type_index(typeid(T)), std::move(name));
    info.isComponent = std::is_base_of_v<Component, T>;
    info.throwNull = &throwNullOf<T>;
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
      info.factory = [] { return std::unique_ptr<Object>(new T()); };
    }
    if constexpr (!std::is_void_v<Base>) info.base = find(std::type_index(typeid(Base)));
    return Builder<T>(info);
  }

  template <class V>
  class RecordBuilder {
   public:
    explicit RecordBuilder(RecordInfo& info) : info_(info) {}
    template <class F>
    RecordBuilder& field(std::string name, F V::*member) {
      putField(info_.fields, {std::move(name), describeValue<F>(), [member](void* owner) -> void* {
                                 return &(static_cast<V*>(owner)->*member);
                               }, {}});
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
  // The registered type of `object` (its most derived registered class), or nullptr.
  const TypeInfo* typeOf(const Object& object) const;
  std::vector<const TypeInfo*> all() const;

  // Calls `method` on `target` with `argument`. Throws EngineError when the type has no such
  // method or the argument kind does not match; errors of the call itself propagate.
  void call(Object& target, std::string_view method, const Argument& argument = {}) const;

 private:
  TypeInfo& entry(std::type_index type, std::string name);
  RecordInfo& recordEntry(std::type_index type, std::string name);

  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
  std::map<std::type_index, TypeInfo*> byType_;
  std::map<std::type_index, std::unique_ptr<RecordInfo>> records_;
};

}  // namespace engine
