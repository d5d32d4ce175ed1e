/*
 * Converts between a box's centre and its anchors by adding or subtracting a signed half size per
 * axis, so the two conversions undo each other.
 */
#include "ui/editors/originanchor.h"

COriginAnchorSigns GetAnchorSigns(EOriginAnchor anchor)
{
    const int index = static_cast<int>(anchor);
    const int row = index / 3;
    const int column = index % 3;
    // BottomLeft is 6: row 2, column 0, so x is -1 and y is -1.
    return COriginAnchorSigns{column - 1, 1 - row};
}

CDPoint2D AnchorFromCentre(const CDPoint2D& centre, CHalfSize half, EOriginAnchor anchor)
{
    const COriginAnchorSigns signs = GetAnchorSigns(anchor);
    return CDPoint2D(centre.x + signs.x * half.x, centre.y + signs.y * half.y);
}

CDPoint2D CentreFromAnchor(const CDPoint2D& anchorPoint, CHalfSize half, EOriginAnchor anchor)
{
    const COriginAnchorSigns signs = GetAnchorSigns(anchor);
    return CDPoint2D(anchorPoint.x - signs.x * half.x, anchorPoint.y - signs.y * half.y);
}
