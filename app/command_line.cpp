/*
 * Turns the argument list into Options, or into an error text for the first argument it can't
 * accept. Options with a value are looked up in a table of setters, each of which checks its text
 * and stores the result; the three plain flags are handled in the loop itself. The number helpers
 * accept a text only as a whole, so trailing characters make a value invalid. Callers should check
 * ParseResult::error before using the options, because those set before the error stay set.
 */
#include "app/command_line.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

#include "race/replay/frame_duration.h"

namespace app {
namespace {

// Succeeds only if the whole text is one integer that fits. "12x" stops at the x and fails, as do
// an empty text, a leading plus sign or an overflow. `out` may have been written even when the
// result is false ("12x" leaves 12), so callers parse into a local variable first.
bool parseInteger(const std::string& text, long long& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// std::stod throws when there is no number or it is out of range, and both become false here. The
// count of used characters rejects "1.5s", and the finite check rejects "inf" and "nan", which
// std::stod would accept.
bool parseNumber(const std::string& text, double& out) {
  try {
    std::size_t used = 0;
    out = std::stod(text, &used);
    return used == text.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

// "1280x720": both sides between 64 and 16384 points.
bool parseWindowSize(const std::string& text, int& width, int& height) {
  // Splits at the first x: "1280x720" gives "1280" and "720". A second x stays in the height text,
  // so "640x480x2" fails on "480x2".
  const std::size_t x = text.find('x');
  if (x == std::string::npos) return false;
  long long w = 0, h = 0;
  if (!parseInteger(text.substr(0, x), w) || !parseInteger(text.substr(x + 1), h)) return false;
  // Checked while the sides are still long long, so the casts to int below can't lose anything.
  // The outputs are written only after both sides pass.
  if (w < 64 || h < 64 || w > 16384 || h > 16384) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

}  // namespace

// The list is kept by hand beside the setter table in parseCommandLine, so a new option has to be
// added in both places.
std::string usageText() {
  return R"(Usage: bikegame [options]

Ride a bike down a track against the clock.

Options:
  --help                 show this text and exit
  --version              show the version and exit
  --headless             no window, no sound device, fixed frame duration
  --scene NAME           start another scene (testground, vehicletest, uitest, ...)
  --frames N             stop after N frames
  --seconds S            stop after S seconds of game time
  --frame-dt S           frame duration of a headless run, 0.0001 to 1 s (default 1/60 s)
  --seed N               seed of a headless run (default 1)
  --trace FILE           write one JSON line per log line, game event and sample
  --script FILE          drive the game from a timed script (see README)
  --screenshot FILE      save a PNG of the frame at game time --at (default 0) and exit
  --at T                 game time of --screenshot (s)
  --prefs PATH           where the preference store lives
  --config PATH|URL      where the remote configuration comes from
  --content DIR          load the game's data from DIR instead of content/
  --track N              the track to ride (trackride, racetest, game), counted from 1
  --replay FILE          re-simulate a recorded run (or play its poses where the physics differs)
  --record FILE          write the run of the bike to FILE when the game stops
  --gl es|core           GL flavour: OpenGL ES 3.0 (as on phones) or desktop 3.3 core (default)
  --window WxH           window size in points (default: the size the window had last time)
  --house-ads FILE       house-ad behaviour over the game's (latencies, fill, failures; see README)
)";
}

// Arguments are read from left to right, and a repeated option overwrites its earlier value. The
// setters hold references to the local result, so they must not outlive this call.
ParseResult parseCommandLine(const std::vector<std::string>& args) {
  ParseResult result;
  Options& o = result.options;

  using Setter = std::function<bool(const std::string&)>;
  const std::map<std::string, Setter> valued = {
      {"--frames",
       [&](const std::string& v) {
         long long n = 0;
         // Zero is accepted here and differs from leaving the option out, which keeps the optional
         // empty.
         if (!parseInteger(v, n) || n < 0) return false;
         o.frames = n;
         return true;
       }},
      {"--seconds",
       [&](const std::string& v) {
         double s = 0;
         if (!parseNumber(v, s) || s < 0) return false;
         o.seconds = s;
         return true;
       }},
      {"--frame-dt",
       [&](const std::string& v) {
         double s = 0;
         // The accepted range is decided by the replay code's own check, not by limits written
         // here.
         if (!parseNumber(v, s) || !replay::isUsableFrameDuration(s)) return false;
         o.frameSeconds = s;
         return true;
       }},
      {"--seed",
       [&](const std::string& v) {
         long long n = 0;
         if (!parseInteger(v, n) || n < 0) return false;
         // Negative numbers are already refused, so the cast keeps the value. The largest seed is
         // that of a long long, not of the unsigned field.
         o.seed = static_cast<unsigned long long>(n);
         return true;
       }},
      {"--at",
       [&](const std::string& v) {
         double s = 0;
         if (!parseNumber(v, s) || s < 0) return false;
         o.screenshotAt = s;
         return true;
       }},
      {"--track",
       [&](const std::string& v) {
         long long n = 0;
         if (!parseInteger(v, n) || n < 1 || n > 9999) return false;
         o.track = static_cast<int>(n);
         return true;
       }},
      {"--scene",
       [&](const std::string& v) {
         // The text options store first and judge afterwards, so a refused empty value is reported
         // through the error and not by an untouched field.
         o.scene = v;
         return !v.empty();
       }},
      {"--replay",
       [&](const std::string& v) {
         o.replayPath = v;
         return !v.empty();
       }},
      {"--record",
       [&](const std::string& v) {
         o.recordPath = v;
         return !v.empty();
       }},
      {"--trace",
       [&](const std::string& v) {
         o.tracePath = v;
         return !v.empty();
       }},
      {"--script",
       [&](const std::string& v) {
         o.scriptPath = v;
         return !v.empty();
       }},
      {"--screenshot",
       [&](const std::string& v) {
         o.screenshotPath = v;
         return !v.empty();
       }},
      {"--prefs",
       [&](const std::string& v) {
         o.prefsPath = v;
         return !v.empty();
       }},
      {"--config",
       [&](const std::string& v) {
         o.configSource = v;
         return !v.empty();
       }},
      {"--content",
       [&](const std::string& v) {
         o.contentDir = v;
         return !v.empty();
       }},
      {"--gl",
       [&](const std::string& v) {
         o.gl = v;
         // Only these two names pass, so code reading the option has to deal with "es", "core" or
         // empty.
         return v == "es" || v == "core";
       }},
      {"--window",
       [&](const std::string& v) {
         int w = 0, h = 0;
         if (!parseWindowSize(v, w, h)) return false;
         // Width and height are set together, so either both optionals hold a value or neither
         // does.
         o.windowWidth = w;
         o.windowHeight = h;
         return true;
       }},
      {"--house-ads",
       [&](const std::string& v) {
         o.houseAdsPath = v;
         return !v.empty();
       }},
  };

  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::string value;
    bool hasInlineValue = false;
    // "--frames=10" becomes "--frames" and "10". Only the first equals sign splits, so a value may
    // contain more of them. Arguments that don't start with two dashes are left whole.
    if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      hasInlineValue = true;
    }
    if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--version") {
      o.version = true;
    } else if (arg == "--headless") {
      o.headless = true;
    } else if (auto it = valued.find(arg); it != valued.end()) {
      // The flag, not an empty value, decides whether to read on: "--scene=" has an inline value
      // that is empty, so it is refused by its setter and doesn't swallow the next argument.
      if (!hasInlineValue) {
        if (i + 1 >= args.size()) {
          result.error = arg + " needs a value";
          return result;
        }
        // The next argument is taken whatever it looks like, so "--frames -1" reaches the setter
        // and is reported as an invalid value. Advancing i keeps the loop from reading it again as
        // an option.
        value = args[++i];
      }
      if (!it->second(value)) {
        result.error = "invalid value for " + arg;
        result.error += ": '" + value + "'";
        return result;
      }
    } else {
      // Quotes the argument as it was typed, including any "=value" that was split off above.
      result.error = "unknown option '" + args[i] + "' (see --help)";
      return result;
    }
  }
  return result;
}

}  // namespace app
