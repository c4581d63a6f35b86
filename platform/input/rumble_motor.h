// The rumble motors of one device: the seam between the game's rumble and the window system's
// gamepads (SDL's rumble), so that tests can stand in for a rumble-capable pad.
#pragma once

namespace engine {

class RumbleMotor {
 public:
  virtual ~RumbleMotor() = default;
  // Runs the low-frequency (heavy) and high-frequency (light) motors at these strengths, 0 to 1,
  // for `seconds`, replacing a rumble in progress. False when the device refused.
  virtual bool rumble(float low, float high, float seconds) = 0;
};

}  // namespace engine
