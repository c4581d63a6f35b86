// Shows a float variable on the rich-text label of the same object: prefix, the value in a
// numeric pattern, suffix; refreshed when enabled and every frame.
#pragma once

#include <string>

#include "events/events_types.h"
#include "events/float_variable.h"
#include "platform/core/component.h"

namespace engine {
class Text;
}

class FloatVarToGlyph : public engine::Component {
 public:
  void onEnable() override;
  void update() override;

 private:
  friend void ::registerEventsTypes(engine::TypeRegistry&);

  // Rewrites the label's text; without a variable (or a label) a missing-reference error, and the
  // label keeps its old text.
  void Refresh();

  engine::Ref<FloatVariable> floatVariable;  // the variable to show; required
  std::string displayFormat = "0.00";        // numeric pattern (see numeric_format.h)
  float scale = 1.0f;                        // the value shown is the variable's times this (3.6: m/s as km/h)
  std::string prefix;                        // text before the value
  std::string suffix;                        // text after the value
  engine::Ref<engine::Text> glyph;           // the label; found on the same object when missing
  std::string composed_;                     // reused every frame, so that showing allocates nothing
};
