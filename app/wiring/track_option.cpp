/*
 * Checks a track number against the templates in the content, explaining a refusal with the tracks
 * that can be ridden, and stores the choice as a scene service. The check builds its own library
 * from the folder, so it needs no scene.
 */
#include "app/wiring/track_option.h"

#include <memory>

#include "platform/content/content_library.h"
#include "platform/core/scene.h"
#include "race/track_choice.h"
#include "race/track_template.h"

namespace app {
namespace {

// The numbers of the tracks 1, 2, 3, ... that exist without a gap, as the game counts them.
int shippedTrackCount(const engine::ContentLibrary& library) {
  // Stops at the first missing number: with tracks 1, 2 and 4 the result is 2.
  int count = 0;
  while (library.prefabFileFor(trackTemplatePath(count + 1))) ++count;
  return count;
}

}  // namespace

std::string trackRefusal(const std::string& contentDir, int number) {
  const engine::ContentLibrary library(contentDir);
  if (library.prefabFileFor(trackTemplatePath(number))) return {};
  const int count = shippedTrackCount(library);
  std::string known = count == 0   ? "the content has no tracks"
                      : count == 1 ? "the only track is 1"
                                   : "the tracks are 1 to " + std::to_string(count);
  return "there is no track " + std::to_string(number) + " (no " + trackTemplatePath(number) + " in " + contentDir +
         "); " + known;
}

void chooseTrack(engine::Scene& scene, int number) {
  scene.services().add(std::make_unique<TrackChoice>(TrackChoice{number}));
}

}  // namespace app
