// Writes a fixed line to the log when called: how content marks what happened ("Bike Crashed" as a
// crash's response, "uitest: tone on" as a switch's), for people reading the log and for scripts
// and tests reading the trace.
#pragma once

#include <string>

#include "platform/core/component.h"

namespace engine {

class LogLine final : public Component {
 public:
  // The line, or its beginning for WriteOnOff.
  std::string text;

  // Logs `text` as information.
  void Write();
  // Logs `text` followed by "on" or "off": the response to a switch that passes its state.
  void WriteOnOff(bool on);
};

}  // namespace engine
