/*
 * Keeps the settings shared by every part kind, checks them against the material and tool
 * libraries, stores them as XML and derives the machine zero and stock description from them.
 * Settings arrive through SetConfig or ReadXML, while extents and outline come separately from the
 * derived kind through SetExtents and SetOutline, so a part is complete only once both have
 * happened. ReadXML takes material and tool as they stand in the file; the missing checks and
 * AskForMissingMaterialAndTool compare them with the libraries afterwards. The container owns the
 * part and hands out plain pointers to it.
 */
#include "cuts/parts/basepart.h"

#include "core/applicationservices.h"
#include "core/canvas.h"
#include "core/stringtable.h"
#include "core/utilities.h"
#include "core/xmlmarkup.h"
#include "geometry/polygonwithholes.h"
#include "machine/materials.h"
#include "machine/toollibrary.h"
#include "machine/toolsupport.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace {

// String-table texts of the common checks.
constexpr unsigned kDepthNegativeText = 661;
// The only one of these five texts that is added as a warning; the others are added as errors.
constexpr unsigned kOriginOffsetLargeText = 672;
constexpr unsigned kNoMaterialText = 635;
constexpr unsigned kNoDefaultToolText = 634;
constexpr unsigned kToolNotForMaterialText = 930;

// Origin offsets beyond these (inches, millimetres) are probably typing mistakes.
constexpr double kOriginOffsetLimitInches = 100.0;
// A round figure, not a conversion of the inch limit, which would be 2540.
constexpr double kOriginOffsetLimitMillimetres = 2500.0;

// The depth is stored with four decimals, the precision the part dialog offers.
constexpr int kDepthDecimals = 4;

// The ranges of the codes a part file holds.
constexpr int kLastXYOriginType = 4;
// Both limits are inclusive: readCode accepts XY origin types 0 to 4 and Z origins 0 and 1.
constexpr int kLastZOrigin = 1;

// Told when the user gave no replacement for a material or default tool the libraries no
// longer hold: the part keeps the old value and must be set up again before it is machined.
constexpr unsigned kMaterialNotReplacedString = 2064;
constexpr unsigned kToolNotReplacedString = 2065;
// "The part file holds an unknown value for "%1"."
constexpr unsigned kUnknownCodeString = 2066;

// The callers pass the XML element's name, so the message points at the element in the file.
[[nodiscard]] std::string UnknownCodeText(std::string_view field)
{
    return GetResourceStringWithArguments(kUnknownCodeString, {field});
}

// The library is asked for the tools of one material and only the ids are searched. The call's own
// result is ignored: if it delivers no ids, the answer is simply false.
[[nodiscard]] bool IsToolForMaterial(const CMillToolLibrary& library, int material,
                                     const std::string& toolID)
{
    std::vector<std::string> descriptions;
    std::vector<std::string> toolIDs;
    (void)library.GetToolsForMaterial(material, descriptions, toolIDs);
    return std::find(toolIDs.begin(), toolIDs.end(), toolID) != toolIDs.end();
}

[[nodiscard]] bool IsMaterialInLibrary(const CMaterial& materials, int material)
{
    // "Default" (0) is an entry of every library: a part stored with it has no material chosen
    // yet, which the part's settings ask for before anything is machined, and none went missing.
    std::vector<CMaterial::CMaterialDescription> descriptions;
    materials.GetDescriptions(descriptions, true, false);
    // Materials are matched by id alone, so a renamed material still counts as present.
    return std::any_of(descriptions.begin(), descriptions.end(),
                       [material](const auto& description) { return description.id == material; });
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// CBasePartArea

void CBasePartArea::SetOutline(const CDOutline& outline)
{
    m_outline.Copy(outline);
}

bool CBasePartArea::Draw(CCanvas* canvas, const CCanvasPen& pen, const CMatrix3DSlow& view) const
{
    assert(canvas != nullptr && "a part is drawn on a canvas");
    // The assert disappears in builds with NDEBUG; this test then still keeps a null canvas from
    // being passed on.
    if (canvas == nullptr) return false;
    if (m_outline.IsEmpty()) return true;
    bool drawn = true;
    // Draw stands before "&& drawn" so that it is called for each primitive even after one has
    // failed. With the operands swapped, the first failure would suppress the rest of the drawing.
    for (int i = 0; i < m_outline.GetPrimitiveCount(); ++i)
        drawn = m_outline.GetPrimitive(i)->Draw(canvas, pen, view) && drawn;
    for (int i = 0; i < m_outline.GetHoleCount(); ++i)
        drawn = m_outline.GetHole(i)->Draw(canvas, pen, view) && drawn;
    return drawn;
}

// ---------------------------------------------------------------------------------------------
// CBasePart::CConfig

CBasePart::CConfig::CConfig(double defaultCutDepth, int xyOriginType, int zOrigin,
                            ELengthUnit units, int material, std::string defaultToolID,
                            const CDPoint2D& originOffset, bool useOriginOffset, std::string name)
    : XYOriginType(xyOriginType),
      ZOrigin(zOrigin),
      Units(units),
      Material(material),
      DefaultToolID(std::move(defaultToolID)),
      DefaultCutDepth(defaultCutDepth),
      OriginOffset(originOffset),
      UseOriginOffset(useOriginOffset),
      Name(std::move(name))
{}

// The comparison is negated so that NaN, for which every ordering test is false, also ends as 0. A
// depth of 0.25 stays, while -0.5, NaN and infinity become 0. The other settings are left as they
// are.
void CBasePart::CConfig::Validate()
{
    // An infinite depth cannot be machined either; it falls back like a non-number.
    if (!(DefaultCutDepth > 0.0) || !std::isfinite(DefaultCutDepth)) DefaultCutDepth = 0.0;
}

// The origin offset counts even while UseOriginOffset is false, so two records that place the zero
// identically can still be unequal. A NaN depth makes a record unequal even to itself.
bool CBasePart::CConfig::operator==(const CConfig& other) const
{
    return XYOriginType == other.XYOriginType && ZOrigin == other.ZOrigin && Units == other.Units &&
           Material == other.Material && DefaultToolID == other.DefaultToolID &&
           DefaultCutDepth == other.DefaultCutDepth && OriginOffset == other.OriginOffset &&
           UseOriginOffset == other.UseOriginOffset && Name == other.Name;
}

// ---------------------------------------------------------------------------------------------
// CBasePart

CBasePart::CBasePart() : m_outlineArea(std::make_unique<CBasePartArea>()) {}

CBasePart::~CBasePart() = default;

// The depth, offset and library checks are independent, so one call can report a problem from each
// group.
void CBasePart::ValidateConfig(CResultWMessages& result, const CConfig& config) const
{
    // Zero is accepted here because it is the value CConfig::Validate falls back to.
    if (config.DefaultCutDepth < 0.0 || !std::isfinite(config.DefaultCutDepth))
        result.AddError(kDepthNegativeText);

    // An offset that is switched off has no effect on the origin and is therefore not checked.
    if (config.UseOriginOffset) {
        // The limit follows the unit of the record being checked, not that of this part. An offset
        // of 150 is reported in inches but is well within the limit in millimetres.
        const double limit = config.Units == ELengthUnit::Inches ? kOriginOffsetLimitInches
                                                                 : kOriginOffsetLimitMillimetres;
        // Written so that an offset that is not a number is reported too.
        const bool withinLimit =
            std::fabs(config.OriginOffset.x) <= limit && std::fabs(config.OriginOffset.y) <= limit;
        if (!withinLimit) result.AddWarning(kOriginOffsetLargeText);
    }

    // Each test needs the one before it to pass: without a material there is no tool list to
    // search, and without an id nothing to look for. At most one of these three errors is
    // therefore added.
    if (config.Material == 0) {
        result.AddError(kNoMaterialText);
    } else if (config.DefaultToolID.empty()) {
        result.AddError(kNoDefaultToolText);
    } else if (!IsToolForMaterial(GetLibraryServices().GetToolLibrary(), config.Material,
                                  config.DefaultToolID)) {
        result.AddError(kToolNotForMaterialText);
    }
}

// Neither validates the record nor marks the part configured, and the extents stay untouched.
// Callers that need these steps must add them, as ApplySimpleConfig does.
bool CBasePart::SetConfig(const CConfig& config)
{
    m_xyOriginType = config.XYOriginType;
    m_zOrigin = config.ZOrigin;
    m_units = config.Units;
    m_material = config.Material;
    m_defaultToolID = config.DefaultToolID;
    m_defaultCutDepth = config.DefaultCutDepth;
    m_originOffset = config.OriginOffset;
    m_useOriginOffset = config.UseOriginOffset;
    m_name = config.Name;
    // Judges the depth alone, after everything has been stored; a false result does not mean that
    // the old settings were kept.
    return !(config.DefaultCutDepth < 0.0);
}

// Fills only the base fields. A derived record passed in keeps whatever sizes it held, which is
// why GetSimpleConfig sets those itself.
void CBasePart::GetConfig(CConfig& out) const
{
    out.XYOriginType = m_xyOriginType;
    out.ZOrigin = m_zOrigin;
    out.Units = m_units;
    out.Material = m_material;
    out.DefaultToolID = m_defaultToolID;
    out.DefaultCutDepth = m_defaultCutDepth;
    out.OriginOffset = m_originOffset;
    out.UseOriginOffset = m_useOriginOffset;
    out.Name = m_name;
}

bool CBasePart::HasSameSettings(const CBasePart& other) const
{
    if (this == &other) return true;
    // The names are compared by content because equal literals need not share one address. A
    // rectangular and a round part of equal size differ here.
    if (std::strcmp(GetRuntimeClassName(), other.GetRuntimeClassName()) != 0) return false;
    if (m_width != other.m_width || m_height != other.m_height ||
        m_thickness != other.m_thickness || m_configured != other.m_configured)
        return false;
    // CConfig has no default constructor, so a placeholder is built first; GetConfig then
    // overwrites each of its fields in both copies.
    const CConfig empty(0.0, 0, 0, ELengthUnit::Inches, 0, {}, {}, false, {});
    CConfig mine(empty);
    CConfig theirs(empty);
    GetConfig(mine);
    other.GetConfig(theirs);
    return mine == theirs;
}

bool CBasePart::Draw(CCanvas* canvas, const CCanvasPen& pen, const CMatrix3DSlow& view) const
{
    // The area is created in the constructor and never replaced, only its contents are, so the
    // pointer needs no test.
    return m_outlineArea->Draw(canvas, pen, view);
}

CResultWMessages CBasePart::ReadXML(CXmlMarkup& xml)
{
    // Cleared before reading, so that a read that fails early does not leave the previous material
    // and tool in place. The other settings keep their values until their own field is read.
    m_defaultToolID.clear();
    m_material = 0;

    CResultWMessages result;
    // The reader reports into result, which decides at the end whether the part counts as
    // configured.
    CXmlClassReader reader(xml, result, MakeDataTag(CLASS_NAME), CXmlMissing::Required);
    if (reader.EnterClassElement(CXmlSearch::FromFirstChild)) {
        // A code outside its range would reach unit conversions and the origin placement of the
        // machine program; it is refused like a missing one, with a message.
        const auto readCode = [&](const char* field, int& member, int last) {
            // Read into a local so that a refused code never reaches the member. An XYOriginType
            // of 7 exceeds the last code 4, adds an error and leaves the member unchanged.
            int value = member;
            if (!reader.ReadField(field, value)) return false;
            if (value < 0 || value > last) {
                result.AddError(UnknownCodeText(field));
                return false;
            }
            member = value;
            return true;
        };
        // The units pass through their file number instead of a cast, so a number that matches no
        // enumerator comes back as an empty optional and is refused.
        const auto readUnits = [&] {
            int number = ToFileNumber(m_units);
            if (!reader.ReadField("Units", number)) return false;
            const std::optional<ELengthUnit> units = CodeFromFileNumber<ELengthUnit>(number);
            if (!units) {
                result.AddError(UnknownCodeText("Units"));
                return false;
            }
            m_units = *units;
            return true;
        };
        // Once a field is missing the ones after it are not read and keep their values.
        (void)(readCode("XYOriginType", m_xyOriginType, kLastXYOriginType) &&
               readCode("ZOrigin", m_zOrigin, kLastZOrigin) && readUnits() &&
               reader.ReadField(DEFAULT_CUT_DEPTH_TAG, m_defaultCutDepth) &&
               reader.ReadObject(
                   "OriginOffset",
                   [this](CXmlMarkup& markup) { return m_originOffset.LoadXML(markup); }) &&
               reader.ReadField("UseOriginOffset", m_useOriginOffset) &&
               reader.ReadField("Material", m_material) &&
               reader.ReadField("DefaultToolID", m_defaultToolID) &&
               reader.ReadField("Name", m_name));
        // Reached after a missing or refused field as well, so the navigator returns to the
        // enclosing element and the calling reader can carry on from there.
        reader.LeaveClassElement();
    }

    // Set here although the extents are not yet known; the kind's reader must still apply the
    // sizes before AssertValid can hold.
    m_configured = result.Succeeded();
    return result;
}

bool CBasePart::IsMaterialMissing() const
{
    // The library is asked on each call and nothing is remembered, so the answer follows later
    // changes to the library.
    return !IsMaterialInLibrary(GetLibraryServices().GetMaterials(), m_material);
}

bool CBasePart::IsDefaultToolMissing() const
{
    // Presence in the library is not enough: a tool that is not listed for the part's current
    // material counts as missing too.
    return !IsToolForMaterial(GetLibraryServices().GetToolLibrary(), m_material, m_defaultToolID);
}

CResultWMessages CBasePart::AskForMissingMaterialAndTool()
{
    CResultWMessages result;
    CUserQuestionServices& questions = GetUserQuestionServices();
    if (IsMaterialMissing()) {
        // The dialog works on a copy, so whatever it writes there is dropped when no choice is
        // made.
        int chosen = m_material;
        if (questions.ChooseMissingMaterial(chosen))
            m_material = chosen;
        else
            result.AddWarning(GetResourceString(kMaterialNotReplacedString));
    }
    // Asked after the material: the tool must serve the material the part now has.
    if (IsDefaultToolMissing()) {
        // If the material was just replaced by one that the old tool serves, this point is not
        // reached and the tool is kept without a question.
        std::string chosen = m_defaultToolID;
        if (questions.ChooseMissingDefaultTool(m_material, chosen))
            m_defaultToolID = std::move(chosen);
        else
            result.AddWarning(GetResourceString(kToolNotReplacedString));
    }
    return result;
}

CResultWMessages CBasePart::WriteXML(CXmlMarkup& xml) const
{
    AssertValid();
    // Without its own element the fields would land in the enclosing one, so nothing is written at
    // all.
    if (!AddClassElement(xml, MakeDataTag(CLASS_NAME))) return CResultWMessages(false);
    // Failures accumulate through &= while the remaining fields are still attempted. One failed
    // field makes the whole result a failure.
    CResultWMessages result;
    result &= xml.AddElement("XYOriginType", m_xyOriginType);
    result &= xml.AddElement("ZOrigin", m_zOrigin);
    result &= xml.AddElement("Units", ToFileNumber(m_units));
    // Four decimals as the format has always had them, unless the depth needs more to read back
    // as the same value.
    result &= AddToolDouble(xml, DEFAULT_CUT_DEPTH_TAG, m_defaultCutDepth, kDepthDecimals);
    // A field that could not be added must not receive the point's element elsewhere.
    if (xml.AddElement("OriginOffset") && xml.EnterElement()) {
        result &= m_originOffset.SaveXML(xml);
        // Left only on the path that entered it; leaving after a failed entry would close the
        // part's own element too early.
        result &= xml.LeaveElement();
    } else {
        result &= false;
    }
    result &= xml.AddElement("UseOriginOffset", m_useOriginOffset ? 1 : 0);
    result &= xml.AddElement("Material", m_material);
    result &= xml.AddElement("DefaultToolID", m_defaultToolID);
    result &= xml.AddElement("Name", m_name);
    // The format has room for a roughing tool and a comment, which parts leave empty.
    result &= xml.AddElement("DefaultRoughingToolID", std::string_view());
    result &= xml.AddElement("Comment", std::string_view());
    // Pairs with the element AddClassElement opened, so the caller continues at the level where it
    // started.
    result &= xml.LeaveElement();
    return result;
}

CPartStock CBasePart::GetStock(EToleranceKind quality) const
{
    CPartStock stock;
    // Shape and outline come from the derived kind through virtual calls; the base adds only the
    // extents.
    stock.Shape = GetStockShape();
    stock.Width = m_width;
    stock.Height = m_height;
    stock.Thickness = m_thickness;
    CPolygonObjectsArray outline;
    GetOutlinePolygons(outline, quality);
    // A part's outline is a single polygon, so the first one is the whole footprint. Without a
    // polygon the footprint stays empty.
    if (!outline.empty()) stock.Footprint = outline.front().GetOuter().GetPoints();
    return stock;
}

// Works from the extents with the part centred on 0,0. For a width of 10 and a height of 6, type 2
// gives (-5, -3); an active offset of (1, 0.5) moves that to (-4, -2.5).
CDPoint2D CBasePart::GetXYOrigin() const
{
    const double halfWidth = m_width / 2.0;
    const double halfHeight = m_height / 2.0;
    CDPoint2D origin;
    switch (m_xyOriginType) {
    case 0:
        origin = {-halfWidth, halfHeight};
        break;
    case 1:
        origin = {halfWidth, halfHeight};
        break;
    case 2:
        origin = {-halfWidth, -halfHeight};
        break;
    case 3:
        origin = {halfWidth, -halfHeight};
        break;
    // Type 4, the centre, lands here and needs no shift, because the coordinates are already
    // centred.
    default:
        break;
    }
    if (m_useOriginOffset) {
        origin.x += m_originOffset.x;
        origin.y += m_originOffset.y;
    }
    return origin;
}

double CBasePart::GetWidth() const
{
    return m_width;
}

double CBasePart::GetHeight() const
{
    return m_height;
}

double CBasePart::GetThickness() const
{
    return m_thickness;
}

// Active only in builds with asserts. The extents are tested with "greater than", so a NaN extent
// fails as well.
void CBasePart::AssertValid() const
{
    assert(m_configured && "the part is used before it was configured");
    assert(m_width > 0.0 && m_height > 0.0 && m_thickness > 0.0 && "the part has no extent");
}

// Does not rebuild the outline; the caller must also pass a matching one to SetOutline, or drawing
// and stock sizes drift apart.
void CBasePart::SetExtents(double width, double height, double thickness)
{
    m_width = width;
    m_height = height;
    m_thickness = thickness;
}

void CBasePart::SetOutline(const CDOutline& outline)
{
    m_outlineArea->SetOutline(outline);
}

// ---------------------------------------------------------------------------------------------
// CBasePartContainer

CBasePartContainer::CBasePartContainer(std::unique_ptr<CBasePart> part) : m_part(std::move(part)) {}

// The previous part is destroyed here, so pointers obtained earlier from GetPart dangle and must
// be fetched again. Passing null empties the container.
void CBasePartContainer::SetPart(std::unique_ptr<CBasePart> part)
{
    m_part = std::move(part);
}

// Pointers to the old part end here too; GetPart returns null until SetPart is called.
void CBasePartContainer::Clear()
{
    m_part.reset();
}
