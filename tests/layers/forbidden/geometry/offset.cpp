#include "offset.h"

#include "cuts/cut.h"
#include "geometry/clipperbridge.h"
#include "geometry/math/matrix.h"

#include <polyclipping/clipper.hpp>
