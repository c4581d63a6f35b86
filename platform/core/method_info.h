// How the engine calls a public method by name: the constant argument a call may carry and the
// registered entry that makes the call. Callback lists, delayed calls and scripts all call through
// these entries (see TypeRegistry).
#pragma once

#include <functional>
#include <string>
#include <variant>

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

}  // namespace engine
