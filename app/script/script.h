// A timed playtest script: what to press, click, touch, sample and when, in game seconds, or in
// unscaled seconds with "clock": "unscaled" (so a script can drive a paused game).
//
//   {"steps": [{"at": 0.5, "hold": "<Keyboard>/shift"}, {"at": 60, "quit": true}]}
//
// Parsing checks every step before a run starts, so a typo never wastes a long ride.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/math/types.h"

namespace app {

struct ScriptStep {
  enum class Action { Hold, Release, Set, Click, Pointer, Sample, Screenshot, Quit, Autopilot };
  enum class PointerPhase { Down, Drag, Up };

  double at = 0.0;  // seconds since start on the script's clock
  Action action = Action::Quit;
  // Control path (hold, release, set), object name or path (click, pointer "on"), file (screenshot).
  std::string target;
  std::vector<float> value;  // set: 1 to 4 components
  PointerPhase pointer = PointerPhase::Down;
  int pointerId = 0;  // pointer: finger id
  // Pointer: screen pixels from the top left ("pos"), or the offset from the centre of the "on" object.
  engine::Vec2 position{0.0f};
  std::vector<std::string> samples;  // sample: "tag:NAME", "var:NAME", "control:PATH" or "stats"
  std::optional<double> every;       // sample: period in seconds of the script's clock; absent = every frame
  bool on = false;                   // autopilot: switched on (true) or off
  int index = 0;                     // position in the file, for messages
};

// What `at` and `every` count: game time (stands still while paused) or unscaled time, which
// counts real frame durations (frames x frame duration in a headless run).
enum class ScriptClock { Game, Unscaled };

struct Script {
  ScriptClock clock = ScriptClock::Game;
  std::vector<ScriptStep> steps;  // sorted by `at`, file order kept among equal times
};

struct ScriptParse {
  Script script;
  std::string error;  // "step 3: ..." when the script is refused
};

ScriptParse parseScript(const std::string& text);
ScriptParse loadScript(const std::string& path);

const char* actionName(ScriptStep::Action action);
const char* pointerPhaseName(ScriptStep::PointerPhase phase);

}  // namespace app
