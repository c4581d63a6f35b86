// Shows the live split on the HUD: the split variable's seconds with their sign, "−0.42" in green
// while ahead of the ghost, "+1.05" in red while behind it, "0.00" level, and nothing while there
// is no split. It follows the variable's changes, which the ghost makes a few times a second.
// The end-of-level menu uses it too, for the difference to the previous best ("−0.42 vs best").
#pragma once

#include <string>

#include "events/float_variable.h"
#include "platform/core/component.h"
#include "platform/ui/color.h"
#include "platform/ui/text.h"
#include "race/race_types.h"

// "−0.42" (a true minus sign), "+1.05", "0.00"; empty for NaN.
std::string formatSplit(float seconds);

class SplitLabel final : public engine::Component {
 public:
  engine::Ref<FloatVariable> Split;  // the live split (s)
  engine::Ref<engine::Text> label;   // where it is written
  engine::Color aheadColor{0.35f, 0.95f, 0.45f, 1.0f};
  engine::Color behindColor{1.0f, 0.4f, 0.35f, 1.0f};
  engine::Color evenColor{1.0f, 1.0f, 1.0f, 1.0f};  // for "0.00"
  std::string suffix;                               // written after the seconds (" vs best")

  void onEnable() override;
  void onDisable() override;

 private:
  friend void ::registerRaceTypes(engine::TypeRegistry&);
  void show(float seconds);
  int subscription_ = 0;
};
