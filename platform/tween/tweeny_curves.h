// Internal to the tween module: maps an Ease to the tweeny curve object that computes it.
#pragma once

#include <tweeny/tweeny.h>

#include "platform/tween/ease.h"

namespace engine {

// Calls `use` with the tweeny easing object of `ease` and returns what it returns.
template <class Use>
decltype(auto) withCurve(Ease ease, Use&& use) {
  using E = tweeny::easing;
  switch (ease) {
    case Ease::Linear: return use(E::linear);
    case Ease::QuadIn: return use(E::quadraticIn);
    case Ease::QuadOut: return use(E::quadraticOut);
    case Ease::QuadInOut: return use(E::quadraticInOut);
    case Ease::SineIn: return use(E::sinusoidalIn);
    case Ease::SineOut: return use(E::sinusoidalOut);
    case Ease::SineInOut: return use(E::sinusoidalInOut);
    case Ease::BackOut: return use(E::backOut);
  }
  return use(E::quadraticOut);
}

}  // namespace engine
