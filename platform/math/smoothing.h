// Critically damped smoothing towards a goal, as the chase camera uses it.
#pragma once

namespace engine {

// Moves `current` towards `goal` over roughly `smoothTime` seconds, with `rate` the velocity state
// kept between calls (updated in place) and `dt` the frame's duration. The smooth time is raised to
// at least 0.0001 s. A result that would pass the goal is the goal, with the rate set to 0. The
// speed of change is not limited.
float smooth(float current, float goal, float& rate, float smoothTime, float dt);

// As smooth, for an angle in degrees: it turns the short way, towards current + the goal's
// difference from current reduced into (-180, 180].
float smoothAngle(float current, float goal, float& rate, float smoothTime, float dt);

}  // namespace engine
