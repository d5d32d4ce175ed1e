/*
 * Converts between a frame stored as centre, size and rotation and the two opposite corners a user
 * drags. Handles are offsets from the centre, so a drag is worked out in the frame's own unturned
 * axes and only the resulting centre shift is turned back.
 */
#include "cuts/framecutsupport.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace FRAME_CUT {

CDPoint2D Turn(const CDPoint2D& v, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return {c * v.GetX() - s * v.GetY(), s * v.GetX() + c * v.GetY()};
}

void SetFromCorners(CDRect& frame, const CDPoint2D& a, const CDPoint2D& b)
{
    frame.SetHeight(std::fabs(a.GetY() - b.GetY()));
    frame.SetWidth(std::fabs(a.GetX() - b.GetX()));
    frame.SetOrigin((a + b) * 0.5);
}

void GetCornerHandles(const CDRect& frame, bool turned,
                      std::vector<PRIMATIVE_CUT::CControlPoint>& out)
{
    out.clear();
    CDPoint2D v(-frame.GetWidth() / 2.0, frame.GetHeight() / 2.0);
    // One turn serves both handles, since opposite corners are the same offset with opposite
    // signs.
    if (turned) v = Turn(v, frame.GetRotation());
    out.resize(2);
    out[0].SetPosition(frame.GetOrigin() + v);
    out[0].SetIndex(HANDLE_TOP_LEFT);
    out[0].SetType(PRIMATIVE_CUT::CControlPoint::TYPE_PRIMARY);
    out[1].SetPosition(frame.GetOrigin() - v);
    out[1].SetIndex(HANDLE_BOTTOM_RIGHT);
    out[1].SetType(PRIMATIVE_CUT::CControlPoint::TYPE_PRIMARY);
}

void MoveCorner(CDRect& frame, int index, const CDPoint2D& to, bool turned)
{
    assert((index == HANDLE_TOP_LEFT || index == HANDLE_BOTTOM_RIGHT) && "not a corner handle");
    if (index != HANDLE_TOP_LEFT && index != HANDLE_BOTTOM_RIGHT) return;
    const double rotation = frame.GetRotation();
    CDPoint2D d = to - frame.GetOrigin();
    // Undoing the rotation makes the sides parallel to the axes, so the limits below can work on x
    // and y separately.
    if (turned) d = Turn(d, -rotation);

    const double halfWidth = frame.GetWidth() / 2.0;
    const double halfHeight = frame.GetHeight() / 2.0;
    CDPoint2D held;
    if (index == HANDLE_BOTTOM_RIGHT) {
        held.Set(-halfWidth, halfHeight);
        // A drag past the held corner stops at its lines, leaving zero width or height instead of
        // a flipped frame.
        d.Set(std::max(d.GetX(), held.GetX()), std::min(d.GetY(), held.GetY()));
    } else {
        held.Set(halfWidth, -halfHeight);
        d.Set(std::min(d.GetX(), held.GetX()), std::max(d.GetY(), held.GetY()));
    }

    // Still relative to the old centre: for a 10 by 4 frame with index 1 dragged to (7, -6), held
    // is (-5, 2), middle (1, -2) and the new size 12 by 8.
    CDPoint2D middle = (held + d) * 0.5;
    if (turned) middle = Turn(middle, rotation);
    frame.SetWidth(std::fabs(held.GetX() - d.GetX()));
    frame.SetHeight(std::fabs(d.GetY() - held.GetY()));
    frame.SetOrigin(frame.GetOrigin() + middle);
}

}  // namespace FRAME_CUT
