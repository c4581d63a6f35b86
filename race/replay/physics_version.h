// The physics version stamped on a run: a hash of everything a re-simulation depends on beyond its
// inputs: the ride model's revision (bump kRideModelRevision when the bike's code rides
// differently), the bike's prefab (its masses, springs, colliders) and what the ride met (the
// track's prefab, or the ground and the scene file of a test scene). A run re-simulates only
// where this matches; elsewhere it plays its poses.
#pragma once

#include <cstdint>
#include <string>

namespace engine {
class ContentFiles;
}

namespace replay {

// Bump whenever vehicle/, the physics layer or the fixed step changes how a bike rides.
inline constexpr std::uint64_t kRideModelRevision = 1;

// `track` counted from 1, or 0 for the scene `scene` without a track.
std::uint64_t physicsVersion(const engine::ContentFiles& content, int track, const std::string& scene);

}  // namespace replay
