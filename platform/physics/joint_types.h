// Registers the joints (their bodies, anchors, axes and limits) and the collision exceptions
// between bodies for content files.
#pragma once

namespace engine {

class TypeRegistry;

void registerJointTypes(TypeRegistry& registry);

}  // namespace engine
