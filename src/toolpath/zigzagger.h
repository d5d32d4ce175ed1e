// CZigZagger: fills a closed region with parallel straight passes for a zig-zag pocket. The
// region is offset (by the tool radius, so the passes are tool-centre paths), turned so that the
// passes run along x, cut by scan lines one spacing apart, and the pieces of the lines inside the
// region are given out one by one or linked into continuous runs that travel along the region's
// edge from one line to the next. An optional boundary pass adds the region's own contours, and
// a crosshatch adds a second set of passes at right angles.
//
// Contract:
// - Part coordinates (any length unit), y up. The region must be closed; its outline runs
//   counter-clockwise and its holes clockwise (CDPolygonWithHoles' convention). It is not
//   changed.
// - Scan conversion decides on integers: every coordinate is taken in millionths of the unit
//   (truncated toward zero), and whether a vertex lies on, ahead of or behind a line is an exact
//   comparison of those integers, so grazing cases never depend on rounding. A line through a
//   vertex crosses there once where the contour passes through and not at all where it only
//   touches the line. Edges lying on a line are contour runs: a pass never runs along them (the
//   boundary pass machines them); a pass lying partly on one is cut back to its ends or split in
//   two around it. Crossing points themselves are computed in doubles.
// - Lines lie one spacing apart. Without a start point the first line along the angle lies half
//   the spacing's remainder below the region's top; the crosshatch's lines at right angles start
//   one spacing less half the remainder right of its left side; with a start point a line of
//   each set passes through it. Passes along the angle run left to right in the frame turned by
//   the angle; the set at right angles takes lines left to right and runs each pass the other
//   way from the mode's rule for top to bottom (bottom to top in line order mode); linked runs
//   start top to bottom there.
// - Every element of out is an open run (a pass of two points or a linked run) or, with the
//   boundary pass, a closed contour of the offset region.
// - A linked run only follows the edge of the contour it is on, the shorter way round, and only
//   when the path stays within 1.1 spacings across the lines: it never crosses the region's
//   outside.
// - cancel is read before every region piece, every contour whose edges are scanned, every line
//   and every step of a linked run; after a cancel out is incomplete and should be discarded (the
//   run being linked is dropped, and nothing is turned back or given its boundary).
// An instance belongs to one thread.
#pragma once

#include "core/canceltoken.h"
#include "geometry/point2d.h"
#include "geometry/point2darray.h"
#include "geometry/pointsequence.h"

#include <cstddef>
#include <vector>

class CDPolygonWithHoles;

class CZigZagger
{
  public:
    // Directions of the passes.
    static constexpr int MODE_LINE_ORDER = 0;  // every pass the same way
    static constexpr int MODE_REVERSED = 1;    // every pass the other way
    static constexpr int MODE_ALTERNATE = 2;   // back and forth
    // The smallest spacing of the lines; a smaller one is raised to it (with a developer trace
    // line in debug builds).
    static constexpr double MIN_SPACING = 0.0001;

    CZigZagger(int mode, bool reverseBoundary, bool boundaryPass, bool connect, double spacing,
               double offset, bool offsetInward);
    virtual ~CZigZagger() = default;

    // Stores the parameters (angle and start point stay): spacing > 0, offset >= 0.
    void SetParameters(int mode, bool reverseBoundary, bool boundaryPass, bool connect,
                       double spacing, double offset, bool offsetInward);
    // The direction of the passes, radians counter-clockwise from the x axis.
    void SetAngle(double radians) { m_angle = radians; }
    // With use, one line passes through the point's across coordinate.
    void SetStartPoint(bool use, const CDPoint2D& point)
    {
        m_useStart = use;
        m_start = point;
    }

    // One set of passes; tolerance is the chord tolerance of the offset's round joins.
    void Generate(std::vector<CDPointSequence>& out, const CDPolygonWithHoles& region,
                  double tolerance, CCancelToken cancel);
    // A set along the angle, then a set at right angles to it.
    void GenerateCrosshatch(std::vector<CDPointSequence>& out, const CDPolygonWithHoles& region,
                            double tolerance, CCancelToken cancel);

  private:
    // Which set of lines a scan makes. The set at right angles is scanned in a mirrored frame,
    // (x, y) -> (-y, -x), where its lines are horizontal, come in the same order (left to right
    // there is top to bottom here) and run along the line from top to bottom.
    enum class ESet
    {
        AlongAngle,
        AtRightAngles,
    };
    struct CSegmentEnd
    {
        std::size_t contour = 0;
        std::size_t edge = 0;  // the point lies on the edge from vertex edge to edge + 1
        CDPoint2D pt;
    };
    struct CLineSegment
    {
        CSegmentEnd start;  // first along the line (smaller x)
        CSegmentEnd end;
        bool used = false;
    };
    struct CPath
    {
        double length = 0.0;
        bool forward = true;
    };
    class CScanConversion;

    void Fill(std::vector<CDPointSequence>& out, const CDPolygonWithHoles& region, double tolerance,
              bool crosshatch, CCancelToken cancel);
    // One set of passes of the rings (outline first, in the frame turned by the angle) appended
    // to out.
    void ScanSet(std::vector<CDPointSequence>& out, const std::vector<CDPoint2DArray>& rings,
                 const CDPoint2D& start, ESet set, CCancelToken cancel);
    void MakeRuns(std::vector<CDPointSequence>& out, ESet set, CCancelToken cancel);
    // Appends the run that links the pieces from the one at line, index on; answers how many
    // pieces it took in.
    std::size_t LinkRun(CDPoint2DArray& run, std::size_t line, std::size_t index,
                        CCancelToken cancel);
    // The shorter way along the contour between two ends.
    [[nodiscard]] CPath MeasurePath(const CSegmentEnd& from, const CSegmentEnd& to) const;
    // Whether the path stays within the limit across the lines of the exit point.
    [[nodiscard]] bool PathWithin(const CSegmentEnd& from, const CSegmentEnd& to, bool forward,
                                  double limit) const;
    void AddPath(CDPoint2DArray& run, const CSegmentEnd& from, const CSegmentEnd& to,
                 bool forward) const;

    int m_mode = MODE_ALTERNATE;
    bool m_reverseBoundary = false;
    bool m_boundaryPass = false;
    bool m_connect = false;
    double m_spacing = MIN_SPACING;
    double m_offset = 0.0;
    bool m_offsetInward = true;
    double m_angle = 0.0;
    CDPoint2D m_start;
    bool m_useStart = false;

    // The contours of the piece being filled, in the scan frame, with the length along each
    // contour up to each vertex.
    std::vector<CDPoint2DArray> m_rings;
    std::vector<std::vector<double>> m_lengths;
    std::vector<std::vector<CLineSegment>> m_lines;
};
