// Base of everything a reference can point at (objects, components, assets) and the weak
// reference that points at it.
//
// Like an id with a generation, a Ref detects a stale target and never dereferences it: each live
// Object owns a small shared slot that is cleared the moment the object is destroyed, and every
// Ref holds that slot. A cleared slot reads as empty; dereferencing it throws
// MissingReferenceError. Objects are never owned through a Ref.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/core/errors.h"

namespace engine {

class Object;

namespace detail {
struct LiveSlot {
  Object* target = nullptr;  // null once the object is destroyed
};
}  // namespace detail

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

  // False from the moment the object is destroyed (before its memory is released).
  bool isAlive() const { return slot_->target != nullptr; }

  const std::shared_ptr<detail::LiveSlot>& liveSlot() const { return slot_; }

 protected:
  // Every reference to this object reads empty from now on.
  void markDestroyed() { slot_->target = nullptr; }

 private:
  std::string name_;
  std::shared_ptr<detail::LiveSlot> slot_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : slot_(target ? target->liveSlot() : nullptr), ptr_(target) {}
  Ref(T& target) : slot_(target.liveSlot()), ptr_(&target) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : slot_(other.slot()), ptr_(other.rawPointer()) {}

  // The target, or nullptr when never set or destroyed.
  T* get() const { return slot_ && slot_->target ? ptr_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }

  // The target; throws MissingReferenceError when it is empty.
  T& operator*() const { return deref(); }
  T* operator->() const { return &deref(); }
  T& deref() const {
    if (T* target = get()) return *target;
    throwMissing();
  }

  void reset() {
    slot_.reset();
    ptr_ = nullptr;
  }

  // Two references are equal when they read the same target; all empty references are equal.
  template <class U>
  bool operator==(const Ref<U>& other) const {
    return static_cast<const void*>(get()) == static_cast<const void*>(other.get());
  }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

  // For conversions between reference types; not for general use.
  const std::shared_ptr<detail::LiveSlot>& slot() const { return slot_; }
  T* rawPointer() const { return ptr_; }

 private:
  [[noreturn]] static void throwMissing() {
    throw MissingReferenceError("The reference to a " + demangledName(typeid(T)) +
                                " is empty: it was never set or its target has been destroyed");
  }

  std::shared_ptr<detail::LiveSlot> slot_;
  T* ptr_ = nullptr;
};

// Reference of a more derived type, empty when the target is not a T.
template <class T, class U>
Ref<T> refCast(const Ref<U>& ref) {
  return Ref<T>(dynamic_cast<T*>(ref.get()));
}

// Data assets (events, variables, tags, records): live for the whole run and are shared by reference.
class Asset : public Object {
 public:
  // Stable id of the asset in the content files ("" for assets made in code).
  const std::string& assetId() const { return assetId_; }
  void setAssetId(std::string id) { assetId_ = std::move(id); }

  // Called by whatever loads the asset (the content library), each time it is loaded, after its
  // fields are set.
  virtual void onEnable() {}

 private:
  std::string assetId_;
};

}  // namespace engine
