// Where each frame system runs within a phase of the frame (Scene::addSystem: lower runs first).
// The phases themselves are fixed by the frame loop (frame_loop.h): input, fixed steps and
// physics, frame steps, delayed calls and routines, after-frame work (tweens), animation, late
// steps, render, destruction. A system takes part in the phases whose hooks it overrides, so one
// number orders it against the systems sharing those phases. Every addSystem call names one of
// these; a new system adds its line here.
#pragma once

namespace engine::system_order {

inline constexpr int kWindowPoll = -1000;   // the window front end reads the window system's events
inline constexpr int kScript = -100;        // a test script feeds its input before devices are read
inline constexpr int kInput = -20;          // devices and actions read the frame's events
inline constexpr int kServices = -10;       // remote config, ads: main-thread completions
inline constexpr int kPhysics = 0;          // the physics step, then contacts and triggers
inline constexpr int kWorldFloor = 1;       // removes what fell out of the world in that step
inline constexpr int kAudio = 5;            // listener and voices follow the step's positions
inline constexpr int kTweens = 10;          // after-frame tweens
inline constexpr int kAnimation = 20;       // animators
inline constexpr int kRigConstraints = 30;  // rig constraints, on the animated pose
inline constexpr int kRender = 100;         // 3D, per camera
inline constexpr int kUi = 200;             // the UI, over the 3D picture

}  // namespace engine::system_order
