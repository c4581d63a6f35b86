// The hook boundary: where the engine catches the errors of the game code it calls.
#pragma once

#include <exception>
#include <string_view>

#include "platform/core/errors.h"

namespace engine {

class Object;

// Logs `error` as raised by `operation` (e.g. "FixedUpdate", "routine step") on `target`.
void logHookError(const std::exception& error, std::string_view operation, const Object* target);

// Runs `body`; an error it throws is logged against `operation` and `target` and swallowed, so the
// game runs on. Returns false when the body threw.
template <class Body>
bool runGuarded(std::string_view operation, const Object* target, Body&& body) {
  try {
    body();
    return true;
  } catch (const std::exception& error) {
    logHookError(error, operation, target);
    return false;
  }
}

}  // namespace engine
