// The track a run was asked to start on (`bikegame --track N`), kept as a scene service so that the
// scene's components can read it when they are created. Without it a scene uses its own setting.
#pragma once

struct TrackChoice {
  int track = 1;  // counted from 1
};
