// Colours of the user interface: linear RGBA, each channel in [0, 1].
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/math/types.h"

namespace engine {

using Color = Vec4;

inline constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color kClear{0.0f, 0.0f, 0.0f, 0.0f};

// "#RRGGBB" or "#RRGGBBAA" (hex digits in either case); nullopt for anything else.
std::optional<Color> parseHexColor(std::string_view text);

// Channel-wise product, the way a tint combines with a picture or a text colour.
inline Color multiply(const Color& a, const Color& b) { return a * b; }

}  // namespace engine
