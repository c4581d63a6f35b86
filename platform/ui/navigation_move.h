// Directions of keyboard and gamepad focus moves.
#pragma once

namespace engine {

enum class NavigationMove { Up, Down, Left, Right, Next, Previous };

}  // namespace engine
