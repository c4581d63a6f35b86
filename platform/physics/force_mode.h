// How a force or torque given to a body is interpreted.
#pragma once

namespace engine {

enum class ForceMode {
  Force,           // continuous force (N, N·m): scaled by the step length and divided by mass / inertia
  Acceleration,    // continuous acceleration (m/s², rad/s²): scaled by the step length, mass ignored
  Impulse,         // instantaneous impulse (N·s, N·m·s): divided by mass / inertia
  VelocityChange,  // instantaneous change of velocity (m/s, rad/s): mass ignored
};

}  // namespace engine
