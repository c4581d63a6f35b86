/*
 * Exposes OnKeyPress to content: the key goes through a getter and setter paired with
 * keyNameProblem, while the call list is bound directly as a field.
 */
#include "platform/input/input_types.h"

#include "platform/core/type_registry.h"
#include "platform/input/on_key_press.h"

namespace engine {

void registerInputTypes(TypeRegistry& registry) {
  registry.add<OnKeyPress>("OnKeyPress")
      .property(
          "key", [](const OnKeyPress& k) { return k.key; }, [](OnKeyPress& k, const std::string& key) { k.key = key; },
          keyNameProblem)
      .field("onPressed", &OnKeyPress::onPressed);
}

}  // namespace engine
