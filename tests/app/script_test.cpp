/*
 * Checks script handling in two stages: parseScript turns JSON text into time-ordered steps or an
 * error, and ScriptRunner carries those steps out frame by frame. The runner tests use a real
 * Scene and FrameLoop but a fake host, so what a step asked for can be read back from the recorded
 * calls or from the trace. Each of them checks the parse error first, moves the script into a
 * runner, registers the runner with the scene and runs frames of a fixed length. The runner is
 * taken out of the scene again before it is destroyed, and a trace is read only once its writer is
 * gone.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/script/script.h"
#include "app/script/script_runner.h"
#include "app/trace_writer.h"
#include "platform/core/core.h"
#include "platform/core/system_order.h"

using namespace app;

TEST(ScriptParse, RefusesMalformedScriptsWithTheStepAndTheFault) {
  struct Case {
    const char* text;
    const char* error;  // a fragment of the refusal
  };
  // Float's largest value is about 3.4e38, so 3.5e38, 4e38 and 1e39 are fine as doubles but must
  // be refused as control values or positions. The id 18446744073709551615 is 2^64 - 1: a whole
  // number, yet refused with the same message as 1.5.
  const Case cases[] = {
      {"not json", "not valid JSON"},
      {"[]", "\"steps\" array"},
      {R"({"steps": [], "extra": 1})", "unknown top-level key"},
      {R"({"clock": "wall", "steps": []})", "\"clock\" must be \"game\" or \"unscaled\""},
      {R"({"steps": [{"hold": "<Keyboard>/shift"}]})", "step 0: \"at\" is missing"},
      {R"({"steps": [{"at": 1, "quit": true}, {"at": -1, "quit": true}]})", "step 1: \"at\" must not be negative"},
      {R"({"steps": [{"at": "soon", "quit": true}]})", "step 0: \"at\" must be a number"},
      {R"({"steps": [{"at": 1}]})", "step 0: no action"},
      {R"({"steps": [{"at": 1, "hold": "<Keyboard>/a", "click": "Play"}]})", "more than one action"},
      {R"({"steps": [{"at": 1, "hold": "shift"}]})", "not a control path"},
      {R"({"steps": [{"at": 1, "set": "<Gamepad>/leftStick"}]})", "needs a \"value\""},
      {R"({"steps": [{"at": 1, "set": "<Gamepad>/leftStick", "value": [1, 2, 3, 4, 5]}]})", "1 to 4 numbers"},
      {R"({"steps": [{"at": 1, "click": ""}]})", "non-empty text"},
      {R"({"steps": [{"at": 1, "pointer": "tap", "pos": [1, 2]}]})", "\"down\", \"drag\" or \"up\""},
      {R"({"steps": [{"at": 1, "pointer": "down"}]})", "needs \"pos\""},
      {R"({"steps": [{"at": 1, "pointer": "down", "on": "Accelerate Button", "pos": [1, 2]}]})",
       "\"pos\" or \"on\", not both"},
      {R"({"steps": [{"at": 1, "pointer": "down", "on": ""}]})", "\"on\" must be a non-empty text"},
      {R"({"steps": [{"at": 1, "pointer": "drag", "on": "Steer Area", "offset": [5]}]})", "\"offset\" must be [x, y]"},
      {R"({"steps": [{"at": 1, "pointer": "drag", "pos": [1, 2], "offset": [5, 0]}]})", "\"offset\" does not belong"},
      {R"({"steps": [{"at": 1, "click": "Play", "on": "Play"}]})", "\"on\" does not belong"},
      {R"({"steps": [{"at": 1, "pointer": "down", "id": 1.5, "pos": [1, 2]}]})", "whole number"},
      {R"({"steps": [{"at": 1, "sample": ["Player"]}]})", "neither \"tag:NAME\", \"var:NAME\" nor \"control:"},
      {R"({"steps": [{"at": 1, "sample": ["control:leftStick"]}]})", "nor \"control:<Layout>/control\""},
      {R"({"steps": [{"at": 1, "sample": ["var:Speed"], "every": 0}]})", "\"every\" must be positive"},
      {R"({"steps": [{"at": 1, "quit": false}]})", "\"quit\" must be true"},
      {R"({"steps": [{"at": 1, "click": "Play", "value": 3}]})", "does not belong to click"},
      {R"({"steps": [{"at": 1, "click": "Play", "colour": 3}]})", "unknown key \"colour\""},
      // Numbers beyond a double, and beyond the floats that controls and positions are.
      {R"({"steps": [{"at": 1e400, "quit": true}]})", "not valid JSON"},
      {R"({"steps": [{"at": 1, "set": "<Gamepad>/leftStick", "value": [1, -1e400]}]})", "not valid JSON"},
      {R"({"steps": [{"at": 1, "set": "<Gamepad>/rightTrigger", "value": 1e39}]})", "\"value\" is out of range"},
      {R"({"steps": [{"at": 1, "set": "<Gamepad>/leftStick", "value": [0, -4e38]}]})", "component is out of range"},
      {R"({"steps": [{"at": 1, "pointer": "down", "pos": [1, 3.5e38]}]})", "\"pos\" y is out of range"},
      {R"({"steps": [{"at": 1, "pointer": "down", "id": 18446744073709551615, "pos": [1, 2]}]})", "whole number"},
      {R"({"steps": [{"at": 1, "sample": ["var:Speed"], "every": -1e-300}]})", "\"every\" must be positive"},
      {R"({"steps": [{"at": 1, "autopilot": "yes"}]})", "\"autopilot\" must be true or false"},
      {R"({"steps": [{"at": 1, "autopilot": true, "value": 1}]})", "does not belong to autopilot"},
  };
  for (const Case& c : cases) {
    const ScriptParse parsed = parseScript(c.text);
    // Matching a fragment leaves the rest of the message free to change. A script accepted by
    // mistake fails here too, since an empty error contains none of the fragments.
    EXPECT_NE(parsed.error.find(c.error), std::string::npos) << c.text << " gave: " << parsed.error;
    // A refusal must leave no steps behind, even those read before the fault: in the case with
    // "at" -1 in step 1, step 0 was valid and still must not survive.
    EXPECT_TRUE(parsed.script.steps.empty());
  }
}

// The steps are listed out of order on purpose. Sorted by time they run 0, 0.5, 1, 2, 3, 3, 4, 5,
// 8, 60, so autopilot, listed last, lands at index 2 and release, listed first, at index 8.
TEST(ScriptParse, ReadsEveryActionAndOrdersByTime) {
  const ScriptParse parsed = parseScript(R"({"steps": [
    {"at": 8, "release": "<Keyboard>/shift"},
    {"at": 0.5, "hold": "<Keyboard>/shift"},
    {"at": 2, "set": "<Gamepad>/leftStick", "value": [1, 0]},
    {"at": 3, "click": "Canvas/Play"},
    {"at": 3, "pointer": "drag", "id": 2, "pos": [10, 20]},
    {"at": 4, "pointer": "drag", "id": 1, "on": "Steer Area", "offset": [-30, 4]},
    {"at": 0, "sample": ["tag:Player", "var:Speed"], "every": 0.25},
    {"at": 5, "screenshot": "shot.png"},
    {"at": 60, "quit": true},
    {"at": 1, "autopilot": true}]})");
  ASSERT_EQ(parsed.error, "");
  const auto& s = parsed.script.steps;
  // Fatal on a mismatch, because the checks below index up to s[9].
  ASSERT_EQ(s.size(), 10u);
  EXPECT_EQ(s[0].action, ScriptStep::Action::Sample);
  EXPECT_EQ(s[1].action, ScriptStep::Action::Hold);
  EXPECT_EQ(s[3].value, (std::vector<float>{1, 0}));
  EXPECT_EQ(s[4].target, "Canvas/Play");
  EXPECT_EQ(s[5].pointerId, 2);  // equal times keep file order
  EXPECT_EQ(s[5].position, engine::Vec2(10, 20));
  EXPECT_EQ(s[2].action, ScriptStep::Action::Autopilot);
  EXPECT_TRUE(s[2].on);
  // A pointer step aimed with "on" keeps the control's name in target, and position then holds the
  // offset, not a place given by "pos" as in s[5].
  EXPECT_EQ(s[6].target, "Steer Area");
  EXPECT_EQ(s[6].position, engine::Vec2(-30, 4));
  EXPECT_EQ(s[9].action, ScriptStep::Action::Quit);
}

namespace {

// Stands in for the game. Control, click and autopilot calls are recorded in the order they
// arrive; the other methods give fixed answers and leave no record, so a test comparing calls sees
// nothing of them. The names "<Keyboard>/nokey" and "Missing" select the failure paths.
class FakeHost : public ScriptHost {
 public:
  std::vector<std::string> calls;
  std::string setControl(const std::string& path, const std::vector<float>& value) override {
    // Only the first component is recorded, so value must not be empty. std::to_string writes six
    // decimals, which is why a hold shows up as "=1.000000".
    calls.push_back(path + "=" + std::to_string(value[0]));
    // An empty string means success; other text is the reason for the failure, which the runner
    // test sees as "ok" false in the trace.
    return path == "<Keyboard>/nokey" ? "no such control" : "";
  }
  ClickResult click(const std::string& name) override {
    calls.push_back("click " + name);
    return name == "Play" ? ClickResult{true, ""} : ClickResult{false, "missing"};
  }
  std::string pointer(ScriptStep::PointerPhase, int, const std::string&, engine::Vec2) override { return ""; }
  std::optional<engine::Vec2> control(const std::string&, std::string&) override { return engine::Vec2(0.0f); }
  std::string screenshot(const std::string&) override { return "headless: no picture"; }
  std::optional<float> variable(const std::string& name) override {
    if (name == "Speed") return 4.5f;
    // No value is different from zero: the sample is still traced, but with "found" false.
    return std::nullopt;
  }
  std::optional<engine::Vec3> velocityOf(engine::GameObject&) override { return engine::Vec3(0, 0, 3); }
  std::string setAutopilot(bool on) override {
    calls.push_back(on ? "autopilot on" : "autopilot off");
    return "";
  }
};

// Returns an empty list when the file can't be opened. A line that is not valid JSON throws, which
// fails the calling test.
std::vector<nlohmann::json> readLines(const std::string& path) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

}  // namespace

TEST(ScriptRunner, RunsDueStepsInTheInputPhaseAndSamplesAtTheEndOfTheFrame) {
  const std::string tracePath = (std::filesystem::temp_directory_path() / "bikegame_script_runner.jsonl").string();
  engine::LogCapture quiet;
  std::vector<nlohmann::json> lines;
  {
    engine::Scene scene;
    engine::FrameLoop loop(scene);
    engine::GameObject& bike = scene.createObject("Bike");
    bike.setTag("Player");
    bike.transform().setPosition(engine::Vec3(1, 2, 3));
    FakeHost host;
    // Declared after the scene whose clock it is given, so it is destroyed first. The enclosing
    // block also ends its life before the file is read, so the checks don't depend on when it
    // flushes.
    TraceWriter trace(tracePath, scene.clock());
    ScriptParse parsed = parseScript(R"({"steps": [
      {"at": 0, "sample": ["tag:Player", "var:Speed", "var:Nope"], "every": 0.05},
      {"at": 0.03, "hold": "<Keyboard>/shift"},
      {"at": 0.03, "hold": "<Keyboard>/nokey"},
      {"at": 0.05, "click": "Play"},
      {"at": 0.05, "click": "Missing"},
      {"at": 0.1, "quit": true}]})");
    ASSERT_EQ(parsed.error, "");
    ScriptRunner runner(std::move(parsed.script), scene, host, &trace);
    // The scene works with this same runner object, not a copy: the loop below polls its
    // quitRequested().
    scene.addSystem(runner, engine::system_order::kScript);
    while (!runner.quitRequested()) loop.runFrame(0.02f);
    EXPECT_EQ(scene.clock().frameCount(), 5) << "the quit at 0.1 s runs in the fifth 20 ms frame";
    // Steps due at the same time keep their file order, and the failed hold and click don't stop
    // later steps. The holds at 0.03 s run in the second frame, which ends at 0.04 s, and the
    // clicks at 0.05 s in the third.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"<Keyboard>/shift=1.000000", "<Keyboard>/nokey=1.000000",
                                                    "click Play", "click Missing"}));
    // The runner is declared after the scene and so dies first; without this the scene would still
    // have a destroyed system registered.
    scene.removeSystem(runner);
  }
  lines = readLines(tracePath);
  // The sample of the fifth frame counts although the quit step runs in that same frame, because
  // samples are taken at the frame's end, after the input phase.
  int samples = 0;
  for (const auto& l : lines) {
    if (l["kind"] == "sample" && l["of"] == "tag:Player") {
      ++samples;
      EXPECT_EQ(l["found"], true);
      EXPECT_EQ(l["position"], nlohmann::json::array({1.0, 2.0, 3.0}));
      EXPECT_EQ(l["velocity"], nlohmann::json::array({0.0, 0.0, 3.0}));
      EXPECT_EQ(l["active"], true);
    }
    if (l["kind"] == "sample" && l["of"] == "var:Speed") {
      // 4.5 is exact in binary, so the float comes back from the trace unchanged and can be
      // compared without a tolerance.
      EXPECT_EQ(l["value"], 4.5);
    }
    if (l["kind"] == "sample" && l["of"] == "var:Nope") {
      EXPECT_EQ(l["found"], false);
    }
    if (l["kind"] == "click" && l["name"] == "Missing") {
      EXPECT_EQ(l["ok"], false);
      EXPECT_EQ(l["reason"], "missing");
    }
    if (l["kind"] == "input" && l["control"] == "<Keyboard>/nokey") {
      EXPECT_EQ(l["ok"], false);
    }
  }
  // Frames end at 0.02, 0.04, 0.06, 0.08, 0.10: samples due at 0, 0.05 and 0.1 fall in frames 1, 3, 5.
  EXPECT_EQ(samples, 3);
  std::filesystem::remove(tracePath);
}

// A period far below one frame means every frame; it must neither hang the runner (stepping
// through 1e300 grid points) nor stop sampling (5e-324 s overflows any count of periods).
TEST(ScriptRunner, APeriodBelowOneFrameSamplesEveryFrame) {
  // The 0.001 s period is the ordinary case: 100 periods fit into one 0.1 s frame, and still just
  // one sample may be written for it.
  for (const char* every : {"1e-300", "5e-324", "0.001"}) {
    SCOPED_TRACE(every);
    const std::string tracePath = (std::filesystem::temp_directory_path() / "bikegame_script_period.jsonl").string();
    engine::LogCapture quiet;
    {
      engine::Scene scene;
      engine::FrameLoop loop(scene);
      FakeHost host;
      TraceWriter trace(tracePath, scene.clock());
      // The period is spliced in as text, so the parser itself has to read the extreme literals
      // and accept them as positive.
      ScriptParse parsed = parseScript(std::string(R"({"steps": [{"at": 0, "sample": ["var:Speed"], "every": )") +
                                       every + R"(}, {"at": 1, "quit": true}]})");
      ASSERT_EQ(parsed.error, "");
      ScriptRunner runner(std::move(parsed.script), scene, host, &trace);
      scene.addSystem(runner, -100);
      while (!runner.quitRequested()) loop.runFrame(0.1f);
      scene.removeSystem(runner);
    }
    int samples = 0;
    for (const auto& l : readLines(tracePath)) samples += l["kind"] == "sample" ? 1 : 0;
    // The quit is due at 1 s, and 1 / 0.1 gives ten frames.
    EXPECT_EQ(samples, 10) << "one sample at the end of each 0.1 s frame before the quit";
    std::filesystem::remove(tracePath);
  }
}

TEST(ScriptRunner, AnUnscaledScriptRunsOnWhileTheGameIsPaused) {
  struct Row {
    const char* clock;
    long long quitFrame;  // 0: never quits within the frames run
  };
  // Unscaled time reaches the quit at 0.2 s after 0.2 / 0.02 = 10 frames. Game time never gets to
  // the first step at 0.1 s, so the other rows expect no quit.
  const Row rows[] = {{R"("clock": "unscaled",)", 10}, {R"("clock": "game",)", 0}, {"", 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.clock);
    // Each clock fragment brings its own trailing comma, because it is placed straight before the
    // "steps" key.
    ScriptParse parsed = parseScript(std::string("{") + row.clock + R"("steps": [
      {"at": 0.1, "click": "Pause"}, {"at": 0.2, "quit": true}]})");
    ASSERT_EQ(parsed.error, "");
    engine::Scene scene;
    engine::FrameLoop loop(scene);
    FakeHost host;
    // The runner must also work with no trace writer; the results here come from the host and the
    // frame count.
    ScriptRunner runner(std::move(parsed.script), scene, host, nullptr);
    scene.addSystem(runner, -100);
    scene.clock().setTimeScale(0.0f);  // paused from the start: game time stays at 0
    while (!runner.quitRequested() && scene.clock().frameCount() < 50) loop.runFrame(0.02f);
    // Frames are counted even while game time stands still, so the loop's limit of 50 ends the
    // rows that never quit. Those are mapped to 0 to match the table.
    EXPECT_EQ(runner.quitRequested() ? scene.clock().frameCount() : 0, row.quitFrame);
    // The fake host only records the click on "Pause", so time is stopped by the zero time scale
    // alone.
    EXPECT_EQ(host.calls.size(), row.quitFrame ? 1u : 0u);
    scene.removeSystem(runner);
  }
}
