// What a cut would make, judged before any of it is made: the moves of the tool (the points of
// its runs, near enough the lines of its program) that each road would give a piece of a cut,
// from the piece's shape and the settings of the tool that cuts it. Every move is held in memory
// by the generator, written by the program writer and drawn by the 3D view, so the moves bound
// the memory a cut takes; the depth steps alone (CToolPather::MAX_DEPTH_STEPS) bound only the
// layers, not the passes across each layer.
//
// Contract:
// - Lengths in the part's unit. Every figure is an estimate of the order of what the road makes
//   (layers times the passes across each layer, the passes from the area or the extent and the
//   width of cut, the points of a pass from the shape's own points as the road thins them or, on
//   an adjustment surface, from its length), never a count: on random documents of every kind
//   what is made stays within 4 times the estimate, and the estimate within 16 times what is
//   made, running high rather than low where an outline's points dominate a small cut; so it does
//   on the shapes where users meet many features (combs, stars, gears, spirals, wavy strips,
//   many holding tabs, steep surfaces). It is finite for any settings: steps finer than the
//   generator takes are taken at the finest it does. The estimate refuses at once what would
//   plainly take too much; the bound itself is the count of the moves as they are made
//   (movemeter.h).
// - Cheap: a pass over the piece's points, never an offset or a fill.
// - Nothing here reports: the generator compares the sum with its limit and says why it refuses.
#pragma once

#include "cuts/cuttoolpathconfig.h"
#include "geometry/point2darray.h"
#include "geometry/polygonwithholes.h"

class CAdjustmentSurface;
struct CToolPathPiece;

// The generator's limits a cut is estimated with (part unit).
struct CCutSizeScale
{
    double pointTolerance = 0.0;
    double minOffset = 0.0;
    // The chord tolerance of offsets.
    double curveTolerance = 0.0;
    // On an adjustment surface, the longest stretch of a run between two points (runs are divided
    // to follow the surface); 0 without a surface.
    double surfaceStep = 0.0;
    // On an adjustment surface, how much longer a run lifted onto it is than across the part
    // (EstimateSurfaceStretch); 1 without a surface.
    double surfaceStretch = 1.0;
    ELengthUnit units = ELengthUnit::Inches;
};

// How much longer a run lifted onto the surface is than across the part, over the piece (and
// `margin` round it, where a tool beside its outline runs): sqrt(1 + slope^2) on average over the
// cells of a grid laid over it that lie on the surface (a pass is flat beyond its rim).
[[nodiscard]] double EstimateSurfaceStretch(const CAdjustmentSurface& surface,
                                            const CToolPathPiece& piece, double margin);

// The moves a road's strategy would make of a piece cut with `cutting` (its resolved
// configuration, or the ball-end substitute that cuts a pocket on an adjustment surface).
using CMovesEstimate = double(const CToolPathPiece& piece, const CCutToolPathConfig& cutting,
                              const CCutSizeScale& scale);
using CEstimateMoves = CMovesEstimate*;

// The estimates of the roads (toolpathstrategy.h) and of the pocket kinds (pocketkind.h).
CMovesEstimate EstimateDrillMoves, EstimateCircleMoves, EstimateProfileMoves;
CMovesEstimate EstimateContourPocketMoves, EstimateZigZagPocketMoves;

// The moves of a drill pattern cut round (IsRoundHoles), given those its road's estimate gives one
// hole: every hole alike, each a group of its own.
[[nodiscard]] double EstimateRoundHolesMoves(const CToolPathPiece& piece, double holeMoves);
