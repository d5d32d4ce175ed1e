// The frame geometry of the shape cuts laid out in a rotated frame (CDRect and its kinds, see
// cuts/framecut.h): the frame spanned by two corners, the two corner handles and their drag with
// the opposite corner held. Representations, names and the exchange for a line cut are
// cuts/shapecutsupport.h's, as for every shape cut.
//
// Contract:
// - Lengths in the part's length unit, y up; rotations in radians, counter-clockwise about the
//   frame's centre. Corner handles stand on the frame's top-left (index 0) and bottom-right
//   (index 1) corners before the turn.
// - "turned" tells whether a kind applies its rotation to handle offsets: the kinds differ in
//   how small a rotation they ignore, so each decides and passes the answer.
#pragma once

#include "cuts/primativecut.h"
#include "geometry/point2d.h"
#include "geometry/rect.h"

#include <vector>

namespace FRAME_CUT {

// Indexes of the two corner handles.
constexpr int HANDLE_TOP_LEFT = 0;
constexpr int HANDLE_BOTTOM_RIGHT = 1;

// v turned counter-clockwise by angle about the origin.
[[nodiscard]] CDPoint2D Turn(const CDPoint2D& v, double angle);

// The frame of the box spanned by a and b, given in any order: centre the mid point, width and
// height the distances along x and y; the rotation is kept.
void SetFromCorners(CDRect& frame, const CDPoint2D& a, const CDPoint2D& b);

// Replaces out by the two corner handles, TYPE_PRIMARY: index 0 at centre + v and index 1 at
// centre − v with v = (−width/2, +height/2), turned by the rotation when turned.
void GetCornerHandles(const CDRect& frame, bool turned,
                      std::vector<PRIMATIVE_CUT::CControlPoint>& out);

// Drags corner handle index (0 or 1; another index is a programming error and changes nothing)
// to `to` with the opposite corner held: the dragged corner may reach the lines of the held
// corner but never cross them. Width, height and centre change; the rotation stays.
void MoveCorner(CDRect& frame, int index, const CDPoint2D& to, bool turned);

}  // namespace FRAME_CUT
