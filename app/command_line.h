// The command line of bikegame.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool help = false;
  bool version = false;
  bool headless = false;
  std::optional<long long> frames;     // stop after this many frames
  std::optional<double> seconds;       // stop after this much game time (s)
  std::optional<double> frameSeconds;  // fixed frame duration of a headless run (s)
  std::string scene;                   // empty: the game
  std::string tracePath;
  std::string scriptPath;
  std::string screenshotPath;
  std::optional<double> screenshotAt;  // game time of the screenshot (s)
  std::string prefsPath;
  std::string configSource;
  std::string contentDir;
  unsigned long long seed = 1;
  std::optional<int> track;        // the track to ride, counted from 1
  std::string replayPath;          // a run file to replay
  std::string recordPath;          // where the bike's run is written when the game stops
  std::string gl;                  // "es", "core" or empty (the platform's default)
  std::optional<int> windowWidth;  // --window WxH (points)
  std::optional<int> windowHeight;
  std::string houseAdsPath;  // house-ad settings over the game's, for trial runs
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line is valid
};

ParseResult parseCommandLine(const std::vector<std::string>& args);

// The --help text.
std::string usageText();

}  // namespace app
