/*
 * Works out where the holes of a drill cut lie for a single hole, a grid and a ring, and keeps
 * each pattern in place while it is edited, moved or stored. The origin is the one stored
 * position; the point the user places is derived from it, the anchor, the sizes and the angle.
 * Setters that change a size or the angle therefore read that point first, change the value, then
 * solve for the origin again. Reading assigns the fields directly, because the file holds the
 * origin itself. Unplaced layouts carry a marker in the origin, which is tested before holes are
 * produced or a transform or mirror is applied.
 */
#include "cuts/drilllayouts.h"

#include "core/applicationservices.h"
#include "core/constants.h"
#include "core/units.h"
#include "core/utilities.h"
#include "core/xmlmarkup.h"
#include "geometry/matrix3dslow.h"
#include "geometry/point2darray.h"
#include "geometry/primative2d.h"
#include "geometry/transforms.h"
#include "machine/toolsupport.h"

#include <cassert>
#include <cmath>
#include <utility>

namespace {

// One inch in the length unit of the active document's part (inches without one).
double OneInchInDocumentUnits()
{
    return CUnits::ConvertLength(1.0, ELengthUnit::Inches,
                                 GetActiveDocumentServices().GetDocumentUnits());
}

// Zero and negative counts become 1 and 6000 becomes 5000, so a pattern has at least one column,
// row or hole.
int ClampCount(int count)
{
    return count < 1 ? 1
                     : (count > DrillCutData::CLayoutAbstract::MAX_COUNT
                            ? DrillCutData::CLayoutAbstract::MAX_COUNT
                            : count);
}

// Not a number lands on the lower limit, so a broken caller never makes a pattern without size.
double ClampLength(double length)
{
    // The test is a negated >= because comparisons with not a number are false; written as length
    // < MIN_LENGTH it would let that value through.
    if (!(length >= DrillCutData::CLayoutAbstract::MIN_LENGTH))
        return DrillCutData::CLayoutAbstract::MIN_LENGTH;
    return length >= DrillCutData::CLayoutAbstract::MAX_LENGTH
               ? DrillCutData::CLayoutAbstract::MAX_LENGTH
               : length;
}

// The limit itself, 0.001 radians, still counts as unrotated. The small angle stays stored; only
// the turning of points is left out.
bool IsRotated(double angle)
{
    return std::fabs(angle) > DrillCutData::CLayoutAbstract::ANGLE_TOLERANCE;
}

// Reads the child "field" of the current element as a count and keeps it within the limits.
void ReadCount(CXmlClassReader& reader, const char* field, const std::string& name, int& count)
{
    // The value goes into a copy, so a field that cannot be read leaves the caller's count as it
    // was.
    int value = count;
    if (!reader.ReadField(field, value)) return;
    LimitReadValue(reader.Result(), reader.DataTag(), name, value, 1,
                   DrillCutData::CLayoutAbstract::MAX_COUNT);
    count = value;
}

// Works as ReadCount does, with the limits of lengths: a stored spacing of 0 comes back as 0.001.
void ReadLength(CXmlClassReader& reader, const char* field, const std::string& name, double& length)
{
    double value = length;
    if (!reader.ReadField(field, value)) return;
    LimitReadValue(reader.Result(), reader.DataTag(), name, value,
                   DrillCutData::CLayoutAbstract::MIN_LENGTH,
                   DrillCutData::CLayoutAbstract::MAX_LENGTH);
    length = value;
}

// Reads "Count" and "Spacing" of a grid's "Column" or "Row" element.
void ReadAxis(CXmlClassReader& reader, const char* axis, int& count, double& spacing)
{
    // The prefix gives names such as "Column Count", so a warning tells the two axes apart
    // although their fields have the same names.
    const std::string prefix = std::string(axis) + " ";
    reader.ReadObject(axis, [&](CXmlMarkup& markup) {
        CResultWMessages result;
        CXmlClassReader inner(markup, result, std::string(reader.DataTag()), CXmlMissing::Required);
        ReadCount(inner, "Count", prefix + "Count", count);
        // The spacing is read only after the count succeeded, so the first failure ends the axis
        // and the spacing keeps its value.
        if (result.Succeeded()) ReadLength(inner, "Spacing", prefix + "Spacing", spacing);
        return result;
    });
}

// The steps are chained, so the first one that fails ends the writing of this axis and the result
// is false.
bool WriteAxis(CXmlMarkup& markup, const char* axis, int count, double spacing)
{
    return markup.AddElement(axis) && markup.EnterElement() && markup.AddElement("Count", count) &&
           markup.AddElement("Spacing", spacing) && markup.LeaveElement();
}

}  // namespace

// Splits the code into row and column and reflects one of them as 2 - n. TopLeft (0) is row 0,
// column 0: a vertical axis gives 0 * 3 + 2 = 2, TopRight; a horizontal one gives 2 * 3 + 0 = 6,
// BottomLeft. Anchors on the axis keep their code, and mirroring twice restores the first anchor.
EDrillAnchor MirrorAnchor(EDrillAnchor anchor, EMirrorAxis axis)
{
    const int code = ToFileNumber(anchor);
    const int row = code / 3;
    const int column = code % 3;
    if (axis == EMirrorAxis::Vertical) return static_cast<EDrillAnchor>(row * 3 + (2 - column));
    return static_cast<EDrillAnchor>((2 - row) * 3 + column);
}

namespace DrillCutData {

// ---------------------------------------------------------------------------------------------
// Every layout

bool CLayoutAbstract::IsUnsetCoordinate(double value)
{
    // Values from -1000000 to -999998 count as unset, so a marker that lost some precision is
    // still recognised. Real coordinates must stay out of that band.
    return std::fabs(value - UNSET) <= UNSET_TOLERANCE;
}

void CLayoutAbstract::GetHolePositions(CDPoint2DArray& out) const
{
    GetHoles().GetAll(out);
}

bool CLayoutAbstract::IsPositionSet() const
{
    // One coordinate in the unset band is enough to make the whole layout unplaced.
    return !IsUnsetCoordinate(m_origin.GetX()) && !IsUnsetCoordinate(m_origin.GetY());
}

void CLayoutAbstract::ClearPosition()
{
    m_origin.Set(UNSET, UNSET);
}

void CLayoutAbstract::Translate(const CDDelta2D& delta)
{
    m_origin.Translate(delta);
}

// ---------------------------------------------------------------------------------------------
// One hole

void CSingleLayout::Transform(const CMatrix3DSlow& matrix)
{
    assert(IsPositionSet() && "an unplaced hole cannot be transformed");
    // The test is repeated because assert is compiled out under NDEBUG; without it the marker
    // would be transformed into what looks like a real position.
    if (IsPositionSet()) matrix.TransformPoint(m_origin);
}

void CSingleLayout::Mirror(EMirrorAxis axis, const CDPoint2D& about)
{
    assert(IsPositionSet() && "an unplaced hole cannot be mirrored");
    if (IsPositionSet()) m_origin.Mirror(axis, about);
}

CDrillHoles CSingleLayout::GetHoles() const
{
    // An empty pattern keeps the marker coordinates from being taken for a hole far off the part.
    if (!IsPositionSet()) return {};
    return CDrillHoles(CDPoint2DArray{m_origin});
}

CResultWMessages CSingleLayout::ReadXML(CXmlMarkup& markup)
{
    CResultWMessages result;
    CXmlClassReader reader(markup, result, DATA_TAG, CXmlMissing::Required);
    if (!reader.EnterClassElement(CXmlSearch::FromFirstChild)) return result;
    reader.ReadObject("Origin", [this](CXmlMarkup& xml) { return m_origin.LoadXML(xml); });
    reader.LeaveClassElement();
    return result;
}

CResultWMessages CSingleLayout::WriteXML(CXmlMarkup& markup) const
{
    CResultWMessages result;
    if (!AddClassElement(markup, DATA_TAG)) return CResultWMessages(false);
    const bool entered = markup.AddElement("Origin") && markup.EnterElement();
    result &= entered;
    // The inner element is left only if it was entered, also when saving the point failed, so that
    // the LeaveElement below acts on the level it is meant for.
    if (entered) {
        result &= m_origin.SaveXML(markup);
        result &= markup.LeaveElement();
    }
    result &= markup.LeaveElement();
    return result;
}

// ---------------------------------------------------------------------------------------------
// Grid and radial

void CAnchoredLayout::SetLocation(EDrillAnchor location)
{
    // GetAnchorOffset does arithmetic on the code, so a value outside 0..8 would place the
    // reference point outside the box: 9 would give row 3 and a y factor of -2.
    assert(IsKnownFileCode(location) && "an anchor is one of the nine");
    m_location = location;
}

void CAnchoredLayout::SetAngle(double angle)
{
    // The placed state and the reference point have to be taken under the old angle. An unplaced
    // pattern skips the placing, as its marker would otherwise be shifted like a position. For a
    // ring the origin does not move, since its anchor offset does not turn.
    const bool placed = IsPositionSet();
    const CDPoint2D reference = GetReferencePoint();
    m_angle = NormalizeAngle(angle);
    if (placed) SetReferencePoint(reference);
}

bool CAnchoredLayout::UsesAnchorOffset() const
{
    // The one-hole test matters for a ring reduced to its centre hole: its half extents are still
    // the radius, so without the test the reference point would lie away from the only hole.
    return m_location != EDrillAnchor::Centre && !IsAnchoredAtOrigin();
}

CDPoint2D CAnchoredLayout::GetAnchorOffset() const
{
    // Column 0, 1, 2 becomes x factor -1, 0, +1 and row 0, 1, 2 becomes y factor +1, 0, -1.
    // BottomLeft (6) is column 0, row 2 and gives (-1, -1). The division by 3 has to stay an
    // integer one, as it yields the row.
    const int code = ToFileNumber(m_location);
    const double xSign = code % 3 - 1.0;
    const double ySign = 1.0 - code / 3;
    const CDPoint2D half = GetHalfExtents();
    return {xSign * half.GetX(), ySign * half.GetY()};
}

CDPoint2D CAnchoredLayout::GetReferencePoint() const
{
    if (!UsesAnchorOffset()) return m_origin;
    CDPoint2D reference = m_origin + GetAnchorOffset();
    // The offset is added unturned and the sum then turned about the origin. With a quarter turn
    // an offset of (-1, 1) ends up as (-1, -1) from the origin.
    if (RotatesAnchor() && IsRotated(m_angle))
        RotationMatrix(m_angle, m_origin).TransformPoint(reference);
    return reference;
}

void CAnchoredLayout::SetReferencePoint(const CDPoint2D& point)
{
    if (IsUnsetCoordinate(point.GetX())) {
        // Both coordinates are set to the exact marker, whatever y the caller passed.
        ClearPosition();
        return;
    }
    if (!UsesAnchorOffset()) {
        m_origin = point;
        return;
    }
    // The inverse of GetReferencePoint: the offset, turned with the pattern, taken off the point.
    CDPoint2D anchor = point + GetAnchorOffset();
    // Turning about the given point instead of the unknown origin gives the same turned offset,
    // because a rotation acts on the offset alone.
    if (RotatesAnchor() && IsRotated(m_angle))
        RotationMatrix(m_angle, point).TransformPoint(anchor);
    // anchor - point is the turned offset. For point (5, 5) and an unturned offset (-1, 1), anchor
    // is (4, 6) and the origin becomes (6, 4); adding the offset again returns (5, 5).
    m_origin = point - (anchor - point);
}

void CAnchoredLayout::Transform(const CMatrix3DSlow& matrix)
{
    assert(IsPositionSet() && "an unplaced pattern cannot be transformed");
    if (!IsPositionSet()) return;
    // With the centre anchor the reference point is the origin, so transforming the origin is
    // enough to place the pattern.
    m_location = EDrillAnchor::Centre;
    CDPoint2D start = m_origin;
    // A second point one unit along the pattern's direction carries the angle through the matrix;
    // the difference of the two images cancels any translation. For angle 0, origin (2, 0) and a
    // quarter turn about (0, 0), the images are (0, 2) and (0, 3), and atan2(1, 0) gives pi/2.
    CDPoint2D end = m_origin + CDPoint2D(std::cos(m_angle), std::sin(m_angle));
    matrix.TransformPoint(start);
    matrix.TransformPoint(end);
    m_angle = NormalizeAngle(std::atan2(end.GetY() - start.GetY(), end.GetX() - start.GetX()));
    matrix.TransformPoint(m_origin);
}

void CAnchoredLayout::Mirror(EMirrorAxis axis, const CDPoint2D& about)
{
    assert(IsPositionSet() && "an unplaced pattern cannot be mirrored");
    if (!IsPositionSet()) return;
    // The reference point must be read before the anchor changes, since it depends on the old one.
    // Take a 2 by 2 grid with spacing 2, origin (0, 0), anchor TopLeft and a vertical axis at x =
    // 10: the reference (-1, 1) goes to (21, 1), the anchor becomes TopRight with offset (1, 1),
    // and the origin lands on (20, 0).
    CDPoint2D reference = GetReferencePoint();
    reference.Mirror(axis, about);
    m_location = MirrorAnchor(m_location, axis);
    SetReferencePoint(reference);
    // Comes last because SetAngle holds the reference point just placed and solves for the origin
    // again under the negated angle. Until then the origin of a turned grid is only an
    // intermediate value.
    SetAngle(-m_angle);
}

bool CAnchoredLayout::WriteOrigin(CXmlMarkup& markup) const
{
    // "Location" is set before entering, so that it belongs to "Origin" and not to the point
    // inside it.
    if (!(markup.AddElement("Origin") &&
          markup.SetAttribute("Location", ToFileNumber(m_location)) && markup.EnterElement()))
        return false;
    // The outcome is kept aside so that the element is left even when the point could not be
    // saved.
    const bool saved = m_origin.SaveXML(markup).Succeeded();
    return markup.LeaveElement() && saved;
}

void CAnchoredLayout::ReadOrigin(CXmlMarkup& markup, CResultWMessages& result, const char* dataTag)
{
    CXmlClassReader reader(markup, result, dataTag, CXmlMissing::Required);
    reader.ReadObject("Origin", [&](CXmlMarkup& xml) {
        CResultWMessages inner;
        // Without a readable "Location" the anchor keeps its value.
        int location = 0;
        if (xml.ReadAttributeInt("Location", location))
            m_location =
                ReplaceReadCode(inner, dataTag, "Location", location, EDrillAnchor::Centre);
        inner &= m_origin.LoadXML(xml);
        return inner;
    });
}

void CAnchoredLayout::ReadAngle(CXmlMarkup& markup, CResultWMessages& result, const char* dataTag)
{
    CXmlClassReader reader(markup, result, dataTag, CXmlMissing::Required);
    double angle = m_angle;
    // Assigned directly and not through SetAngle, which would move the origin just read to hold a
    // reference point; the stored origin already fits the stored angle.
    if (reader.ReadField("Angle", angle)) m_angle = NormalizeAngle(angle);
}

// ---------------------------------------------------------------------------------------------
// Grid

CGridLayout::CGridLayout()
    : CAnchoredLayout(EDrillAnchor::TopLeft),
      m_columnSpacing(OneInchInDocumentUnits()),
      m_rowSpacing(m_columnSpacing)
{}

// The box runs between the outermost hole centres, so n columns span n - 1 gaps: 3 columns with
// spacing 2 give a half width of 2, and a single column gives 0.
CDPoint2D CGridLayout::GetHalfExtents() const
{
    return {(m_columnCount - 1) * m_columnSpacing / 2.0, (m_rowCount - 1) * m_rowSpacing / 2.0};
}

// Each setter reads the reference point first and places the pattern by it again afterwards, so
// the anchor stays where the user put it.
void CGridLayout::SetColumnCount(int count)
{
    const bool placed = IsPositionSet();
    const CDPoint2D reference = GetReferencePoint();
    // With an unturned grid anchored TopLeft at x = 0 and spacing 1, going from 2 to 4 columns
    // moves the half width from 0.5 to 1.5, and the origin's x with it.
    m_columnCount = ClampCount(count);
    if (placed) SetReferencePoint(reference);
}

void CGridLayout::SetRowCount(int count)
{
    const bool placed = IsPositionSet();
    const CDPoint2D reference = GetReferencePoint();
    m_rowCount = ClampCount(count);
    // When the grid has shrunk to one hole the anchor offset no longer applies, so the origin, and
    // with it the hole, lands on the reference point.
    if (placed) SetReferencePoint(reference);
}

void CGridLayout::SetColumnSpacing(double spacing)
{
    const bool placed = IsPositionSet();
    const CDPoint2D reference = GetReferencePoint();
    // With one column the spacing is stored but moves nothing, as the half width is 0 whatever its
    // value.
    m_columnSpacing = ClampLength(spacing);
    if (placed) SetReferencePoint(reference);
}

void CGridLayout::SetRowSpacing(double spacing)
{
    const bool placed = IsPositionSet();
    const CDPoint2D reference = GetReferencePoint();
    // For 3 unturned rows anchored at the top, raising the spacing from 1 to 2 lowers the origin
    // from 1 to 2 below the reference point.
    m_rowSpacing = ClampLength(spacing);
    if (placed) SetReferencePoint(reference);
}

CDrillHoles CGridLayout::GetHoles() const
{
    if (!IsPositionSet()) return {};
    if (!HasSeveralHoles()) return CDrillHoles(CDPoint2DArray{m_origin});
    // The grid is handed over as its parameters: 5000 by 5000 would be 25 million centres to list.
    // An angle within the tolerance is passed as none, matching the reference point, which is not
    // turned then either.
    return CDrillHoles(CDrillHoles::CGrid{
        .origin = m_origin,
        .columns = m_columnCount,
        .rows = m_rowCount,
        .columnSpacing = m_columnSpacing,
        .rowSpacing = m_rowSpacing,
        .angle = IsRotated(m_angle) ? std::optional<double>(m_angle) : std::nullopt});
}

CResultWMessages CGridLayout::ReadXML(CXmlMarkup& markup)
{
    CResultWMessages result;
    CXmlClassReader reader(markup, result, DATA_TAG, CXmlMissing::Required);
    if (!reader.EnterClassElement(CXmlSearch::FromFirstChild)) return result;
    ReadOrigin(markup, result, DATA_TAG);
    // Each step runs only while the result is good, but the class element is left in either case.
    // Fields read before a failure keep their new values, so the caller must check the result
    // before using the layout.
    if (result.Succeeded()) ReadAxis(reader, "Column", m_columnCount, m_columnSpacing);
    if (result.Succeeded()) ReadAxis(reader, "Row", m_rowCount, m_rowSpacing);
    if (result.Succeeded()) ReadAngle(markup, result, DATA_TAG);
    reader.LeaveClassElement();
    return result;
}

CResultWMessages CGridLayout::WriteXML(CXmlMarkup& markup) const
{
    if (!AddClassElement(markup, DATA_TAG)) return CResultWMessages(false);
    CResultWMessages result;
    // Later steps run even if an earlier one failed, so the closing LeaveElement is reached; one
    // failure is enough to make the whole result a failure.
    result &= WriteOrigin(markup);
    result &= WriteAxis(markup, "Column", m_columnCount, m_columnSpacing);
    result &= WriteAxis(markup, "Row", m_rowCount, m_rowSpacing);
    result &= markup.AddElement("Angle", m_angle);
    result &= markup.LeaveElement();
    return result;
}

// ---------------------------------------------------------------------------------------------
// Radial

CRadialLayout::CRadialLayout()
    : CAnchoredLayout(EDrillAnchor::Centre),
      m_radius(OneInchInDocumentUnits())
{}

// The anchor box depends on the radius alone, so nothing is placed again. The reference point
// changes only when the count passes between 1 and more with the centre hole included.
void CRadialLayout::SetCount(int count)
{
    m_count = ClampCount(count);
}

void CRadialLayout::SetRadius(double radius)
{
    const bool placed = IsPositionSet();
    const CDPoint2D reference = GetReferencePoint();
    m_radius = ClampLength(radius);
    // Anchored TopLeft at (0, 0), a radius going from 1 to 2 moves the origin from (1, -1) to (2,
    // -2).
    if (placed) SetReferencePoint(reference);
}

CDrillHoles CRadialLayout::GetHoles() const
{
    if (!IsPositionSet()) return {};
    // At most MAX_COUNT holes: a list of them is small.
    CDPoint2DArray out;
    int ring = m_count;
    if (m_includeCenter) {
        out.push_back(m_origin);
        // The centre hole takes one of the count: 5 with a centre leaves a ring of 4, and 1 with a
        // centre leaves no ring, which the test below catches before the division by ring.
        --ring;
    }
    if (ring <= 0) return CDrillHoles(std::move(out));
    out.reserve(out.size() + static_cast<std::size_t>(ring));
    const CDPoint2D top(m_origin.GetX(), m_origin.GetY() + m_radius);
    out.push_back(top);
    for (int k = 1; k < ring; ++k) {
        // Each hole is turned from the top one and not from its predecessor, so rounding does not
        // add up round the ring. With 4 ring holes, k = 1 turns by pi/2 and puts the second hole
        // left of the centre.
        CDPoint2D hole = top;
        RotationMatrix(k * kTwoPi / ring, m_origin).TransformPoint(hole);
        out.push_back(hole);
    }
    // The centre hole lies on the turning point, so turning it changes nothing.
    if (out.size() > 1 && IsRotated(m_angle)) RotationMatrix(m_angle, m_origin).TransformArray(out);
    return CDrillHoles(std::move(out));
}

CResultWMessages CRadialLayout::ReadXML(CXmlMarkup& markup)
{
    CResultWMessages result;
    CXmlClassReader reader(markup, result, DATA_TAG, CXmlMissing::Required);
    if (!reader.EnterClassElement(CXmlSearch::FromFirstChild)) return result;
    ReadOrigin(markup, result, DATA_TAG);
    // The limited count goes straight into the member; the stored origin is the circle's centre
    // and needs no correction for it.
    if (result.Succeeded()) ReadCount(reader, "Count", "Count", m_count);
    if (result.Succeeded()) ReadLength(reader, "Radius", "Radius", m_radius);
    // "Spacing" holds the centre-hole flag: any number but 0 sets it.
    int includeCenter = m_includeCenter ? 1 : 0;
    if (result.Succeeded() && reader.ReadField("Spacing", includeCenter))
        m_includeCenter = includeCenter != 0;
    if (result.Succeeded()) ReadAngle(markup, result, DATA_TAG);
    reader.LeaveClassElement();
    return result;
}

CResultWMessages CRadialLayout::WriteXML(CXmlMarkup& markup) const
{
    if (!AddClassElement(markup, DATA_TAG)) return CResultWMessages(false);
    CResultWMessages result;
    result &= WriteOrigin(markup);
    result &= markup.AddElement("Count", m_count);
    result &= markup.AddElement("Radius", m_radius);
    // The name has to stay "Spacing", as ReadXML looks for the flag under it.
    result &= markup.AddElement("Spacing", m_includeCenter ? 1 : 0);
    result &= markup.AddElement("Angle", m_angle);
    result &= markup.LeaveElement();
    return result;
}

}  // namespace DrillCutData
