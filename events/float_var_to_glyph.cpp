#include "events/float_var_to_glyph.h"

#include <clocale>

#include "events/numeric_format.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"

void FloatVarToGlyph::onEnable() {
  if (!glyph) glyph = engine::Ref<engine::Text>(getComponent<engine::Text>());
  Refresh();
}

void FloatVarToGlyph::update() { Refresh(); }

void FloatVarToGlyph::Refresh() {
  const float value = floatVariable->Value() * scale;
  engine::Text& label = glyph.deref();
  // The current locale's decimal separator.
  const char* separator = std::localeconv()->decimal_point;
  composed_.clear();
  composed_ += prefix;
  appendFormatted(composed_, value, displayFormat, separator && *separator ? separator : ".");
  composed_ += suffix;
  // Writing the same text again would change nothing but cost a copy every frame.
  if (label.text() != composed_) label.setText(composed_);
}
