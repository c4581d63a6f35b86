// The main menu of the demonstration scene: it only shows and hides its content.
#pragma once

#include "menus/menu.h"

class DemoMainMenu final : public Vorlo::Menus::Menu {};
