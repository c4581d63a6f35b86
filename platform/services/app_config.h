// The app configuration that the remote configuration service serves: one JSON object of keys and
// values, e.g. {"AdFrequency": 3}. Values are read by key with a default from the caller.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// The configuration built into the game, used until (and unless) a fetch brings another.
inline constexpr std::string_view kBuiltInAppConfig = R"({"AdFrequency": 2})";

class AppConfig {
 public:
  // Parses a configuration document. Returns false with `error` set when it is not JSON or not a
  // JSON object; `out` is then unchanged.
  static bool parse(std::string_view text, AppConfig& out, std::string& error);

  bool hasKey(std::string_view key) const;
  // The integer under `key`, or `fallback` when the key is missing. A value that is not an
  // integer in the int range (a text, a fraction, 1e20) reads as missing, with a warning.
  int getInt(std::string_view key, int fallback) const;
  // The document as compact JSON text.
  std::string text() const { return values_.dump(); }

 private:
  nlohmann::json values_ = nlohmann::json::object();
};

}  // namespace engine
