/*
 * Holds a mill tool's shape within usable limits, works out how wide it cuts at a given depth and
 * renders its tip as a square grid of heights. The end type steers nearly everything: setters for
 * values that depend on it zero or fix what the current type lacks, so the end type must be set
 * first. The matching getters mask again, because changing the type or reading a file can leave a
 * value the type does not use. Reading fills the members directly and limits them afterwards,
 * while Validate only reports what is still unusable and changes nothing.
 */
#include "machine/toolgeometry.h"

#include "core/constants.h"
#include "core/stringtable.h"
#include "core/units.h"
#include "core/xmlmarkup.h"
#include "machine/toolsupport.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <source_location>

namespace {

// A depth below this, in the geometry's own unit, cuts nothing with a round tip.
constexpr double kMinimumRoundDepth = 0.001;
// Flank angles are used up to this many degrees: steeper flanks would make tan grow without
// bound.
constexpr double kMaximumFlankAngle = 85.0;
// Below this flank angle (degrees) a V-bit is treated as cutting its full diameter at once.
constexpr double kMinimumFlankAngle = 3.0;

// Relies on the end types being consecutive numbers from END_FLAT to END_DRAG; HasFlutes and
// GetEndDescriptions depend on the same order.
bool IsValidEndType(int endType)
{
    return endType >= CMillToolGeometry::END_FLAT && endType <= CMillToolGeometry::END_DRAG;
}

// The range starts at PLUNGE_SIMPLE, so PLUNGE_DEFAULT, although listed by GetPlungeDescriptions,
// is not accepted as a tool's own type.
bool IsOwnPlungeType(int plungeType)
{
    return plungeType >= CMillToolGeometry::PLUNGE_SIMPLE &&
           plungeType <= CMillToolGeometry::PLUNGE_RAMP;
}

// A length kept finite and within ±MAX_LENGTH.
double LimitLength(double length)
{
    // Must come before the clamp, which would let a NaN through. Infinities also become 0 here,
    // not the maximum length.
    if (!std::isfinite(length)) {
        TraceToolValue("Tool length set to a value that is not a number.");
        return 0.0;
    }
    // The limit is a bare number that takes no account of the geometry's unit, so it is the same
    // figure for inches and millimetres.
    return std::clamp(length, -CMillToolGeometry::MAX_LENGTH, CMillToolGeometry::MAX_LENGTH);
}

// A length kept finite, within MAX_LENGTH and not below 0; a negative value is traced with
// negativeTrace (as set where) and becomes 0.
double LimitSize(double length, const char* negativeTrace,
                 std::source_location where = std::source_location::current())
{
    length = LimitLength(length);
    if (length < 0.0) {
        // The default argument is evaluated where LimitSize is called, so the trace points at the
        // setter instead of this helper.
        TraceToolValue(negativeTrace, where);
        length = 0.0;
    }
    return length;
}

// The square root of a value that rounding may have pushed just below 0.
double SafeSqrt(double value)
{
    return std::sqrt(std::max(value, 0.0));
}

// The flank angle clamped to the range the width and the Z map work with, in degrees.
double FlankAngle(double angle)
{
    // An angle of 90 degrees, which SetAngle accepts, is therefore calculated as 85, a slope of
    // about 11.4.
    return std::clamp(angle, 0.0, kMaximumFlankAngle);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// CToolHeadZMap

std::size_t CMillToolGeometry::CToolHeadZMap::IndexOf(int row, int column) const
{
    // Row and column count from the centre cell, which is (0, 0), and cells are stored row by row.
    // With side 5 and half size 2, (-2, -2) is index 0, (0, 0) is 12 and (2, 2) is 24.
    const int half = GetHalfSize();
    // The column needs its own check: one step too far lands in the next row, an index that the
    // range check of at() would accept.
    assert(m_size > 0 && row >= -half && row <= half && column >= -half && column <= half &&
           "Z map cell outside the map");
    return static_cast<std::size_t>(half + column) +
           static_cast<std::size_t>(half + row) * static_cast<std::size_t>(m_size);
}

const CMillToolGeometry::CToolHeadZMap::CZMap&
CMillToolGeometry::CToolHeadZMap::GetCell(int row, int column) const
{
    return m_cells.at(IndexOf(row, column));
}

CMillToolGeometry::CToolHeadZMap::CZMap& CMillToolGeometry::CToolHeadZMap::Cell(int row, int column)
{
    return m_cells.at(IndexOf(row, column));
}

// Discards the old contents: every cell is default again, even when the side stays the same. The
// side must be odd so that one cell lies exactly on the tool axis; 0 gives an empty map.
void CMillToolGeometry::CToolHeadZMap::Reset(int side)
{
    assert(side == 0 || (side > 0 && side % 2 == 1 && side <= MAX_ZMAP_SIDE));
    if (side < 0 || side > MAX_ZMAP_SIDE) side = 0;
    if (side > 0 && side % 2 == 0) ++side;
    m_size = side;
    m_cells.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), CZMap{});
}

// ---------------------------------------------------------------------------------------------
// End types

bool CMillToolGeometry::HasFlutes(int endType)
{
    assert(IsValidEndType(endType) && "unknown end type");
    return endType >= END_FLAT && endType <= END_VBIT_BALL_TIP;
}

bool CMillToolGeometry::CanPlunge(int endType)
{
    assert(IsValidEndType(endType) && "unknown end type");
    return endType != END_DRAG;
}

// The ball with a flat tip has a tip diameter but no angle, and the plain V-bit an angle but no
// tip diameter, so this and HasTipDiameter must be asked separately.
bool CMillToolGeometry::HasAngle(int endType)
{
    assert(IsValidEndType(endType) && "unknown end type");
    return endType == END_VBIT || endType == END_VBIT_FLAT_TIP || endType == END_VBIT_BALL_TIP;
}

bool CMillToolGeometry::HasTipDiameter(int endType)
{
    assert(IsValidEndType(endType) && "unknown end type");
    return endType == END_BALL_FLAT_TIP || endType == END_VBIT_FLAT_TIP ||
           endType == END_VBIT_BALL_TIP;
}

// The position in the table decides the type: the counter starts at END_FLAT and goes up with each
// name, so a name inserted in the middle would shift all later ones to the wrong type.
void CMillToolGeometry::GetEndDescriptions(std::vector<CToolEndDescription>& descriptions)
{
    // End types 1 to 7 in order, each with its string number.
    static constexpr unsigned kNames[] = {614, 612, 613, 615, 617, 616, 499};
    descriptions.clear();
    int endType = END_FLAT;
    for (const unsigned name : kNames)
        descriptions.push_back({GetResourceString(name), endType++});
}

void CMillToolGeometry::GetPlungeDescriptions(std::vector<CPlungeDescription>& descriptions)
{
    // Plunge types 0 to 3 in order, each with its string number.
    static constexpr unsigned kNames[] = {483, 864, 446, 705};
    descriptions.clear();
    int plungeType = PLUNGE_DEFAULT;
    for (const unsigned name : kNames)
        descriptions.push_back({GetResourceString(name), plungeType++});
}

// ---------------------------------------------------------------------------------------------
// Getters

double CMillToolGeometry::GetFreeLengthIn(ELengthUnit units) const
{
    return CUnits::ConvertLength(GetFreeLength(), m_units, units);
}

// Masks the stored length, which SetEndType leaves alone: a mill switched to a drag tool reports
// 0, and its old length again when switched back, unless SetCuttingLength was called in between.
double CMillToolGeometry::GetCuttingLength() const
{
    return HasFlutes(m_endType) ? m_cuttingLength : 0.0;
}

double CMillToolGeometry::GetCuttingLengthIn(ELengthUnit units) const
{
    // Converts the masked value from GetCuttingLength, not the member, so both getters agree for a
    // tool without flutes.
    return CUnits::ConvertLength(GetCuttingLength(), m_units, units);
}

double CMillToolGeometry::GetMainDiameterIn(ELengthUnit units) const
{
    return CUnits::ConvertLength(GetMainDiameter(), m_units, units);
}

double CMillToolGeometry::GetTipDiameter() const
{
    return HasTipDiameter(m_endType) ? m_tipDiameter : 0.0;
}

double CMillToolGeometry::GetTipDiameterIn(ELengthUnit units) const
{
    return CUnits::ConvertLength(GetTipDiameter(), m_units, units);
}

double CMillToolGeometry::GetAngle() const
{
    return HasAngle(m_endType) ? m_angle : 0.0;
}

double CMillToolGeometry::GetStepoverIn(ELengthUnit units) const
{
    return CUnits::ConvertLength(GetStepover(), m_units, units);
}

// A drag tool reports 90 whatever is stored, since a file may hold another angle for it.
int CMillToolGeometry::GetRampAngle() const
{
    return CanPlunge(m_endType) ? m_rampAngle : 90;
}

int CMillToolGeometry::GetPlungeType() const
{
    return CanPlunge(m_endType) ? m_plungeType : PLUNGE_SIMPLE;
}

// ---------------------------------------------------------------------------------------------
// Setters

void CMillToolGeometry::SetEndType(int endType)
{
    if (!IsValidEndType(endType)) {
        TraceToolValue("Tool end type set to invalid value.");
        endType = END_FLAT;
    }
    m_endType = endType;
    // Unlike the cutting length, tip diameter and angle, these two are overwritten, so switching
    // to a drag tool and back does not restore the earlier ramp angle and plunge type.
    if (!CanPlunge(m_endType)) {
        m_rampAngle = 90;
        m_plungeType = PLUNGE_SIMPLE;
    }
}

void CMillToolGeometry::SetFreeLength(double length)
{
    // A negative free length is kept, unlike the other sizes; Validate then refuses it.
    m_freeLength = LimitLength(length);
}

void CMillToolGeometry::SetCuttingLength(double length)
{
    length = LimitSize(length, "Tool cut length set to negative value.");
    m_cuttingLength = HasFlutes(m_endType) ? length : 0.0;
}

void CMillToolGeometry::SetMainDiameter(double diameter)
{
    m_mainDiameter = LimitSize(diameter, "Tool diameter set to negative value.");
}

void CMillToolGeometry::SetTipDiameter(double diameter)
{
    diameter = LimitLength(diameter);
    // A negative tip diameter becomes 0 without a trace.
    m_tipDiameter = HasTipDiameter(m_endType) && diameter > 0.0 ? diameter : 0.0;
}

void CMillToolGeometry::SetAngle(double degrees)
{
    // Written as a negated range so that a NaN, which fails both comparisons, enters the branch
    // and ends as 0.
    if (!(degrees >= 0.0 && degrees <= 90.0)) {
        TraceToolValue("Tool angle set to invalid value.");
        degrees = degrees > 90.0 ? 90.0 : 0.0;
    }
    m_angle = HasAngle(m_endType) ? degrees : 0.0;
}

void CMillToolGeometry::SetStepover(double stepover)
{
    m_stepover = LimitSize(stepover, "Tool stepover set to negative value.");
}

void CMillToolGeometry::SetRampAngle(int degrees)
{
    // Angles of 1 to 4 degrees are raised to 5 without a trace; only values outside 1 to 90 are
    // traced.
    if (degrees <= 0 || degrees > 90) TraceToolValue("Tool ramp angle set to invalid value.");
    // Ramps flatter than 5 degrees take too long to reach depth to be useful.
    m_rampAngle = CanPlunge(m_endType) ? std::clamp(degrees, 5, 90) : 90;
}

void CMillToolGeometry::SetPlungeType(int plungeType)
{
    if (!IsOwnPlungeType(plungeType)) {
        TraceToolValue("Tool plunge type set to invalid value.");
        plungeType = PLUNGE_SIMPLE;
    }
    m_plungeType = CanPlunge(m_endType) ? plungeType : PLUNGE_SIMPLE;
}

void CMillToolGeometry::SetUnits(ELengthUnit units)
{
    assert(IsKnownFileCode(units) && "unknown length unit");
    // Any value other than millimetres is stored as inches, so m_units holds one of these two. The
    // lengths keep their numbers: a diameter of 6 inches becomes 6 millimetres.
    m_units = units == ELengthUnit::Millimetres ? ELengthUnit::Millimetres : ELengthUnit::Inches;
}

// ---------------------------------------------------------------------------------------------
// Cut width

double CMillToolGeometry::GetCutWidthAtDepth(double depth, ELengthUnit units) const
{
    // All the work is done in the geometry's own unit and only the result is converted back. The
    // negated test also gives 0 for a depth that is NaN.
    const double d = CUnits::ConvertLength(depth, units, m_units);
    if (!(d > 0.0)) return 0.0;

    const double diameter = m_mainDiameter;
    const double radius = diameter / 2.0;
    const double tip = m_tipDiameter;
    const double tipRadius = tip / 2.0;
    const double angle = FlankAngle(m_angle);
    const double slope = std::tan(angle * kDegreesToRadians);

    // The width a cone cuts whose flank starts at radius `start` (flat or round tip) at the height
    // `height` above its point.
    const auto coneWidth = [&](double height, double start) {
        // The angle is measured from the horizontal, so flatter flanks widen faster. At 45
        // degrees, a height of 2 with a start radius of 1 gives a half width of 3 and a width of
        // 6. The test for small angles also keeps a slope of 0 out of the division.
        if (angle < kMinimumFlankAngle) return diameter;
        const double half = height / slope + start;
        return half > radius ? diameter : 2.0 * half;
    };

    double width = 0.0;
    switch (m_endType) {
    case END_FLAT:
        width = diameter;
        break;
    case END_BALL:
        // Half the chord of the ball at depth d is the root of d * (diameter - d): diameter 10 at
        // depth 2 gives 2 * sqrt(16) = 8. From the radius down the full diameter cuts.
        if (d >= radius)
            width = diameter;
        else if (d >= kMinimumRoundDepth)
            width = 2.0 * SafeSqrt(d * (diameter - d));
        break;
    case END_BALL_FLAT_TIP:
        // For diameter 10 and tip 6 the flat removes 5 - sqrt(25 - 9) = 1 from the ball, so depth
        // 1 counts as ball depth 2 and cuts 8 wide. Near depth 0 the formula gives 6, which joins
        // up with the tip width used here.
        if (d < kMinimumRoundDepth) {
            width = tip;
        } else {
            // The depth measured from the bottom of the full ball that the flat tip cuts off.
            const double ballDepth =
                d + (radius - SafeSqrt(radius * radius - tipRadius * tipRadius));
            width =
                ballDepth >= radius ? diameter : 2.0 * SafeSqrt(ballDepth * (diameter - ballDepth));
        }
        break;
    case END_VBIT:
        width = coneWidth(d, 0.0);
        break;
    case END_VBIT_FLAT_TIP:
        width = coneWidth(d, tipRadius);
        break;
    case END_VBIT_BALL_TIP:
        // The round tip acts as a ball down to its radius, where its width equals the tip
        // diameter; the cone takes over from that same width, so there is no jump.
        if (d <= tipRadius)
            width = d < kMinimumRoundDepth ? 0.0 : 2.0 * SafeSqrt(d * (tip - d));
        else
            width = coneWidth(d - tipRadius, tipRadius);
        break;
    case END_DRAG:
        break;
    default:
        assert(false && "unknown end type");
        break;
    }
    return CUnits::ConvertLength(width, m_units, units);
}

// ---------------------------------------------------------------------------------------------
// Tool-head Z map

bool CMillToolGeometry::BuildToolHeadZMap(CToolHeadZMap& map, double resolution,
                                          ELengthUnit units) const
{
    // A drag tool succeeds with an empty map, so a true result does not promise that there are
    // cells.
    if (m_endType == END_DRAG) {
        map.Reset(0);
        return true;
    }

    const double diameter = CUnits::ConvertLength(m_mainDiameter, m_units, units);
    const double tip = CUnits::ConvertLength(m_tipDiameter, m_units, units);
    const double radius = diameter / 2.0;
    const double tipRadius = tip / 2.0;

    // The resolution is in cells per unit of length. Diameter 10 at resolution 2 gives 20.5, cut
    // to 20 and raised to the odd side 21, with half 10.
    const double cells = diameter * resolution + 0.5;
    // Tested while still a double, because converting a value too large for an int is undefined
    // behaviour.
    if (!std::isfinite(cells) || cells >= MAX_ZMAP_SIDE + 1.0) {
        map.Reset(0);
        return false;
    }
    int side = cells > 1.0 ? static_cast<int>(cells) : 1;
    if (side % 2 == 0) ++side;
    // Making the side odd may have taken it past the limit, which can happen if the limit is even.
    if (side > MAX_ZMAP_SIDE) {
        map.Reset(0);
        return false;
    }
    map.Reset(side);
    const int half = (side - 1) / 2;

    const double angle = FlankAngle(m_angle);
    // A slope of 0 leaves the cone part flat, in keeping with GetCutWidthAtDepth, which lets such
    // a tool cut its full diameter at once.
    const double slope = angle >= kMinimumFlankAngle ? std::tan(angle * kDegreesToRadians) : 0.0;
    // The tip radius counted in cells.
    const double tipCells = tip * resolution / 2.0;
    // How far the flat tip of a ball cuts the ball short.
    const double ballCutOff = radius - SafeSqrt(radius * radius - tipRadius * tipRadius);

    for (int i = -half; i <= half; ++i) {
        for (int j = -half; j <= half; ++j) {
            const int m = i * i + j * j;
            double height = 0.0;
            // The centre cell stays at 0. Skipping it also avoids dividing by zero when the side
            // is 1 and half is 0. A flat end keeps 0 in all cells.
            if (m_endType != END_FLAT && m != 0) {
                // The last cell of the middle row lies exactly on the main radius: the cell
                // distance is scaled by a ratio that is exactly 1 there.
                const double r = radius * (std::sqrt(static_cast<double>(m)) / half);
                // Heights are 0 at the tip and grow more negative towards the rim. With radius 5
                // and half 10, the cell six columns out has r = 3 and height -(5 - 4) = -1. Corner
                // cells beyond the radius get -radius.
                const double ball =
                    r < radius ? -(radius - SafeSqrt(radius * radius - r * r)) : -radius;
                const bool onTip = m <= tipCells * tipCells;
                switch (m_endType) {
                case END_BALL:
                    height = ball;
                    break;
                case END_BALL_FLAT_TIP:
                    // Adding the cut-off moves the zero height from the ball's missing point to
                    // the flat. With radius 5 and tip 6, r = 4 gives -2 + 1 = -1.
                    height = onTip ? 0.0 : ball + ballCutOff;
                    break;
                case END_VBIT:
                    height = -r * slope;
                    break;
                case END_VBIT_FLAT_TIP:
                    height = onTip ? 0.0 : -(r - tipRadius) * slope;
                    break;
                case END_VBIT_BALL_TIP:
                    // Sphere and cone both give -tipRadius where they meet, so the surface is
                    // continuous there.
                    if (r < tipRadius)
                        height = -(tipRadius - SafeSqrt(tipRadius * tipRadius - r * r));
                    else if (r == tipRadius)
                        height = -tipRadius;
                    else
                        height = -tipRadius - (r - tipRadius) * slope;
                    break;
                default:
                    assert(false && "unknown end type");
                    break;
                }
            }
            CToolHeadZMap::CZMap& cell = map.Cell(i, j);
            // Heights above the tip, and any that is not a number, count as the tip.
            cell.height = height < 0.0 ? height : 0.0;
            // Corner cells get a height too, so users of the map must check this flag. With half
            // 10, cell (6, 8) is inside at exactly 100 and (8, 8), at 128, is not.
            cell.inside = m <= half * half;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Validation

CResultWMessages CMillToolGeometry::Validate() const
{
    // Tests the stored members, not the masked getters, and collects every error instead of
    // stopping at the first.
    CResultWMessages result;
    if (m_mainDiameter <= 0.0) result.AddError(919);
    if (m_freeLength <= 0.0) result.AddError(926);
    // Equal lengths pass: a tool may have flutes along its whole free length.
    if (m_cuttingLength > m_freeLength) result.AddError(927);
    if (HasFlutes(m_endType) && m_cuttingLength <= 0.0) result.AddError(914);
    if (HasTipDiameter(m_endType)) {
        if (m_tipDiameter < 0.0)
            result.AddError(932);
        else if (m_tipDiameter > m_mainDiameter)
            result.AddError(933);
    }
    if (HasAngle(m_endType) && m_angle < 0.0) result.AddError(913);
    if (CanPlunge(m_endType)) {
        // Accepts 1 to 4 degrees, which SetRampAngle would raise to 5 but a file may contain.
        if (m_rampAngle < 1 || m_rampAngle > 90) result.AddError(827);
    } else if (m_plungeType != PLUNGE_SIMPLE) {
        // The setters force PLUNGE_SIMPLE on a drag tool, but a file can bring in another type,
        // which is reported here.
        result.AddError(830);
    }
    // Only a drag tool needs a stepover above 0; a missing or zero one is no error for the other
    // end types.
    if (m_endType == END_DRAG && m_stepover <= 0.0) result.AddError(1155);
    return result;
}

// ---------------------------------------------------------------------------------------------
// XML

CResultWMessages CMillToolGeometry::WriteXML(CXmlMarkup& markup) const
{
    CResultWMessages result;
    if (!AddClassElement(markup, DATA_TAG)) {
        // Nothing was entered, so this path must not call LeaveElement.
        result &= false;
        return result;
    }
    // Stored members are written, including values the end type masks, so they survive a save and
    // load. The length unit is not written; CMillToolConfiguration applies it after reading, from
    // the tool's rate unit.
    result &= markup.AddElement("EndType", m_endType);
    result &= AddToolDouble(markup, "FreeLength", m_freeLength, 4);
    result &= AddToolDouble(markup, "CuttingLength", m_cuttingLength, 4);
    result &= AddToolDouble(markup, "MainDiameter", m_mainDiameter, 4);
    result &= AddToolDouble(markup, "TipDiameter", m_tipDiameter, 4);
    result &= AddToolDouble(markup, "Angle", m_angle, 1);
    result &= AddToolDouble(markup, "Stepover", m_stepover, 4);
    result &= markup.AddElement("RampAngle", m_rampAngle);
    result &= markup.AddElement("Plunge", m_plungeType);
    result &= markup.LeaveElement();
    return result;
}

CResultWMessages CMillToolGeometry::ReadXML(CXmlMarkup& markup)
{
    CResultWMessages result;
    CXmlClassReader reader(markup, result, DATA_TAG, CXmlMissing::Reported);
    // When the element is missing, the geometry keeps its former values.
    if (!reader.EnterClassElement(CXmlSearch::FromFirstChild)) return result;
    // Fields bypass the setters, which would zero values the end type does not use. That makes the
    // LimitReadValues call at the end essential: until then the members can hold anything the file
    // contains.
    reader.ReadField("EndType", m_endType);
    reader.ReadField("FreeLength", m_freeLength);
    reader.ReadField("CuttingLength", m_cuttingLength);
    reader.ReadField("MainDiameter", m_mainDiameter);
    reader.ReadField("TipDiameter", m_tipDiameter);
    reader.ReadField("Angle", m_angle);
    reader.ReadField("Stepover", m_stepover, CXmlMissing::Optional);
    reader.ReadField("RampAngle", m_rampAngle);
    reader.ReadField("Plunge", m_plungeType);
    reader.LeaveClassElement();
    LimitReadValues(result);
    return result;
}

void CMillToolGeometry::LimitReadValues(CResultWMessages& result)
{
    // The limits of the setters; values that only the getters mask (a tip diameter kept on a
    // flat end mill) stay as the file has them.
    ReplaceReadValue(result, DATA_TAG, "EndType", m_endType, END_FLAT, END_DRAG, END_FLAT);
    LimitReadValue(result, DATA_TAG, "FreeLength", m_freeLength, -MAX_LENGTH, MAX_LENGTH);
    LimitReadValue(result, DATA_TAG, "CuttingLength", m_cuttingLength, 0.0, MAX_LENGTH);
    LimitReadValue(result, DATA_TAG, "MainDiameter", m_mainDiameter, 0.0, MAX_LENGTH);
    LimitReadValue(result, DATA_TAG, "TipDiameter", m_tipDiameter, 0.0, MAX_LENGTH);
    LimitReadValue(result, DATA_TAG, "Angle", m_angle, 0.0, 90.0);
    LimitReadValue(result, DATA_TAG, "Stepover", m_stepover, 0.0, MAX_LENGTH);
    // Angles of 1 to 4 stay as read; 0 or less becomes 5 and 120 becomes 90. The value read is
    // saved first because the message needs both old and new.
    if (m_rampAngle <= 0 || m_rampAngle > 90) {
        const int read = m_rampAngle;
        m_rampAngle = m_rampAngle > 90 ? 90 : 5;
        AddReplacedValue(result, DATA_TAG, "RampAngle", read, m_rampAngle);
    }
    ReplaceReadValue(result, DATA_TAG, "Plunge", m_plungeType, PLUNGE_SIMPLE, PLUNGE_RAMP,
                     PLUNGE_SIMPLE);
}
