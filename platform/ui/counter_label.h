// Counts the calls to `Add` and shows the count on a label, optionally also writing it to the log:
// a button's clicks counted on screen ("clicks: 3") and in the trace ("uitest: button clicked 3").
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace engine {

class Text;

class CounterLabel final : public Component {
 public:
  // Where the count is shown; nothing is shown when empty.
  Ref<Text> label;
  // The label's text: `labelFormat` with "{0}" replaced by the count.
  std::string labelFormat = "{0}";
  // A log line written at each count the same way; no line when empty.
  std::string logFormat;

  // Counts one more.
  void Add();
  int count() const { return count_; }

 private:
  int count_ = 0;
};

// `format` with every "{0}" replaced by `value`.
std::string formatCount(const std::string& format, int value);

}  // namespace engine
