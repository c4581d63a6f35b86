/*
 * Each enable adds one entry to the event's list and each disable removes one.
 */
#include "events/game_event_listener.h"

namespace Vorlo::GameEvents {

void GameEventListener::onEnable() { Event->RegisterListener(*this); }

void GameEventListener::onDisable() { Event->UnregisterListener(*this); }

void GameEventListener::OnEventRaised() { Response.invoke(); }

}  // namespace Vorlo::GameEvents
