// The physical range of a numeric value: the one check a setter and its registered field share.
//
// A setter refuses a value outside its range by throwing EngineError (require); content refuses
// the same value with its file and place before any object is built, because the registered field
// names the same range (TypeRegistry::Builder::field / property). Every range also refuses NaN
// and infinities. A numeric field registered without a range gets kAnyNumber, so a value such as
// 3e38 never reaches a component unnoticed.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "platform/math/types.h"

namespace engine {

struct ValueRange {
  std::string_view quantity;  // "mass": names the value in a refusal
  std::string_view unit;      // "kg", or empty
  double min = 0.0;
  double max = 0.0;
  bool aboveMin = false;  // the minimum itself is refused (a mass of 0)

  bool contains(double value) const;
  // Why `value` is refused ("expected a mass (kg) above 0 and at most 100000, got 3e+38"), or "".
  std::string problem(double value) const;
  std::string problem(const Vec2& value) const;
  std::string problem(const Vec3& value) const;
  std::string problem(const Vec4& value) const;
  // As a check callable for TypeRegistry::Builder::property.
  std::string operator()(float value) const { return problem(value); }
  std::string operator()(int value) const { return problem(value); }
  std::string operator()(const Vec2& value) const { return problem(value); }
  std::string operator()(const Vec3& value) const { return problem(value); }
  std::string operator()(const Vec4& value) const { return problem(value); }

  // Throws EngineError "<who> refused the value: <problem>" when the value is outside the range.
  // `who` is the text naming the refusing object, or a callable making it: it is only made for a
  // refusal, so that a setter called on every step allocates nothing.
  template <class V, class Who>
  void require(const V& value, Who&& who) const {
    std::string why = problem(value);  // empty (no allocation) when accepted
    if (why.empty()) return;
    if constexpr (std::is_invocable_v<Who>) throwRefused(std::string(who()), why);
    else throwRefused(std::string_view(who), why);
  }

 private:
  [[noreturn]] static void throwRefused(std::string_view who, const std::string& why);
};

// The named ranges. Generous on purpose: they refuse what cannot be meant (a typo, an overflow),
// not what is merely unusual.
namespace ranges {
inline constexpr ValueRange kAnyNumber{"number", "", -1e6, 1e6};
inline constexpr ValueRange kMass{"mass", "kg", 0.0, 1e5, true};
inline constexpr ValueRange kLength{"length", "m", 0.0, 1e4, true};  // sizes and radii
inline constexpr ValueRange kLengthOrZero{"length", "m", 0.0, 1e4};
inline constexpr ValueRange kOffset{"offset", "m", -1e4, 1e4};      // local positions
inline constexpr ValueRange kPosition{"position", "m", -1e5, 1e5};  // world positions
inline constexpr ValueRange kSpeed{"speed", "m/s", 0.0, 1e3};
inline constexpr ValueRange kAngularSpeed{"angular speed", "rad/s", 0.0, 1e4, true};
inline constexpr ValueRange kForce{"force", "N", -1e7, 1e7};
inline constexpr ValueRange kAcceleration{"acceleration", "m/s²", -1e4, 1e4};
inline constexpr ValueRange kStiffness{"stiffness", "N/m", 0.0, 1e8};
inline constexpr ValueRange kDamping{"damping", "N·s/m", 0.0, 1e7};
inline constexpr ValueRange kDrag{"drag", "1/s", 0.0, 1e3};
inline constexpr ValueRange kInertia{"moment of inertia", "kg·m²", 0.0, 1e6, true};
inline constexpr ValueRange kFriction{"friction coefficient", "", 0.0, 10.0};
inline constexpr ValueRange kFraction{"fraction", "", 0.0, 1.0};
inline constexpr ValueRange kFactor{"factor", "", -1e3, 1e3};
inline constexpr ValueRange kAngle{"angle", "°", -3600.0, 3600.0};
inline constexpr ValueRange kFieldOfView{"field of view", "°", 0.0, 180.0, true};
inline constexpr ValueRange kDuration{"duration", "s", 0.0, 1e5};
inline constexpr ValueRange kColor{"colour channel", "", 0.0, 1e3};  // HDR colours may exceed 1
}  // namespace ranges

}  // namespace engine
