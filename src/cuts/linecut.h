// CLineCut: the free contour cut — an ordered chain of path segments (straight lines CDLine2D,
// arcs CDArc2D and cubic Bezier splines CDCubicSpline), open or closed. It is the most general
// cut kind: the user draws it segment by segment, every other kind turns into line cuts when
// converted, imported drawings arrive as line cuts, and offsets of line cuts are line cuts.
//
// Contract:
// - Lengths in the part's length unit, y up. Each segment is owned by this cut alone: segments
//   handed in are cloned, and copies of the cut clone every segment.
// - Start and end of a segment: a line's or an arc's end points, a spline's first and fourth
//   control points (the second and third are its handles). Start and end of the contour: the
//   start of the first segment and the end of the last.
// - The chain stays connected: a segment added next to an existing one first moves the contour
//   end exactly onto the new segment's joining point, however far away it is (MoveContourEnd).
//   Degenerate segments (a line of length 0, an arc whose ends coincide and whose height is
//   below DEGENERATE_ARC_MAG, a spline whose four points coincide) are refused.
// - Closed implies at least one segment. A closed contour's last segment ends on its start,
//   except for contours built closed from point lists (offsets), whose closing edge is implied
//   by the flag. Opening a contour drops its last segment only when SetClosed added that segment
//   and no anchor edit has split or merged it since (the cut remembers that); a contour closed by
//   snapping its end onto its start, or read from a file, keeps every segment.
// - Filled is the configuration's flag, but an open contour is never filled: SetFilled stores
//   false while the contour is open, and the outline, the representations and the path text
//   treat an open contour as unfilled whatever the flag says.
// - Every change of the geometry invalidates the outline (CBaseCut::SetValid(false)).
// - Files are not trusted: the reader keeps no segment whose own read failed, refuses segment
//   classes other than the three kinds, checks the contour's count, never leaves a closed
//   contour without segments and never leaves a gap in the chain.
// Editors are not part of the cut: the user interface opens the line-cut editor by class name.
#pragma once

#include "cuts/basecut.h"
#include "geometry/point2d.h"
#include "geometry/primative2d.h"

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class CDCubicSpline;
namespace LINE_CUT {
class CControlPointSet;
}

class CLineCut : public CBaseCut
{
  public:
    static constexpr const char* CLASS_NAME = "CLineCut";
    static constexpr const char* DATA_TAG = "CLineCutData";

    // Segment types (also the line-cut editor's drawing modes 1 to 4).
    static constexpr int SEGMENT_NONE = 0;
    static constexpr int SEGMENT_LINE = 1;
    static constexpr int SEGMENT_ARC = 2;
    static constexpr int SEGMENT_SMOOTH_SPLINE = 3;
    static constexpr int SEGMENT_SHARP_SPLINE = 4;

    // An arc whose ends coincide is a full loop only when it is at least this high.
    static constexpr double DEGENERATE_ARC_MAG = 0.001;
    // Closing snaps the contour end onto its start when they lie this close.
    static constexpr double CLOSE_SNAP_DISTANCE = 0.005;
    // Connect bridges a gap wider than this with a straight smooth spline; narrower gaps are
    // closed by moving this contour's end.
    static constexpr double CONNECT_BRIDGE_DISTANCE = 0.01;
    // Merging takes two points this close as one.
    static constexpr double MERGE_POINT_TOLERANCE = 0.001;
    // Merging grows each cut's box by this much in width and in height before the overlap test.
    static constexpr double MERGE_BOX_GROWTH = 0.001;
    // Reading a damaged contour names this many gaps one by one; a longer list would bury the
    // rest of the file's messages, so further gaps are counted in one message.
    static constexpr int MAX_NAMED_GAPS = 10;
    // Points are written to Illustrator paths in points: 72 to the unit.
    static constexpr double AI_POINTS_PER_UNIT = 72.0;

    // One array for the chain: an imported drawing brings a hundred thousand cuts, and every
    // allocation a cut holds is one more to free when the import is cancelled or undone.
    using CSegmentList = std::vector<std::shared_ptr<CDPath2D>>;

    // --- life ---------------------------------------------------------------------------------
    // Empty and open, named with the default name.
    CLineCut();
    // Empty, then Copy(other).
    CLineCut(const CLineCut& other);
    CLineCut& operator=(const CLineCut&) = delete;
    ~CLineCut() override;

    // Open, out of date, named with the default name; the segments stay.
    void Reset();

    // --- the cut interface --------------------------------------------------------------------
    [[nodiscard]] const char* GetClassName() const override { return CLASS_NAME; }
    // "Line".
    [[nodiscard]] std::string GetDefaultName() const override;
    // The name; with decorated and no segment, the name followed by " (Empty)".
    [[nodiscard]] std::string GetName(bool decorated) const override;
    // At least one segment.
    [[nodiscard]] bool IsDefined() const override;
    // Always.
    [[nodiscard]] bool CanBeFilled() const override;
    // On the line, inside and outside.
    [[nodiscard]] int GetAllowedLocationTypes() const override;
    // Move and size, uniform scaling, moving points, rotation, direct repaint; scaling each axis
    // on its own (and the straight-lines bit) only while no segment is an arc, since an arc
    // cannot follow a scale that differs between the axes.
    [[nodiscard]] int GetCapabilities() const override;
    // Stores false while the contour is open.
    void SetFilled(bool filled) override;

    // Copies another line cut's segments (clones), Closed and everything of the base. Another
    // kind is a programming error: only the base part is copied.
    void Copy(const CBaseCut& source) override;
    [[nodiscard]] std::unique_ptr<CBaseCut> Clone() const override;
    // A line cut has nothing to convert: nothing happens.
    void ConvertToLineCuts() override;
    // Takes over what a cut converted into line cuts passes on: its colour, the name made of the
    // default name, "-" and the source's name, its layer and its configuration with the holding
    // tabs cleared; the line is a new cut and gets a fresh id of the active document.
    void CopyAttributesFrom(const CBaseCut& source);

    // --- the chain ----------------------------------------------------------------------------
    [[nodiscard]] bool IsClosed() const { return m_closed; }
    [[nodiscard]] int GetSegmentCount() const;
    [[nodiscard]] const CSegmentList& GetSegments() const { return m_segments; }
    // At least one segment and open.
    [[nodiscard]] bool CanExtend() const;
    // The contour's start or end; false (out untouched) without segments.
    bool GetStartPoint(CDPoint2D& out) const;
    bool GetEndPoint(CDPoint2D& out) const;
    // The start or end of a segment of one of the three kinds; false (out untouched) for null
    // or another kind (a programming error).
    static bool GetSegmentStartPoint(CDPoint2D& out, const CDPrimative2D* segment);
    static bool GetSegmentEndPoint(CDPoint2D& out, const CDPrimative2D* segment);
    // The last segment, or null.
    [[nodiscard]] const CDPath2D* GetLastSegment() const;
    // SEGMENT_NONE without segments; otherwise the last segment's type, a spline being smooth
    // when its SmoothEnd flag is set.
    [[nodiscard]] int GetLastSegmentType() const;

    // Appends a clone of segment at the end, or puts it before the first segment with atStart.
    // Refuses (false, nothing changed) degenerate segments, other kinds (a programming error)
    // and a closed contour (a programming error). On a non-empty chain the contour end is first
    // moved onto the segment's joining point; then, unless keepSharp is set, a spline whose
    // joining end is smooth and that meets a spline whose joining end is smooth is joined to it
    // smoothly (both handles at the joint turned onto their mean direction).
    bool AddSegment(const CDPrimative2D& segment, bool atStart, bool keepSharp);
    // Drops the last segment; false without segments or on a closed contour.
    bool RemoveLastSegment();
    // Closes the contour (adding a closing segment where needed) or opens it (see the
    // contract); closing an empty contour is a programming error and changes nothing.
    void SetClosed(bool closed);
    // Moves the segments into one block of memory, the contour unchanged. Whoever makes line
    // cuts by the hundred thousand (an import) packs each finished one: its segments are then
    // freed in one step, not one per segment, when the whole lot is thrown away (a cancel). A
    // segment added later, and every segment of a copy of the cut, lives on its own; a segment
    // changed in place stays in the block, which lives while any segment in it does.
    void PackSegments();
    // Puts the contour's start (atStart) or end exactly onto point by moving that end of the
    // first or last segment alone: an arc keeps its height over the new chord, a spline its
    // handles. Nothing happens when the end is already there or there are no segments.
    void MoveContourEnd(const CDPoint2D& point, bool atStart);

    // --- control points (cuts/linecutcontrolpoints.h) -----------------------------------------
    // Fills sets with one set per segment (with lastOnly, one set for the last segment). With
    // rebuild the list is made anew (flags, screen points and rectangles zero); without it the
    // sets already there (one per segment, or one with lastOnly; a mismatch is a programming
    // error and rebuilds) get their count, positions and type again and keep the rest. False,
    // with the list emptied, when there is no segment.
    bool UpdateControlPointSets(std::vector<LINE_CUT::CControlPointSet>& sets, bool lastOnly,
                                bool rebuild) const;
    bool GetControlPointSets(std::vector<LINE_CUT::CControlPointSet>& sets, bool lastOnly) const;
    // As GetControlPointSets, then every set shows only its two anchors (count 2).
    bool GetAnchorPointSets(std::vector<LINE_CUT::CControlPointSet>& sets, bool lastOnly) const;
    // Moves the highest selected point of set to target and refreshes sets. An anchor carries
    // the handle next to it along and the neighbour sharing it follows (wrapping round a closed
    // contour); a spline handle at a smooth joint turns the smooth neighbour spline's handle
    // onto its line, keeping that handle's length; an arc's apex sets its height over the chord.
    void MoveControlPoint(std::vector<LINE_CUT::CControlPointSet>& sets,
                          const LINE_CUT::CControlPointSet& set, const CDPoint2D& target);

    // --- anchor editing (cuts/linecutanchors.cpp) ---------------------------------------------
    // A segment is near a point within 0.05 (the nearest one, the first on a tie). An anchor may
    // be added on the nearest segment away from its ends, handles and apex (0.005).
    [[nodiscard]] bool CanAddAnchorPoint(const CDPoint2D& point) const;
    // Splits the nearest segment at the point; false when none is near or the split fails.
    bool AddAnchorPoint(const CDPoint2D& point);
    // Deletes every selected anchor of the sets (one per segment, not changed) and rejoins the
    // contour: the segments on both sides of a run of deleted inner anchors become one segment
    // (a line between lines, else a straight smooth spline fitted to smooth spline neighbours);
    // the ends of an open contour drop their segment; the closing anchor of a closed contour
    // joins its last and first segments. A contour left with too few segments is opened, and may
    // be left empty: the caller then removes the cut. False without segments or selection.
    bool DeleteAnchorPoints(const std::vector<LINE_CUT::CControlPointSet>& sets);
    // Makes every selected joint sharp, or smooth (handles turned onto their mean direction when
    // both sides are splines); the ends of an open contour are no joints. False with fewer than
    // two segments or no selection.
    bool SetAnchorPointsSharp(const std::vector<LINE_CUT::CControlPointSet>& sets, bool sharp);

    // --- geometry -----------------------------------------------------------------------------
    // Each moves every segment (nothing without segments), then runs the base step.
    void Translate(const CDDelta2D& delta, bool forceRebuild) override;
    void Rotate(const CMatrix3DSlow& matrix, double angle) override;
    void Scale(const CMatrix3DSlow& matrix, const CDScale2D& factors) override;
    void Transform(const CMatrix3DSlow& matrix) override;
    void Mirror(EMirrorAxis axis, const CDPoint2D& about) override;

    // --- outline, representations, hit test ---------------------------------------------------
    // One polygon representation without holes: every segment's flattening (approximation,
    // the part's unit) in order, closed and filled when forceFilled is set, else closed as the
    // contour and filled as the cut; a closed outline runs counter-clockwise. The configuration
    // copy is the cut's own, so the consumer applies the tool's offset for the location type.
    // raw makes no difference. Nothing without segments. The flattening stops at the segment
    // that finds the polygon beyond CDPathSequence::MAX_POINTS.
    void GetRepresentations(CCutRepresentationArray& out, EToleranceKind approximation,
                            bool forceFilled, bool raw) const override;
    // False without segments and outside the outline's minimum-area rectangle — grown by the
    // path hit distance unless the contour is closed and filled, so that a straight line (whose
    // rectangle has no area) and the outer edges of any stroked contour can be hit. Then a
    // closed contour answers the outline's hit test and an open one whether a segment lies
    // within kPathHitTolerance.
    [[nodiscard]] bool HitTest(const CDPoint2D& p) const override;

    // --- offsets ------------------------------------------------------------------------------
    // Appends copies at distance (>= 0) beside the contour, made of straight lines, each named
    // with the cut's name followed by "-Offset", carrying a copy of the configuration and placed
    // on the current layer. side: inward for a closed contour, to the left of the direction of
    // travel for an open one. Distance 0 and an empty cut give a plain copy (curves kept). A
    // closed contour is split into simple polygons and each is offset; an open contour gives
    // its offset polyline and the closed loops that break away from it. False when nothing was
    // appended.
    bool Offset(CCutArray& out, double distance, bool side) const override;

    // --- joining and merging ------------------------------------------------------------------
    // Appends the other open contour's segments (clones) at the pair of ends that lie closest
    // (ties: this start to other start, this start to other end, this end to other start, this
    // end to other end), reversing it where needed and bridging a gap wider than
    // CONNECT_BRIDGE_DISTANCE with a straight smooth spline. Nothing happens when other is null
    // or empty or either contour is closed. other is not changed.
    void Connect(const CLineCut* other);
    // Fuses this closed contour with the closed line cut in other where the two share whole
    // sides (lines or splines lying on each other within MERGE_POINT_TOLERANCE), dropping the
    // shared sides. result is emptied first; on success it holds the merged cut (the loop of
    // largest area when several loops remain, the others appended to extra as new containers).
    // False when other is not a closed line cut, the boxes are apart, no side is shared, or no
    // remaining loop encloses an area. Neither cut is changed.
    bool MergeTouchingCut(const CSharedPointerWContainer& other,
                          const CSharedPointerWContainer& result, CCutArray& extra) const;

    // --- Illustrator path ---------------------------------------------------------------------
    // Writes the contour as one Illustrator path: the moveto "x y m", per segment a lineto
    // ("x y L", or "l" when the next segment is a spline with a smooth start) or curveto lines
    // ("x1 y1 x2 y2 x3 y3 C" or "c"; an arc as its spline pieces, all but the last "c"), then
    // "S" for an open contour, "b" for a closed filled one and "s" for a closed unfilled one.
    // Coordinates in points (AI_POINTS_PER_UNIT), six decimals with '.', lines ended by "\n",
    // whatever the locale. Nothing for a cut without segments.
    void WriteAIPath(std::ostream& out) const;

    // --- persistence --------------------------------------------------------------------------
    // Writes "NewCut" (Class "CLineCut") holding "CLineCutData" (Version 1) with "Closed" (1 or
    // 0), "ContourData" (Count) holding one "Segment" (Class = the segment's class) per segment
    // with the segment's own element, and the base element; added after the current element.
    CResultWMessages WriteXML(CXmlMarkup& markup) const override;
    // Reads "CLineCutData" among the current element's children (the caller has found
    // "NewCut"). A missing "CLineCutData", "Closed" or "ContourData" is an error without a
    // message. Segments are read in order while the result is not an error; a "Class" that
    // names no segment kind, or a segment whose own read fails, ends the reading with an error,
    // keeping only the segments read completely. The base element is read when nothing failed;
    // then a "Count" that is not the number of segments read is an error (CountMismatchMessage).
    // So is each segment kept that does not start where the one before it ends: a straight line
    // is put into the gap, so the cut keeps every segment read and its Closed flag. The first
    // MAX_NAMED_GAPS gaps are named by their segments, the rest counted in one message. A start
    // within MERGE_POINT_TOLERANCE of the previous end is moved onto it without a message. A
    // contour whose flattening exceeds the outline's budget (CDPathSequence::MAX_POINTS) is an
    // error too; the cut keeps it, and its outline stops at the budget.
    CResultWMessages ReadXML(CXmlMarkup& markup) override;
    // The base cut's answer and every segment's.
    [[nodiscard]] bool IsWithinFileLimits() const override;

  protected:
    // One path sequence of the segments (coarse flattening, the part's unit, closed as the
    // contour, filled as the cut when closed, within the path sequence's budget of points).
    void RebuildOutline(CDOutline& outline) const override;
    // A filled contour: its rectangle; every other contour: the rectangle widened by the stroke's
    // hit distance, so a straight line (a rectangle without width) can be hit.
    [[nodiscard]] bool IsWithinHitBounds(const CDPoint2D& p) const override;

  private:
    // The segment at index, or null outside the chain.
    [[nodiscard]] CDPath2D* SegmentAt(int index) const;
    // The index of the segment near point (see CanAddAnchorPoint), or -1.
    [[nodiscard]] int FindNearSegment(const CDPoint2D& point) const;
    // MoveSegmentEnd, but a spline's handle at that end moves along.
    static void MoveSegmentEndWithHandle(CDPath2D& segment, const CDPoint2D& point, bool atStart);
    // A clone of a segment of one of the three kinds as a shared path, held with its count in one
    // allocation; null for another kind.
    [[nodiscard]] static std::shared_ptr<CDPath2D> CloneSegment(const CDPrimative2D& segment);
    // Moves the start (atStart) or the end of a segment onto point (see MoveContourEnd).
    static void MoveSegmentEnd(CDPath2D& segment, const CDPoint2D& point, bool atStart);
    // MoveSegmentEnd unless that end is there already or unknown; true when it moved.
    static bool MoveSegmentEndOnto(CDPath2D& segment, const CDPoint2D& point, bool atStart);
    // A clone of a segment AddSegment takes; null for a degenerate segment or another kind.
    [[nodiscard]] static std::shared_ptr<CDPath2D> AddableClone(const CDPrimative2D& segment);
    // What AddSegment does to join added to neighbour, the segment it goes before (atStart) or
    // after: the neighbour's end at the joint moves onto added, and smooth splines are joined
    // smoothly unless keepSharp.
    static void JoinToNeighbour(CDPath2D& added, CDPath2D& neighbour, bool atStart, bool keepSharp);
    // AddSegment of each of added (clones of the three kinds, none degenerate) in turn, not kept
    // sharp, on an open chain that is not empty, the chain moved once: an array grows at its
    // front only by moving everything it holds, and a connection adds a whole contour there.
    void AddSegments(const CSegmentList& added, bool atStart);
    // The part's length unit for flattening.
    [[nodiscard]] ELengthUnit PartUnits() const;
    // Filled as the outline and the path text use it: closed and the configuration's flag.
    [[nodiscard]] bool IsFilledContour() const;
    // Removes every segment; the contour stays as it is otherwise.
    void ClearSegments();
    // Joins the segments read from a file into one chain (see ReadXML), reporting each gap.
    void JoinReadSegments(CResultWMessages& result);
    // A new cut for one offset piece: the offset name, a copy of the configuration, the layer.
    [[nodiscard]] std::unique_ptr<CLineCut> NewOffsetCut(const std::string& name, int layer) const;
    // A new offset piece of straight lines through the points in order, closed by the flag
    // (without a closing segment), thinned within the machine's curve approximation
    // (ThinFlattenedContour); null when the points give no segment.
    [[nodiscard]] std::unique_ptr<CLineCut> NewOffsetCutFromPoints(const CDPoint2DArray& points,
                                                                   bool closed,
                                                                   const std::string& name,
                                                                   int layer) const;
    // Hands out the pieces of an offset that gave several closed loops: targets are the loops
    // that make up the result, clips the loops to be taken out of them (none when the targets
    // are to be united). One combined cut goes to out, holding the pieces as its members (added,
    // or targets minus clips), with the first piece's name, configuration (tabs cleared) and
    // layer.
    static void AppendOffsetPieces(CCutArray& out, std::vector<std::unique_ptr<CLineCut>> targets,
                                   std::vector<std::unique_ptr<CLineCut>> clips);

    CSegmentList m_segments;
    bool m_closed = false;
    // The last segment was added by SetClosed(true) and is dropped again by SetClosed(false).
    bool m_closingSegmentAdded = false;
};
