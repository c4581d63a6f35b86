/*
 * Tests a binding against a mask by letting each filled mask field veto the match in turn; groups
 * are split at ';' and need only one whole entry in common.
 */
#include "platform/input/input_binding.h"

namespace engine {
namespace {

// Calls `visit` with each non-empty group of a ';'-separated list; stops when it returns true.
template <class Visit>
bool anyGroup(std::string_view list, Visit visit) {
  while (!list.empty()) {
    const std::size_t end = list.find(';');
    const std::string_view group = list.substr(0, end);
    if (!group.empty() && visit(group)) return true;
    // The last group has no ';' after it; without this break, npos + 1 would wrap to 0 and the
    // loop would never advance.
    if (end == std::string_view::npos) break;
    list.remove_prefix(end + 1);
  }
  return false;
}

}  // namespace

bool InputBinding::matches(const InputBinding& mask) const {
  if (!mask.path.empty() && mask.path != path) return false;
  if (!mask.action.empty() && mask.action != action) return false;
  if (!mask.name.empty() && mask.name != name) return false;
  if (!mask.id.empty() && mask.id != id) return false;
  if (!mask.groups.empty()) {
    const bool shared = anyGroup(mask.groups, [&](std::string_view wanted) {
      return anyGroup(groups, [&](std::string_view own) { return own == wanted; });
    });
    if (!shared) return false;
  }
  return true;
}

}  // namespace engine
