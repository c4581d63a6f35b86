/*
 * Turns the JSON text of a timed script into a list of steps ordered by time, or into one error
 * message. A file is read under a size limit and its bytes go to the parser, which checks the top
 * level and then converts the steps one by one. The helpers give up on a step by throwing at the
 * first problem; the parser catches that and puts the step's number in front of the message.
 * Nothing is remembered from one call to the next.
 */
#include "app/script/script.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/files/checked_file.h"

namespace app {
namespace {

using nlohmann::json;

// Carries a message from any depth of step parsing up to parseScript. It doesn't derive from
// std::exception, and only the loop over the steps catches it, so refuse() must not be called
// outside parseStep and its helpers.
struct Refusal {
  std::string message;
};

[[noreturn]] void refuse(const std::string& message) { throw Refusal{message}; }

// The key must already be known to exist: at() throws a JSON exception for a missing one, which
// the loop over the steps doesn't catch.
std::string textField(const json& step, const char* key) {
  const json& v = step.at(key);
  if (!v.is_string() || v.get<std::string>().empty()) refuse(std::string("\"") + key + "\" must be a non-empty text");
  return v.get<std::string>();
}

// Finite values matter beyond the range checks: a NaN time would break the ordering that the final
// sort depends on.
double number(const json& v, const char* what) {
  if (!v.is_number()) refuse(std::string(what) + " must be a number");
  const double d = v.get<double>();
  if (!std::isfinite(d)) refuse(std::string(what) + " must be finite");
  return d;
}

// Control values and screen positions are single-precision: 1e39 would become infinity.
float floatNumber(const json& v, const char* what) {
  const double d = number(v, what);
  // Compared as a double, before the cast, because converting a value outside float's range is
  // undefined.
  if (std::fabs(d) > std::numeric_limits<float>::max()) refuse(std::string(what) + " is out of range");
  return static_cast<float>(d);
}

bool isControlPath(const std::string& path) {
  // "<Device>/control", as the input layer names controls.
  const auto close = path.find('>');
  // The npos test has to come before the sums, which would wrap around. In "<Keyboard>/shift" the
  // bracket closes at 9, the slash is at 10 and 11 is below the length of 16. "<>/x" fails on the
  // empty device, "<Keyboard>/" on the missing control. Whether the device or control exists isn't
  // checked.
  return !path.empty() && path[0] == '<' && close != std::string::npos && close > 1 && close + 2 < path.size() &&
         path[close + 1] == '/';
}

// actionName() indexes this table with the enum's value, so the order must match
// ScriptStep::Action. A new action also needs its own branch in parseStep, or it would land in the
// last one, which handles quit.
const char* const kActions[] = {"hold",   "release",    "set",  "click",    "pointer",
                                "sample", "screenshot", "quit", "autopilot"};

// Checks go from general to particular: the time, exactly one action, unknown keys, the action's
// own fields, and last the keys that belong to other actions. The first failure ends the step.
ScriptStep parseStep(const json& step, int index) {
  if (!step.is_object()) refuse("a step must be an object");
  ScriptStep s;
  s.index = index;
  if (!step.contains("at")) refuse("\"at\" is missing");
  s.at = number(step["at"], "\"at\"");
  if (s.at < 0) refuse("\"at\" must not be negative");

  std::vector<std::string> found;
  for (const char* a : kActions) {
    if (step.contains(a)) found.emplace_back(a);
  }
  if (found.empty())
    refuse("no action (one of hold, release, set, click, pointer, sample, screenshot, quit, autopilot)");
  // The two names appear in the table's order, not the file's: a step with click and then hold
  // reports "hold, click".
  if (found.size() > 1) refuse("more than one action (" + found[0] + ", " + found[1] + ")");
  const std::string& action = found[0];

  // Catches misspelt keys such as "vlaue"; known keys on the wrong action are left to onlyExtras.
  // A new extra key must be added to both lists.
  static const std::vector<std::string> allowedExtras = {"at", "value", "id", "pos", "on", "offset", "every"};
  for (auto it = step.begin(); it != step.end(); ++it) {
    if (it.key() == action) continue;
    if (std::find(allowedExtras.begin(), allowedExtras.end(), it.key()) == allowedExtras.end()) {
      refuse("unknown key \"" + it.key() + "\"");
    }
  }
  // "at" isn't in this list because every step has it. For example, a hold with a "value" is
  // refused here, although "value" passed the check for unknown keys.
  auto onlyExtras = [&](std::vector<std::string> allowed) {
    for (const char* extra : {"value", "id", "pos", "on", "offset", "every"}) {
      if (step.contains(extra) && std::find(allowed.begin(), allowed.end(), extra) == allowed.end()) {
        refuse(std::string("\"") + extra + "\" does not belong to " + action);
      }
    }
  };

  if (action == "hold" || action == "release") {
    s.action = action == "hold" ? ScriptStep::Action::Hold : ScriptStep::Action::Release;
    s.target = textField(step, action.c_str());
    if (!isControlPath(s.target)) refuse("\"" + s.target + "\" is not a control path like <Keyboard>/shift");
    onlyExtras({});
  } else if (action == "set") {
    s.action = ScriptStep::Action::Set;
    s.target = textField(step, "set");
    if (!isControlPath(s.target)) refuse("\"" + s.target + "\" is not a control path like <Gamepad>/leftStick");
    if (!step.contains("value")) refuse("set needs a \"value\"");
    const json& v = step["value"];
    // A plain number becomes a list of one, so 0.5 and [0.5] give the same step.
    if (v.is_number()) {
      s.value.push_back(floatNumber(v, "\"value\""));
    } else if (v.is_array() && !v.empty() && v.size() <= 4) {
      for (const json& c : v) s.value.push_back(floatNumber(c, "each \"value\" component"));
    } else {
      refuse("\"value\" must be a number or an array of 1 to 4 numbers");
    }
    onlyExtras({"value"});
  } else if (action == "click") {
    s.action = ScriptStep::Action::Click;
    s.target = textField(step, "click");
    onlyExtras({});
  } else if (action == "pointer") {
    s.action = ScriptStep::Action::Pointer;
    const std::string phase = textField(step, "pointer");
    if (phase == "down") s.pointer = ScriptStep::PointerPhase::Down;
    else if (phase == "drag") s.pointer = ScriptStep::PointerPhase::Drag;
    else if (phase == "up") s.pointer = ScriptStep::PointerPhase::Up;
    else refuse("\"pointer\" must be \"down\", \"drag\" or \"up\"");
    if (step.contains("id")) {
      const json& id = step["id"];
      // 2.0 is refused because it is stored as a floating-point number. Whole numbers too big for
      // long long turn negative in the conversion and fail the lower bound.
      if (!id.is_number_integer() || id.get<long long>() < 0 || id.get<long long>() > 31) {
        refuse("\"id\" must be a whole number from 0 to 31");
      }
      s.pointerId = id.get<int>();
    }
    // Either a place on the screen, or an object's rectangle (its centre, moved by an offset).
    if (step.contains("on")) {
      if (step.contains("pos")) refuse("pointer takes \"pos\" or \"on\", not both");
      s.target = textField(step, "on");
    } else if (!step.contains("pos")) {
      refuse("pointer needs \"pos\": [x, y] or \"on\": NAME");
    }
    // textField() never returns an empty text, so an empty target means the "pos" form. There the
    // key is known to be present; an "offset" may be missing, which leaves the position at its
    // default.
    const char* key = s.target.empty() ? "pos" : "offset";
    if (step.contains(key)) {
      const json& pos = step[key];
      const std::string quoted = std::string("\"") + key + "\"";
      if (!pos.is_array() || pos.size() != 2) refuse(quoted + " must be [x, y]");
      s.position = {floatNumber(pos[0], (quoted + " x").c_str()), floatNumber(pos[1], (quoted + " y").c_str())};
    }
    onlyExtras(s.target.empty() ? std::vector<std::string>{"id", "pos"}
                                : std::vector<std::string>{"id", "on", "offset"});
  } else if (action == "sample") {
    s.action = ScriptStep::Action::Sample;
    const json& list = step["sample"];
    if (!list.is_array() || list.empty()) refuse("\"sample\" must be a non-empty array");
    for (const json& item : list) {
      if (!item.is_string())
        refuse("each sample must be a text like \"tag:Player\", \"var:Speed\", \"control:PATH\" or \"stats\"");
      const std::string what = item.get<std::string>();
      // "control:" is 8 characters long, so the rest must be a control path. For the other two
      // prefixes the length test refuses a bare "tag:" or "var:".
      const bool control = what.rfind("control:", 0) == 0 && isControlPath(what.substr(8));
      const bool named = (what.rfind("tag:", 0) == 0 || what.rfind("var:", 0) == 0) && what.size() > 4;
      if (!control && !named && what != "stats") {
        refuse("\"" + what + "\" is neither \"tag:NAME\", \"var:NAME\", \"control:<Layout>/control\" nor \"stats\"");
      }
      s.samples.push_back(what);
    }
    if (step.contains("every")) {
      const double every = number(step["every"], "\"every\"");
      if (every <= 0) refuse("\"every\" must be positive");
      s.every = every;
    }
    onlyExtras({"every"});
  } else if (action == "screenshot") {
    s.action = ScriptStep::Action::Screenshot;
    s.target = textField(step, "screenshot");
    onlyExtras({});
  } else if (action == "autopilot") {
    s.action = ScriptStep::Action::Autopilot;
    // Unlike quit, false is a meaningful value here, so only the type is checked.
    if (!step["autopilot"].is_boolean()) refuse("\"autopilot\" must be true or false");
    s.on = step["autopilot"].get<bool>();
    onlyExtras({});
  } else {
    s.action = ScriptStep::Action::Quit;
    // A JSON 1 or "true" doesn't compare equal to true, so those are refused as well as false.
    if (step["quit"] != true) refuse("\"quit\" must be true");
    onlyExtras({});
  }
  return s;
}

}  // namespace

const char* actionName(ScriptStep::Action action) { return kActions[static_cast<int>(action)]; }

const char* pointerPhaseName(ScriptStep::PointerPhase phase) {
  switch (phase) {
    case ScriptStep::PointerPhase::Down: return "down";
    case ScriptStep::PointerPhase::Drag: return "drag";
    case ScriptStep::PointerPhase::Up: return "up";
  }
  return "down";
}

// Bad content is reported through the result's error, and the step list is then empty. An empty
// "steps" array is accepted and gives a script without steps.
ScriptParse parseScript(const std::string& text) {
  ScriptParse result;
  json document;
  try {
    document = json::parse(text);
  } catch (const json::exception& e) {
    // Syntax errors and numbers beyond the range of a double (1e400) alike.
    result.error = std::string("not valid JSON: ") + e.what();
    return result;
  }
  if (!document.is_object() || !document.contains("steps") || !document["steps"].is_array()) {
    result.error = "a script is an object with a \"steps\" array";
    return result;
  }
  for (auto it = document.begin(); it != document.end(); ++it) {
    if (it.key() != "steps" && it.key() != "clock") {
      result.error = "unknown top-level key \"" + it.key() + "\"";
      return result;
    }
  }
  if (document.contains("clock")) {
    const json& clock = document["clock"];
    // "game" assigns nothing, just like a missing key, so both rely on the script's default clock.
    // A value that isn't a text compares unequal to both words and ends in the error.
    if (clock == "unscaled") {
      result.script.clock = ScriptClock::Unscaled;
    } else if (clock != "game") {
      result.error = "\"clock\" must be \"game\" or \"unscaled\"";
      return result;
    }
  }
  // Counts from 0 in the order of the file and is stored in each step before sorting, so it still
  // points to the place in the file afterwards.
  int index = 0;
  for (const json& step : document["steps"]) {
    try {
      result.script.steps.push_back(parseStep(step, index));
    } catch (const Refusal& r) {
      result.error = "step " + std::to_string(index) + ": " + r.message;
      // Drops the steps that were already converted, so that half a script can't be run.
      result.script.steps.clear();
      return result;
    }
    ++index;
  }
  // Steps with equal times keep the file's order: times 2, 1, 2 come out as indices 1, 0, 2.
  std::stable_sort(result.script.steps.begin(), result.script.steps.end(),
                   [](const ScriptStep& a, const ScriptStep& b) { return a.at < b.at; });
  return result;
}

ScriptParse loadScript(const std::string& path) {
  // No hand-written script comes near this; a FIFO or a device is refused without blocking.
  constexpr std::size_t kMaxScriptBytes = 16u << 20;
  const std::filesystem::path file(path);
  // The reader takes a folder and a name. A bare "run.json" has no parent path, so "." stands in
  // for it.
  const engine::FileRead read = engine::readCheckedFile(file.has_parent_path() ? file.parent_path() : ".",
                                                        file.filename().string(), kMaxScriptBytes);
  if (!read.ok) {
    ScriptParse result;
    result.error = "cannot read the script file '" + path + "': " + read.error;
    return result;
  }
  return parseScript(read.bytes);
}

}  // namespace app
