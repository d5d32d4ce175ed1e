// What a cut surely makes, judged before any of it is made: a count from below of the moves of the
// tool (the points of its runs, near enough the lines of its program) that each road gives a piece
// of a cut, from the piece's shape and the settings of the tool that cuts it. A cut is refused
// before any of it is made only when this count alone passes the limit of one cut, so that no cut
// that fits is refused unmade; every other cut is bounded as it is made, by the count of its moves
// (movemeter.h), which stops it within one pass of the limit. The depth steps
// (CToolPather::MAX_DEPTH_STEPS) bound only the layers, not the passes across each layer.
//
// Contract:
// - Lengths in the part's unit. Every figure is at most the points the road's runs hold when the
//   piece is made whole: the layers and passes are counted as the road counts them from the same
//   settings, and of each pass only what it surely holds, the rest (entries, links, holding tabs,
//   rings the road may or may not keep) counting nothing:
//   - a profile on the line: its rings and lines as the roads' own clean-up keeps them
//     (contourcleanup.h), each ring closed;
//   - a ring offset from an outline: three corners and its closing point, where it surely exists:
//     outside the outline always, inside it only round a disc the outline holds clear of every
//     edge (found among a few candidate centres, one pass over the edges each);
//   - a contour pocket: one ring of three corners round that disc at each level of the pocket that
//     still holds it, every level losing to its offset as much as the curve tolerance allows, and
//     the wall round it;
//   - a zig-zag pocket: the lines across that disc, two ends each (a crosshatch twice);
//   - the circle road: its rings, each its start and its centre, and the rings of a circular
//     pocket's levels, as that road counts them;
//   - on an adjustment surface a run holds at least its length across the part over the longest
//     step its division onto the surface takes (a ring round the disc is at least as long as the
//     disc's circumference, a line across it as its chord).
//   A piece its road would refuse (a step below the point tolerance, a stepover below the smallest
//   taken, a cut above the part, a tool too narrow) counts nothing: the road says why. The drill's
//   figure counts its holes and the records of their runs as the meter counts them.
// - Finite for any settings; cheap: a few passes over the piece's points, never an offset or a
// fill.
// - Nothing here reports: the generator compares the sum with its limit and says why it refuses.
#pragma once

#include "cuts/cuttoolpathconfig.h"

struct CToolPathPiece;

// The generator's limits and settings a cut is judged with (part unit).
struct CCutSizeScale
{
    double pointTolerance = 0.0;
    double minOffset = 0.0;
    // The chord tolerance of offsets.
    double curveTolerance = 0.0;
    // On an adjustment surface, the longest stretch of a run between two points (runs are divided
    // to follow the surface); 0 without a surface.
    double surfaceStep = 0.0;
    // A cut of a shallower depth range lies above the part, and a tool of a smaller half cut width
    // cuts no polygon: the roads make nothing of either (CToolPathPlan::CheckCuttable).
    double minDepthRange = 0.0;
    double minHalfCutWidth = 0.0;
    // Whether the program sets the spindle's speed (the circle road leaves out finish passes at a
    // speed of their own without it).
    bool spindleControl = false;
    ELengthUnit units = ELengthUnit::Inches;
};

// Whether a cut with the settings lies above the part, its depth range shorter than the least the
// generator cuts (minDepthRange): the roads then make nothing of it, except with a drag tool, which
// scratches the surface. The roads and their estimates judge it alike.
[[nodiscard]] bool LiesAbovePart(const CCutToolPathConfig& config, double minDepthRange);

// How narrow a tool may be and still cut: a polygon's offsets and fills are never made finer than
// the smallest cut width (the generator's minimum half cut width, doubled), while a circle's arcs
// follow the circle with any tool that has a width at all.
enum class ENarrowestTool
{
    SmallestCutWidth,
    AnyWidth,
};

// Whether the tool of a cut with the settings is too narrow for what `narrowest` allows: its half
// cut width below minHalfCutWidth, or of no width at all, or not a number. Never for a drag tool,
// which scratches whatever its width. The roads refuse such a piece (CToolPathPlan::CheckCuttable)
// and their estimates count nothing of it, by this one rule.
[[nodiscard]] bool IsToolTooNarrow(const CCutToolPathConfig& config, double minHalfCutWidth,
                                   ENarrowestTool narrowest);

// The moves a road's strategy surely makes of a piece cut with `cutting` (its resolved
// configuration, or the ball-end substitute that cuts a pocket on an adjustment surface).
using CMovesEstimate = double(const CToolPathPiece& piece, const CCutToolPathConfig& cutting,
                              const CCutSizeScale& scale);
using CEstimateMoves = CMovesEstimate*;

// The estimates of the roads (toolpathstrategy.h) and of the pocket kinds (pocketkind.h).
CMovesEstimate EstimateDrillMoves, EstimateCircleMoves, EstimateProfileMoves;
CMovesEstimate EstimateContourPocketMoves, EstimateZigZagPocketMoves;

// The moves of a drill pattern cut round (IsRoundHoles), given those its road's estimate gives one
// hole: every hole alike, each a group of its own, whose record the generator counts even where
// the hole's road makes nothing (a circle above the part, say).
[[nodiscard]] double EstimateRoundHolesMoves(const CToolPathPiece& piece, double holeMoves);
