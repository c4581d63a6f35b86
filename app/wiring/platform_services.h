// The services every run of the game has, made from the command line: the preference store, the
// remote configuration, the ads service and the sound device.
#pragma once

#include <string>

namespace engine {
class Scene;
}

namespace app {

struct Options;

// Adds the services to the scene (found later through scene.services()). Failures of optional
// services (no sound device, no ad creatives) are logged and the game runs on without them.
void installPlatformServices(engine::Scene& scene, const Options& options, const std::string& contentDir);

}  // namespace app
