/*
 * Reports a shared float's changes to its log and listeners; an equal value ends the call early.
 */
#include "events/float_variable.h"

#include <charconv>
#include <cmath>
#include <string>

#include "platform/core/log.h"

std::string floatText(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

void FloatVariable::Value(float v) {
  if (v == val) return;
  if (debug) engine::Log::info("FV: " + floatText(val) + " : " + floatText(v));
  // Stored before notifying, so a listener that polls Value() sees the new number.
  val = v;
  OnValueChanged.invoke("FloatVariable.OnValueChanged", this, v);
}
