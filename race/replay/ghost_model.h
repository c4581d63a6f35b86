// The ghost's body: a see-through copy of a bike and its rider, built from the meshes under the
// bike's object (same hierarchy, same local poses as when it was copied), with no collider, no
// body and no behaviour, so nothing can touch it and it touches nothing.
#pragma once

#include "platform/core/game_object.h"
#include "platform/math/types.h"

namespace replay {

// Builds the copy of `source` as a new root object named `name`; `opacity` 0..1, `tint` multiplies
// the colours (a pale blue reads as "not the real bike").
engine::GameObject& buildGhostModel(engine::GameObject& source, const char* name, float opacity,
                                    const engine::Vec3& tint);

}  // namespace replay
