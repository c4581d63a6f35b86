// Registers the scenes of this build with the scene catalog.
#pragma once

namespace app {
void registerBuiltinScenes();
}
