/*
 * Forwards the component's text to Log::info, with WriteOnOff appending the state.
 */
#include "platform/content/log_line.h"

#include "platform/core/log.h"

namespace engine {

void LogLine::Write() { Log::info(text); }

void LogLine::WriteOnOff(bool on) { Log::info(text + (on ? "on" : "off")); }

}  // namespace engine
