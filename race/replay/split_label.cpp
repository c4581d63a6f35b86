/*
 * Turns a split in seconds into signed text and keeps a label in step with the variable while the
 * component is enabled.
 */
#include "race/replay/split_label.h"

#include <cmath>
#include <cstdio>

std::string formatSplit(float seconds) {
  if (std::isnan(seconds)) return {};
  char digits[32];
  std::snprintf(digits, sizeof digits, "%.2f", std::abs(seconds));
  // Tested after rounding, so -0.004 gives "0.00" without a sign.
  if (std::string(digits) == "0.00") return digits;
  return std::string(seconds < 0.0f ? "\u2212" : "+") + digits;
}

void SplitLabel::onEnable() {
  if (!Split) return;
  subscription_ = Split->OnValueChanged.addListener([this](float seconds) { show(seconds); });
  show(Split->Value());
}

void SplitLabel::onDisable() {
  if (Split && subscription_) Split->OnValueChanged.removeListener(subscription_);
  // Zero marks that no subscription is held.
  subscription_ = 0;
}

void SplitLabel::show(float seconds) {
  if (!label) return;
  const std::string text = formatSplit(seconds);
  label->setText(text.empty() ? text : text + suffix);
  if (text == "0.00") label->color = evenColor;
  else label->color = seconds < 0.0f ? aheadColor : behindColor;
}
