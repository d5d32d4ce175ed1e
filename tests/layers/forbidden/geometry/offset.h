#pragma once

#include "../core/units.h"
#include "../cuts/cut.h"
#include "point.h"

#include <polyclipping/clipper.hpp>
