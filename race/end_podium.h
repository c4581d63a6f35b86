// Marks the finish podium of a track. It has no behaviour: the level-complete event comes from the
// finish gate's trigger volume.
#pragma once

#include "platform/core/component.h"

class EndPodium : public engine::Component {};
