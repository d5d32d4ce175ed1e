/*
 * Runs the behaviour shared by shapes that live in one primitive, deciding from the definition
 * state or the sizes whether the primitive may be used and then passing the work to it. Reading
 * goes through GetShape and changes through EditShape. Clicks move the shape between the states,
 * while the kind's own hooks do the placing.
 */
#include "cuts/shapecut.h"

#include "core/stringtable.h"
#include "core/units.h"
#include "cuts/shapecutsupport.h"
#include "geometry/primative2d.h"

namespace {

constexpr unsigned kRadiusSize = 1356;  // "its radius is %1"
constexpr unsigned kSidesSize = 1357;   // "it is %1 wide and %2 high"

}  // namespace

bool CShapeCut::IsDefined() const
{
    return GetDefinitionState() == STATE_DEFINED;
}

bool CShapeCut::IsTooSmallToBeShape() const
{
    // Asks the sizes and not the definition state, so this is not simply the opposite of
    // IsDefined.
    return HasCentre() && !AreSizesLargeEnough();
}

std::string CShapeCut::GetName(bool decorated) const
{
    const std::string name = CBaseCut::GetName(false);
    // A shape without a centre is marked as well, because a whole shape needs both the centre and
    // the sizes.
    return decorated ? MarkEmptyName(name, !IsWholeShape()) : name;
}

std::string CShapeCut::DescribeRadius(double radius) const
{
    return GetResourceStringWithArguments(
        kRadiusSize, {CUnits::FormatLength(radius, GetToolPathConfig().GetPartUnits())});
}

std::string CShapeCut::DescribeSides(double width, double height) const
{
    const ELengthUnit units = GetToolPathConfig().GetPartUnits();
    return GetResourceStringWithArguments(
        kSidesSize, {CUnits::FormatLength(width, units), CUnits::FormatLength(height, units)});
}

CDAxisAlignedRect CShapeCut::GetPlaceRect() const
{
    // Without a centre the primitive still holds the sentinel, and its box would lie far from the
    // part.
    return HasCentre() ? GetShape().GetAxisAlignedRect() : CDAxisAlignedRect();
}

bool CShapeCut::HitTest(const CDPoint2D& p) const
{
    return GetShape().HitTest(p);
}

void CShapeCut::RebuildOutline(CDOutline& outline) const
{
    // The outline gets a clone of its own, so later edits of the primitive show there only after a
    // rebuild.
    if (IsDefined()) outline.AddPrimitive(GetShape().Clone());
}

void CShapeCut::ConvertToLineCuts()
{
    // The pointer leads into this cut, which the exchange deletes; the splines are taken from it
    // before that.
    ReplaceByLineCut(*this, IsDefined() ? &GetShape() : nullptr);
}

bool CShapeCut::IsWithinFileLimits() const
{
    return CBaseCut::IsWithinFileLimits() && GetShape().IsWithinFileLimits();
}

void CShapeCut::Transform(const CMatrix3DSlow& matrix)
{
    // Guarded so that the sentinel standing for a missing centre is not moved; the cut is
    // invalidated either way.
    if (GetDefinitionState() != STATE_NO_CENTRE) EditShape().Rotate(matrix);
    SetValid(false);
}

void CShapeCut::Mirror(EMirrorAxis axis, const CDPoint2D& about)
{
    if (GetDefinitionState() != STATE_NO_CENTRE) EditShape().Mirror(axis, about);
    SetValid(false);
}

void CShapeCut::Translate(const CDDelta2D& delta, bool forceRebuild)
{
    // Unlike Transform and Mirror, this skips the base step too when there is no centre.
    if (!HasCentre()) return;
    EditShape().Translate(delta);
    CBaseCut::Translate(delta, forceRebuild);
}

bool CShapeCut::AddDefiningPoint(const CDPoint2D& point)
{
    switch (GetDefinitionState()) {
    case STATE_NO_CENTRE:
        PlaceFirstPoint(point);
        return true;
    case STATE_TOO_SMALL:
        // Answers true even if the click leaves the sizes too small; the state then stays the same
        // and the next click comes here again.
        PlaceSecondPoint(point);
        return true;
    default:
        return false;
    }
}

bool CShapeCut::RemoveLastDefiningPoint(CDPoint2D& removed)
{
    switch (GetDefinitionState()) {
    case STATE_TOO_SMALL:
        // Must be read before ForgetCentre, which gives up the stored centre. When the answer is
        // false, removed is left untouched.
        removed = GetCenter();
        ForgetCentre();
        return true;
    case STATE_DEFINED:
        removed = TakeBackSecondPoint();
        return true;
    default:
        return false;
    }
}
