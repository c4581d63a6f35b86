// Scenes described by files: `--scene NAME` starts content/scenes/NAME.scene.json when no scene of
// that name is built in code.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/scene_catalog.h"

namespace app {

// The file of the content scene NAME, relative to the content folder ("scenes/NAME.scene.json").
std::string contentScenePath(const std::string& name);

// The scene named `name`: the one built in code when the catalog has it, otherwise a builder for
// the scene file under `contentDir` when that file exists, otherwise nullopt. Names that could
// leave the scenes folder (separators, "..") are never looked up as files.
std::optional<SceneCatalog::Builder> findScene(const std::string& name, const std::string& contentDir);

// Loads the content scene file `path` into the scene of `context` (whose content is attached),
// logging how many root objects and content errors it gave.
void buildFromFile(SceneContext& context, const std::string& path);

// "name: scene file" lines for the scene files under `contentDir`, for error messages and --help.
std::vector<std::string> describeContentScenes(const std::string& contentDir);

}  // namespace app
