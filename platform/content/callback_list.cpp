/*
 * Stores calls to make later, each a target, a method name and an argument, and finds the method
 * by name and argument kind when the list is invoked. Lookup tries the target's registered type
 * first and then the engine's Component. Each call runs under its own guard.
 */
#include "platform/content/callback_list.h"

#include "platform/core/component.h"
#include "platform/core/errors.h"
#include "platform/core/hook_guard.h"

namespace engine {

void CallbackList::add(Ref<Object> target, std::string method, Argument argument, bool passesValue) {
  calls_.push_back({std::move(target), std::move(method), std::move(argument), passesValue});
}

const MethodInfo* findCallable(const TypeRegistry& registry, const TypeInfo& type, bool isComponent,
                               std::string_view method, ArgKind argument) {
  // The type's own method wins over one of the same name on Component.
  if (const MethodInfo* found = type.findMethod(method, argument)) return found;
  // Game types rarely name the engine's Component as their registered base, yet a callback may
  // still switch them on and off.
  if (isComponent) {
    if (const TypeInfo* component = registry.find(std::type_index(typeid(Component)))) {
      // When the type is Component itself, it has just been searched.
      if (component != &type) return component->findMethod(method, argument);
    }
  }
  return nullptr;
}

const MethodInfo* findCallable(const TypeRegistry& registry, const Object& target, std::string_view method,
                               ArgKind argument) {
  const bool isComponent = dynamic_cast<const Component*>(&target) != nullptr;
  if (const TypeInfo* type = registry.typeOf(target)) return findCallable(registry, *type, isComponent, method, argument);
  // A component whose own type is not registered can still be called through Component's methods;
  // other unregistered objects have none.
  if (!isComponent) return nullptr;
  const TypeInfo* component = registry.find(std::type_index(typeid(Component)));
  return component ? component->findMethod(method, argument) : nullptr;
}

void CallbackList::invoke() const { invoke(TypeRegistry::global()); }

// Calls marked passesValue receive an empty Argument here.
void CallbackList::invoke(const TypeRegistry& registry) const { invokeWith(Argument{}, registry); }

void CallbackList::invokeWith(const Argument& value, const TypeRegistry& registry) const {
  for (std::size_t i = 0; i < calls_.size(); ++i) {
    const Call& call = calls_[i];
    // A switch that passes its state reaches a passesValue call as that state; the other calls get
    // the argument stored with them. The kind of the chosen argument also decides which overload
    // is looked up.
    const Argument& argument = call.passesValue ? value : call.argument;
    Object* target = call.target.get();
    runGuarded(call.method, target, [&] {
      // Dereferencing, lookup and call all happen inside the guarded function, so an exception
      // from any of them goes to runGuarded() first.
      Object& object = call.target.deref();
      const MethodInfo* info = findCallable(registry, object, call.method, argKindOf(argument));
      if (!info) {
        throw EngineError("no method " + call.method + " taking " + argKindName(argKindOf(argument)) +
                          " can be called on '" + object.name() + "'");
      }
      info->call(object, argument);
    });
  }
}

}  // namespace engine
