/*
 * Holds one JSON object and reads integers from it without trusting their type. A wrong value is
 * logged and replaced by the caller's default, so bad configuration does not stop the game.
 */
#include "platform/services/app_config.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/core/log.h"

namespace engine {

bool AppConfig::parse(std::string_view text, AppConfig& out, std::string& error) {
  nlohmann::json parsed = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded()) {
    error = "the configuration is not valid JSON";
    return false;
  }
  if (!parsed.is_object()) {
    error = std::string("the configuration is a JSON ") + parsed.type_name() + ", not an object";
    return false;
  }
  // Reached only after both checks, so a rejected document leaves the previous values in place.
  out.values_ = std::move(parsed);
  return true;
}

bool AppConfig::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

int AppConfig::getInt(std::string_view key, int fallback) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const nlohmann::json& value = *it;
  constexpr double kMin = std::numeric_limits<int>::min();
  constexpr double kMax = std::numeric_limits<int>::max();
  // Tested first because is_number_integer is also true for unsigned values. 3000000000 exceeds
  // the int maximum and falls through to the warning.
  if (value.is_number_unsigned()) {
    const std::uint64_t u = value.get<std::uint64_t>();
    if (u <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(u);
  } else if (value.is_number_integer()) {
    const std::int64_t i = value.get<std::int64_t>();
    if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max()) return static_cast<int>(i);
  } else if (value.is_number_float()) {
    // JSON has one number type: 3.0 is an integer, 2.5 is not.
    const double d = value.get<double>();
    // The range is checked before the cast, since converting an out-of-range double to int is
    // undefined.
    if (std::isfinite(d) && d == std::floor(d) && d >= kMin && d <= kMax) return static_cast<int>(d);
  }
  Log::warning("Remote configuration value '" + std::string(key) + "' is " + value.dump() +
               ", not an integer; using the default " + std::to_string(fallback));
  return fallback;
}

}  // namespace engine
