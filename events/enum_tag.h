// An empty asset used as an identity key (menus are keyed by one). Two references denote the same
// tag exactly when they point at the same asset; the name only appears in log messages.
#pragma once

#include "platform/core/object.h"

namespace Vorlo::EnumTags {

class EnumTag final : public engine::Asset {};

}  // namespace Vorlo::EnumTags
