// CToolPathPlan: what every way of clearing shares, as its strategies see the generator. The
// generator (CToolPather) is the one implementation; a strategy (toolpathstrategy.h) is handed
// the plan of the generator that made it and reaches nothing else of it: neither the program
// writer, nor the statistics, nor the set-up.
//
// Every point a strategy puts into a run of its group is counted (CountMoves, movemeter.h), once,
// when it is put there; the plan's own producers count what they make in place (the passes of a
// contour, the projection onto the surface), so that a run they hand back is not counted again.
// What a strategy holds beside its runs and that grows with the cut (a plan of rings or lines, a
// pocket's floor) is held memory of the plan (CMemoryCount, through a CHeldMemory). A cut that
// makes or holds more than it may is stopped through the cancel token it was handed.
//
// The plan holds the resolved configuration of a cut, the generator's limits and tolerances, the
// contour clean-up, entry moves and depth passes, holding tabs, the projection onto the adjustment
// surface and the cut messages. Lengths are in the part's length unit; depths are positive
// downwards (CToolPathPoint). Expected problems are added to the cut messages; nothing throws. A
// cancel is read at every loop and leaves what was made, which the caller discards.
//
// The plan belongs to one generator and one thread.
#pragma once

#include "core/canceltoken.h"
#include "core/result.h"
#include "core/units.h"
#include "cuts/cuttoolpathconfig.h"
#include "geometry/point2d.h"
#include "machine/toolgeometry.h"
#include "toolpath/cutsize.h"
#include "toolpath/movemeter.h"
#include "toolpath/toolpathgroup.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

class CAdjustmentSurface;
class CDPoint2DArray;
class CDPoint3D;
class CDPolygonWithHoles;

class CToolPathPlan : public CMemoryCount
{
  public:
    CToolPathPlan(const CToolPathPlan&) = delete;
    CToolPathPlan& operator=(const CToolPathPlan&) = delete;

    // ---- types every road shares ------------------------------------------------------------
    // The style the moves of an entry are marked with; none for moves that only continue a run
    // (the descent after a tab).
    using CEntryStyle = std::optional<TOOL_CONSTANTS::STYLE_TYPE>;
    // Where a profile's path runs: on its outline (distance 0), or offset by distance (part
    // unit) into the outline (inward) or out of it.
    struct CProfileOffset
    {
        double distance = 0.0;
        bool inward = false;
    };
    // Where a profile's holding tabs were placed: the outline as drawn and how far from it the
    // polygon to cut lies (drawn null: the polygon is the outline as drawn).
    struct CTabOutline
    {
        const CDPolygonWithHoles* drawn = nullptr;
        CProfileOffset offset;
    };
    // The tab stretches of one contour: distances along it (part unit, possibly below 0 or past
    // its length where a tab crosses the start of a closed contour), pairs (rise, descend) for
    // flat tabs, fours (ramp start, top start, top end, ramp end) for ramped ones.
    using CTabStretches = std::vector<double>;
    // The vertex of a contour at each of its stretch ends, found once for the contour: every
    // pass is a copy of it, and looking the ends up again along each pass would walk the whole
    // contour once per tab end and pass.
    using CTabEnds = std::vector<std::size_t>;
    // A holding tab where the user put it on the cut's outline: the outline contour (0 the
    // outline, 1 and up the holes), the tab's point, the outline's unit normal there (left of
    // the walking direction; the bisector of both edges at a vertex) and the tab's position
    // (hundredths of the contour's length).
    struct CTabAnchor
    {
        std::size_t contour = 0;
        CDPoint2D point;
        CDPoint2D normal;
        double share = 0.0;
    };
    struct CTabAnchors
    {
        std::vector<CTabAnchor> tabs;
        // False when the tab positions name other contours than the outline has.
        bool matchOutline = true;
    };

    // ---- the cut's configuration and the generator's limits ------------------------------------
    // The configuration with its tool resolved (the part's default tool for none) and pinned to
    // the generator's tool library.
    [[nodiscard]] virtual CCutToolPathConfig Resolve(const CCutToolPathConfig& config) const = 0;
    // The same into an existing configuration (assignment leaves a pin behind, so the result is
    // pinned again).
    virtual void ResolveInto(const CCutToolPathConfig& config,
                             CCutToolPathConfig& resolved) const = 0;
    // The configuration for runs to share (CToolPathSequence::config): the one shared last when
    // it is equal, else a copy, so that the pieces of a cut cut alike (every hole of a drill
    // pattern) hold one between them. Asked once a strategy's configuration is settled.
    [[nodiscard]] virtual std::shared_ptr<const CCutToolPathConfig>
    ShareConfig(const CCutToolPathConfig& config) = 0;
    // Messages about the cut being generated.
    [[nodiscard]] virtual CResultWMessages& GetCutMessages() = 0;
    [[nodiscard]] virtual ELengthUnit GetPartUnits() const = 0;
    // The adjustment surface the runs are lifted onto (none: IsNone).
    [[nodiscard]] virtual const std::shared_ptr<const CAdjustmentSurface>& GetSurface() const = 0;
    // Whether a pocket of the configuration is cut on the adjustment surface by a ball-end tool
    // standing in for its own: substitute then becomes that configuration, resolved. False
    // without a surface, or when the library holds no ball tool that can stand in.
    virtual bool GetSurfaceSubstitute(const CCutToolPathConfig& config,
                                      CCutToolPathConfig& substitute) const = 0;
    [[nodiscard]] virtual double GetPointTolerance() const = 0;
    [[nodiscard]] virtual double GetMinDepthRange() const = 0;
    [[nodiscard]] virtual double GetMinOffset() const = 0;
    // How far above a run's first point the rapid approach stops.
    [[nodiscard]] virtual double GetApproachClearance() const = 0;
    // Whether the program sets the spindle's speed and starts and stops it.
    [[nodiscard]] virtual bool GetSpindleControl() const = 0;
    // The chord tolerance of offsets: the machine's curve approximation for a program, a coarser
    // fixed one for a preview.
    [[nodiscard]] virtual double GetOffsetTolerance(bool forOutput) const = 0;

    // ---- the moves the cut makes (movemeter.h) -------------------------------------------------
    // Counts moves put into the runs of the cut's group; false once the cut has made more than it
    // may, when the cancel token the strategy was handed is set.
    virtual bool CountMoves(std::size_t moves) = 0;
    // Counts a run put into the cut's group with `moves` moves not counted yet: its own record
    // weighs as much as CMoveMeter::RUN_WEIGHT moves. False as CountMoves.
    virtual bool CountRun(std::size_t moves) = 0;
    // Whether moves more would still fit the cut, for a buffer that a run will copy (counted when
    // it is copied); false, with the cut stopped as above, when they would not.
    virtual bool HasRoomForMoves(std::size_t moves) = 0;
    // The moves the cut may still make (the largest count when they are not counted), for room
    // reserved ahead: never more than the cut could hold.
    [[nodiscard]] virtual std::size_t GetMovesLeft() const = 0;

    // ---- checks ------------------------------------------------------------------------------
    // False, with the cut error, when a step used to divide a length into passes is too small.
    virtual bool CheckStep(double step) = 0;
    // How narrow a tool may be and still cut (cutsize.h).
    using ENarrowestTool = ::ENarrowestTool;
    // False, with a warning, when a polygon or circle of the configuration cannot be cut at all:
    // it lies above the part, or the tool is narrower than `narrowest` allows (neither is judged
    // for a drag tool).
    virtual bool CheckCuttable(const CCutToolPathConfig& config, ENarrowestTool narrowest) = 0;

    // ---- contours (toolpathercontours.cpp) ---------------------------------------------------
    // Simplifies the outline (by its closed flag) and every hole (closed); returns the hole count.
    virtual int SimplifyPolygon(CDPolygonWithHoles& polygon) const = 0;
    // Drops points within the point tolerance of the last kept one and points straight through
    // their neighbours (never a point where the contour turns back); may empty the array. A
    // closed result never repeats its first point.
    virtual void SimplifyContour(CDPoint2DArray& points, bool closed) const = 0;
    // Drops points within the point tolerance (XY) of the last kept one; a closed run is closed
    // again by a copy of its first point.
    virtual void RemoveClosePoints(CToolPathPointsArray& run, bool closed) const = 0;

    // ---- entry moves and depth passes (toolpatherentry.cpp) -------------------------------
    // out = the moves from depth zTop down to path's first point by the plunge type, that point
    // kept only with keepLast. A path that starts no deeper than zTop gives that point alone with
    // the ramp kind.
    virtual void GeneratePlunge(CMillToolGeometry::PLUNGE_TYPE plungeType,
                                const CCutToolPathConfig& config, double zTop,
                                const CToolPathPointsArray& path, CToolPathPointsArray& out,
                                bool keepLast, CEntryStyle style, CCancelToken cancel) = 0;
    // Pecks of a fifth of the tool diameter (at least the point tolerance) from top to bottom,
    // each followed by a rapid retract to top and a rapid return to the approach clearance above
    // the depth reached.
    virtual void GenerateChipClearPlunge(const CCutToolPathConfig& config, const CDPoint3D& top,
                                         const CDPoint3D& bottom, CToolPathPointsArray& out,
                                         CEntryStyle style, CCancelToken cancel) = 0;
    // Replaces the closed ring by all its passes from zTop to zBottom, no pass deeper than
    // depthOfCut (> 0): layers with a plunge each, or one helical ramp with a lap per level for
    // the ramp plunge type. The passes are counted as they are made (CountMoves).
    virtual void GenerateContourPasses(const CCutToolPathConfig& config,
                                       CMillToolGeometry::PLUNGE_TYPE plungeType,
                                       CToolPathPointsArray& ring, double depthOfCut, double zTop,
                                       double zBottom, CEntryStyle style, double rampAngleRadians,
                                       CCancelToken cancel) = 0;

    // ---- holding tabs (toolpathertabs.cpp) ---------------------------------------------------
    // The anchors of the polygon's tabs, measured on the polygon as drawn (as the tab editor
    // shows them); none when the tab holders have no positions for polygonIndex.
    [[nodiscard]] static CTabAnchors FindTabAnchors(const CDPolygonWithHoles& polygon,
                                                    int polygonIndex,
                                                    const CCutToolPathConfig& config);
    // Tab stretches per contour with their vertices inserted and found; false when no contour has
    // tabs. On the line the contours are the outline's own and a tab keeps its position on its
    // contour; an offset path takes each tab at the point of the path nearest to the tab's
    // point moved the offset distance along the outline's normal, so that it stands beside the
    // point the user chose whatever the path's start, length and direction.
    virtual bool PrepareTabs(CToolPathPointsArrayArray& contours, const std::vector<bool>& closed,
                             const CTabAnchors& anchors, const CProfileOffset& pathOffset,
                             const CCutToolPathConfig& config, double finishDepth,
                             double& fTabDepth, std::vector<double>& pathLengths,
                             std::vector<CTabStretches>& stretches,
                             std::vector<CTabEnds>& ends) = 0;
    // Raises the points of one pass (a contour at its depth, vertices already inserted at every
    // stretch end, found at ends) to fTabDepth over each stretch, with vertical or ramped climbs
    // and descents.
    virtual void RaiseTabs(CToolPathPointsArray& pass, double pathLength, bool closed,
                           const CTabStretches& stretches, const CTabEnds& ends,
                           const CCutToolPathConfig& config, double fTabDepth,
                           CCancelToken cancel) = 0;

    // ---- adjustment surface (toolpathersurface.cpp) ------------------------------------------
    // Every final and regular run replaced by its projection onto the surface; the points the
    // projection adds are counted (CountMoves).
    virtual void ProjectGroup(CToolPathGroup& group, CCancelToken cancel) = 0;

  protected:
    CToolPathPlan() = default;
    ~CToolPathPlan() override = default;
};
