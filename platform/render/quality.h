// The graphics quality levels the settings screen offers, and what each one changes.
//
//   level 0 (phones, software GL): no shadows, the 3D frame drawn at 75% of the drawable
//           resolution and scaled up, no anti-aliasing.
//   level 1 (default): sun shadows from a 1024 x 1024 map with one filtered tap (2 x 2 PCF), full
//           resolution, no anti-aliasing.
//   level 2: sun shadows from a 2048 x 2048 map with four filtered taps, full resolution and
//           4x multisample anti-aliasing.
// The user interface is always drawn at full resolution on top of the 3D frame.
#pragma once

namespace engine {

inline constexpr int kQualityLevelCount = 3;
inline constexpr int kDefaultQualityLevel = 1;

struct QualitySettings {
  bool shadows = false;          // the sun casts shadows
  int shadowMapSize = 0;         // shadow map width and height (texels)
  int shadowTaps = 0;            // filtered shadow-map taps per pixel (1 or 4)
  float resolutionScale = 1.0f;  // 3D frame resolution over the drawable's (0..1]
  int msaaSamples = 0;           // multisample anti-aliasing samples (0 = off)
};

// The settings of `level`; levels outside [0, kQualityLevelCount) read as the nearest level.
QualitySettings qualitySettings(int level);

}  // namespace engine
