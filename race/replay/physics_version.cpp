#include "race/replay/physics_version.h"

#include <string_view>

#include "platform/files/content_files.h"
#include "race/track_template.h"

namespace replay {
namespace {

constexpr std::size_t kMaxHashedFile = 16u << 20;

void mix(std::uint64_t& hash, std::string_view bytes) {
  for (const char c : bytes) {
    hash ^= static_cast<std::uint8_t>(c);
    hash *= 0x100000001b3ull;
  }
  hash ^= 0xff, hash *= 0x100000001b3ull;  // ends the piece, so "ab"+"c" differs from "a"+"bc"
}

// A file's bytes, or its name alone when it is missing (a scene built in code).
void mixFile(std::uint64_t& hash, const engine::ContentFiles& content, const std::string& path) {
  const engine::FileRead file = content.read(path, kMaxHashedFile);
  mix(hash, file.ok ? std::string_view(file.bytes) : std::string_view(path));
}

}  // namespace

std::uint64_t physicsVersion(const engine::ContentFiles& content, int track, const std::string& scene) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  mix(hash, std::to_string(kRideModelRevision));
  mixFile(hash, content, "prefabs/Bike.prefab.json");
  if (track > 0) {
    mixFile(hash, content, trackTemplateFile(track));
  } else {
    mix(hash, scene);
    mixFile(hash, content, "scenes/" + scene + ".scene.json");
    mixFile(hash, content, "scenes/ground.scene.json");  // the test scenes built in code stand on it
    mixFile(hash, content, "prefabs/Ground.prefab.json");
  }
  return hash;
}

}  // namespace replay
