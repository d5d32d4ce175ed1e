/*
 * Turns a rotatable frame plus a few end-shape settings into a row of straight lines, and serves
 * that row to drawing, hit testing, machining, conversion and storage. The setters keep the
 * settings within their limits and mirror one side onto the other while the cut is symmetric.
 * BuildLines reads those settings, asks EndInset how far each end is drawn in, and works about the
 * origin before turning and moving the points to the frame. Its callers treat an empty result as a
 * cut with nothing to show or machine. Copying and reading from XML write the fields directly, so
 * they have to keep the same limits without the setters' help.
 */
#include "cuts/parallellinecut.h"

#include "core/applicationservices.h"
#include "core/constants.h"
#include "core/stringtable.h"
#include "core/utilities.h"
#include "core/xmlmarkup.h"
#include "cuts/framecutsupport.h"
#include "cuts/groupcut.h"
#include "cuts/linecut.h"
#include "cuts/shapecutsupport.h"
#include "geometry/matrix3dslow.h"
#include "geometry/transforms.h"
#include "machine/toolsupport.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>

namespace {

// A value the setters would never store: one outside the end types.
[[nodiscard]] bool IsEndType(int type)
{
    return type >= CParallelLineCut::END_FLAT && type <= CParallelLineCut::END_ARROW;
}

// The handle drag's adjustment as the setters take it: truncated toward zero, bounded first so
// that a drag far outside the frame cannot overflow the integer.
[[nodiscard]] int TruncatedAdjustment(double value)
{
    // NaN has to be caught before the clamp, which would pass it through to a cast with no defined
    // result. Infinities also give 0 here, not the nearer bound.
    if (!std::isfinite(value)) return 0;
    // The bounds are deliberately wider than 0..MAX_ADJUSTMENT, as the setter makes the final cut:
    // 39.9 becomes 39, while 5000.0 becomes 1000 here and 100 in the setter.
    return static_cast<int>(std::clamp(value, -1000.0, 1000.0));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Life

CParallelLineCut::CParallelLineCut()
{
    SetDefaults();
}

CParallelLineCut::CParallelLineCut(const CParallelLineCut& other) : CParallelLineCut()
{
    Copy(other);
}

// ---------------------------------------------------------------------------------------------
// Frame and settings

bool CParallelLineCut::IsTurned() const
{
    // The comparison is strict, so a rotation of exactly 0.01 still counts as not turned.
    // BuildLines makes the same test on the frame it is given, and the two must stay alike or
    // handles and offsets would part from the lines.
    return std::fabs(m_frame.GetRotation()) > ROTATION_THRESHOLD;
}

std::string CParallelLineCut::GetEndTypeName(END_TYPES type)
{
    // END_TYPES has int as its fixed base, so a cast can put any number in it. The check keeps
    // such a number from indexing past the table; END_CURVE (1) picks text 472.
    if (!IsEndType(type)) return {};
    return GetResourceString(END_TYPE_TEXTS[static_cast<std::size_t>(type)]);
}

void CParallelLineCut::SetNumberLines(int count)
{
    SetValid(false);
    assert(count >= MIN_NUMBER_LINES && "a row has at least two lines");
    // Only a count that is too small trips the assert; one that is too large is lowered quietly.
    // So 1 becomes 2 and 5000 becomes 1000. At least two lines are needed because BuildLines
    // divides by the count less one.
    m_numberLines = std::clamp(count, MIN_NUMBER_LINES, MAX_NUMBER_LINES);
}

void CParallelLineCut::SetVertical(bool vertical)
{
    SetValid(false);
    m_vertical = vertical;
    // While symmetric, each of these calls also writes the other side. That changes nothing here,
    // since both sides already hold the same value.
    SetRightAdjustment(m_rightAdjustment);
    SetLeftAdjustment(m_leftAdjustment);
}

void CParallelLineCut::SetLeftEndType(END_TYPES type)
{
    SetValid(false);
    assert(IsEndType(type) && "not an end type");
    if (!IsEndType(type)) type = END_FLAT;
    m_leftEndType = type;
    // Both types must be stored before the adjustments are applied again, because each adjustment
    // setter looks at its own side's type. With a symmetric curve of depth 40 set to END_FLAT,
    // both types turn flat first, then both depths drop to 0. Without symmetry only the left depth
    // is cleared.
    if (m_symmetric) m_rightEndType = type;
    SetLeftAdjustment(m_leftAdjustment);
    SetRightAdjustment(m_rightAdjustment);
}

void CParallelLineCut::SetRightEndType(END_TYPES type)
{
    SetValid(false);
    assert(IsEndType(type) && "not an end type");
    if (!IsEndType(type)) type = END_FLAT;
    m_rightEndType = type;
    if (m_symmetric) m_leftEndType = type;
    SetLeftAdjustment(m_leftAdjustment);
    SetRightAdjustment(m_rightAdjustment);
}

void CParallelLineCut::SetLeftAdjustment(int adjustment)
{
    SetValid(false);
    // The flat test uses the left type alone, and the mirrored value below skips the right side's
    // test. That holds because a symmetric cut has the same type on both sides.
    if (m_leftEndType == END_FLAT) adjustment = 0;
    adjustment = std::clamp(adjustment, 0, MAX_ADJUSTMENT);
    m_leftAdjustment = adjustment;
    if (m_symmetric) m_rightAdjustment = adjustment;
}

void CParallelLineCut::SetRightAdjustment(int adjustment)
{
    SetValid(false);
    if (m_rightEndType == END_FLAT) adjustment = 0;
    adjustment = std::clamp(adjustment, 0, MAX_ADJUSTMENT);
    m_rightAdjustment = adjustment;
    if (m_symmetric) m_leftAdjustment = adjustment;
}

void CParallelLineCut::SetLeftInvert(bool invert)
{
    SetValid(false);
    m_leftInvert = invert;
    if (m_symmetric) m_rightInvert = invert;
}

void CParallelLineCut::SetRightInvert(bool invert)
{
    SetValid(false);
    m_rightInvert = invert;
    if (m_symmetric) m_leftInvert = invert;
}

void CParallelLineCut::SetSymmetric(bool symmetric)
{
    SetValid(false);
    m_symmetric = symmetric;
    // The left side wins when symmetry is switched on. Switching it off changes no values, so the
    // right side starts from what it last shared with the left. The left values already obey the
    // limits, so they are copied without the setters.
    if (symmetric) {
        m_rightEndType = m_leftEndType;
        m_rightAdjustment = m_leftAdjustment;
        m_rightInvert = m_leftInvert;
    }
}

// ---------------------------------------------------------------------------------------------
// The lines

double CParallelLineCut::EndInset(int k, double halfLength, END_TYPES type, int adjustment,
                                  bool invert) const
{
    const int n = m_numberLines;
    // With two lines there is no middle to shape the ends around.
    if (n < 3 || type == END_FLAT || adjustment == 0) return 0.0;
    // The middle falls between two lines when the count is even: 2.0 for five lines, 1.5 for four.
    const double middle = (n - 1) / 2.0;
    switch (type) {
    case END_ARROW: {
        const double depth = adjustment / ADJUSTMENT_DIVISOR * halfLength;
        // The middle line keeps its full length and the outer ones are drawn in most. For five
        // lines the insets are 1, 0.5, 0, 0.5 and 1 times the depth.
        if (!invert) return depth * std::fabs(k - middle) / middle;
        // Inverted, the outer lines stay on the edge and the inset grows toward the middle: 0,
        // 0.5, 1, 0.5 and 0 times the depth for five lines. With four lines the inner two reach
        // only 1 / 1.5, about 0.67 of the depth, as no line sits on the middle.
        const int fromEdge = k < middle ? k : n - 1 - k;
        return depth * fromEdge / middle;
    }
    case END_CURVE: {
        // For a half length of 50 and an adjustment of 100 the depth is about 49.5, so a line
        // drawn in fully from both sides is still about 0.99 long.
        const double depth = adjustment * halfLength / ADJUSTMENT_DIVISOR;
        // The arc is laid out with the single-precision pi the curve has always used.
        const double s = std::sin(k * kPi / (n - 1));
        // The sine is 0 at the outer lines and 1 at the middle. Five lines give insets of about 1,
        // 0.29, 0, 0.29 and 1 times the depth, or 0, 0.71, 1, 0.71 and 0 when inverted.
        return invert ? s * depth : (1.0 - s) * depth;
    }
    default:
        return 0.0;
    }
}

void CParallelLineCut::BuildLines(std::vector<CDLine2D>& lines, const CDRect& frame) const
{
    // Clearing first means that each early return below leaves an empty vector, which is how
    // callers learn that there are no lines.
    lines.clear();
    const double width = frame.GetWidth();
    const double height = frame.GetHeight();
    if (IsSentinel(frame.GetOrigin(), UNDEFINED_CENTRE) || height < MIN_SIZE || width < MIN_SIZE)
        return;
    const int n = m_numberLines;
    assert(n >= MIN_NUMBER_LINES && n <= MAX_NUMBER_LINES);
    if (n < MIN_NUMBER_LINES || n > MAX_NUMBER_LINES) return;

    CMatrix3DSlow turn;
    // The rotation comes from the frame passed in, not from m_frame, because the previews pass a
    // frame of their own.
    if (std::fabs(frame.GetRotation()) > ROTATION_THRESHOLD) turn.SetRotation(frame.GetRotation());

    const double halfWidth = width / 2.0;
    const double halfHeight = height / 2.0;
    const double halfLength = m_vertical ? halfHeight : halfWidth;
    std::vector<CDPoint2D> leftPoints(static_cast<std::size_t>(n));
    std::vector<CDPoint2D> rightPoints(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        const double leftInset =
            EndInset(k, halfLength, m_leftEndType, m_leftAdjustment, m_leftInvert);
        const double rightInset =
            EndInset(k, halfLength, m_rightEndType, m_rightAdjustment, m_rightInvert);
        const auto at = static_cast<std::size_t>(k);
        if (m_vertical) {
            // The spacing is the width over the number of gaps, which puts the first and last line
            // on the frame's edges. A width of 100 with five lines gives x = -50, -25, 0, 25 and
            // 50.
            const double x = -halfWidth + k * width / (n - 1);
            leftPoints[at].Set(x, -halfHeight + leftInset);
            rightPoints[at].Set(x, halfHeight - rightInset);
        } else {
            const double y = -halfHeight + k * height / (n - 1);
            leftPoints[at].Set(-halfWidth + leftInset, y);
            rightPoints[at].Set(halfWidth - rightInset, y);
        }
    }
    // The points are still centred on the origin, so the turn has to come before the move to the
    // centre; the other way round the row would swing about the origin. Turned by a quarter, (-50,
    // -20) becomes (20, -50), and a centre of (200, 100) then takes it to (220, 50).
    turn.TransformPoints(leftPoints);
    turn.TransformPoints(rightPoints);

    const CDDelta2D toCentre(frame.GetOrigin());
    lines.reserve(static_cast<std::size_t>(n));
    for (std::size_t k = 0; k < leftPoints.size(); ++k)
        lines.emplace_back(leftPoints[k] + toCentre, rightPoints[k] + toCentre);
}

// Inside is to the left of a line's running direction in both layouts. A distance of 3 gives (0,
// 3) for horizontal lines and (-3, 0) for vertical ones, before any turn.
CDDelta2D CParallelLineCut::AcrossLines(double distance, bool inside) const
{
    // Inside lies on the frame's +y side of horizontal lines and its −x side of vertical ones.
    CDPoint2D move = m_vertical ? CDPoint2D(-distance, 0.0) : CDPoint2D(0.0, distance);
    if (!inside) move = -move;
    if (IsTurned()) move = FRAME_CUT::Turn(move, m_frame.GetRotation());
    return CDDelta2D(move);
}

// ---------------------------------------------------------------------------------------------
// The cut interface

std::string CParallelLineCut::GetDefaultName() const
{
    return GetResourceString(DEFAULT_NAME_TEXT);
}

void CParallelLineCut::Copy(const CBaseCut& source)
{
    const auto* lines = dynamic_cast<const CParallelLineCut*>(&source);
    assert(lines != nullptr && "parallel lines copy only parallel lines");
    // Where asserts are compiled out, another kind of cut is ignored altogether, its base part
    // included.
    if (lines == nullptr || lines == this) return;
    CopyShape(*lines);
    CBaseCut::Copy(source);
}

// The fields are assigned directly because a new target starts out symmetric. Through the setters,
// each side's value would overwrite the other's before the symmetric flag arrived.
void CParallelLineCut::CopyShape(const CParallelLineCut& other)
{
    SetValid(false);
    m_frame = other.m_frame;
    m_numberLines = other.m_numberLines;
    m_vertical = other.m_vertical;
    m_leftEndType = other.m_leftEndType;
    m_rightEndType = other.m_rightEndType;
    m_symmetric = other.m_symmetric;
    m_leftAdjustment = other.m_leftAdjustment;
    m_rightAdjustment = other.m_rightAdjustment;
    m_leftInvert = other.m_leftInvert;
    m_rightInvert = other.m_rightInvert;
}

std::unique_ptr<CBaseCut> CParallelLineCut::Clone() const
{
    return std::make_unique<CParallelLineCut>(*this);
}

void CParallelLineCut::GetRepresentations(CCutRepresentationArray& out,
                                          EToleranceKind /*approximation*/, bool forceFilled,
                                          bool raw) const
{
    if (!IsWholeShape()) return;
    std::vector<CDLine2D> lines;
    BuildLines(lines, m_frame);
    if (lines.empty()) return;

    const CCutToolPathConfig& config = GetToolPathConfig();
    auto representation = std::make_shared<CCutPolygonRep>(config, GetName(false));
    const int location = config.GetLocationType();
    const bool shifted = !raw && location != CCutToolPathConfig::LOCATION_ON_LINE;
    CDDelta2D pathOffset;
    if (shifted) {
        assert((location == CCutToolPathConfig::LOCATION_INSIDE ||
                location == CCutToolPathConfig::LOCATION_OUTSIDE) &&
               "not a location type");
        // The path runs beside the line by the offset plus half the cut width: an offset of 1 with
        // a width of 6 moves it by 4.
        pathOffset = AcrossLines(config.GetOffset() + config.GetToolCutWidth() / 2.0,
                                 location == CCutToolPathConfig::LOCATION_INSIDE);
        // The shift is already in the points, so the representation must not ask for it a second
        // time.
        representation->Config.SetLocationType(CCutToolPathConfig::LOCATION_ON_LINE);
    }

    representation->Polygons.reserve(lines.size());
    for (const CDLine2D& line : lines) {
        CDPolygonWithHoles polygon;
        polygon.SetClosedFilled(forceFilled, forceFilled);
        CDPoint2DArray& points = polygon.GetOuter().GetPoints();
        points.push_back(line.GetStart() + pathOffset);
        points.push_back(line.GetEnd() + pathOffset);
        representation->Polygons.push_back(std::move(polygon));
    }
    out.push_back(representation);
}

bool CParallelLineCut::HitTest(const CDPoint2D& p) const
{
    // The frame is tested first, so a point it rejects misses the cut even when it lies within
    // HIT_DISTANCE of an outer line.
    if (!m_frame.HitTest(p)) return false;
    std::vector<CDLine2D> lines;
    BuildLines(lines, m_frame);
    return std::any_of(lines.begin(), lines.end(), [&p](const CDLine2D& line) {
        return line.IsWithinDistance(p, HIT_DISTANCE);
    });
}

void CParallelLineCut::RebuildOutline(CDOutline& outline) const
{
    // A defined cut can still have no lines, because one side above MIN_SIZE defines it while
    // lines need both. A frame of 10 by 0.01 adds nothing to the outline.
    if (!IsDefined()) return;
    std::vector<CDLine2D> lines;
    BuildLines(lines, m_frame);
    for (const CDLine2D& line : lines)
        outline.AddPrimitive(line.Clone());
}

bool CParallelLineCut::Offset(CCutArray& out, double distance, bool inward) const
{
    assert(!(distance < 0.0) && "a negative offset distance");
    auto copy = std::make_unique<CParallelLineCut>();
    copy->SetToolPathConfig(GetToolPathConfig(), false);
    copy->SetName(MakeOffsetCopyName(*this));
    copy->CopyShape(*this);
    copy->SetLayer(GetActiveDocumentServices().GetCurrentLayerIndex());
    // This has to follow CopyShape, which overwrites the centre. An undefined cut is copied
    // unmoved, since shifting the sentinel could make it pass for a real centre. Unlike the tool
    // path shift, the move is the bare distance with no cut width added.
    if (IsDefined()) copy->SetCenter(GetCenter() + AcrossLines(distance, inward));
    out.emplace_back(std::move(copy));
    return true;
}

void CParallelLineCut::ConvertToLineCuts()
{
    std::vector<CDLine2D> lines;
    BuildLines(lines, m_frame);

    if (lines.empty()) {
        // Undefined or too small: an empty line cut takes the place.
        ReplaceByLineCut(*this, nullptr);
        return;
    }

    const CSharedPointerWContainer container = GetContainer();
    assert(!container.IsNull() && "a cut is converted inside its own container");
    if (container.IsNull()) return;
    auto newGroup = std::make_unique<CGroupCut>();
    newGroup->CopyPropertiesFrom(*this);
    // The reference is taken before ownership moves to the container, because the children are
    // added only after the swap.
    CGroupCut& group = *newGroup;
    // This cut leaves its container but stays alive (owned here) until the group is complete.
    const std::unique_ptr<CBaseCut> self = container->ReplaceCut(std::move(newGroup));
    for (const CDLine2D& segment : lines) {
        auto line = std::make_unique<CLineCut>();
        line->CopyAttributesFrom(*this);
        // Set after the attributes are copied, so the line ends up with its own default name
        // whatever the copy brought along.
        line->SetName(line->GetDefaultName());
        line->AddSegment(segment, false, false);
        line->SetClosed(false);
        line->SetFilled(false);
        group.AddChild(CSharedPointerWContainer(std::move(line)));
    }
    // The parent is read from this cut after it has left the container, which works only because
    // self still holds it.
    const CSharedPointerWContainer parent = GetParent();
    group.SetParent(parent);
    if (!parent.IsNull()) parent->GetCut()->SetValid(false);
    // self deletes this cut on return; nothing of it is used after this point.
}

// ---------------------------------------------------------------------------------------------
// Definition, previews and handles

bool CParallelLineCut::DrawLines(CCanvas* canvas, const CCanvasPen& pen, const CMatrix3DSlow& view,
                                 const CDRect& frame) const
{
    std::vector<CDLine2D> lines;
    BuildLines(lines, frame);
    bool drawn = true;
    // Draw stands before the && so that one failed line does not stop the rest from being drawn.
    // With no lines the result is true.
    for (const CDLine2D& line : lines)
        drawn = line.Draw(canvas, pen, view) && drawn;
    return drawn;
}

bool CParallelLineCut::DrawCreationPreview(CCanvas* canvas, const CCanvasPen& pen,
                                           const CMatrix3DSlow& view, const CDPoint2D& cursor) const
{
    switch (GetDefinitionState()) {
    case STATE_NO_CENTRE:
        return true;
    case STATE_TOO_SMALL:
        return DrawLines(canvas, pen, view, *FrameInBox(GetCenter(), cursor));
    default:
        return DrawLines(canvas, pen, view, m_frame);
    }
}

bool CParallelLineCut::DrawCreationPreviewBox(CCanvas* canvas, const CCanvasPen& pen,
                                              const CMatrix3DSlow& view, const CDPoint2D& corner1,
                                              const CDPoint2D& corner2) const
{
    return DrawLines(canvas, pen, view, *FrameInBox(corner1, corner2));
}

void CParallelLineCut::GetControlPoints(std::vector<PRIMATIVE_CUT::CControlPoint>& out) const
{
    CFrameCut::GetControlPoints(out);
    if (!IsCenterDefined()) return;
    const bool turned = IsTurned();

    const auto addEndHandle = [&](int index, double sign, int adjustment) {
        // The handle marks the adjustment, not the exact line ends. It divides by 100 where the
        // lines divide by ADJUSTMENT_DIVISOR, and it ignores the invert flag. With a width of 100
        // and a left adjustment of 40 it sits at x = -30, 20 in from the edge, while the deepest
        // inset is about 19.8.
        const double share = (MAX_ADJUSTMENT - adjustment) / 100.0;
        CDPoint2D w = m_vertical ? CDPoint2D(0.0, sign * (GetHeight() / 2.0) * share)
                                 : CDPoint2D(sign * (GetWidth() / 2.0) * share, 0.0);
        if (turned) w = FRAME_CUT::Turn(w, GetRotation());
        PRIMATIVE_CUT::CControlPoint handle;
        handle.SetPosition(GetCenter() + w);
        handle.SetIndex(index);
        handle.SetType(PRIMATIVE_CUT::CControlPoint::TYPE_SECONDARY);
        out.push_back(handle);
    };
    if (m_leftEndType != END_FLAT) addEndHandle(HANDLE_LEFT_END, -1.0, m_leftAdjustment);
    if (m_rightEndType != END_FLAT) addEndHandle(HANDLE_RIGHT_END, 1.0, m_rightAdjustment);
}

void CParallelLineCut::MoveControlPoint(const PRIMATIVE_CUT::CControlPoint& handle,
                                        const CDPoint2D& to)
{
    const int index = handle.GetIndex();
    if (index != HANDLE_LEFT_END && index != HANDLE_RIGHT_END) {
        CFrameCut::MoveControlPoint(handle, to);
        return;
    }
    assert(GetDefinitionState() != STATE_NO_CENTRE && "handles of a cut without a centre");
    if (GetDefinitionState() == STATE_NO_CENTRE) return;
    SetValid(false);
    CDPoint2D d = to - GetCenter();
    // Turning back by the rotation brings the drag into the frame's own axes, the reverse of what
    // GetControlPoints does.
    if (IsTurned()) d = FRAME_CUT::Turn(d, -GetRotation());

    // An end handle's distance from its frame edge, in hundredths of the half length.
    const double length = m_vertical ? GetHeight() : GetWidth();
    const double along = m_vertical ? d.GetY() : d.GetX();
    const double half = length / 2.0;
    if (index == HANDLE_LEFT_END) {
        assert(m_leftEndType != END_FLAT && "no left end handle on a flat side");
        // This reverses the handle's placement: at a width of 100, a drag to -30 gives (-30 + 50)
        // * 100 / 50 = 40. Beyond the edge the result is negative and the setter makes it 0; past
        // the centre it exceeds 100 and is cut to 100. The length test also keeps the division
        // away from a zero half length.
        SetLeftAdjustment(length > MIN_SIZE ? TruncatedAdjustment((along + half) * 100.0 / half)
                                            : 0);
    } else {
        assert(m_rightEndType != END_FLAT && "no right end handle on a flat side");
        SetRightAdjustment(length > MIN_SIZE ? TruncatedAdjustment((half - along) * 100.0 / half)
                                             : 0);
    }
}

// ---------------------------------------------------------------------------------------------
// Persistence

CResultWMessages CParallelLineCut::WriteXML(CXmlMarkup& markup) const
{
    return WriteKindElement(markup, CLASS_NAME, DATA_TAG, [&](CResultWMessages& result) {
        // The order matters to ReadSettings, which stops at the first field it cannot find.
        result &= markup.AddElement("NumberLines", m_numberLines);
        result &= markup.AddElement("Vertical", m_vertical ? 1 : 0);
        result &= markup.AddElement("LeftEndType", static_cast<int>(m_leftEndType));
        result &= markup.AddElement("RightEndType", static_cast<int>(m_rightEndType));
        result &= markup.AddElement("Symmetric", m_symmetric ? 1 : 0);
        result &= markup.AddElement("LeftAdjustment", m_leftAdjustment);
        result &= markup.AddElement("RightAdjustment", m_rightAdjustment);
        result &= markup.AddElement("LeftInvert", m_leftInvert ? 1 : 0);
        result &= markup.AddElement("RightInvert", m_rightInvert ? 1 : 0);
        const bool entered = markup.AddElement(FRAME_TAG) && markup.EnterElement();
        result &= entered;
        // The element is left only if it was entered, or the markup position would climb one level
        // too far.
        if (entered) {
            result &= m_frame.SaveXML(markup);
            result &= markup.LeaveElement();
        }
    });
}

void CParallelLineCut::ReadSettings(CXmlClassReader& reader, CResultWMessages& result)
{
    // Each setting is read only while every one before it was there.
    int count = m_numberLines;
    if (!reader.ReadField("NumberLines", count)) return;
    LimitReadValue(result, DATA_TAG, "NumberLines", count, MIN_NUMBER_LINES, MAX_NUMBER_LINES);
    m_numberLines = count;
    if (!reader.ReadField("Vertical", m_vertical)) return;

    const auto readEndType = [&](const char* field, END_TYPES& type) {
        // The number is read into an int and checked there, so the member never holds a value
        // outside the end types. A bad number is replaced, not clamped: 7 becomes END_FLAT, not
        // END_ARROW.
        int value = type;
        if (!reader.ReadField(field, value)) return false;
        ReplaceReadValue(result, DATA_TAG, field, value, END_FLAT, END_ARROW, END_FLAT);
        type = static_cast<END_TYPES>(value);
        return true;
    };
    if (!readEndType("LeftEndType", m_leftEndType)) return;
    if (!readEndType("RightEndType", m_rightEndType)) return;
    if (!reader.ReadField("Symmetric", m_symmetric)) return;

    const auto readAdjustment = [&](const char* field, END_TYPES type, int& adjustment) {
        int value = adjustment;
        if (!reader.ReadField(field, value)) return false;
        LimitReadValue(result, DATA_TAG, field, value, 0, MAX_ADJUSTMENT);
        // A flat side has no depth; the setters never leave one there.
        if (type == END_FLAT && value != 0)
            ReplaceReadValue(result, DATA_TAG, field, value, 0, 0, 0);
        adjustment = value;
        return true;
    };
    // The end types must have been read by now, since they decide whether a depth is allowed. A
    // depth of 30 on a flat side becomes 0.
    if (!readAdjustment("LeftAdjustment", m_leftEndType, m_leftAdjustment)) return;
    if (!readAdjustment("RightAdjustment", m_rightEndType, m_rightAdjustment)) return;
    if (!reader.ReadField("LeftInvert", m_leftInvert)) return;
    reader.ReadField("RightInvert", m_rightInvert);
}

CResultWMessages CParallelLineCut::ReadXML(CXmlMarkup& markup)
{
    CResultWMessages result;
    CXmlClassReader reader(markup, result, DATA_TAG, CXmlMissing::Required);
    if (!reader.EnterClassElement(CXmlSearch::FromFirstChild)) return result;
    ReadSettings(reader, result);
    markup.ResetChildPosition();

    if (result.Succeeded()) {
        reader.ReadObject(FRAME_TAG, [this](CXmlMarkup& xml) { return m_frame.LoadXML(xml); });
        markup.ResetChildPosition();
    }
    CheckReadFrame(result);

    // The base part is read only after the settings and the frame have succeeded, but the class
    // element is left either way because it was entered.
    if (result.Succeeded()) result &= CBaseCut::ReadXML(markup);
    reader.LeaveClassElement();
    // Symmetry is applied last because the file carries both sides. A symmetric cut stored with
    // depths 40 and 10 comes out with 40 on both.
    if (result.Succeeded() && m_symmetric) {
        m_rightEndType = m_leftEndType;
        m_rightAdjustment = m_leftAdjustment;
        m_rightInvert = m_leftInvert;
    }
    // Done after a failed read too, since some fields may already have changed.
    SetValid(false);
    return result;
}
