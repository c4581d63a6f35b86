// Everything of the math module in one include.
#pragma once

#include "platform/math/angles.h"
#include "platform/math/geometry.h"
#include "platform/math/smoothing.h"
#include "platform/math/types.h"
#include "platform/math/vectors.h"
