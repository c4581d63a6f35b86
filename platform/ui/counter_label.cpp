/*
 * Keeps a running count and rewrites the label and the log line from their formats at each step.
 */
#include "platform/ui/counter_label.h"

#include <string_view>

#include "platform/core/log.h"
#include "platform/ui/text.h"

namespace engine {

void CounterLabel::Add() {
  ++count_;
  if (Text* text = label.get()) text->setText(formatCount(labelFormat, count_));
  if (!logFormat.empty()) Log::info(formatCount(logFormat, count_));
}

std::string formatCount(const std::string& format, int value) {
  static constexpr std::string_view kPlace = "{0}";
  const std::string number = std::to_string(value);
  std::string out;
  std::size_t from = 0;
  // The search resumes after each placeholder in the format, so inserted digits are not scanned
  // again: "{0}/{0}" with 3 gives "3/3".
  for (std::size_t at = format.find(kPlace); at != std::string::npos; at = format.find(kPlace, from)) {
    out.append(format, from, at - from).append(number);
    from = at + kPlace.size();
  }
  return out.append(format, from, std::string::npos);
}

}  // namespace engine
