/*
 * Puts the line, arc and cubic spline classes into the class-name factory as CDPath2D types, each
 * under its own CLASS_NAME, behind a one-time guard.
 */
#include "geometry/registergeometry.h"

#include "core/dynamic.h"
#include "geometry/arc2d.h"
#include "geometry/cubicspline.h"
#include "geometry/line2d.h"

#include <cassert>
#include <mutex>

void RegisterGeometryClasses()
{
    // A concurrent caller waits in call_once until the running registration ends, so no caller
    // returns with only some classes registered.
    static std::once_flag registered;
    std::call_once(registered, [] {
        // Registration stays outside the assert, since NDEBUG removes the assert's whole
        // expression; the result is then unused, hence maybe_unused.
        [[maybe_unused]] const bool line =
            DYNAMIC::RegisterClass<CDPath2D, CDLine2D>(CDLine2D::CLASS_NAME);
        assert(line && "a geometry class name is registered twice");
        [[maybe_unused]] const bool arc =
            DYNAMIC::RegisterClass<CDPath2D, CDArc2D>(CDArc2D::CLASS_NAME);
        assert(arc && "a geometry class name is registered twice");
        [[maybe_unused]] const bool spline =
            DYNAMIC::RegisterClass<CDPath2D, CDCubicSpline>(CDCubicSpline::CLASS_NAME);
        assert(spline && "a geometry class name is registered twice");
    });
}
