/*
 * Declares one function taking a point and a ClipperLib path by reference.
 */
#pragma once

#include "geometry/point.h"

#include <polyclipping/clipper.hpp>

void ToPath(const CPoint& point, ClipperLib::Path& out);
