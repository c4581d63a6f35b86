// A menu with no behaviour of its own: it shows and hides its content (placeholder screens, simple
// panels).
#pragma once

#include "menus/menu.h"

class BasicMenu final : public Vorlo::Menus::Menu {};
