#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/type_registry.h"
#include "rider/cyclist.h"
#include "rider/impact_sounds.h"

namespace {

// The clips are synthesised impacts named in content and given to the sources in order; the
// sources keep only the samples, so the names read back as an empty list.
std::vector<std::string> noClipsToReadBack(const Cyclist&) { return {}; }

std::string weightsProblem(const std::vector<std::string>& weights) {
  for (const std::string& weight : weights) {
    if (std::string problem = impactSoundProblem(weight); !problem.empty()) return problem;
  }
  return {};
}

void giveClips(const std::vector<engine::Ref<engine::AudioSource>>& sources, const std::vector<std::string>& weights) {
  if (weights.size() > sources.size()) {
    throw engine::EngineError("more impact clips than impact sounds: set cyclistImpactSfx first");
  }
  for (std::size_t i = 0; i < weights.size(); ++i) sources[i]->setClip(makeImpactSound(weights[i]));
}

}  // namespace

void registerCyclistTypes(engine::TypeRegistry& registry) {
  registry.add<Cyclist>("Cyclist")
      .method("ToggleRagdoll", &Cyclist::ToggleRagdoll)
      .method("PlayCyclistImpactSFX", &Cyclist::PlayCyclistImpactSFX)
      .method("Cleanup", &Cyclist::Cleanup)
      .field("cyclistImpactSfx", &Cyclist::cyclistImpactSfx)
      .property(
          "impactClips", noClipsToReadBack,
          [](Cyclist& c, const std::vector<std::string>& weights) { giveClips(c.cyclistImpactSfx, weights); },
          weightsProblem);
}
