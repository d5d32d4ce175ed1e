#include "geometry/booleanops.h"

#include "geometry/clipperbridge.h"

#include <cassert>
#include <new>

namespace {

constexpr int kDecimals = CDPoint2DArray::CLIPPER_DECIMALS;

// Hands every polygon of the operand to the clipper in the given role: its outline, then its
// holes. One record is reused for the conversion, so no second copy of the operand is held.
// False when a coordinate cannot be converted; `added` is set when the clipper took a ring.
bool AddOperand(ClipperLib::Clipper& clippingObject, const CPolygonObjectsArray& operand,
                ClipperLib::PolyType role, bool& added)
{
    CClipperExPolygon iter;
    for (const CDPolygonWithHoles& polygon : operand) {
        if (!ToClipper(polygon, iter, true, true, kDecimals)) return false;
        // Rings of fewer than three points, or without area, are refused by the clipper and
        // simply enclose nothing.
        added = clippingObject.AddPath(iter.outer, role, true) || added;
        if (!iter.holes.empty()) added = clippingObject.AddPaths(iter.holes, role, true) || added;
    }
    return true;
}

ClipperLib::ClipType ToClipType(int operation)
{
    switch (operation) {
    case CBooleanOps::OPERATION_SUBTRACT:
        return ClipperLib::ctDifference;
    case CBooleanOps::OPERATION_ADD:
        return ClipperLib::ctUnion;
    case CBooleanOps::OPERATION_INTERSECTION:
        return ClipperLib::ctIntersection;
    default:
        assert(false && "unknown boolean operation code");
        return ClipperLib::ctIntersection;
    }
}

}  // namespace

bool CBooleanOps::Execute(int operation, const CPolygonObjectsArray& first,
                          const CPolygonObjectsArray& second, CPolygonObjectsArray& result,
                          bool filled) const
{
    return ClipperCombine(ToClipType(operation), ClipperLib::pftNonZero, first, second, result,
                          filled);
}

bool ClipperCombine(ClipperLib::ClipType clipType, ClipperLib::PolyFillType fillRule,
                    const CPolygonObjectsArray& first, const CPolygonObjectsArray& second,
                    CPolygonObjectsArray& result, bool filled)
{
    ClipperLib::PolyTree solution;
    bool succeeded = false;
    try {
        ClipperLib::Clipper clippingObject;
        bool added = false;
        succeeded = AddOperand(clippingObject, first, ClipperLib::ptSubject, added) &&
                    AddOperand(clippingObject, second, ClipperLib::ptClip, added);
        // With no ring at all the clipper reports failure; nothing combined with nothing is
        // simply nothing.
        if (succeeded && added) {
            succeeded = clippingObject.Execute(clipType, solution, fillRule, fillRule);
            // The clipper answers memory running out inside it by failing, and fails on rings it
            // took for no other reason: said as what it is, a combination short of memory is not
            // taken for an empty one.
            if (!succeeded) throw std::bad_alloc();
        }
    } catch (const ClipperLib::clipperException&) {
        succeeded = false;
    }
    // The operands have been read in full: the result may now be one of them.
    result.clear();
    if (!succeeded) return false;

    CClipperExPolygons solutionPolys;
    PolyTreeToExPolygons(solution, solutionPolys);
    FromClipper(result, solutionPolys, filled, true, kDecimals);
    return true;
}
