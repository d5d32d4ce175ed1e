/*
 * Registers the concrete part classes as kinds of CBasePart under their own class names, once per
 * process, and bundles this with the geometry and cut registrations.
 */
#include "cuts/parts/registerparts.h"

#include "core/dynamic.h"
#include "cuts/parts/simplepart.h"
#include "cuts/registercuts.h"
#include "geometry/registergeometry.h"

#include <cassert>
#include <mutex>

void RegisterPartClasses()
{
    static std::once_flag registered;
    std::call_once(registered, [] {
        // Registered outside the assert, so that it still happens when asserts are compiled out.
        [[maybe_unused]] const bool rectangular =
            DYNAMIC::RegisterClass<CBasePart, CRectangularPart>(CRectangularPart::CLASS_NAME);
        assert(rectangular && "a part class name is registered twice");
        [[maybe_unused]] const bool round =
            DYNAMIC::RegisterClass<CBasePart, CRoundPart>(CRoundPart::CLASS_NAME);
        assert(round && "a part class name is registered twice");
    });
}

void RegisterPartFileClasses()
{
    RegisterGeometryClasses();
    RegisterCutClasses();
    RegisterPartClasses();
}
