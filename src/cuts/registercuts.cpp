/*
 * Enters twelve cut classes in the factory registry under the base kind CBaseCut, each keyed by
 * its CLASS_NAME. A static once_flag lets the first call do the work and turns later calls into
 * no-ops. Creating a cut from the class name in a document depends on this having run first.
 */
#include "cuts/registercuts.h"

#include "core/dynamic.h"
#include "cuts/circlecut.h"
#include "cuts/combinedcut.h"
#include "cuts/drillcut.h"
#include "cuts/ellipsecut.h"
#include "cuts/groupcut.h"
#include "cuts/linecut.h"
#include "cuts/ovalcut.h"
#include "cuts/parallellinecut.h"
#include "cuts/rectanglecut.h"
#include "cuts/regularpolygoncut.h"
#include "cuts/roundedrectanglecut.h"
#include "cuts/textcut.h"

#include <cassert>
#include <mutex>

void RegisterCutClasses()
{
    // A concurrent caller waits in call_once until the running registration has finished, so it
    // too returns with the kinds entered.
    static std::once_flag registered;
    std::call_once(registered, [] {
        // The call stands outside assert because NDEBUG removes the argument of assert, and the
        // class would then go unregistered. The attribute covers the variable that such a build no
        // longer reads.
        [[maybe_unused]] const bool line =
            DYNAMIC::RegisterClass<CBaseCut, CLineCut>(CLineCut::CLASS_NAME);
        assert(line && "a cut class name is registered twice");
        [[maybe_unused]] const bool circle =
            DYNAMIC::RegisterClass<CBaseCut, CCircleCut>(CCircleCut::CLASS_NAME);
        assert(circle && "a cut class name is registered twice");
        // The key is the constant that CRectangleCut also passes when it writes its XML, so a
        // changed CLASS_NAME would no longer match documents already saved.
        [[maybe_unused]] const bool rectangle =
            DYNAMIC::RegisterClass<CBaseCut, CRectangleCut>(CRectangleCut::CLASS_NAME);
        assert(rectangle && "a cut class name is registered twice");
        [[maybe_unused]] const bool roundedRectangle =
            DYNAMIC::RegisterClass<CBaseCut, CRoundedRectangleCut>(
                CRoundedRectangleCut::CLASS_NAME);
        assert(roundedRectangle && "a cut class name is registered twice");
        [[maybe_unused]] const bool polygon =
            DYNAMIC::RegisterClass<CBaseCut, CRegularPolygonCut>(CRegularPolygonCut::CLASS_NAME);
        assert(polygon && "a cut class name is registered twice");
        [[maybe_unused]] const bool oval =
            DYNAMIC::RegisterClass<CBaseCut, COvalCut>(COvalCut::CLASS_NAME);
        assert(oval && "a cut class name is registered twice");
        [[maybe_unused]] const bool ellipse =
            DYNAMIC::RegisterClass<CBaseCut, CEllipseCut>(CEllipseCut::CLASS_NAME);
        assert(ellipse && "a cut class name is registered twice");
        [[maybe_unused]] const bool parallelLines =
            DYNAMIC::RegisterClass<CBaseCut, CParallelLineCut>(CParallelLineCut::CLASS_NAME);
        assert(parallelLines && "a cut class name is registered twice");
        [[maybe_unused]] const bool group =
            DYNAMIC::RegisterClass<CBaseCut, CGroupCut>(CGroupCut::CLASS_NAME);
        assert(group && "a cut class name is registered twice");
        [[maybe_unused]] const bool combination =
            DYNAMIC::RegisterClass<CBaseCut, CCombinedCut>(CCombinedCut::CLASS_NAME);
        assert(combination && "a cut class name is registered twice");
        [[maybe_unused]] const bool drill =
            DYNAMIC::RegisterClass<CBaseCut, CDrillCut>(CDrillCut::CLASS_NAME);
        assert(drill && "a cut class name is registered twice");
        // A new kind needs its own include and a block like this one. A name already taken stops
        // only builds with assertions, as the result is otherwise dropped.
        [[maybe_unused]] const bool text =
            DYNAMIC::RegisterClass<CBaseCut, CTextCut>(CTextCut::CLASS_NAME);
        assert(text && "a cut class name is registered twice");
    });
}
