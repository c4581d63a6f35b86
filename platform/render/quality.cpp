/*
 * Maps a quality level to fixed settings; out-of-range levels get the nearest.
 */
#include "platform/render/quality.h"

namespace engine {

QualitySettings qualitySettings(int level) {
  if (level <= 0) return {false, 0, 0, 0.75f, 0};
  if (level == 1) return {true, 1024, 1, 1.0f, 0};
  return {true, 2048, 4, 1.0f, 4};
}

}  // namespace engine
