/*
 * Adds height, width and thickness to the common part settings and implements the rectangular and
 * the round kind on top of them. Both ways into a usable part, ApplyConfig and a successful
 * ReadKindXML, end in ApplySimpleConfig, which validates the record, stores it and builds the
 * outline from the same sizes. The kinds differ in the outline they create and the polygon they
 * return; checks, storage and XML are shared. In XML the layers nest: the kind's element holds the
 * sizes' element, which holds the base settings. Sizes are kept both here and as the base extents,
 * and SetSimpleConfig keeps the two equal.
 */
#include "cuts/parts/simplepart.h"

#include "core/stringtable.h"
#include "core/xmlmarkup.h"
#include "geometry/oval.h"
#include "geometry/polygonwithholes.h"
#include "geometry/primitives3d.h"
#include "geometry/rect.h"
#include "machine/toolsupport.h"

#include <cassert>
#include <cmath>
#include <utility>

namespace {

// String-table texts of the size checks.
constexpr unsigned kDepthCloseToThicknessText = 662;
constexpr unsigned kHeightVeryLargeText = 667;
constexpr unsigned kHeightSmallText = 668;
constexpr unsigned kHeightTooSmallText = 669;
constexpr unsigned kThicknessLargeText = 674;
constexpr unsigned kThicknessSmallText = 675;
constexpr unsigned kThicknessTooSmallText = 676;
constexpr unsigned kWidthVeryLargeText = 677;
constexpr unsigned kWidthSmallText = 678;
constexpr unsigned kWidthTooSmallText = 679;
// The names of the values a file's problems speak of, as the part's window shows them.
constexpr unsigned kWidthName = 2030;
constexpr unsigned kHeightName = 2031;
constexpr unsigned kThicknessName = 2032;
constexpr unsigned kDefaultCutDepthName = 2033;

// The sizes a part of a usual router table has, in inches and millimetres; beyond them a value
// is probably a typing mistake or a wrong unit.
struct CSizeLimits
{
    // Neither limit is itself unusual: only a value below small or above large draws a warning.
    double small;
    double large;
};
// The unit decides what is unusual: a side of 120 is reported as very large in inches but is
// ordinary in millimetres.
constexpr CSizeLimits kSideLimitsInches{1.0, 100.0};
constexpr CSizeLimits kSideLimitsMillimetres{25.0, 2500.0};
constexpr CSizeLimits kThicknessLimitsInches{0.1, 10.0};
constexpr CSizeLimits kThicknessLimitsMillimetres{4.0, 250.0};

// A size not above its minimum, or not a finite number, is one the part cannot take as it
// stands: validation raises it (AtLeast), and the size checks call it too small.
[[nodiscard]] bool IsUsableSize(double value, double minimum)
{
    // NaN fails the comparison and infinity fails the second test. A value equal to the minimum is
    // also refused, though AtLeast then returns the same number.
    return value > minimum && std::isfinite(value);
}

// The checks of one side (height or width): too small, else small; then very large.
void CheckSide(CResultWMessages& result, double value, double minimum, const CSizeLimits& limits,
               unsigned tooSmall, unsigned small, unsigned veryLarge)
{
    // The small warning is tried only for usable sizes, so one side never gets both messages.
    if (!IsUsableSize(value, minimum))
        result.AddError(tooSmall);
    else if (value < limits.small)
        result.AddWarning(small);
    // Infinity is excluded because the first test has already reported it as an error; without
    // this it would be called too small and very large at once.
    if (std::isfinite(value) && value > limits.large) result.AddWarning(veryLarge);
}

// The size the part takes: the one given when it can, else the minimum.
[[nodiscard]] double AtLeast(double value, double minimum)
{
    return IsUsableSize(value, minimum) ? value : minimum;
}

// Names each value of a record read from a file that validation replaces (a size below its
// minimum, a negative default cut depth), with the value read and the value used: a damaged file
// opens, but never with a size or depth other than its own unsaid.
void NameReplacedValues(CResultWMessages& result, const CSimplePartAbstract::CConfig& read)
{
    // Runs the same Validate that ApplySimpleConfig uses, on a copy, so the values named are
    // exactly those the part will take.
    CSimplePartAbstract::CConfig taken(read);
    taken.Validate();
    // Pairs each name with the value before and after validation, which lets one loop handle all
    // four.
    const struct
    {
        unsigned name;
        double read;
        double taken;
    } values[] = {{kHeightName, read.Height, taken.Height},
                  {kWidthName, read.Width, taken.Width},
                  {kThicknessName, read.Thickness, taken.Thickness},
                  {kDefaultCutDepthName, read.DefaultCutDepth, taken.DefaultCutDepth}};
    // A value that validation leaves alone compares equal and stays silent. A depth of -0.5
    // becomes 0 and gives one warning that names both numbers.
    for (const auto& value : values)
        if (value.read != value.taken)
            result.AddWarning(ReplacedValueMessage(GetResourceString(value.name),
                                                   FormatXmlShortestDouble(value.read),
                                                   FormatXmlShortestDouble(value.taken)));
}

// Fills a part's outline array with one closed, filled polygon without holes.
void SetOutlinePolygon(CPolygonObjectsArray& out, CDPoint2DArray points)
{
    CDPolygonWithHoles polygon;
    // Moved straight into the polygon's own array, so the points are not copied.
    polygon.GetOuter().GetPoints() = std::move(points);
    polygon.SetClosedFilled(true, true);
    // Whatever the caller had in the array is dropped, which leaves this polygon as the first and
    // only entry; GetStock takes the first.
    out.clear();
    out.push_back(std::move(polygon));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// CSimplePartAbstract::CConfig

CSimplePartAbstract::CConfig::CConfig()
    : CBasePart::CConfig(0.1, 2, 0, ELengthUnit::Inches, 0, {}, CDPoint2D(0.0, 0.0), false, {})
{}

// Stores the sizes unvalidated, unlike the constructors of the two kinds. ReadKindXML relies on
// this to compare what was read with what will be used. Height comes before width here, while
// SetExtents takes width first, and the compiler cannot notice a swap.
CSimplePartAbstract::CConfig::CConfig(double height, double width, double thickness,
                                      double defaultCutDepth, int xyOriginType, int zOrigin,
                                      ELengthUnit units, int material, std::string defaultToolID,
                                      const CDPoint2D& originOffset, bool useOriginOffset,
                                      std::string name)
    : CBasePart::CConfig(defaultCutDepth, xyOriginType, zOrigin, units, material,
                         std::move(defaultToolID), originOffset, useOriginOffset, std::move(name)),
      Height(height),
      Width(width),
      Thickness(thickness)
{}

// Replaces values instead of reporting them; whoever must tell the user has to compare before and
// after, as NameReplacedValues does.
void CSimplePartAbstract::CConfig::Validate()
{
    Height = AtLeast(Height, MIN_HEIGHT);
    Width = AtLeast(Width, MIN_WIDTH);
    Thickness = AtLeast(Thickness, MIN_THICKNESS);
    CBasePart::CConfig::Validate();
}

// The base operator is not virtual, so comparing two such records through base references looks at
// the common settings only and ignores the sizes.
bool CSimplePartAbstract::CConfig::operator==(const CConfig& other) const
{
    return Height == other.Height && Width == other.Width && Thickness == other.Thickness &&
           CBasePart::CConfig::operator==(other);
}

CRectangularPart::CConfig::CConfig(double height, double width, double thickness,
                                   double defaultCutDepth, int xyOriginType, int zOrigin,
                                   ELengthUnit units, int material, std::string defaultToolID,
                                   const CDPoint2D& originOffset, bool useOriginOffset,
                                   std::string name)
    : CSimplePartAbstract::CConfig(height, width, thickness, defaultCutDepth, xyOriginType, zOrigin,
                                   units, material, std::move(defaultToolID), originOffset,
                                   useOriginOffset, std::move(name))
{
    // A record built from values is thus usable from the start, but fields assigned later are not
    // covered until Validate runs again. The qualified name settles which version runs while the
    // object is still under construction.
    CSimplePartAbstract::CConfig::Validate();
}

CRoundPart::CConfig::CConfig(double height, double width, double thickness, double defaultCutDepth,
                             int xyOriginType, int zOrigin, ELengthUnit units, int material,
                             std::string defaultToolID, const CDPoint2D& originOffset,
                             bool useOriginOffset, std::string name)
    : CSimplePartAbstract::CConfig(height, width, thickness, defaultCutDepth, xyOriginType, zOrigin,
                                   units, material, std::move(defaultToolID), originOffset,
                                   useOriginOffset, std::move(name))
{
    // As for the rectangular kind, sizes the part cannot take have already been replaced when the
    // constructor returns.
    CSimplePartAbstract::CConfig::Validate();
}

// ---------------------------------------------------------------------------------------------
// CSimplePartAbstract

void CSimplePartAbstract::ValidateSimpleConfig(CResultWMessages& result,
                                               const CConfig& config) const
{
    // The common checks run first, so their messages come before those on height, thickness and
    // width.
    ValidateConfig(result, config);

    // Any unit other than inches is measured against the millimetre limits.
    const bool inches = config.Units == ELengthUnit::Inches;
    const CSizeLimits& sideLimits = inches ? kSideLimitsInches : kSideLimitsMillimetres;
    const CSizeLimits& thicknessLimits =
        inches ? kThicknessLimitsInches : kThicknessLimitsMillimetres;

    CheckSide(result, config.Height, MIN_HEIGHT, sideLimits, kHeightTooSmallText, kHeightSmallText,
              kHeightVeryLargeText);

    // Equality is included: a depth of 0.75 in stock 0.75 thick is reported, a depth of 0.5 is
    // not. Both values are in the record's unit, so no conversion is needed.
    if (config.Thickness <= config.DefaultCutDepth) result.AddWarning(kDepthCloseToThicknessText);

    // The three cases exclude each other, so thickness adds at most one message here. An infinite
    // thickness is caught by the first test and never reaches the large one.
    if (!IsUsableSize(config.Thickness, MIN_THICKNESS))
        result.AddError(kThicknessTooSmallText);
    else if (config.Thickness < thicknessLimits.small)
        result.AddWarning(kThicknessSmallText);
    else if (config.Thickness > thicknessLimits.large)
        result.AddWarning(kThicknessLargeText);

    CheckSide(result, config.Width, MIN_WIDTH, sideLimits, kWidthTooSmallText, kWidthSmallText,
              kWidthVeryLargeText);
}

// Stores whatever it is given and reports negative values only through its result, so validation
// has to come first.
bool CSimplePartAbstract::SetSimpleConfig(const CConfig& config)
{
    const bool settings = SetConfig(config);
    m_simpleHeight = config.Height;
    m_simpleWidth = config.Width;
    m_simpleThickness = config.Thickness;
    // The base needs its own copy for the outline polygon, the origin and the stock, while the
    // members above serve the XML and GetSimpleConfig. Changing one set alone would make the saved
    // part differ from the one machined.
    SetExtents(config.Width, config.Height, config.Thickness);
    return settings && !(config.Height < 0.0) && !(config.Width < 0.0) && !(config.Thickness < 0.0);
}

void CSimplePartAbstract::GetSimpleConfig(CConfig& out) const
{
    out.Height = m_simpleHeight;
    out.Width = m_simpleWidth;
    out.Thickness = m_simpleThickness;
    // Adds the common settings; together with the sizes above this fills the whole record.
    GetConfig(out);
}

CResultWMessages CSimplePartAbstract::ReadXML(CXmlMarkup& xml)
{
    CResultWMessages result;
    // Only the members for the sizes are filled in this layer; the base extents keep their old
    // values until ApplySimpleConfig runs.
    CXmlClassReader reader(xml, result, MakeDataTag(CLASS_NAME), CXmlMissing::Required);
    if (!reader.EnterClassElement(CXmlSearch::FromFirstChild)) return result;
    // The XML layer refuses sizes that are not finite numbers, so none is ever stored.
    if (reader.ReadField("Height", m_simpleHeight) && reader.ReadField("Width", m_simpleWidth) &&
        reader.ReadField("Thickness", m_simpleThickness))
        result &= CBasePart::ReadXML(xml);
    // Also reached when a size was missing, in which case the base settings were not read at all.
    reader.LeaveClassElement();
    return result;
}

CResultWMessages CSimplePartAbstract::WriteXML(CXmlMarkup& xml) const
{
    CheckValid();
    if (!AddClassElement(xml, MakeDataTag(CLASS_NAME))) return CResultWMessages(false);
    CResultWMessages result;
    result &= xml.AddElement("Height", m_simpleHeight);
    result &= xml.AddElement("Width", m_simpleWidth);
    result &= xml.AddElement("Thickness", m_simpleThickness);
    // Written before this element is left, because the reader looks for the base element among its
    // children. The qualified call keeps the virtual WriteXML from starting again at the kind.
    result &= CBasePart::WriteXML(xml);
    result &= xml.LeaveElement();
    return result;
}

CResultWMessages CSimplePartAbstract::ReadKindXML(CXmlMarkup& xml, const char* className)
{
    CResultWMessages result;
    CXmlClassReader reader(xml, result, MakeDataTag(className), CXmlMissing::Required);
    if (!reader.EnterClassElement(CXmlSearch::FromFirstChild)) return result;
    // The qualified name is essential: a virtual call would reach the kind's override, which calls
    // this method again without end.
    result &= CSimplePartAbstract::ReadXML(xml);
    reader.LeaveClassElement();
    // After a failed read the extents and the outline stay as they were, since only a complete
    // record is applied.
    if (result.Succeeded()) {
        // Holds the values exactly as read, still unvalidated, so that the replacements can be
        // named.
        const CConfig read(m_simpleHeight, m_simpleWidth, m_simpleThickness, GetDefaultCutDepth(),
                           GetXYOriginType(), GetZOrigin(), GetUnits(), GetMaterial(),
                           GetDefaultToolID(), GetOriginOffset(), GetUseOriginOffset(), GetName());
        NameReplacedValues(result, read);
        // Validates once more, then sets extents and outline; from here on the part is consistent.
        ApplySimpleConfig(read);
    }
    return result;
}

CResultWMessages CSimplePartAbstract::WriteKindXML(CXmlMarkup& xml, const char* className) const
{
    CheckValid();
    // Writes the outer element that names the kind, so that a reader can tell which class to
    // create before it reads the contents.
    if (!AddClassWrapper(xml, NEW_PART_TAG, className)) return CResultWMessages(false);
    CResultWMessages result;
    if (AddClassElement(xml, MakeDataTag(className))) {
        result &= CSimplePartAbstract::WriteXML(xml);
        result &= xml.LeaveElement();
    } else {
        result &= false;
    }
    // Closes the outer element even when the inner one could not be added, so the caller's
    // position is restored either way.
    result &= xml.LeaveElement();
    return result;
}

void CSimplePartAbstract::CheckValid() const
{
    AssertValid();
}

// The one place where settings, extents and outline are brought into step. It calls the virtual
// NewOutline, so it must not run from a base constructor, where the kind's version is not yet in
// force.
void CSimplePartAbstract::ApplySimpleConfig(const CConfig& config)
{
    CConfig validated(config);
    validated.Validate();
    // Must precede CheckValid, which asserts that the part is configured.
    SetConfigured(true);
    SetSimpleConfig(validated);
    CDOutline area;
    // Built from the validated sizes, not those passed in, so the drawing matches the stored
    // extents even when a size was raised.
    area.AddPrimitive(NewOutline(validated.Width, validated.Height));
    SetOutline(area);
    CheckValid();
}

// ---------------------------------------------------------------------------------------------
// CRectangularPart

std::unique_ptr<CBasePart> CRectangularPart::Clone() const
{
    // The copy is rebuilt through ApplyConfig and so gets its own outline. The settings of a
    // configured part are already valid, and validating them again changes nothing.
    auto copy = std::make_unique<CRectangularPart>();
    CConfig config;
    FillConfig(config);
    copy->ApplyConfig(config);
    return copy;
}

// Never refuses a record: unusable sizes are raised to their minimums, so the result is true in
// every case.
bool CRectangularPart::ApplyConfig(const CConfig& config)
{
    ApplySimpleConfig(config);
    return true;
}

std::unique_ptr<CDPrimative2D> CRectangularPart::NewOutline(double width, double height) const
{
    return std::make_unique<CDRect>(CDPoint2D(0.0, 0.0), width, height, 0.0);
}

void CRectangularPart::FillConfig(CConfig& out) const
{
    GetSimpleConfig(out);
}

// The quality is ignored because straight sides gain nothing from more points. The corners run
// counter-clockwise from the top left: a width of 4 and a height of 2 give (-2, 1), (-2, -1), (2,
// -1), (2, 1). The first corner is not repeated, as the polygon is flagged closed.
void CRectangularPart::GetOutlinePolygons(CPolygonObjectsArray& out,
                                          EToleranceKind /*quality*/) const
{
    const double halfWidth = GetWidth() / 2.0;
    const double halfHeight = GetHeight() / 2.0;
    CDPoint2DArray corners;
    corners.emplace_back(-halfWidth, halfHeight);
    corners.emplace_back(-halfWidth, -halfHeight);
    corners.emplace_back(halfWidth, -halfHeight);
    corners.emplace_back(halfWidth, halfHeight);
    SetOutlinePolygon(out, std::move(corners));
}

CResultWMessages CRectangularPart::ReadXML(CXmlMarkup& xml)
{
    return ReadKindXML(xml, CLASS_NAME);
}

CResultWMessages CRectangularPart::WriteXML(CXmlMarkup& xml) const
{
    return WriteKindXML(xml, CLASS_NAME);
}

// ---------------------------------------------------------------------------------------------
// CRoundPart

std::unique_ptr<CBasePart> CRoundPart::Clone() const
{
    // Creating the same kind matters: its ApplyConfig calls this kind's NewOutline and gives the
    // copy an oval outline.
    auto copy = std::make_unique<CRoundPart>();
    CConfig config;
    FillConfig(config);
    copy->ApplyConfig(config);
    return copy;
}

bool CRoundPart::ApplyConfig(const CConfig& config)
{
    ApplySimpleConfig(config);
    return true;
}

std::unique_ptr<CDPrimative2D> CRoundPart::NewOutline(double width, double height) const
{
    // This oval serves for drawing only; the stock's footprint comes from the point list in
    // GetOutlinePolygons.
    return std::make_unique<CDOval>(CDPoint2D(0.0, 0.0), width, height, 0.0);
}

void CRoundPart::FillConfig(CConfig& out) const
{
    GetSimpleConfig(out);
}

void CRoundPart::GetOutlinePolygons(CPolygonObjectsArray& out, EToleranceKind quality) const
{
    CDPoint2DArray points;
    // The curved ends are approximated by segments, so the quality matters for this kind: Machine
    // selects the fine count and any other value the normal one.
    C3DPrimatives::GetStadiumOutline(quality == EToleranceKind::Machine ? FINE_OUTLINE_SEGMENTS
                                                                        : OUTLINE_SEGMENTS,
                                     GetWidth(), GetHeight(), points, true);
    SetOutlinePolygon(out, std::move(points));
}

CResultWMessages CRoundPart::ReadXML(CXmlMarkup& xml)
{
    // The class name passed on selects the element to look for, so data written by the other kind
    // is not accepted here.
    return ReadKindXML(xml, CLASS_NAME);
}

CResultWMessages CRoundPart::WriteXML(CXmlMarkup& xml) const
{
    return WriteKindXML(xml, CLASS_NAME);
}
