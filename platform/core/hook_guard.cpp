/*
 * Turns an error caught by runGuarded into one log line that says where it happened.
 */
#include "platform/core/hook_guard.h"

#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace engine {

void logHookError(const std::exception& error, std::string_view operation, const Object* target) {
  std::string where;
  // A component typed Door on object Gate that fails in Update reads "Door.Update on 'Gate'"; a
  // plain object lacks the type, and a null target gives the operation alone.
  if (const auto* component = dynamic_cast<const Component*>(target)) {
    where = std::string(component->typeName()) + "." + std::string(operation) + " on '" +
            component->gameObject().name() + "'";
  } else if (target) {
    where = std::string(operation) + " on '" + target->name() + "'";
  } else {
    where = std::string(operation);
  }
  Log::error(std::string(errorKindName(error)) + " in " + where + ": " + error.what());
}

}  // namespace engine
