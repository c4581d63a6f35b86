#include "events/numeric_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "events/float_variable.h"

namespace {

// Every float is exact with this many decimals (the smallest is 2^-149).
constexpr int kExactDecimals = 160;

bool isPlaceholder(char c) { return c == '0' || c == '#'; }

}  // namespace

void appendFormatted(std::string& out, float value, std::string_view pattern, std::string_view decimalSeparator) {
  if (std::isnan(value) || std::isinf(value) || pattern.empty()) {
    out += floatText(value);
    return;
  }
  const std::size_t point = pattern.find('.');
  const std::string_view intPattern = pattern.substr(0, point);
  const std::string_view fracPattern = point == std::string_view::npos ? std::string_view{} : pattern.substr(point + 1);

  int intPlaces = 0;
  int firstZeroPlace = -1;
  for (char c : intPattern) {
    if (!isPlaceholder(c)) continue;
    if (c == '0' && firstZeroPlace < 0) firstZeroPlace = intPlaces;
    ++intPlaces;
  }
  const int minIntDigits = firstZeroPlace < 0 ? 0 : intPlaces - firstZeroPlace;
  int fracPlaces = 0;
  int minFracDigits = 0;
  for (char c : fracPattern) {
    if (!isPlaceholder(c)) continue;
    ++fracPlaces;
    if (c == '0') minFracDigits = fracPlaces;
  }

  // Decimals past the 150th of a float are always zero.
  const int exactFrac = std::min(fracPlaces, 150);
  // Exact decimal digits of |value|, on the stack (this runs for labels every frame).
  char exact[64 + kExactDecimals];
  const auto printed = std::to_chars(exact, exact + sizeof exact, std::fabs(static_cast<double>(value)),
                                     std::chars_format::fixed, kExactDecimals);
  const int dot = static_cast<int>(std::find(exact, printed.ptr, '.') - exact);
  // num = a spare '0' for the carry, the integer digits, then fracPlaces decimals.
  char num[64 + kExactDecimals];
  num[0] = '0';
  std::copy(exact, exact + dot, num + 1);
  std::copy(exact + dot + 1, exact + dot + 1 + exactFrac, num + 1 + dot);
  const int length = 1 + dot + exactFrac;
  // Half away from zero: the first dropped digit decides.
  if (exact[dot + 1 + exactFrac] >= '5') {
    int i = length - 1;
    for (; num[i] == '9'; --i) num[i] = '0';
    ++num[i];
  }
  const int intEnd = 1 + dot;  // num[0, intEnd) integer digits, num[intEnd, length) decimals
  int intStart = 0;
  while (intStart < intEnd && num[intStart] == '0') ++intStart;
  bool zero = intStart == intEnd;
  for (int i = intEnd; i < length && zero; ++i) zero = num[i] == '0';
  // At least minIntDigits integer digits, padded with the zeros already in num when possible.
  int intDigits = intEnd - intStart;
  std::size_t padding = 0;
  if (intDigits < minIntDigits) {
    const int fromNum = std::min(minIntDigits - intDigits, intStart);
    intStart -= fromNum;
    padding = static_cast<std::size_t>(minIntDigits - intDigits - fromNum);
    intDigits = minIntDigits;
  }
  auto fracDigit = [&](int m) -> char { return m < exactFrac ? num[intEnd + m] : '0'; };
  int keptFrac = fracPlaces;
  while (keptFrac > minFracDigits && fracDigit(keptFrac - 1) == '0') --keptFrac;

  if (value < 0 && !zero) out += '-';
  // Integer digits fill the placeholders from the right; extra leading digits go to the first one.
  // The digit for integer position p (0 = leftmost of intDigits), padding zeros first.
  auto intDigit = [&](int p) -> char {
    return p < static_cast<int>(padding) ? '0' : num[intStart + p - static_cast<int>(padding)];
  };
  const int extra = intDigits - intPlaces;
  int place = 0;
  for (char c : intPattern) {
    if (!isPlaceholder(c)) {
      out += c;
      continue;
    }
    const int digit = place + extra;
    if (place == 0 && extra > 0) {
      for (int p = 0; p <= extra; ++p) out += intDigit(p);
    } else if (digit >= 0) {
      out += intDigit(digit);
    }
    ++place;
  }
  if (intPlaces == 0) {
    for (int p = 0; p < intDigits; ++p) out += intDigit(p);
  }
  if (point == std::string_view::npos) return;
  if (keptFrac > 0) out += decimalSeparator;
  int fracPlace = 0;
  for (char c : fracPattern) {
    if (c == '.') continue;
    if (!isPlaceholder(c)) {
      out += c;
      continue;
    }
    if (fracPlace < keptFrac) out += fracDigit(fracPlace);
    ++fracPlace;
  }
}

std::string formatNumber(float value, std::string_view pattern, std::string_view decimalSeparator) {
  std::string out;
  appendFormatted(out, value, pattern, decimalSeparator);
  return out;
}
