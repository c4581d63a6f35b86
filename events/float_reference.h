// A value that is either a fixed constant or the current value of a shared float variable, for
// fields that may be either.
#pragma once

#include "events/float_variable.h"

struct FloatReference {
  bool UseConstant = false;             // read ConstantValue instead of Variable
  float ConstantValue = 0.0f;           // the constant
  engine::Ref<FloatVariable> Variable;  // the shared variable

  // ConstantValue when UseConstant, otherwise the variable's current value (a missing-reference
  // error when there is no variable).
  float Value() const { return UseConstant ? ConstantValue : Variable->Value(); }
};
