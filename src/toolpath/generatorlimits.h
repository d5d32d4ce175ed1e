// The tolerances, margins and message numbers the tool-path generator and its strategies share
// (toolpather*.cpp, *strategy.cpp, contourpocket.cpp, zigzagpocket.cpp), kept in one place so that
// every road rounds, steps and reports alike. Lengths are in the part's unit unless a name says
// inches (those are converted where they are used).
#pragma once

#include "core/constants.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace TOOLPATH_GENERATION {

// ---- lengths --------------------------------------------------------------------------------
// Curves of a preview (generation not for output) are flattened this coarsely.
inline constexpr double kPreviewToleranceInches = 0.05;
// A drag tool scratches each pass this much deeper than asked, so that it surely marks.
inline constexpr double kDragPassMargin = 0.1;
// Depths and widths are divided into passes with this slack, so that rounding never adds a pass
// of nothing.
inline constexpr double kPassEpsilon = 1e-7;
// Depths closer than this are the same depth (the rounding of the pass arithmetic).
inline constexpr double kSameDepth = 1e-7;
// Offsets this small leave a contour where it is.
inline constexpr double kNoOffset = 0.00001;
// The smallest stepover set by hand for a drag tool. The contour pocket's rings are offsets
// flattened within the curve tolerance, so rings closer than 0.01 inch would blur into each
// other; zig-zag lines are exact and may lie twice as close.
inline constexpr double kDragMinContourStepoverInches = 0.01;
inline constexpr double kDragMinZigZagSpacingInches = 0.005;

// The widest width of cut of a contour pocket, as a share of the tool's radius: contours one
// radius apart at most leave no point between them farther than a radius from both.
inline constexpr double kContourMaxWidthShare = 0.99;
// The widest line spacing of a zig-zag pocket, as a share of the tool's diameter: lines closer
// than the tool is wide leave no stock standing between them.
inline constexpr double kZigZagMaxSpacingShare = 0.99;
// A circle of a smaller radius gives the circle road nothing to cut.
inline constexpr double kMinCircleRadius = 0.00001;
// The smallest stepover a pocket takes set by hand: a share of the tool's diameter (a drag tool's
// smallest is a length, above).
inline constexpr double kMinStepoverShare = 0.05;
// A circular pocket is first cut down on a small ring about its centre: its radius is this share
// of the tool's cut radius, so that the ring's cut clears the centre.
inline constexpr double kCentreRingShare = 0.75;

// Cosine of the largest angle at which the contour clean-up counts a point as straight through
// its neighbours.
inline constexpr double kStraightCosine = 0.9998;

// Pecks are this share of the tool's diameter (never finer than the point tolerance, as no depth
// of cut is); a tool so thin (or of no diameter) that this share of it is shorter than
// kShortestPeck plunges in one.
inline constexpr double kPeckShare = 0.2;
inline constexpr double kShortestPeck = 0.00001;
// Pecked plunges shorter than this (part unit) go down in one.
inline constexpr double kShortPlunge = 0.01;

// The step of a chip-clearing peck with a tool of that diameter, as above: at least the point
// tolerance (a finer step would peck a deep hole in more steps than any depth of cut is divided
// into); infinity for a tool too thin to peck, which plunges in one.
inline double PeckStep(double diameter, double pointTolerance)
{
    const double peck = kPeckShare * diameter;
    return peck > kShortestPeck ? std::max(peck, pointTolerance)
                                : std::numeric_limits<double>::infinity();
}

// Ramps run along at most this many tool diameters of the path, at an angle limited to
// kMinRampAngleDegrees .. kMaxRampAngleDegrees; ramp angles steeper than kStraightPlungeAngle
// (degrees) plunge straight down.
inline constexpr double kRampDiameters = 4.0;
inline constexpr int kStraightPlungeAngle = 80;
inline constexpr double kMinRampAngleDegrees = 5.0;
inline constexpr double kMaxRampAngleDegrees = 70.0;

// The angle (radians) a ramp descends at for a ramp angle of the tool's (degrees), within the
// limits above.
constexpr double RampAngle(double degrees)
{
    return std::clamp(degrees * kDegreesToRadians, kMinRampAngleDegrees * kDegreesToRadians,
                      kMaxRampAngleDegrees * kDegreesToRadians);
}

// A stretch of a run lifted onto an adjustment surface is divided where it is longer than the
// curve approximation by more than this (squared: 1.01); each step of the division goes no
// further across the part than the curve approximation.
inline constexpr double kSurfaceStepToleranceSquared = 1.01;

// Points copied between two reads of the cancel: a pass of a linked zig-zag may cross the whole
// pocket, and writing it into fresh memory takes longer than a cancel may wait.
inline constexpr std::size_t kPointsBetweenCancelReads = 4096;

// The number of equal passes of at most `step` that cover `length` (at least one).
[[nodiscard]] inline int PassCount(double length, double step)
{
    return std::max(1, static_cast<int>(std::ceil((length - kPassEpsilon) / step)));
}

// ---- messages (string-table numbers) ---------------------------------------------------------
// "Cut is above part ..."
inline constexpr unsigned kAbovePart = 478;
// "The tool is not configured to use in the part material.  Using default material settings
// instead."
inline constexpr unsigned kNoMaterialSettings = 842;
// A drag tool cannot cut connected paths; its rings are cut one by one.
inline constexpr unsigned kDragConnected = 1157;

}  // namespace TOOLPATH_GENERATION
