// The editable fields of a registered type: the values an editor (a content file) may set. Each
// field knows its kind and reaches its value either through a type-erased address (a member field)
// or through the type's getter and setter (a property), so the content loader needs no per-type code.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/callback_list.h"
#include "platform/core/errors.h"
#include "platform/core/method_info.h"
#include "platform/core/object.h"
#include "platform/core/value_range.h"
#include "platform/math/types.h"

namespace engine {

enum class FieldKind { Bool, Int, Float, Text, Vec3, Reference, CallbackList, Record, List, Vec2, Vec4 };

const char* fieldKindName(FieldKind kind);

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

  // Numbers and vectors of numbers: the range every value (every component of a vector) must lie
  // in; kAnyNumber unless the registration names one.
  std::optional<ValueRange> range;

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
    v.range = ranges::kAnyNumber;
  } else if constexpr (std::is_same_v<V, std::string>) {
    v.kind = FieldKind::Text;
  } else if constexpr (std::is_same_v<V, Vec2>) {
    v.kind = FieldKind::Vec2;
    v.range = ranges::kAnyNumber;
  } else if constexpr (std::is_same_v<V, Vec3>) {
    v.kind = FieldKind::Vec3;
    v.range = ranges::kAnyNumber;
  } else if constexpr (std::is_same_v<V, Vec4>) {
    v.kind = FieldKind::Vec4;
    v.range = ranges::kAnyNumber;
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

// Adds `field` to `fields`, replacing a field of the same name: registering a type again keeps one
// entry per field, in the order of the first registration.
// Gives the numbers of `value` (or of its elements, for a list) the range `range`; other kinds
// of value have none.
inline void setRange(ValueType& value, const ValueRange& range) {
  if (value.kind == FieldKind::List) {
    auto element = std::make_shared<ValueType>(*value.element);
    setRange(*element, range);
    value.element = std::move(element);
    return;
  }
  const bool numeric = value.kind == FieldKind::Int || value.kind == FieldKind::Float ||
                       value.kind == FieldKind::Vec2 || value.kind == FieldKind::Vec3 || value.kind == FieldKind::Vec4;
  if (numeric) value.range = range;
}

inline void putField(std::vector<FieldInfo>& fields, FieldInfo field) {
  for (FieldInfo& existing : fields) {
    if (existing.name == field.name) {
      existing = std::move(field);
      return;
    }
  }
  fields.push_back(std::move(field));
}

}  // namespace engine
