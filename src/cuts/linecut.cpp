/*
 * Keeps a contour as a chain of lines, arcs and cubic splines, in which each segment is meant to
 * start where the one before it ends. Segments added by drawing pass through JoinToNeighbour,
 * which moves the existing chain's end onto the new segment; segments read from a file are chained
 * afterwards by JoinReadSegments. SetClosed turns the open chain into a loop and back, and the
 * methods that extend or shorten the chain refuse a closed one. Changes to the geometry made here
 * end in SetValid(false) or in the base class's version of the operation. RebuildOutline,
 * GetRepresentations and HitTest work from the segments and the closed flag.
 */
#include "cuts/linecut.h"

#include "core/dynamic.h"
#include "core/stringtable.h"
#include "core/xmlmarkup.h"
#include "geometry/arc2d.h"
#include "geometry/boundingrect.h"
#include "geometry/cubicspline.h"
#include "geometry/line2d.h"
#include "geometry/pathsequence.h"
#include "geometry/point2darray.h"
#include "geometry/polygonwithholes.h"
#include "geometry/transforms.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>
#include <utility>
#include <variant>

namespace {

constexpr unsigned kDefaultNameString = 586;  // "Line"
constexpr unsigned kEmptyString = 510;        // "Empty"
// A contour read from a file that flattens to too many points, a segment that does not start where
// the one before ends, and the count of such segments beyond those named.
constexpr unsigned kTooManyPointsString = 2061;
constexpr unsigned kGapString = 2062;
constexpr unsigned kMoreGapsString = 2063;

// Whether a segment of one of the three kinds is too small to be a segment.
[[nodiscard]] bool IsDegenerate(const CDPrimative2D& segment)
{
    // A line is compared exactly, so even a very short one counts as a segment as long as its ends
    // differ.
    if (const auto* line = dynamic_cast<const CDLine2D*>(&segment))
        return line->GetStart() == line->GetEnd();
    if (const auto* arc = dynamic_cast<const CDArc2D*>(&segment)) {
        // Equal ends alone do not rule out an arc: it is rejected only when its magnitude is below
        // the limit as well.
        return arc->GetStart() == arc->GetEnd() &&
               std::fabs(arc->GetMag()) < CLineCut::DEGENERATE_ARC_MAG;
    }
    if (const auto* spline = dynamic_cast<const CDCubicSpline*>(&segment)) {
        const auto points = spline->GetPoints();
        // All four points must coincide. A spline that returns to its start but has a control
        // point elsewhere is a loop and is kept.
        return points[0] == points[1] && points[0] == points[2] && points[0] == points[3];
    }
    // Any other kind counts as degenerate, which makes AddableClone answer null for it.
    return true;
}

// A shared copy of the segment when it is of the kind TSegment; null otherwise.
template <class TSegment>
[[nodiscard]] std::shared_ptr<CDPath2D> SharedCopy(const CDPrimative2D& segment)
{
    const auto* kind = dynamic_cast<const TSegment*>(&segment);
    return kind == nullptr ? nullptr : std::make_shared<TSegment>(*kind);
}

// A segment of one of the three kinds, as PackSegments keeps it.
using CPackedSegment = std::variant<CDLine2D, CDArc2D, CDCubicSpline>;

[[nodiscard]] bool IsSegmentKind(const CDPrimative2D* segment)
{
    return dynamic_cast<const CDLine2D*>(segment) != nullptr ||
           dynamic_cast<const CDArc2D*>(segment) != nullptr ||
           dynamic_cast<const CDCubicSpline*>(segment) != nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Life

CLineCut::CLineCut()
{
    // Reset does not touch m_segments; it relies on the chain still being empty, as it is in both
    // constructors.
    Reset();
}

CLineCut::CLineCut(const CLineCut& other) : CBaseCut()
{
    Reset();
    Copy(other);
}

CLineCut::~CLineCut() = default;

void CLineCut::Reset()
{
    m_closed = false;
    m_closingSegmentAdded = false;
    SetValid(false);
    SetName(GetDefaultName());
}

// ---------------------------------------------------------------------------------------------
// The cut interface

std::string CLineCut::GetDefaultName() const
{
    return GetResourceString(kDefaultNameString);
}

std::string CLineCut::GetName(bool decorated) const
{
    std::string name = CBaseCut::GetName(decorated);
    // The suffix appears only in the decorated name, so callers that pass false, such as
    // CopyAttributesFrom, get a name without it.
    if (decorated && m_segments.empty()) name += " (" + GetResourceString(kEmptyString) + ")";
    return name;
}

bool CLineCut::IsDefined() const
{
    return !m_segments.empty();
}

bool CLineCut::CanBeFilled() const
{
    return true;
}

int CLineCut::GetAllowedLocationTypes() const
{
    return CCutToolPathConfig::LOCATION_ON_LINE | CCutToolPathConfig::LOCATION_INSIDE |
           CCutToolPathConfig::LOCATION_OUTSIDE;
}

int CLineCut::GetCapabilities() const
{
    constexpr int always = CAPABILITY_MOVE_AND_SIZE | CAPABILITY_SCALE_UNIFORM |
                           CAPABILITY_MOVE_POINTS | CAPABILITY_ROTATE | CAPABILITY_DIRECT_REPAINT;
    for (const auto& segment : m_segments) {
        // One arc anywhere in the chain is enough to withhold the straight-line and one-axis
        // scaling capabilities. An empty chain has no arc and reports the full set.
        if (dynamic_cast<const CDArc2D*>(segment.get()) != nullptr) return always;
    }
    return always | CAPABILITY_STRAIGHT_LINES | CAPABILITY_SCALE_ONE_AXIS;
}

void CLineCut::SetFilled(bool filled)
{
    // An open contour stores false whatever is asked for, so a caller that wants a filled contour
    // has to close it before filling it.
    CBaseCut::SetFilled(filled && m_closed);
}

void CLineCut::Copy(const CBaseCut& source)
{
    // Copying onto itself must stop here, because ClearSegments below would empty the very list
    // that is to be copied.
    if (&source == this) return;
    const auto* other = dynamic_cast<const CLineCut*>(&source);
    assert(other != nullptr && "a line cut copies only line cuts");
    if (other != nullptr) {
        ClearSegments();
        // Each segment is cloned, not shared, so a later move of one cut's points cannot reach the
        // other cut. The result is not tested for null: the source chain must hold only the three
        // segment kinds.
        for (const auto& segment : other->m_segments)
            m_segments.push_back(CloneSegment(*segment));
        m_closed = other->m_closed;
        m_closingSegmentAdded = other->m_closingSegmentAdded;
    }
    CBaseCut::Copy(source);
}

std::unique_ptr<CBaseCut> CLineCut::Clone() const
{
    return std::make_unique<CLineCut>(*this);
}

void CLineCut::ConvertToLineCuts() {}

void CLineCut::CopyAttributesFrom(const CBaseCut& source)
{
    SetColor(source.GetColor());
    SetName(GetDefaultName() + "-" + source.GetName(false));
    SetLayer(source.GetLayer());
    // The config is taken over after the layer, and the identity comes last: this cut gets a new
    // GUID, not the source's. The segments and the closed state are not attributes and stay as
    // they are.
    SetToolPathConfig(source.GetToolPathConfig(), true);
    CBaseCut::AssignNewGUID();
}

// ---------------------------------------------------------------------------------------------
// The chain

int CLineCut::GetSegmentCount() const
{
    return static_cast<int>(m_segments.size());
}

bool CLineCut::CanExtend() const
{
    // An empty chain cannot be extended in this sense, although AddSegment accepts a first segment
    // for it.
    return !m_segments.empty() && !m_closed;
}

bool CLineCut::GetStartPoint(CDPoint2D& out) const
{
    if (m_segments.empty()) return false;
    return GetSegmentStartPoint(out, m_segments.front().get());
}

bool CLineCut::GetEndPoint(CDPoint2D& out) const
{
    if (m_segments.empty()) return false;
    return GetSegmentEndPoint(out, m_segments.back().get());
}

// Answers false and leaves out untouched for a null pointer or a foreign kind; in a build with
// assertions it stops there instead. The end-point version below behaves the same way.
bool CLineCut::GetSegmentStartPoint(CDPoint2D& out, const CDPrimative2D* segment)
{
    if (const auto* line = dynamic_cast<const CDLine2D*>(segment)) {
        out = line->GetStart();
    } else if (const auto* arc = dynamic_cast<const CDArc2D*>(segment)) {
        out = arc->GetStart();
    } else if (const auto* spline = dynamic_cast<const CDCubicSpline*>(segment)) {
        out = spline->GetPoints()[0];
    } else {
        assert(false && "not a line-cut segment");
        return false;
    }
    return true;
}

bool CLineCut::GetSegmentEndPoint(CDPoint2D& out, const CDPrimative2D* segment)
{
    if (const auto* line = dynamic_cast<const CDLine2D*>(segment)) {
        out = line->GetEnd();
    } else if (const auto* arc = dynamic_cast<const CDArc2D*>(segment)) {
        out = arc->GetEnd();
    } else if (const auto* spline = dynamic_cast<const CDCubicSpline*>(segment)) {
        // Points 0 and 3 are the ends of the spline; 1 and 2 are its control points and need not
        // lie on the curve.
        out = spline->GetPoints()[3];
    } else {
        assert(false && "not a line-cut segment");
        return false;
    }
    return true;
}

const CDPath2D* CLineCut::GetLastSegment() const
{
    return m_segments.empty() ? nullptr : m_segments.back().get();
}

int CLineCut::GetLastSegmentType() const
{
    const CDPath2D* last = GetLastSegment();
    if (last == nullptr) return SEGMENT_NONE;
    if (dynamic_cast<const CDLine2D*>(last) != nullptr) return SEGMENT_LINE;
    if (dynamic_cast<const CDArc2D*>(last) != nullptr) return SEGMENT_ARC;
    if (const auto* spline = dynamic_cast<const CDCubicSpline*>(last))
        return spline->IsSmoothAt(3) ? SEGMENT_SMOOTH_SPLINE : SEGMENT_SHARP_SPLINE;
    return SEGMENT_NONE;
}

std::shared_ptr<CDPath2D> CLineCut::CloneSegment(const CDPrimative2D& segment)
{
    if (std::shared_ptr<CDPath2D> line = SharedCopy<CDLine2D>(segment)) return line;
    if (std::shared_ptr<CDPath2D> arc = SharedCopy<CDArc2D>(segment)) return arc;
    // The last attempt also covers a foreign kind, for which the result is null.
    return SharedCopy<CDCubicSpline>(segment);
}

void CLineCut::MoveSegmentEnd(CDPath2D& segment, const CDPoint2D& point, bool atStart)
{
    if (auto* line = dynamic_cast<CDLine2D*>(&segment)) {
        if (atStart)
            line->SetStart(point);
        else
            line->SetEnd(point);
    } else if (auto* arc = dynamic_cast<CDArc2D*>(&segment)) {
        if (atStart)
            arc->SetStart(point);
        else
            arc->SetEnd(point);
    } else if (auto* spline = dynamic_cast<CDCubicSpline*>(&segment)) {
        // Only the end point moves; the control point beside it stays, so the tangent at that end
        // can change.
        spline->GetPoints()[atStart ? 0 : 3] = point;
    } else {
        assert(false && "not a line-cut segment");
    }
}

bool CLineCut::AddSegment(const CDPrimative2D& segment, bool atStart, bool keepSharp)
{
    assert(!m_closed && "a closed contour cannot be extended");
    // The assertion vanishes in builds with NDEBUG, so the refusal is repeated as an ordinary
    // return.
    if (m_closed) return false;
    assert(IsSegmentKind(&segment) && "not a line-cut segment");
    std::shared_ptr<CDPath2D> clone = AddableClone(segment);
    if (clone == nullptr) return false;
    // The first segment of a chain has no neighbour and goes in exactly as given. Joining comes
    // before the insertion, while front and back still denote the old ends of the chain.
    if (!m_segments.empty())
        JoinToNeighbour(*clone, atStart ? *m_segments.front() : *m_segments.back(), atStart,
                        keepSharp);
    if (atStart)
        m_segments.insert(m_segments.begin(), std::move(clone));
    else
        m_segments.push_back(std::move(clone));
    SetValid(false);
    return true;
}

std::shared_ptr<CDPath2D> CLineCut::AddableClone(const CDPrimative2D& segment)
{
    return IsDegenerate(segment) ? nullptr : CloneSegment(segment);
}

// Brings two adjoining segments together at one point. The neighbour gives way, not the added
// segment: if the chain ends at (10, 0) and the new line runs from (10.2, 0) to (20, 0), the last
// segment is stretched to (10.2, 0). Two splines are then joined smoothly unless the caller wants
// a corner or either side is sharp at the joint. Nothing is invalidated here, so the callers must
// do it.
void CLineCut::JoinToNeighbour(CDPath2D& added, CDPath2D& neighbour, bool atStart, bool keepSharp)
{
    CDPoint2D joint;
    if (atStart)
        GetSegmentEndPoint(joint, &added);
    else
        GetSegmentStartPoint(joint, &added);
    MoveSegmentEndOnto(neighbour, joint, atStart);

    auto* spline = dynamic_cast<CDCubicSpline*>(&added);
    if (spline == nullptr || keepSharp) return;
    auto* neighbourSpline = dynamic_cast<CDCubicSpline*>(&neighbour);
    if (neighbourSpline == nullptr) return;
    if (atStart) {
        // The added spline precedes its neighbour here, so its point 3 meets the neighbour's point
        // 0. In both branches SmoothJoin is called on the earlier spline with the later one as its
        // argument.
        if (spline->IsSmoothAt(3) && neighbourSpline->IsSmoothAt(0))
            spline->SmoothJoin(*neighbourSpline, 2);
    } else {
        if (spline->IsSmoothAt(0) && neighbourSpline->IsSmoothAt(3))
            neighbourSpline->SmoothJoin(*spline, 2);
    }
}

// Takes the segments over without cloning them and without testing for degenerate ones, so the
// caller must pass objects that it will not go on changing. The list runs outward from the chain's
// end: each entry is joined to the one before it, the first to the chain itself.
void CLineCut::AddSegments(const CSegmentList& added, bool atStart)
{
    assert(!m_closed && !m_segments.empty() && "segments join an open, non-empty chain");
    if (m_closed || m_segments.empty() || added.empty()) return;
    CDPath2D* neighbour = atStart ? m_segments.front().get() : m_segments.back().get();
    for (const std::shared_ptr<CDPath2D>& segment : added) {
        JoinToNeighbour(*segment, *neighbour, atStart, false);
        neighbour = segment.get();
    }
    if (atStart)
        m_segments.insert(m_segments.begin(), added.rbegin(), added.rend());
    else
        m_segments.insert(m_segments.end(), added.begin(), added.end());
    SetValid(false);
}

bool CLineCut::RemoveLastSegment()
{
    // A closed contour has to be reopened first; taking its last segment away would leave m_closed
    // set on a chain with a hole.
    if (m_segments.empty() || m_closed) return false;
    SetValid(false);
    m_segments.pop_back();
    return true;
}

// Copies the segments into one contiguous block and points the chain at the copies. Values and
// order stay the same, so the cut is not invalidated. Raw pointers to segments taken earlier must
// not be used afterwards, since the old objects may be gone.
void CLineCut::PackSegments()
{
    if (m_segments.size() < 2) return;
    // Every element starts out as a default CDLine2D, the variant's first alternative, and is
    // overwritten in the loop.
    const std::shared_ptr<CPackedSegment[]> block =
        std::make_shared<CPackedSegment[]>(m_segments.size());
    for (std::size_t i = 0; i < m_segments.size(); ++i) {
        CPackedSegment& packed = block[i];
        const CDPath2D* segment = m_segments[i].get();
        if (const auto* line = dynamic_cast<const CDLine2D*>(segment))
            packed = *line;
        else if (const auto* arc = dynamic_cast<const CDArc2D*>(segment))
            packed = *arc;
        else if (const auto* spline = dynamic_cast<const CDCubicSpline*>(segment))
            packed = *spline;
        else
            continue;  // no segment kind: it stays where it is
        // Each segment shares the block's ownership: the block lives while any of them does.
        m_segments[i] = std::shared_ptr<CDPath2D>(
            block, std::visit([](auto& kind) -> CDPath2D* { return &kind; }, packed));
    }
}

void CLineCut::MoveContourEnd(const CDPoint2D& point, bool atStart)
{
    if (m_segments.empty()) return;
    // The cut stays valid when the end already lies exactly on the point.
    if (MoveSegmentEndOnto(atStart ? *m_segments.front() : *m_segments.back(), point, atStart))
        SetValid(false);
}

bool CLineCut::MoveSegmentEndOnto(CDPath2D& segment, const CDPoint2D& point, bool atStart)
{
    CDPoint2D end;
    const bool known =
        atStart ? GetSegmentStartPoint(end, &segment) : GetSegmentEndPoint(end, &segment);
    // The comparison is exact, so even the smallest difference is removed and neighbours end up
    // with identical coordinates.
    if (!known || end == point) return false;
    MoveSegmentEnd(segment, point, atStart);
    return true;
}

// Closing makes the last end coincide with the first start, by a snap when they are near and by an
// added segment when they are not. Opening undoes only the added segment. Repeating the current
// state changes nothing, so a second call cannot add a second closing segment.
void CLineCut::SetClosed(bool closed)
{
    if (!closed) {
        if (!m_closed) return;
        // Only a segment that closing added is taken away again; one the user drew stays, also
        // when the end had merely been snapped onto the start.
        if (m_closingSegmentAdded && m_segments.size() >= 2) m_segments.pop_back();
        m_closed = false;
        m_closingSegmentAdded = false;
        SetValid(false);
        return;
    }

    if (m_closed) return;
    assert(!m_segments.empty() && "an empty contour cannot be closed");
    if (m_segments.empty()) return;

    CDPoint2D start;
    CDPoint2D end;
    GetStartPoint(start);
    GetEndPoint(end);
    // Comparing counts at the end catches both ways a segment can be added, and also the case in
    // which AddSegment refuses one.
    const std::size_t countBefore = m_segments.size();
    const bool firstIsLine = dynamic_cast<const CDLine2D*>(m_segments.front().get()) != nullptr;
    const bool lastIsLine = dynamic_cast<const CDLine2D*>(m_segments.back().get()) != nullptr;

    if (m_segments.size() == 1 && firstIsLine) {
        // A single line closes by running back along itself.
        AddSegment(CDLine2D(end, start), false, false);
    } else if (end.IsNear(start, CLOSE_SNAP_DISTANCE)) {
        // The ends nearly meet, so the last segment is moved onto the start and the count stays
        // the same; reopening then removes nothing.
        MoveContourEnd(start, false);
    } else {
        if (firstIsLine && lastIsLine) {
            AddSegment(CDLine2D(end, start), false, false);
        } else {
            // Control points at one and two thirds make the spline run straight at first: from (0,
            // 0) to (9, 0) they lie at (3, 0) and (6, 0). The smooth joins may bend it afterwards.
            const CDPoint2D step = (start - end) * (1.0 / 3.0);
            const CDCubicSpline closing(end, end + step, end + step * 2.0, start, true, true);
            if (AddSegment(closing, false, false)) {
                auto* added = dynamic_cast<CDCubicSpline*>(m_segments.back().get());
                auto* first = dynamic_cast<CDCubicSpline*>(m_segments.front().get());
                // AddSegment has only joined the new spline to the previous last one. Its other
                // end meets the first segment, and that joint has to be smoothed here.
                if (added != nullptr && first != nullptr && added != first && first->IsSmoothAt(0))
                    added->SmoothJoin(*first, 2);
            }
        }
        // Makes the end equal to the start exactly; when it already is, nothing happens.
        MoveContourEnd(start, false);
    }
    // This flag is what a later SetClosed(false) consults before it removes the last segment.
    m_closingSegmentAdded = m_segments.size() > countBefore;
    m_closed = true;
    SetValid(false);
}

void CLineCut::ClearSegments()
{
    if (m_segments.empty()) return;
    m_segments.clear();
    SetValid(false);
}

// ---------------------------------------------------------------------------------------------
// Geometry

void CLineCut::Translate(const CDDelta2D& delta, bool forceRebuild)
{
    if (m_segments.empty()) return;
    for (const auto& segment : m_segments)
        segment->Translate(delta);
    // The base class follows once the segments have moved, and forceRebuild is handed on to it
    // unchanged. Rotate and Scale keep the same order.
    CBaseCut::Translate(delta, forceRebuild);
}

void CLineCut::Rotate(const CMatrix3DSlow& matrix, double angle)
{
    if (m_segments.empty()) return;
    for (const auto& segment : m_segments)
        segment->Transform(matrix);
    CBaseCut::Rotate(matrix, angle);
}

void CLineCut::Scale(const CMatrix3DSlow& matrix, const CDScale2D& factors)
{
    if (m_segments.empty()) return;
    for (const auto& segment : m_segments)
        segment->Transform(matrix);
    CBaseCut::Scale(matrix, factors);
}

void CLineCut::Transform(const CMatrix3DSlow& matrix)
{
    if (m_segments.empty()) return;
    for (const auto& segment : m_segments)
        segment->Transform(matrix);
    // There is no base call here as in Translate, Rotate and Scale, so the cut is invalidated
    // directly.
    SetValid(false);
}

void CLineCut::Mirror(EMirrorAxis axis, const CDPoint2D& about)
{
    if (m_segments.empty()) return;
    for (const auto& segment : m_segments)
        segment->Mirror(axis, about);
    SetValid(false);
}

// ---------------------------------------------------------------------------------------------
// Outline, representations, hit test

ELengthUnit CLineCut::PartUnits() const
{
    return GetToolPathConfig().GetPartUnits();
}

bool CLineCut::IsFilledContour() const
{
    // Both conditions are needed, because reopening a contour clears m_closed but does not reset
    // the fill flag.
    return m_closed && IsFilled();
}

void CLineCut::RebuildOutline(CDOutline& outline) const
{
    if (m_segments.empty()) return;
    outline.AddPrimitive(std::make_unique<CDPathSequence>(
        m_segments, EToleranceKind::Coarse, PartUnits(), m_closed, IsFilledContour()));
}

// Flattens the chain into one polygon with the requested tolerance and appends it to out, which
// keeps what it already holds. An empty cut appends nothing.
void CLineCut::GetRepresentations(CCutRepresentationArray& out, EToleranceKind approximation,
                                  bool forceFilled, bool /*raw*/) const
{
    if (m_segments.empty()) return;
    auto representation = std::make_shared<CCutPolygonRep>(GetToolPathConfig(), GetName(false));
    CDPolygonWithHoles polygon;
    CDPointSequence& outline = polygon.GetOuter();
    if (forceFilled)
        outline.SetClosedFilled(true, true);
    else
        outline.SetClosedFilled(m_closed, IsFilledContour());
    const ELengthUnit units = PartUnits();
    for (const auto& segment : m_segments) {
        // The outline's budget of points bounds the work for a contour of many huge curves.
        if (outline.GetPoints().size() > CDPathSequence::MAX_POINTS) break;
        segment->GetPolygon(outline.GetPoints(), approximation, units, true);
    }
    // The winding is set only for a closed outline; an open one keeps the direction of its
    // segments.
    if (outline.IsClosed())
        polygon.SetOutlineWinding(CDPolygonWithHoles::WINDING_COUNTER_CLOCKWISE);
    representation->Polygons.push_back(std::move(polygon));
    out.push_back(std::move(representation));
}

bool CLineCut::HitTest(const CDPoint2D& p) const
{
    if (m_segments.empty()) return false;
    // A filled contour is hit only inside its area; every other contour is hit along its
    // stroke, which reaches kPathHitTolerance beyond the rectangle.
    if (!IsWithinHitBounds(p)) return false;
    if (m_closed) return GetOutline().HitTest(p);
    for (const auto& segment : m_segments) {
        if (segment->IsWithinDistance(p, kPathHitTolerance)) return true;
    }
    return false;
}

bool CLineCut::IsWithinHitBounds(const CDPoint2D& p) const
{
    const CDBoundingRect& rect = GetBoundingRect();
    // The rectangle must be widened for strokes: a point just outside it can still lie within the
    // tolerance of a line on its edge.
    return IsFilledContour() ? rect.Contains(p) : rect.IsWithinDistance(p, kPathHitTolerance);
}

// ---------------------------------------------------------------------------------------------
// Persistence

CResultWMessages CLineCut::WriteXML(CXmlMarkup& markup) const
{
    return WriteKindElement(markup, CLASS_NAME, DATA_TAG, [&](CResultWMessages& result) {
        result &= markup.AddElement("Closed", m_closed ? 1 : 0);

        const bool contour = markup.AddElement("ContourData") &&
                             markup.SetAttribute("Count", GetSegmentCount()) &&
                             markup.EnterElement();
        result &= contour;
        if (!contour) return;
        for (const auto& segment : m_segments) {
            const bool entered = AddClassWrapper(markup, "Segment", segment->GetClassName());
            result &= entered;
            if (!entered) break;
            const CResultWMessages written = segment->SaveXML(markup);
            result &= written;
            result &= markup.LeaveElement();
            // The break waits until the segment's element has been left, so the LeaveElement after
            // the loop still closes ContourData.
            if (written.Failed()) break;
        }
        result &= markup.LeaveElement();
    });
}

bool CLineCut::IsWithinFileLimits() const
{
    // An empty chain passes the segment test, so for it the base class alone decides.
    return CBaseCut::IsWithinFileLimits() &&
           std::all_of(m_segments.begin(), m_segments.end(),
                       [](const auto& segment) { return segment->IsWithinFileLimits(); });
}

CResultWMessages CLineCut::ReadXML(CXmlMarkup& markup)
{
    assert(m_segments.empty() && "a line cut is read into an empty cut");
    ClearSegments();
    m_closed = false;
    m_closingSegmentAdded = false;

    CResultWMessages result;
    CXmlClassReader reader(markup, result, DATA_TAG, CXmlMissing::Required);
    if (!reader.EnterClassElement(CXmlSearch::FromFirstChild)) return result;

    bool closed = false;
    reader.ReadField("Closed", closed);

    // The count only checks the segments present: it sizes nothing.
    bool counted = false;
    reader.ReadObject("ContourData", [this, &result, &counted](CXmlMarkup& xml) {
        int announced = 0;
        const bool announcedRead = xml.ReadAttributeInt("Count", announced);
        CResultWMessages contour;
        // A failure reported earlier stops the loop before its first segment. Each search
        // continues after the previous child, so the segments arrive in file order.
        while (result.Succeeded() && contour.Succeeded() && xml.FindChildElement("Segment")) {
            const std::string className = xml.GetChildAttribute(XML_NAME::CLASS);
            std::unique_ptr<CDPath2D> segment;
            if (!className.empty()) segment = DYNAMIC::CreateObject<CDPath2D>(className);
            // Only the three segment kinds may stand in a contour, whatever else a factory
            // knows by the name.
            if (segment == nullptr || !IsSegmentKind(segment.get()) || !xml.EnterElement()) {
                contour &= false;
                break;
            }
            const CResultWMessages read = segment->LoadXML(xml);
            contour &= read;
            contour &= xml.LeaveElement();
            // A segment that failed to load is not kept, but its element has been left by then.
            if (read.Succeeded()) m_segments.emplace_back(std::move(segment));
        }
        // The comparison must come before JoinReadSegments, whose bridging lines would raise the
        // count. With Count 3 and two segments loaded it gives false.
        counted = announcedRead && announced == GetSegmentCount();
        return contour;
    });
    // Rewinds the child position that the search for ContourData moved, before the base class
    // reads from the same element.
    markup.ResetChildPosition();

    // An empty contour is never marked closed. Setting the flag directly, not through SetClosed,
    // adds no segment and leaves m_closingSegmentAdded false, so reopening a contour that was read
    // removes nothing. The flag must be set before any call of SetFilled, which would drop the
    // fill of an open contour.
    m_closed = closed && !m_segments.empty();
    // A miscount, a gap or a contour too large to flatten leaves a usable cut, so the rest of it
    // is read before they are reported.
    if (result.Succeeded()) {
        result &= CBaseCut::ReadXML(markup);
        if (!counted) result.AddError(CountMismatchMessage(DATA_TAG));
    }
    // Runs after a failed read as well, so whatever segments were loaded still form a chain.
    JoinReadSegments(result);
    // Every segment may lie within the limits of a file and the contour still be too large to
    // flatten: its outline then stops at the budget, and the user is told.
    if (CDPathSequence(m_segments, EToleranceKind::Coarse, PartUnits(), m_closed, false)
            .IsTruncated()) {
        result.AddError(GetResourceStringWithArguments(
            kTooManyPointsString,
            {FieldName(DATA_TAG, "ContourData"), std::to_string(CDPathSequence::MAX_POINTS)}));
    }
    reader.LeaveClassElement();
    SetValid(false);
    return result;
}

// Walks the segments in file order and compares each start with the previous end: equal points
// need nothing, near ones are merged, and a real gap gets a line. The index counts only segments
// from the file, not inserted lines, so the messages match the file. For a gap between its second
// and third segment, index is 2 and the message gets 3 and 2.
void CLineCut::JoinReadSegments(CResultWMessages& result)
{
    // The chain is built anew in one pass: a damaged file may have a gap at every segment, and
    // inserting each join in place would move the rest of the chain every time.
    CSegmentList joined;
    // Enough when there are no gaps; with a gap at every joint, four segments become seven entries
    // and the list grows as needed.
    joined.reserve(m_segments.size());
    CDPoint2D end;
    int index = 0;
    int gaps = 0;
    for (std::shared_ptr<CDPath2D>& segment : m_segments) {
        CDPoint2D start;
        GetSegmentStartPoint(start, segment.get());
        if (index > 0 && !(start == end)) {
            if (start.IsNear(end, MERGE_POINT_TOLERANCE)) {
                // The later segment gives way here, since the earlier one is already in the new
                // chain.
                MoveSegmentEnd(*segment, end, true);
            } else {
                // The segments on both sides are the user's; the line between them is the
                // least that closes the chain again.
                joined.push_back(std::make_shared<CDLine2D>(end, start));
                // The count goes on past the limit, because the summary after the loop needs the
                // total.
                if (++gaps <= MAX_NAMED_GAPS)
                    result.AddError(GetResourceStringWithArguments(
                        kGapString, {FieldName(DATA_TAG, "ContourData"), std::to_string(index + 1),
                                     std::to_string(index)}));
            }
        }
        // The end must be read before the pointer is moved into the new chain, which leaves
        // segment null.
        GetSegmentEndPoint(end, segment.get());
        joined.push_back(std::move(segment));
        ++index;
    }
    m_segments = std::move(joined);
    // With two gaps more than MAX_NAMED_GAPS, this single message reports 2.
    if (gaps > MAX_NAMED_GAPS)
        result.AddError(GetResourceStringWithArguments(
            kMoreGapsString,
            {FieldName(DATA_TAG, "ContourData"), std::to_string(gaps - MAX_NAMED_GAPS)}));
}
