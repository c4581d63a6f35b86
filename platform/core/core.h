// Everything of the core module in one include.
#pragma once

#include "platform/core/clock.h"
#include "platform/core/component.h"
#include "platform/core/errors.h"
#include "platform/core/frame_loop.h"
#include "platform/core/game_object.h"
#include "platform/core/hook_guard.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/core/transform.h"
#include "platform/core/type_registry.h"
