/*
 * Checks both events before the restart begins, so an unset one throws here and not with a restart
 * under way.
 */
#include "menus/instant_retry.h"

#include "menus/attempt_restart.h"
#include "platform/core/errors.h"
#include "platform/core/scene.h"

void InstantRetry::Retry() {
  if (!CleanupGameEvent || !LoadLevelGameEvent)
    throw engine::MissingReferenceError("InstantRetry: CleanupGameEvent and LoadLevelGameEvent must be set");
  AttemptRestart::ensure(scene()).start(*this, CleanupGameEvent, LoadLevelGameEvent);
}
