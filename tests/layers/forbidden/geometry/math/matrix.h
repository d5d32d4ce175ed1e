#pragma once

#include "core/units.h"
#include "geometry/point.h"
