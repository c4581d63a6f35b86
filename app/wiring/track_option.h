// `--track N`: checks that the content has track N before anything starts, and hands the choice to
// the scene as its TrackChoice.
#pragma once

#include <string>

namespace engine {
class Scene;
}

namespace app {

// Why track `number` cannot be ridden with the content under `contentDir` ("there is no track 9;
// the tracks are 1 to 5"), or an empty text when its template exists.
std::string trackRefusal(const std::string& contentDir, int number);

// Makes `number` the scene's TrackChoice.
void chooseTrack(engine::Scene& scene, int number);

}  // namespace app
