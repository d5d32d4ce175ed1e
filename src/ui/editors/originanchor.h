// The nine anchor points of a shape's box through which the numeric-entry dialogs show and take a
// shape's position: the X and Y fields hold the chosen anchor, not necessarily the centre. The
// box is the shape's unrotated box (half width hx, half height hy around the centre); a rotation
// is not applied to the anchor. Model y grows upwards, so "top" is the larger y.
//
// The index of an anchor is its row (top, middle, bottom) times 3 plus its column (left, centre,
// right); it is the value the drill layouts store.
#pragma once

#include "geometry/point2d.h"

#include <array>

enum class EOriginAnchor : int
{
    TopLeft = 0,
    TopCentre = 1,
    TopRight = 2,
    MiddleLeft = 3,
    Centre = 4,
    MiddleRight = 5,
    BottomLeft = 6,
    BottomCentre = 7,
    BottomRight = 8,
};

inline constexpr int kOriginAnchorCount = 9;

// Every anchor in index order.
inline constexpr std::array<EOriginAnchor, kOriginAnchorCount> kAllOriginAnchors{
    EOriginAnchor::TopLeft,    EOriginAnchor::TopCentre,    EOriginAnchor::TopRight,
    EOriginAnchor::MiddleLeft, EOriginAnchor::Centre,       EOriginAnchor::MiddleRight,
    EOriginAnchor::BottomLeft, EOriginAnchor::BottomCentre, EOriginAnchor::BottomRight,
};

// The half-size half of the box seen from the centre towards the anchor: -1, 0 or +1 per axis.
struct COriginAnchorSigns
{
    int x = 0;
    int y = 0;
};

[[nodiscard]] COriginAnchorSigns GetAnchorSigns(EOriginAnchor anchor);

// The half sizes of a shape's unrotated box.
struct CHalfSize
{
    double x = 0.0;
    double y = 0.0;
};

// The anchor point of the box around centre.
[[nodiscard]] CDPoint2D AnchorFromCentre(const CDPoint2D& centre, CHalfSize half,
                                         EOriginAnchor anchor);
// The centre of the box whose anchor point is anchorPoint.
[[nodiscard]] CDPoint2D CentreFromAnchor(const CDPoint2D& anchorPoint, CHalfSize half,
                                         EOriginAnchor anchor);
