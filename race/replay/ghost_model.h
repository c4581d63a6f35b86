// The ghost's body: a see-through copy of a bike and its rider, built from the meshes under the
// bike's object (same hierarchy, same local poses as when it was copied), with no collider, no
// body and no behaviour, so nothing can touch it and it touches nothing.
#pragma once

#include <string>

#include "platform/core/game_object.h"
#include "platform/math/types.h"

namespace replay {

// Builds the copy of `source` as a new root object named `name`; `opacity` 0..1, `tint` multiplies
// the colours (a pale blue reads as "not the real bike"). A see-through copy casts no shadow.
engine::GameObject& buildGhostModel(engine::GameObject& source, const char* name, float opacity,
                                    const engine::Vec3& tint);

// The same, opaque and in the bike's own colours, with shadows: a bike to watch. `rider`, when
// it has left the bike (a crash), is copied as a child of the copy's root under its own name, so
// its parts have the paths they had on the bike.
engine::GameObject& buildReplayModel(engine::GameObject& bike, engine::GameObject* rider, const char* name);

// The path of `part` below `root` ("Rider/Hips"), by which the same part is found in a copy; when
// `root` is not above it (a rider who has left the bike), the names up to its own root.
std::string pathBelow(const engine::Transform& part, const engine::Transform& root);

}  // namespace replay
