/*
 * Tests numbers and vectors against a range and words the refusal. Each vector overload passes its
 * components to the scalar check, which relies on contains; an empty string means accepted.
 */
#include "platform/core/value_range.h"

#include <cmath>
#include <sstream>

#include "platform/core/errors.h"

namespace engine {

namespace {
std::string number(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}
}  // namespace

bool ValueRange::contains(double value) const {
  if (!std::isfinite(value)) return false;
  // With aboveMin a mass of 0 is refused; without it a minimum of 0 is accepted. The maximum is
  // inclusive either way.
  if (aboveMin ? value <= min : value < min) return false;
  return value <= max;
}

std::string ValueRange::problem(double value) const {
  if (contains(value)) return {};
  std::string expected = "expected a " + std::string(quantity);
  if (!unit.empty()) expected += " (" + std::string(unit) + ")";
  expected += (aboveMin ? " above " : " of at least ") + number(min) + " and at most " + number(max);
  return expected + ", got " + number(value);
}

// Stops at the first refused component, and the message gives its value but not its index.
std::string ValueRange::problem(const Vec2& value) const {
  for (int i = 0; i < 2; ++i) {
    if (std::string why = problem(value[i]); !why.empty()) return why;
  }
  return {};
}

std::string ValueRange::problem(const Vec3& value) const {
  for (int i = 0; i < 3; ++i) {
    if (std::string why = problem(value[i]); !why.empty()) return why;
  }
  return {};
}

std::string ValueRange::problem(const Vec4& value) const {
  for (int i = 0; i < 4; ++i) {
    if (std::string why = problem(value[i]); !why.empty()) return why;
  }
  return {};
}

// Defined here so that the header need not include errors.h.
void ValueRange::throwRefused(std::string_view who, const std::string& why) {
  throw EngineError(std::string(who) + " refused the value: " + why);
}

}  // namespace engine
