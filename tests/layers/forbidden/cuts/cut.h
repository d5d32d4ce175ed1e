#pragma once

#include "cuts/parts/part.h"
#include "geometry/clipperbridge.h"
#include "geometry/math/matrix.h"

#include <geometry/point.h>
