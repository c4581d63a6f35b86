/*
 * Finds the Resources service among the scene's services and turns a missing one into an
 * exception.
 */
#include "platform/content/resources.h"

#include "platform/core/errors.h"
#include "platform/core/scene.h"

namespace engine {

Resources& Resources::of(const Scene& scene) {
  Resources* resources = scene.services().get<Resources>();
  if (!resources) throw MissingReferenceError("No content library is attached to this scene; Resources cannot load");
  return *resources;
}

}  // namespace engine
