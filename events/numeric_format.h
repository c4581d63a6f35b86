// Custom numeric patterns for showing numbers on labels ("0.00", "#", "00:00.0", "x#.##%").
//
// `0` is a digit that is always shown, `#` a digit shown only when significant, the first `.` the
// decimal point (any later one is dropped); every other character appears as it is. Integer
// digits beyond the pattern's are all shown. The value is rounded to the pattern's decimals, half
// away from zero, from its exact binary value (so 2.675f, really 2.67499995..., shows as "2.67").
// A value that rounds to zero shows no minus sign. An empty pattern gives the shortest round-trip
// text. Not handled: grouping, percent scaling, quoted literals and sections (';').
#pragma once

#include <string>
#include <string_view>

// Appends `value` formatted with `pattern` to `out`, with `decimalSeparator` for the point.
void appendFormatted(std::string& out, float value, std::string_view pattern, std::string_view decimalSeparator = ".");

std::string formatNumber(float value, std::string_view pattern, std::string_view decimalSeparator = ".");
