/*
 * Keeps the handle record that shape editors place and hit-test on screen, where HitTest reads the
 * square SetScreenPosition last stored, and gives the default answers of the shape cuts.
 */
#include "cuts/primativecut.h"

#include <algorithm>
#include <cassert>

namespace PRIMATIVE_CUT {

int CControlPoint::HitSizeForScreenHeight(int screenHeight)
{
    return screenHeight > LARGE_SCREEN_HEIGHT ? HIT_SIZE_LARGE : HIT_SIZE_SMALL;
}

void CControlPoint::SetType(int type)
{
    assert(type == TYPE_PRIMARY || type == TYPE_SECONDARY);
    // Overwrites the whole field, SELECTED bit included, so select a handle after setting its
    // type.
    m_type = type == TYPE_SECONDARY ? TYPE_SECONDARY : TYPE_PRIMARY;
}

void CControlPoint::SetSelected(bool selected)
{
    // SELECTED (0x10) shares no bit with the types 1 and 2: a selected secondary handle holds
    // 0x12.
    if (selected)
        m_type |= SELECTED;
    else
        m_type &= ~SELECTED;
}

void CControlPoint::SetScreenPosition(CCanvasPoint p, int hitSize)
{
    // With p.x = 100 and hitSize 6 the square runs from 97 to 103, so pixels 97 to 102 hit.
    const int left = p.x - hitSize / 2;
    const int top = p.y - hitSize / 2;
    const int right = left + hitSize;
    const int bottom = top + hitSize;
    // Normalised, so that a negative size still gives a well-formed square.
    m_screenRect = {std::min(left, right), std::min(top, bottom), std::max(left, right),
                    std::max(top, bottom)};
}

bool CControlPoint::HitTest(CCanvasPoint p) const
{
    // The exclusive far edges make the empty default rectangle hit nothing.
    return p.x >= m_screenRect.left && p.x < m_screenRect.right && p.y >= m_screenRect.top &&
           p.y < m_screenRect.bottom;
}

}  // namespace PRIMATIVE_CUT

bool CPrimativeCut::IsSentinel(const CDPoint2D& centre, double sentinel)
{
    // The tolerance lets a sentinel centre with small rounding errors still count as undefined.
    return centre.IsNear(CDPoint2D(sentinel, sentinel), SENTINEL_TOLERANCE);
}

int CPrimativeCut::GetCapabilities() const
{
    return SHAPE_CAPABILITIES;
}

int CPrimativeCut::GetAllowedLocationTypes() const
{
    return CCutToolPathConfig::LOCATION_ON_LINE | CCutToolPathConfig::LOCATION_INSIDE |
           CCutToolPathConfig::LOCATION_OUTSIDE;
}

bool CPrimativeCut::CanBeFilled() const
{
    return true;
}
