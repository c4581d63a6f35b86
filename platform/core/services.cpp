/*
 * Raises the error for a required service the scene lacks, naming the type in readable form.
 */
#include "platform/core/services.h"

#include "platform/core/errors.h"

namespace engine {

void SceneServices::throwMissing(const std::type_info& type) {
  throw EngineError("The scene has no " + demangledName(type) + " (it is made by " + demangledName(type) +
                    "::ensure, or by whatever sets the scene up)");
}

}  // namespace engine
