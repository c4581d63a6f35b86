/*
 * Answers a crash by writing one log line, changing no state.
 */
#include "race/bike_crash_manager.h"

#include "platform/core/log.h"

void BikeCrashManager::Crashed() { engine::Log::info("Bike Crashed"); }
