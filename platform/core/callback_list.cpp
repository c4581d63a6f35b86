/*
 * Runs stored calls by finding each method at invocation, by name and by the kind of argument it
 * will get. Every invoke form ends in invokeWith; the plain ones offer an empty Argument, so a
 * call with passesValue then looks for a method without argument.
 */
#include "platform/core/callback_list.h"

#include "platform/core/component.h"
#include "platform/core/errors.h"
#include "platform/core/hook_guard.h"
#include "platform/core/type_registry.h"

namespace engine {

void CallbackList::add(Ref<Object> target, std::string method, Argument argument, bool passesValue) {
  calls_.push_back({std::move(target), std::move(method), std::move(argument), passesValue});
}

void BoolCallbackList::invoke(bool value) const { invokeWith(Argument(value), TypeRegistry::global()); }

void CallbackList::invoke() const { invoke(TypeRegistry::global()); }

void CallbackList::invoke(const TypeRegistry& registry) const { invokeWith(Argument{}, registry); }

void CallbackList::invokeWith(const Argument& value, const TypeRegistry& registry) const {
  for (std::size_t i = 0; i < calls_.size(); ++i) {
    const Call& call = calls_[i];
    const Argument& argument = call.passesValue ? value : call.argument;
    Object* target = call.target.get();
    runGuarded(call.method, target, [&] {
      // Dereferenced inside the guarded body, so the error from an empty target ends this call and
      // not the loop; the raw pointer above may be null.
      Object& object = call.target.deref();
      const TypeInfo* type = registry.typeOf(object);
      const MethodInfo* info = type ? type->findMethod(call.method, argKindOf(argument)) : nullptr;
      if (!info) {
        throw EngineError("no method " + call.method + " taking " + argKindName(argKindOf(argument)) +
                          " can be called on '" + object.name() + "'");
      }
      info->call(object, argument);
    });
  }
}

}  // namespace engine
