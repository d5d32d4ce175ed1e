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
//   made, running high rather than low where an outline's points dominate a small cut. It is
//   finite for any settings: steps finer than the generator takes are taken at the finest it
//   does.
// - Cheap: a pass over the piece's points, never an offset or a fill.
// - Nothing here reports: the generator compares the sum with its limit and says why it refuses.
#pragma once

#include "cuts/cuttoolpathconfig.h"
#include "geometry/point2darray.h"
#include "geometry/polygonwithholes.h"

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
    ELengthUnit units = ELengthUnit::Inches;
};

// The moves a road's strategy would make of a piece cut with `cutting` (its resolved
// configuration, or the ball-end substitute that cuts a pocket on an adjustment surface).
using CMovesEstimate = double(const CToolPathPiece& piece, const CCutToolPathConfig& cutting,
                              const CCutSizeScale& scale);
using CEstimateMoves = CMovesEstimate*;

// The estimates of the roads (toolpathstrategy.h) and of the pocket kinds (pocketkind.h).
CMovesEstimate EstimateDrillMoves, EstimateCircleMoves, EstimateProfileMoves;
CMovesEstimate EstimateContourPocketMoves, EstimateZigZagPocketMoves;
