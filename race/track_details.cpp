/*
 * Reads a star's threshold through a bounds-checked lookup in the table.
 */
#include "race/track_details.h"

#include "platform/core/errors.h"

float TrackDetails::StarTime(int idx) const { return engine::checkedAt(starTimes, idx); }
