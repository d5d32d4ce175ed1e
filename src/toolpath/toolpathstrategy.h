// The roads of tool-path generation: a representation is taken apart into pieces, one rule
// (CToolPathRoad::Of) chooses the road of each piece from its shape and its configuration, and the
// road's strategy cuts the piece into one group of runs.
//
// The pieces (GetPieces): each polygon of a polygon representation, in order, with its index and
// the outline its holding tabs were placed on; the circle of a circle representation; the points
// of a point representation; a drill pattern as one piece: its plunged holes, or the circle its
// holes are cut round by (at the origin), which the generator cuts once for each hole, moved onto
// it (HolePiece), by the road the rule gives the circle. GetPieces is the one place that tells
// representation kinds apart.
//
// The roads (one row each, toolpathstrategy.cpp):
//   Drill    plunge points and a drill pattern's plunged holes, each one plunge (drillstrategy.h);
//   Circle   an exact circle cut with arcs: unfilled, or filled by a pocket kind that keeps
//            circles (circlestrategy.h);
//   Pocket   a filled polygon, or a filled circle whose pocket kind clears polygons (cut as its
//            polygon at the machine's tolerance), by the strategy of the configuration's pocket
//            kind (pocketkind.h, pocketstrategy.h);
//   Profile  an unfilled polygon, on, inside or outside its line (profilestrategy.h).
// Every piece is taken by exactly one row.
//
// A strategy is made for the plan of one generator (toolpathplan.h) and reaches nothing else of
// it. It replaces a group by the runs of one piece, reports expected problems in the plan's cut
// messages and stops at a cancel, leaving what it made, which the caller discards.
//
// A new road is one class that implements CToolPathStrategy, one value of EToolPathRoad and one
// row in the table, with the road's count of the moves it surely makes (cutsize.h); nothing else in
// the generator asks which road it takes.
#pragma once

#include "core/canceltoken.h"
#include "toolpath/cutsize.h"
#include "toolpath/toolpathgroup.h"
#include "toolpath/toolpathplan.h"

#include <memory>
#include <span>
#include <vector>

class CCutCircleRep;
class CCutDrillHolesRep;
class CCutRepresentationBase;
class CCutSingularPointRep;
class CDPolygonWithHoles;

// One piece of a representation: exactly one of polygon, circle, points and holes is set, but for
// a drill pattern cut round, which sets holes and the polygon its holes are cut by. The piece
// refers into the representation, which must outlive it.
struct CToolPathPiece
{
    // The representation's configuration.
    const CCutToolPathConfig* config = nullptr;
    const CDPolygonWithHoles* polygon = nullptr;
    const CCutCircleRep* circle = nullptr;
    const CCutSingularPointRep* points = nullptr;
    const CCutDrillHolesRep* holes = nullptr;
    // A polygon's index in its representation (the tab holders keep tabs by it) and the outline
    // its holding tabs were placed on.
    int polygonIndex = 0;
    CToolPathPlan::CTabOutline tabOutline;
};

// The pieces of a representation, in the order their groups are made.
[[nodiscard]] std::vector<CToolPathPiece> GetPieces(const CCutRepresentationBase& rep);

// Whether the piece is a drill pattern whose holes are cut round, each a piece of its own.
[[nodiscard]] bool IsRoundHoles(const CToolPathPiece& piece);
// The piece of hole `hole` of a drill pattern cut round: the pattern's circle moved onto the
// hole's centre into `moved`, which the piece refers to.
[[nodiscard]] CToolPathPiece HolePiece(const CToolPathPiece& pattern, std::size_t hole,
                                       CDPolygonWithHoles& moved);

class CToolPathStrategy
{
  public:
    virtual ~CToolPathStrategy() = default;
    CToolPathStrategy(const CToolPathStrategy&) = delete;
    CToolPathStrategy& operator=(const CToolPathStrategy&) = delete;

    // Replaces group by the runs of the piece; forOutput chooses the curve tolerance of offsets
    // (the machine's, else a coarser preview one).
    virtual void GeneratePiece(const CToolPathPiece& piece, CToolPathGroup& group, bool forOutput,
                               CCancelToken cancel) = 0;

  protected:
    CToolPathStrategy() = default;
};

enum class EToolPathRoad
{
    Drill,
    Circle,
    Pocket,
    Profile,
};

// A road: the pieces it takes and the strategy that cuts them.
struct CToolPathRoad
{
    EToolPathRoad road = EToolPathRoad::Profile;
    bool (*takes)(const CToolPathPiece& piece) = nullptr;
    // The strategy for a piece the road takes, working with the plan.
    std::unique_ptr<CToolPathStrategy> (*make)(const CToolPathPiece& piece,
                                               CToolPathPlan& plan) = nullptr;
    // The moves the road's strategy surely makes of a piece (cutsize.h), judged before it is made.
    CEstimateMoves estimateMoves = nullptr;
    // Whether the road cuts down in layers of the tool's depth of cut; a drill plunges each hole
    // in one.
    bool cutsInLayers = true;
    // Whether a piece of the road is cut on an adjustment surface by the ball-end substitute of
    // its tool (the pockets), rather than by its own tool.
    bool cutsWithSurfaceSubstitute = false;

    // Every road.
    [[nodiscard]] static std::span<const CToolPathRoad> Roads();
    // The road of a piece: the one rule.
    [[nodiscard]] static const CToolPathRoad& Of(const CToolPathPiece& piece);
};
