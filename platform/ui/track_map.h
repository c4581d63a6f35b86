// A track's picture for the menus: its road seen from above, as a map, drawn from the road's
// control points (x, z in metres) on a land colour, with a green start and a chequered finish.
#pragma once

#include <vector>

#include "platform/math/types.h"
#include "platform/ui/picture.h"

namespace engine {

// A `size` x `size` map of the road through `path` (at least two points), fitted inside the picture
// with its aspect kept, +z up the picture. The road follows the same smooth curve through the points
// as the track's road does.
Sprite makeTrackMap(int size, const std::vector<Vec2>& path, const Vec4& landColor);

}  // namespace engine
