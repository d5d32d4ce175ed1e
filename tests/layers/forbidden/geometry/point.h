/*
 * Forward-declares ClipperLib::IntPoint, which makes the name usable without the library's header.
 */
#pragma once

#include "core/units.h"

namespace ClipperLib {
struct IntPoint;
}
