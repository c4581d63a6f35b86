// The meshes of the props a GroundLayout places.
#pragma once

#include "platform/render/mesh.h"

namespace engine {

// A round-crowned tree `height` tall standing on its foot at the origin; `shade` (0 to 1) varies
// the greens of the crown.
Mesh makeTreeMesh(float height, float shade);

}  // namespace engine
