/*
 * Models a cut made of equal round holes whose centres come from one of three layouts: a single
 * hole, a grid or a ring. The layout style picks the active layout, and positions, drawing, area,
 * tool path and XML all go through that one while the other two keep their values. Hole size is
 * either the typed diameter or, when none is specified, the width the tool cuts. From centres and
 * size the code derives a single outline primitive for drawing, polygons for the finished holes,
 * and one tool path pattern for the whole set. Changes that the stored results cannot follow mark
 * the cut invalid with SetValid(false).
 */
#include "cuts/drillcut.h"

#include "core/programmingerror.h"
#include "core/stringtable.h"
#include "core/units.h"
#include "core/xmlmarkup.h"
#include "cuts/drillholesoutline.h"
#include "cuts/shapecutsupport.h"
#include "geometry/boundingrect.h"
#include "geometry/circle.h"
#include "geometry/line2d.h"
#include "geometry/point2darray.h"
#include "geometry/transforms.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <optional>

namespace {

constexpr unsigned kDefaultNameText = 750;     // "Drill"
constexpr unsigned kBadLayoutStyleText = 754;  // "In drill type cut, layout style informatino ..."
constexpr unsigned kHolesTooSmall = 1395;      // "The holes of this drill pattern are %1 ..."

}  // namespace

CDrillCut::CDrillCut()
{
    SetDefaults();
}

// Delegating to the default constructor gives the members their defaults before Copy overwrites
// them.
CDrillCut::CDrillCut(const CDrillCut& other) : CDrillCut()
{
    Copy(other);
}

CDrillCut::~CDrillCut() = default;

void CDrillCut::SetDefaults()
{
    m_single.ClearPosition();
    m_grid = DrillCutData::CGridLayout();
    m_radial = DrillCutData::CRadialLayout();
    m_layoutStyle = EDrillLayoutStyle::Single;
    m_useSpecified = false;
    // The default is one inch expressed in the part's units, so a part in millimetres starts with
    // 25.4.
    m_diameter = InchesInPartUnits(1.0);
    SetValid(false);
    SetName(GetDefaultName());
}

double CDrillCut::InchesInPartUnits(double inches) const
{
    return CUnits::ConvertLength(inches, ELengthUnit::Inches, GetToolPathConfig().GetPartUnits());
}

// ---------------------------------------------------------------------------------------------
// Options

DrillCutData::COptions CDrillCut::GetOptions() const
{
    DrillCutData::COptions options;
    options.LayoutStyle = m_layoutStyle;
    options.Single = m_single;
    options.Grid = m_grid;
    options.Radial = m_radial;
    options.UseSpecified = m_useSpecified;
    options.Diameter = m_diameter;
    return options;
}

// Takes over only the layout that matches the chosen style; the other two layouts in the options
// are ignored and the cut keeps its own. GetOptions, by contrast, hands out all three.
void CDrillCut::SetOptions(const DrillCutData::COptions& options)
{
    assert(IsKnownFileCode(options.LayoutStyle) && "a drill layout style is one of three");
    // The assert disappears in release builds, so this test is what keeps an unknown style out of
    // m_layoutStyle there; the cut is then left unchanged.
    if (!IsKnownFileCode(options.LayoutStyle)) return;
    m_layoutStyle = options.LayoutStyle;
    switch (m_layoutStyle) {
    case EDrillLayoutStyle::Single:
        m_single = options.Single;
        break;
    case EDrillLayoutStyle::Grid:
        m_grid = options.Grid;
        break;
    case EDrillLayoutStyle::Radial:
        m_radial = options.Radial;
        break;
    }
    m_useSpecified = options.UseSpecified;
    m_diameter = options.Diameter;
    SetValid(false);
}

const DrillCutData::CLayoutAbstract& CDrillCut::GetActiveLayout() const
{
    switch (m_layoutStyle) {
    case EDrillLayoutStyle::Grid:
        return m_grid;
    case EDrillLayoutStyle::Radial:
        return m_radial;
    default:
        return m_single;
    }
}

DrillCutData::CLayoutAbstract& CDrillCut::GetActiveLayout()
{
    const CDrillCut& self = *this;
    // Casting const away is sound because this overload runs only on a non-const object, and the
    // layout returned is one of its own members.
    return const_cast<DrillCutData::CLayoutAbstract&>(self.GetActiveLayout());
}

// Without a specified size the hole is as wide as the tool cuts, and m_diameter is ignored even
// though it keeps its value.
double CDrillCut::GetHoleRadius() const
{
    return (m_useSpecified ? m_diameter : GetToolPathConfig().GetToolCutWidth()) / 2.0;
}

CDrillHoles CDrillCut::GetHoles() const
{
    return GetActiveLayout().GetHoles();
}

void CDrillCut::GetHolePositions(CDPoint2DArray& out) const
{
    GetActiveLayout().GetHolePositions(out);
}

bool CDrillCut::GetReferencePoint(CDPoint2D& out) const
{
    // An undefined cut leaves the caller's point untouched, so the result has to be checked before
    // the point is used.
    if (!IsDefined()) return false;
    out = GetActiveLayout().GetReferencePoint();
    return true;
}

void CDrillCut::SetReferencePoint(const CDPoint2D& point, bool clear)
{
    if (clear)
        GetActiveLayout().ClearPosition();
    else
        GetActiveLayout().SetReferencePoint(point);
    SetValid(false);
}

// A layout without a position is never valid. A hole that takes the tool's own width needs no
// clearance, so only a typed diameter is measured against the tool.
bool CDrillCut::IsHoleSizeValid() const
{
    if (!GetActiveLayout().IsPositionSet()) return false;
    if (!m_useSpecified) return true;
    // Typed sizes such as 0.2501 and 0.25 differ by a hair less than their decimal difference
    // once they are doubles; that rounding must not make a hole of exactly the margin invalid.
    const double clearance = m_diameter - GetToolPathConfig().GetToolCutWidth();
    return !(clearance + CLEARANCE_ROUNDING < InchesInPartUnits(MIN_CLEARANCE_INCHES));
}

// Separates a bad size from a missing position: IsHoleSizeValid is false for both, but only the
// first deserves the warning from GetTooSmallWarning.
bool CDrillCut::IsTooSmallToBeShape() const
{
    return GetActiveLayout().IsPositionSet() && !IsHoleSizeValid();
}

std::string CDrillCut::GetTooSmallWarning() const
{
    const ELengthUnit units = GetToolPathConfig().GetPartUnits();
    return GetResourceStringWithArguments(
        kHolesTooSmall, {CUnits::FormatLength(m_diameter, units),
                         CUnits::FormatLength(GetToolPathConfig().GetToolCutWidth(), units)});
}

bool CDrillCut::DrawLayoutGuides(CCanvas* canvas, const CCanvasPen& cutPen,
                                 const CCanvasPen& guidePen, const CMatrix3DSlow& view,
                                 const CDAxisAlignedRect& visible) const
{
    bool drawn = Draw(canvas, cutPen, view, visible);
    if (!IsDefined()) return drawn;
    if (m_layoutStyle == EDrillLayoutStyle::Grid && m_grid.HasSeveralHoles()) {
        // The rectangle round every hole is the one round the outermost.
        CDPoint2DArray holes;
        GetHoles().GetOutermost(holes);
        CDPoint2DArray corners;
        CDBoundingRect(holes).GetCorners(corners);
        // The remainder closes the rectangle: with four corners, k = 3 joins corner 3 back to
        // corner 0.
        for (std::size_t k = 0; k < corners.size(); ++k) {
            const CDLine2D edge(corners[k], corners[(k + 1) % corners.size()]);
            // Draw stands left of && so that the remaining edges are still drawn after one has
            // failed; swapped round, the first failure would stop the rest.
            drawn = edge.Draw(canvas, guidePen, view) && drawn;
        }
    } else if (m_layoutStyle == EDrillLayoutStyle::Radial &&
               !(m_radial.GetCount() <= 1 && m_radial.GetIncludeCenter())) {
        // The count includes the centre hole, so a count of 1 with the centre included has nothing
        // on the ring and gets no guide. A count of 1 without a centre hole still gets one.
        const CDCircle ring(m_radial.GetOrigin(), m_radial.GetRadius());
        drawn = ring.Draw(canvas, guidePen, view) && drawn;
    }
    return drawn;
}

// Rotate and Scale ask this to decide whether there is a pattern to change or just one hole.
bool CDrillCut::HasSingleHole() const
{
    switch (m_layoutStyle) {
    case EDrillLayoutStyle::Grid:
        return !m_grid.HasSeveralHoles();
    case EDrillLayoutStyle::Radial:
        return m_radial.GetCount() == 1;
    default:
        return true;
    }
}

// ---------------------------------------------------------------------------------------------
// The cut interface

std::string CDrillCut::GetDefaultName() const
{
    return GetResourceString(kDefaultNameText);
}

bool CDrillCut::CanBeFilled() const
{
    return m_useSpecified && IsHoleSizeValid();
}

int CDrillCut::GetAllowedLocationTypes() const
{
    return CCutToolPathConfig::LOCATION_ON_LINE;
}

int CDrillCut::GetCapabilities() const
{
    // A cut without a position or with too small a hole offers no operations at all.
    if (!IsHoleSizeValid()) return 0;
    int capabilities = CAPABILITY_MOVE_AND_SIZE | CAPABILITY_DIRECT_REPAINT;
    if (m_useSpecified) capabilities |= CAPABILITY_SCALE_UNIFORM;
    switch (m_layoutStyle) {
    case EDrillLayoutStyle::Grid:
        if (m_grid.HasSeveralHoles()) capabilities |= CAPABILITY_ROTATE;
        // Stretching along one axis only makes sense while rows and columns run along x and y. For
        // example, an upright grid of 3 rows and 1 column gets the y stretch but not the x one.
        if (std::fabs(m_grid.GetAngle()) < DrillCutData::CLayoutAbstract::ANGLE_TOLERANCE) {
            // An upright grid stretches along y (0x8) with several rows and along x (0x4) with
            // several columns.
            if (m_grid.GetRowCount() > 1) capabilities |= CAPABILITY_SCALE_ONE_AXIS;
            if (m_grid.GetColumnCount() > 1) capabilities |= CAPABILITY_STRAIGHT_LINES;
        } else if (m_grid.HasSeveralHoles()) {
            // Once the grid is tilted, its spacings no longer lie along x and y, so only uniform
            // scaling is offered.
            capabilities |= CAPABILITY_SCALE_UNIFORM;
        }
        break;
    case EDrillLayoutStyle::Radial:
        if (m_radial.GetCount() > 1) capabilities |= CAPABILITY_ROTATE | CAPABILITY_SCALE_UNIFORM;
        break;
    case EDrillLayoutStyle::Single:
        break;
    }
    return capabilities;
}

std::string CDrillCut::GetName(bool decorated) const
{
    const std::string name = CBaseCut::GetName(false);
    return decorated ? MarkEmptyName(name, !IsHoleSizeValid()) : name;
}

// The source must be a drill cut too. If it is not and asserts are off, the drill members stay as
// they are and only the base class part is copied.
void CDrillCut::Copy(const CBaseCut& source)
{
    if (&source == this) return;
    const auto* drill = dynamic_cast<const CDrillCut*>(&source);
    assert(drill != nullptr && "a drill cut copies only another drill cut");
    if (drill != nullptr) {
        m_layoutStyle = drill->m_layoutStyle;
        m_single = drill->m_single;
        m_grid = drill->m_grid;
        m_radial = drill->m_radial;
        m_useSpecified = drill->m_useSpecified;
        m_diameter = drill->m_diameter;
    }
    CBaseCut::Copy(source);
}

std::unique_ptr<CBaseCut> CDrillCut::Clone() const
{
    return std::make_unique<CDrillCut>(*this);
}

// Leaves the outline empty when the cut is undefined or has no holes; Draw and
// AppendOutlineHullPoints test for that before they ask for the primitive.
void CDrillCut::RebuildOutline(CDOutline& outline) const
{
    if (!IsDefined()) return;
    CDrillHoles holes = GetHoles();
    if (holes.IsEmpty()) return;
    std::optional<CDrillHolesOutline::CRing> ring;
    // The centre hole does not lie on the ring: a count of 7 with the centre included leaves 6.
    // The ring is passed on only when at least two holes lie on it. The value is worked out for
    // every style but used only for the radial one.
    const int onTheRing = m_radial.GetCount() - (m_radial.GetIncludeCenter() ? 1 : 0);
    if (m_layoutStyle == EDrillLayoutStyle::Radial && onTheRing > 1)
        ring = CDrillHolesOutline::CRing{m_radial.GetOrigin(), m_radial.GetRadius()};
    outline.AddPrimitive(std::make_unique<CDrillHolesOutline>(
        std::move(holes), GetHoleRadius(), GetToolPathConfig().GetPartUnits(), ring));
}

bool CDrillCut::Draw(CCanvas* canvas, const CCanvasPen& pen, const CMatrix3DSlow& view,
                     const CDAxisAlignedRect& visible) const
{
    assert(canvas != nullptr && "drawing without a canvas");
    if (canvas == nullptr) return false;
    // Having nothing to draw, or nothing in view, counts as success; false is kept for real
    // drawing failures.
    if (IsOutlineEmpty() || !IsWithinVisible(visible)) return true;
    return HolesOutline().DrawVisible(canvas, pen, view, visible);
}

// Callers must first make sure the outline is not empty, since primitive 0 is fetched without a
// check here.
const CDrillHolesOutline& CDrillCut::HolesOutline() const
{
    // RebuildOutline gives a non-empty outline this one primitive.
    const auto* holes = dynamic_cast<const CDrillHolesOutline*>(GetOutline().GetPrimitive(0));
    Require(holes != nullptr, "a drill cut's outline is its holes");
    return *holes;
}

double CDrillCut::GetArea() const
{
    // Every raw polygon is the same circle moved onto a hole, and overlapping holes each count.
    if (!IsDefined()) return 0.0;
    const CDPoint2DArray circle = RawHoleCircle(EToleranceKind::Coarse);
    if (circle.empty()) return 0.0;
    // One polygon's area times the number of holes, so a grid of 3 by 4 counts 12 times the same
    // area.
    return static_cast<double>(GetHoles().GetCount()) * ShapePolygon(*this, circle, true).GetArea();
}

void CDrillCut::AppendRawHullPoints(CDPoint2DArray& out) const
{
    if (!IsDefined()) return;
    const CDPoint2DArray circle = RawHoleCircle(EToleranceKind::Coarse);
    if (circle.empty()) return;
    CDPoint2DArray hull;
    // All circles are equal, so the extreme points of the pattern belong to holes on the hull of
    // the centres; inner holes can be left out.
    GetHoles().GetHull(hull);
    // Each point as the hole's polygon has it: the circle about the origin moved onto the hole.
    AppendHullOutlinePoints(out, hull, circle);
}

void CDrillCut::AppendOutlineHullPoints(CDPoint2DArray& out, ELengthUnit units) const
{
    if (!IsOutlineEmpty()) HolesOutline().AppendHullPoints(out, EToleranceKind::Coarse, units);
}

// Flattens the finished hole about the origin so that callers can move the same points onto each
// centre. The result may be empty, and callers give up in that case.
CDPoint2DArray CDrillCut::RawHoleCircle(EToleranceKind approximation) const
{
    CDPoint2DArray circle;
    CDCircle(CDPoint2D(0, 0), GetHoleRadius())
        .GetPolygon(circle, approximation, GetToolPathConfig().GetPartUnits(), false);
    return circle;
}

// With raw set, gives one polygon per hole at its finished size. Otherwise gives at most one
// representation that holds every centre plus, unless the holes are plunged, the circle the tool
// follows.
void CDrillCut::GetRepresentations(CCutRepresentationArray& out, EToleranceKind approximation,
                                   bool forceFilled, bool raw) const
{
    if (!IsDefined()) return;
    if (raw) {
        AppendHolePolygons(out, approximation, forceFilled, GetHoles().GetCount());
        return;
    }
    const CCutToolPathConfig& config = GetToolPathConfig();
    const double width = config.GetToolCutWidth();
    // A tool wider than the typed hole cannot cut it, so nothing is added.
    if (m_useSpecified && width > m_diameter) return;

    CDrillHoles holes = GetHoles();
    if (holes.IsEmpty()) return;

    bool plunge = !m_useSpecified;
    // The tool's centre runs half a tool width inside the hole's edge: a diameter of 1.0 and a
    // width of 0.25 give 0.375. The value means nothing when no size is specified, and is not used
    // then.
    const double pathRadius = (m_diameter - width) / 2.0;
    if (m_useSpecified) {
        if (pathRadius < -FIT_TOLERANCE) return;
        // A circle this small is not worth travelling, so the hole is plunged although its size
        // was typed.
        if (InchesInPartUnits(PLUNGE_LIMIT_INCHES) > pathRadius) plunge = true;
    }

    // The path radius already allows for the tool's width, so the tool must run on the line; a
    // further offset would change the hole's size.
    auto pattern = std::make_shared<CCutDrillHolesRep>(OnTheLineConfig(config), GetName(false));
    // The centres are moved out here, so holes must not be used after this line.
    pattern->Holes = std::move(holes);
    if (!plunge) {
        // Every hole is cut by the same circle, each moved onto its centre: one polygon for all.
        CDPoint2DArray circle;
        CDCircle(CDPoint2D(0, 0), pathRadius)
            .GetPolygon(circle, approximation, config.GetPartUnits(), false);
        if (circle.empty()) return;
        pattern->Round = ShapePolygon(*this, circle, forceFilled);
    }
    out.push_back(std::move(pattern));
}

void CDrillCut::GetFirstRawRepresentations(CCutRepresentationArray& out,
                                           EToleranceKind approximation, bool forceFilled) const
{
    if (IsDefined()) AppendHolePolygons(out, approximation, forceFilled, 1);
}

void CDrillCut::AppendHolePolygons(CCutRepresentationArray& out, EToleranceKind approximation,
                                   bool forceFilled, std::size_t count) const
{
    // Every hole is the same circle moved: flattened once about the origin and moved onto each
    // centre, it gives the numbers of the circle flattened at the hole.
    const CDPoint2DArray circle = RawHoleCircle(approximation);
    if (circle.empty()) return;
    const CCutToolPathConfig onTheLine = OnTheLineConfig(GetToolPathConfig());
    const CDrillHoles holes = GetHoles();
    // Limiting the count lets GetFirstRawRepresentations ask for 1 without checking that there is
    // a hole.
    count = std::min(count, holes.GetCount());
    out.reserve(out.size() + count);
    CDPoint2DArray outline;
    for (std::size_t i = 0; i < count; ++i) {
        // Starts again from the circle about the origin on every pass; translating the previous
        // outline would add up the offsets.
        outline = circle;
        outline.Translate(CDDelta2D(holes.GetHole(i)));
        AppendShapePolygon(out, *this, onTheLine, outline, forceFilled);
    }
}

void CDrillCut::AppendRawHolePolygons(CPolygonObjectsArray& out, EToleranceKind approximation,
                                      bool forceFilled) const
{
    if (!IsDefined()) return;
    const CDPoint2DArray circle = RawHoleCircle(approximation);
    if (circle.empty()) return;
    // Turned and flagged once: every hole is the same polygon moved.
    const CDPolygonWithHoles first = ShapePolygon(*this, circle, forceFilled);
    const CDrillHoles holes = GetHoles();
    out.reserve(out.size() + holes.GetCount());
    for (std::size_t i = 0; i < holes.GetCount(); ++i) {
        CDPolygonWithHoles& hole = out.emplace_back(first);
        // Only the outer contour is moved, which is enough as long as the shared polygon has no
        // inner ones.
        hole.GetOuter().GetPoints().Translate(CDDelta2D(holes.GetHole(i)));
    }
}

void CDrillCut::ExchangeToolPathConfig(CCutToolPathConfig& config)
{
    CBaseCut::ExchangeToolPathConfig(config);
    // Hole size and clearance depend on the configuration's tool width and units, so results built
    // with the old one no longer hold.
    SetValid(false);
}

// ---------------------------------------------------------------------------------------------
// Changes

void CDrillCut::Translate(const CDDelta2D& delta, bool /*forceRebuild*/)
{
    if (!IsDefined()) return;
    // The layout has to move along with the base class, because later rebuilds take the centres
    // from it. SetValid(false) is not needed here, unlike in Transform and Mirror.
    GetActiveLayout().Translate(delta);
    // The caller's request is not passed on: moving every hole alike keeps the outline's shape.
    CBaseCut::Translate(delta, false);
}

void CDrillCut::Transform(const CMatrix3DSlow& matrix)
{
    if (!IsDefined()) return;
    GetActiveLayout().Transform(matrix);
    SetValid(false);
}

void CDrillCut::Mirror(EMirrorAxis axis, const CDPoint2D& about)
{
    if (!IsDefined()) return;
    GetActiveLayout().Mirror(axis, about);
    SetValid(false);
}

void CDrillCut::Rotate(const CMatrix3DSlow& matrix, double angle)
{
    // Turning one hole changes nothing, so the base class is not called either.
    if (!IsDefined() || HasSingleHole()) return;
    if (m_layoutStyle == EDrillLayoutStyle::Grid)
        m_grid.SetAngle(m_grid.GetAngle() + angle);
    else
        m_radial.SetAngle(m_radial.GetAngle() + angle);
    CBaseCut::Rotate(matrix, angle);
}

// Scales the spacing of a pattern, not its holes: factors 2 and 1 on a grid with column spacing
// 1.5 give 3.0 and leave the rows alone. A ring stays round by using the larger factor, so radius
// 3 becomes 6. The diameter changes only for a single hole of typed size.
void CDrillCut::Scale(const CMatrix3DSlow& matrix, const CDScale2D& factors)
{
    if (!IsDefined()) return;
    const double larger = std::max(factors.GetX(), factors.GetY());
    if (HasSingleHole()) {
        if (m_useSpecified) m_diameter *= larger;
    } else if (m_layoutStyle == EDrillLayoutStyle::Grid) {
        // With a single column the spacing has no visible effect, so it is kept as it was.
        if (m_grid.GetColumnCount() > 1)
            m_grid.SetColumnSpacing(m_grid.GetColumnSpacing() * factors.GetX());
        if (m_grid.GetRowCount() > 1) m_grid.SetRowSpacing(m_grid.GetRowSpacing() * factors.GetY());
    } else {
        m_radial.SetRadius(m_radial.GetRadius() * larger);
    }
    CBaseCut::Scale(matrix, factors);
}

// ---------------------------------------------------------------------------------------------
// Persistence

CResultWMessages CDrillCut::WriteXML(CXmlMarkup& markup) const
{
    // Writes only the active layout, so the other two are not saved. LayoutStyle tells ReadXML
    // which layout the LayoutData element belongs to.
    return WriteKindElement(markup, CLASS_NAME, DATA_TAG, [&](CResultWMessages& result) {
        result &= markup.AddElement("LayoutStyle", ToFileNumber(m_layoutStyle));
        // The attribute goes onto the element just added; && skips it when adding failed, so it
        // cannot land on LayoutStyle.
        result &= markup.AddElement("Diameter", m_diameter) &&
                  markup.SetAttribute("UseSpecified", m_useSpecified ? 1 : 0);
        const bool entered = markup.AddElement("LayoutData") && markup.EnterElement();
        result &= entered;
        if (entered) {
            result &= GetActiveLayout().WriteXML(markup);
            // Leaving is tied to having entered, which keeps the markup's position balanced for
            // whatever is written next.
            result &= markup.LeaveElement();
        }
    });
}

bool CDrillCut::IsWithinFileLimits() const
{
    return CBaseCut::IsWithinFileLimits() && GetActiveLayout().GetOrigin().IsWithinFileLimits();
}

CResultWMessages CDrillCut::ReadXML(CXmlMarkup& markup)
{
    // Starting from the defaults keeps values of an earlier state from surviving where the file is
    // incomplete or the read fails.
    SetDefaults();
    CResultWMessages result;
    CXmlClassReader reader(markup, result, DATA_TAG, CXmlMissing::Required);
    if (!reader.EnterClassElement(CXmlSearch::FromFirstChild)) return result;

    // Read as a plain number first, so that an unknown code ends in an error message instead of an
    // invalid enum value.
    int style = ToFileNumber(m_layoutStyle);
    reader.ReadField("LayoutStyle", style);
    if (result.Succeeded() && reader.ReadField("Diameter", m_diameter)) {
        // An absent flag reads as 0: the holes are plunged.
        m_useSpecified = markup.GetChildAttributeInt("UseSpecified") != 0;
        LimitReadSize(result, DATA_TAG, "Diameter", m_diameter);
    }
    if (result.Succeeded()) {
        if (const auto code = CodeFromFileNumber<EDrillLayoutStyle>(style)) {
            // The style must be set before GetActiveLayout is called, because it decides which
            // layout reads the data.
            m_layoutStyle = *code;
            DrillCutData::CLayoutAbstract& layout = GetActiveLayout();
            reader.ReadObject("LayoutData",
                              [&layout](CXmlMarkup& xml) { return layout.ReadXML(xml); });
        } else {
            result.AddError(GetResourceString(kBadLayoutStyleText) + " : " + DATA_TAG);
        }
    }
    // The reads above have moved through the child elements; the base class has to search from the
    // start again.
    markup.ResetChildPosition();
    if (result.Succeeded()) result &= CBaseCut::ReadXML(markup);
    // Reached after errors as well, so the caller finds the markup back outside the class element.
    reader.LeaveClassElement();
    SetValid(false);
    return result;
}
