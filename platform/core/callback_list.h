// The engine's persistent callback type: an editor-wired, ordered list of calls to public methods
// of objects, components and assets, each with no argument or one constant fixed in the content.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/method_info.h"
#include "platform/core/object.h"

namespace engine {

class TypeRegistry;

class CallbackList {
 public:
  struct Call {
    Ref<Object> target;        // the object, component or asset whose method is called
    std::string method;        // a method registered for the target's type
    Argument argument;         // the constant, or std::monostate for a method without argument
    bool passesValue = false;  // takes the value the list is invoked with instead of a constant
  };

  // Appends a call; it is checked when invoked, not here.
  void add(Ref<Object> target, std::string method, Argument argument = {}, bool passesValue = false);
  void clear() { calls_.clear(); }

  const std::vector<Call>& calls() const { return calls_; }
  bool empty() const { return calls_.empty(); }
  int size() const { return static_cast<int>(calls_.size()); }

  // Makes the calls in list order. A call that cannot be made (its target is empty or has no such
  // method) or that throws is logged as an error at this boundary, and the remaining calls still
  // run. Allocates nothing when every call succeeds.
  // Limitation: a call must not change the list that is running it (content-wired lists are
  // never changed by code).
  void invoke() const;
  void invoke(const TypeRegistry& registry) const;
  // The same, handing `value` to the calls that pass the value on.
  void invokeWith(const Argument& value, const TypeRegistry& registry) const;

 private:
  std::vector<Call> calls_;
};

// A callback list for a bool notification (a toggle's new state): a call that gives no constant and
// names a method taking a bool receives the notified value, as the engine's dynamic bool callbacks
// do; every other call keeps its constant.
class BoolCallbackList : public CallbackList {
 public:
  void invoke(bool value) const;
  void invoke(bool value, const TypeRegistry& registry) const { invokeWith(Argument(value), registry); }
};

}  // namespace engine
