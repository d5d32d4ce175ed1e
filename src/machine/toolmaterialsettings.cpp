/*
 * Keeps the cutting values of one tool for one material: a regular and a finish set for each of
 * the rotating styles EDGE and SLOT, and one set for the drag style SCRATCH.
 * CMillToolConfigurationGeneric picks the settings object by style and leaves validation and XML
 * to it, so the document nests configuration, style, settings and base set. Setters clamp what
 * they are given, reading limits what a file holds, and zeros that pass both are reported by
 * Validate. Rates and the drag depth are plain numbers whose unit is the rateUnit stored beside
 * them, so changing that label changes their meaning. The clipboard wraps the same XML with the
 * kind of tool and the rate unit, and pasting reads it into a copy, converts that and then takes
 * it over.
 */
#include "machine/toolmaterialsettings.h"

#include "core/applicationservices.h"
#include "core/programmingerror.h"
#include "core/stringtable.h"
#include "core/units.h"
#include "core/xmlmarkup.h"
#include "machine/toolsupport.h"

#include <cassert>
#include <cmath>
#include <limits>

namespace {

using enum TOOL_CONSTANTS::STYLE_TYPE;
using enum TOOL_CONSTANTS::DIRECTION_TYPE;

// The upper limit for values read from a file that have no practical maximum: every finite double
// lies within it.
constexpr double kDoubleMax = std::numeric_limits<double>::max();

// The style names of the validation messages.
constexpr unsigned kEdgeMillingName = 503;
constexpr unsigned kSlotMillingName = 868;
// "Settings copied from %1 cannot be pasted onto %2: ..." and the kinds it names.
constexpr unsigned kOtherKindString = 2070;
constexpr unsigned kRotatingToolString = 2071;
constexpr unsigned kDragToolString = 2072;

// The clipboard's names of the kinds of tool.
constexpr std::string_view kRotatingKindName = "ROTATING";
constexpr std::string_view kDragKindName = "DRAG";

// The name goes into the clipboard text and is compared there by RefuseOtherKind, so it must stay
// fixed and untranslated. Changing it would make texts copied earlier unreadable as to their kind.
std::string_view KindName(EToolKind kind)
{
    return kind == EToolKind::Drag ? kDragKindName : kRotatingKindName;
}

// The wording shown to the user in the refusal message, in contrast to KindName, which is part of
// the clipboard format.
const std::string& KindText(EToolKind kind)
{
    return GetResourceString(kind == EToolKind::Drag ? kDragToolString : kRotatingToolString);
}

// SCRATCH is left out because its values live in a CDragToolSettings, which has no regular and
// finish sets to choose between.
bool IsRotatingStyle(TOOL_CONSTANTS::STYLE_TYPE style)
{
    return style == EDGE || style == SLOT;
}

// A value that may not be negative: negative (or not a number) becomes 0 and is traced.
double NonNegative(double value, std::string_view trace)
{
    // Asking for "at least zero" rather than "below zero" is what catches not-a-number, for which
    // every such comparison is false: both −3.0 and NaN fall through to the 0.
    if (value >= 0.0) return value;
    TraceToolValue(trace);
    return 0.0;
}

// The overload for whole numbers serves the spindle speed and keeps it an int throughout.
int NonNegative(int value, std::string_view trace)
{
    if (value >= 0) return value;
    TraceToolValue(trace);
    return 0;
}

// Brings the number of passes into 1 to MAX_DRAG_PASSES, the same range ReadXML enforces. A number
// below 1 becomes 1 without a trace, one that is too large is traced.
int LimitPasses(int passes)
{
    if (passes < 1) return 1;
    if (passes > CMillToolConfigurationGeneric::MAX_DRAG_PASSES) {
        TraceToolValue("Drag passes set to too large a value.");
        return CMillToolConfigurationGeneric::MAX_DRAG_PASSES;
    }
    return passes;
}

// An error "<prefix><text>".
void AddPrefixedError(CResultWMessages& result, std::string_view prefix, std::string_view text)
{
    std::string message(prefix);
    message += text;
    result.AddError(message);
}

// Puts converted, value expressed in another unit, in value's place; a value too large for a
// double in that unit stays as it was and is named out of range in result.
void TakeConverted(CResultWMessages& result, std::string_view dataTag, std::string_view field,
                   double& value, double converted)
{
    // A large rate can overflow when the new unit is smaller: 1e308 inches times 25.4 is infinite.
    // The old number then stays, but it is still in the old unit, so the error added below must
    // make the caller give up the whole conversion.
    if (std::isfinite(converted)) {
        value = converted;
        return;
    }
    result.AddError(
        OutOfRangeValueMessage(FieldName(dataTag, field), FormatXmlShortestDouble(value)));
}

// Adds the element `name`, enters it, lets `write` add its content and leaves it again.
template <class WriteFunction>
void WriteWrapped(CXmlMarkup& markup, CResultWMessages& result, const char* name,
                  WriteFunction&& write)
{
    // The element is entered only if it could be added, and a failure returns before LeaveElement.
    // Enter and leave thus stay paired, and the caller's position in the document is where it was.
    if (!markup.AddElement(name) || !markup.EnterElement()) {
        result &= false;
        return;
    }
    result &= std::forward<WriteFunction>(write)(markup);
    result &= markup.LeaveElement();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// CEndmillBaseSettings

CResultWMessages CEndmillBaseSettings::WriteXML(CXmlMarkup& markup) const
{
    CResultWMessages result;
    // Without its class element the values would land in the parent, so nothing is written and the
    // failure is passed up.
    if (!AddClassElement(markup, DATA_TAG)) {
        result &= false;
        return result;
    }
    result &= AddToolDouble(markup, "DOC", DOC, 2);
    result &= AddToolDouble(markup, "WOC", WOC, 2);
    result &= markup.AddElement("SpindleRPM", SpindleRPM);
    result &= AddToolDouble(markup, "FeedRate", FeedRate, 4);
    result &= AddToolDouble(markup, "PlungeRate", PlungeRate, 4);
    result &= markup.LeaveElement();
    return result;
}

// The values go straight into the fields, so this object may be partly changed when the result is
// an error. PasteFromClipboardData therefore reads into a copy.
CResultWMessages CEndmillBaseSettings::ReadXML(CXmlMarkup& markup)
{
    CResultWMessages result;
    CXmlClassReader reader(markup, result, DATA_TAG, CXmlMissing::Reported);
    if (!reader.EnterClassElement(CXmlSearch::FromFirstChild)) return result;
    reader.ReadField("DOC", DOC);
    reader.ReadField("WOC", WOC);
    reader.ReadField("SpindleRPM", SpindleRPM);
    reader.ReadField("FeedRate", FeedRate);
    reader.ReadField("PlungeRate", PlungeRate);
    reader.LeaveClassElement();
    // The limits are applied after reading and let 0 through, as the setters do. A zero depth or
    // rate is thus kept as read and becomes an error later, in Validate.
    LimitReadValue(result, DATA_TAG, "DOC", DOC, 0.0, kDoubleMax);
    LimitReadValue(result, DATA_TAG, "WOC", WOC, 0.0, kDoubleMax);
    LimitReadValue(result, DATA_TAG, "SpindleRPM", SpindleRPM, 0, std::numeric_limits<int>::max());
    LimitReadValue(result, DATA_TAG, "FeedRate", FeedRate, 0.0, kDoubleMax);
    LimitReadValue(result, DATA_TAG, "PlungeRate", PlungeRate, 0.0, kDoubleMax);
    return result;
}

// ---------------------------------------------------------------------------------------------
// CEndmillToolSettings

CEndmillToolSettings::CEndmillToolSettings(TOOL_CONSTANTS::STYLE_TYPE style,
                                           ERateUnit rateUnitValue)
    : rateUnit(rateUnitValue)
{
    // rateUnit is already set by the initializer above, which SetDefaults needs for converting the
    // rates.
    SetDefaults(style);
}

// Fills both sets with the starting values of a style. The rate unit must be set beforehand,
// because the rates are stored converted to it; the finish switch is turned off.
void CEndmillToolSettings::SetDefaults(TOOL_CONSTANTS::STYLE_TYPE style)
{
    assert(IsRotatingStyle(style) && "not a rotating style");
    // Depth and width of cut in per cent of the diameter, speeds in inches per minute: a profile
    // takes one and a half diameters in thin steps, a slot a third of a diameter at nearly full
    // width.
    if (style == EDGE) {
        regular.DOC = 150.0;
        regular.WOC = 10.0;
    } else if (style == SLOT) {
        regular.DOC = 30.0;
        regular.WOC = 90.0;
    }
    if (IsRotatingStyle(style)) {
        regular.SpindleRPM = 10000;
        regular.FeedRate = 15.0;
        regular.PlungeRate = 5.0;
        UseFinish = false;
    }
    // The rates were set in inches per minute and are now brought into the stored unit: with
    // millimetres per minute, 15 becomes 381 and 5 becomes 127. Depth and width are percentages
    // and the spindle speed is in revolutions, so they need no conversion.
    regular.FeedRate = CUnits::ConvertRate(regular.FeedRate, ERateUnit::InchesPerMinute, rateUnit);
    regular.PlungeRate =
        CUnits::ConvertRate(regular.PlungeRate, ERateUnit::InchesPerMinute, rateUnit);
    // Copied after the conversion, so that both sets hold rates in the same unit.
    finish = regular;
}

// Reports values that are zero or negative, one error for each, as the prefix, the style name and
// the message text. The finish set is examined only while it is in use, otherwise the user would
// be told of values that have no effect.
CResultWMessages CEndmillToolSettings::Validate(std::string_view prefix,
                                                TOOL_CONSTANTS::STYLE_TYPE style) const
{
    CResultWMessages result;
    const std::string& styleName =
        GetResourceString(style == EDGE ? kEdgeMillingName : kSlotMillingName);
    // The position in the list of checks selects the message, so the order here and in both
    // message tables must agree. A regular width of 0 fails at index 1 and gives message 719; the
    // same fault in the finish set gives 533.
    const auto check = [&](const CEndmillBaseSettings& set, const unsigned(&messages)[5]) {
        const bool failed[5] = {set.DOC <= 0.0, set.WOC <= 0.0, set.SpindleRPM <= 0,
                                set.FeedRate <= 0.0, set.PlungeRate <= 0.0};
        for (int i = 0; i < 5; ++i) {
            if (!failed[i]) continue;
            std::string text = styleName;
            text += ": ";
            text += GetResourceString(messages[i]);
            AddPrefixedError(result, prefix, text);
        }
    };
    // Depth, width, spindle speed, feed rate, plunge rate.
    static constexpr unsigned kRegularMessages[5] = {715, 719, 718, 716, 717};
    static constexpr unsigned kFinishMessages[5] = {529, 533, 532, 530, 531};
    check(regular, kRegularMessages);
    if (UseFinish) check(finish, kFinishMessages);
    return result;
}

// Both sets are written even when the finish pass is off, because ReadXML asks for missing parts
// to be reported and looks for "Finish" in either case.
CResultWMessages CEndmillToolSettings::WriteXML(CXmlMarkup& markup) const
{
    CResultWMessages result;
    if (!AddClassElement(markup, DATA_TAG)) {
        result &= false;
        return result;
    }
    result &= markup.AddElement("UseFinish", UseFinish ? 1 : 0);
    WriteWrapped(markup, result, "Regular", [&](CXmlMarkup& xml) { return regular.WriteXML(xml); });
    WriteWrapped(markup, result, "Finish", [&](CXmlMarkup& xml) { return finish.WriteXML(xml); });
    result &= markup.LeaveElement();
    return result;
}

// With the finish pass off, the finish values in the file are read and then replaced by the
// regular ones. Finish values entered while the switch was off therefore do not survive saving and
// loading.
CResultWMessages CEndmillToolSettings::ReadXML(CXmlMarkup& markup)
{
    CResultWMessages result;
    CXmlClassReader reader(markup, result, DATA_TAG, CXmlMissing::Reported);
    if (!reader.EnterClassElement(CXmlSearch::FromFirstChild)) return result;
    reader.ReadField("UseFinish", UseFinish);
    reader.ReadObject("Regular", [&](CXmlMarkup& xml) { return regular.ReadXML(xml); });
    reader.ReadObject("Finish", [&](CXmlMarkup& xml) { return finish.ReadXML(xml); });
    reader.LeaveClassElement();
    // Finish values that are not used follow the regular ones.
    if (!UseFinish) finish = regular;
    return result;
}

// ---------------------------------------------------------------------------------------------
// CDragToolSettings

CDragToolSettings::CDragToolSettings(ERateUnit rateUnitValue) : rateUnit(rateUnitValue)
{
    SetDefaults();
}

// The depth is converted with the length unit that belongs to the rate unit, so the two must not
// be chosen separately. With millimetres per minute the result is a depth of 5.08 and rates of 762
// and 127.
void CDragToolSettings::SetDefaults()
{
    // A shallow scratch at moderate speed: 0.2 inch deep, 30 and 5 inches per minute.
    Depth = CUnits::ConvertLength(0.2, ELengthUnit::Inches, CUnits::GetLengthUnitOfRate(rateUnit));
    FeedRate = CUnits::ConvertRate(30.0, ERateUnit::InchesPerMinute, rateUnit);
    PlungeRate = CUnits::ConvertRate(5.0, ERateUnit::InchesPerMinute, rateUnit);
    Passes = 1;
}

CResultWMessages
CDragToolSettings::Validate(std::string_view prefix,
                            [[maybe_unused]] TOOL_CONSTANTS::STYLE_TYPE style) const
{
    // The style serves this check alone, hence its maybe_unused mark: in a build without
    // assertions nothing reads it.
    assert(style == SCRATCH && "drag settings validated for another style");
    CResultWMessages result;
    // The messages carry the prefix but no style name, unlike those of the rotating styles. The
    // two rate messages are the same ones the regular set of a rotating style uses.
    if (Depth <= 0.0) AddPrefixedError(result, prefix, GetResourceString(853));
    if (Passes <= 0) AddPrefixedError(result, prefix, GetResourceString(854));
    if (FeedRate <= 0.0) AddPrefixedError(result, prefix, GetResourceString(716));
    if (PlungeRate <= 0.0) AddPrefixedError(result, prefix, GetResourceString(717));
    return result;
}

CResultWMessages CDragToolSettings::WriteXML(CXmlMarkup& markup) const
{
    CResultWMessages result;
    if (!AddClassElement(markup, DATA_TAG)) {
        result &= false;
        return result;
    }
    result &= AddToolDouble(markup, "Depth", Depth, 4);
    result &= AddToolDouble(markup, "FeedRate", FeedRate, 4);
    result &= AddToolDouble(markup, "PlungeRate", PlungeRate, 4);
    result &= markup.AddElement("Passes", Passes);
    result &= markup.LeaveElement();
    return result;
}

CResultWMessages CDragToolSettings::ReadXML(CXmlMarkup& markup)
{
    CResultWMessages result;
    CXmlClassReader reader(markup, result, DATA_TAG, CXmlMissing::Reported);
    if (!reader.EnterClassElement(CXmlSearch::FromFirstChild)) return result;
    reader.ReadField("Depth", Depth);
    reader.ReadField("FeedRate", FeedRate);
    reader.ReadField("PlungeRate", PlungeRate);
    reader.ReadField("Passes", Passes);
    reader.LeaveClassElement();
    // Depth and rates may be 0 here and are then reported by Validate, whereas the passes start at
    // 1, as in LimitPasses.
    LimitReadValue(result, DATA_TAG, "Depth", Depth, 0.0, kDoubleMax);
    LimitReadValue(result, DATA_TAG, "FeedRate", FeedRate, 0.0, kDoubleMax);
    LimitReadValue(result, DATA_TAG, "PlungeRate", PlungeRate, 0.0, kDoubleMax);
    LimitReadValue(result, DATA_TAG, "Passes", Passes, 1,
                   CMillToolConfigurationGeneric::MAX_DRAG_PASSES);
    return result;
}

// ---------------------------------------------------------------------------------------------
// CMillToolConfigurationGeneric: values

CMillToolConfigurationGeneric::CMillToolConfigurationGeneric()
    : m_edge(EDGE, ERateUnit::InchesPerMinute),
      m_slot(SLOT, ERateUnit::InchesPerMinute),
      m_scratch(ERateUnit::InchesPerMinute)
{}

// With assertions off, a style other than EDGE yields the slot settings. Callers must therefore
// deal with SCRATCH before coming here.
const CEndmillToolSettings&
CMillToolConfigurationGeneric::Rotating(TOOL_CONSTANTS::STYLE_TYPE style) const
{
    assert(IsRotatingStyle(style) && "not a rotating style");
    return style == EDGE ? m_edge : m_slot;
}

CEndmillToolSettings& CMillToolConfigurationGeneric::Rotating(TOOL_CONSTANTS::STYLE_TYPE style)
{
    assert(IsRotatingStyle(style) && "not a rotating style");
    return style == EDGE ? m_edge : m_slot;
}

const CEndmillBaseSettings& CMillToolConfigurationGeneric::ReadSet(TOOL_CONSTANTS::STYLE_TYPE style,
                                                                   bool regular) const
{
    // A finish value is answered from the regular set while the finish pass is off. Asking for the
    // finish depth of a default EDGE style gives 150, the regular depth, whatever the finish set
    // holds.
    const CEndmillToolSettings& settings = Rotating(style);
    return regular || !settings.UseFinish ? settings.regular : settings.finish;
}

// Unlike ReadSet, this ignores UseFinish. A finish value set while the switch is off is stored in
// the finish set, but the getters show the regular value until the switch is turned on.
CEndmillBaseSettings& CMillToolConfigurationGeneric::WriteSet(TOOL_CONSTANTS::STYLE_TYPE style,
                                                              bool regular)
{
    CEndmillToolSettings& settings = Rotating(style);
    return regular ? settings.regular : settings.finish;
}

double CMillToolConfigurationGeneric::GetDOC(TOOL_CONSTANTS::STYLE_TYPE style, bool regular) const
{
    // DOC is a percentage of the diameter, while a scratch depth is a length. The two cannot share
    // a getter, and the drag depth is had from GetDragDepth.
    Require(style != SCRATCH, "drag depth asked through GetDOC");
    return ReadSet(style, regular).DOC;
}

double CMillToolConfigurationGeneric::GetWOC(TOOL_CONSTANTS::STYLE_TYPE style, bool regular) const
{
    // A drag tool scratches its full width on every pass.
    if (style == SCRATCH) return 100.0;
    return ReadSet(style, regular).WOC;
}

int CMillToolConfigurationGeneric::GetSpindleRPM(TOOL_CONSTANTS::STYLE_TYPE style,
                                                 bool regular) const
{
    // A drag tool does not turn, so 0 is its true speed and the question is allowed, although
    // setting a speed is not.
    if (style == SCRATCH) return 0;
    return ReadSet(style, regular).SpindleRPM;
}

double CMillToolConfigurationGeneric::GetFeedRate(TOOL_CONSTANTS::STYLE_TYPE style,
                                                  bool regular) const
{
    // There is one drag feed rate, so the choice between regular and finish has no effect for
    // SCRATCH.
    if (style == SCRATCH) return m_scratch.FeedRate;
    return ReadSet(style, regular).FeedRate;
}

double CMillToolConfigurationGeneric::GetFeedRate(TOOL_CONSTANTS::STYLE_TYPE style, bool regular,
                                                  ERateUnit rateUnit) const
{
    // The stored rate is in the configuration's own unit, which the overload without a unit
    // returns unchanged. Here 15 inches per minute asked for in millimetres per minute gives 381.
    return CUnits::ConvertRate(GetFeedRate(style, regular), GetUnits(), rateUnit);
}

double CMillToolConfigurationGeneric::GetPlungeRate(TOOL_CONSTANTS::STYLE_TYPE style,
                                                    bool regular) const
{
    if (style == SCRATCH) return m_scratch.PlungeRate;
    return ReadSet(style, regular).PlungeRate;
}

double CMillToolConfigurationGeneric::GetPlungeRate(TOOL_CONSTANTS::STYLE_TYPE style, bool regular,
                                                    ERateUnit rateUnit) const
{
    return CUnits::ConvertRate(GetPlungeRate(style, regular), GetUnits(), rateUnit);
}

bool CMillToolConfigurationGeneric::GetUseFinish(TOOL_CONSTANTS::STYLE_TYPE style) const
{
    // Answered before Rotating is reached, so code that treats the three styles alike may ask this
    // for SCRATCH too.
    if (style == SCRATCH) return false;
    return Rotating(style).UseFinish;
}

void CMillToolConfigurationGeneric::SetDOC(double percent, TOOL_CONSTANTS::STYLE_TYPE style,
                                           bool regular)
{
    Require(style != SCRATCH, "drag depth set through SetDOC");
    // A depth above 100 per cent is allowed, as the EDGE default of 150 shows; only the lower end
    // is limited.
    WriteSet(style, regular).DOC = NonNegative(percent, "DOC set to negative value.");
}

void CMillToolConfigurationGeneric::SetWOC(double percent, TOOL_CONSTANTS::STYLE_TYPE style,
                                           bool regular)
{
    Require(style != SCRATCH, "a drag tool has no width of cut");
    WriteSet(style, regular).WOC = NonNegative(percent, "WOC set to negative value.");
}

void CMillToolConfigurationGeneric::SetSpindleRPM(int rpm, TOOL_CONSTANTS::STYLE_TYPE style,
                                                  bool regular)
{
    Require(style != SCRATCH, "a drag tool has no spindle speed");
    WriteSet(style, regular).SpindleRPM = NonNegative(rpm, "RPM set to negative value.");
}

void CMillToolConfigurationGeneric::SetFeedRate(double rate, TOOL_CONSTANTS::STYLE_TYPE style,
                                                bool regular)
{
    // Limited before the style is examined, so that both branches store a checked value. The rate
    // is taken to be in the configuration's present unit and is not converted.
    rate = NonNegative(rate, "Feed rate set to negative value.");
    if (style == SCRATCH)
        m_scratch.FeedRate = rate;
    else
        WriteSet(style, regular).FeedRate = rate;
}

void CMillToolConfigurationGeneric::SetPlungeRate(double rate, TOOL_CONSTANTS::STYLE_TYPE style,
                                                  bool regular)
{
    rate = NonNegative(rate, "Plunge rate set to negative value.");
    if (style == SCRATCH)
        m_scratch.PlungeRate = rate;
    else
        WriteSet(style, regular).PlungeRate = rate;
}

void CMillToolConfigurationGeneric::SetUseFinish(bool useFinish, TOOL_CONSTANTS::STYLE_TYPE style)
{
    Require(style != SCRATCH, "a drag tool has no finish pass");
    // Only the switch changes. The finish set keeps its values, and these become visible through
    // the getters when the switch is turned on.
    Rotating(style).UseFinish = useFinish;
}

double CMillToolConfigurationGeneric::GetDragDepth(ELengthUnit lengthUnit) const
{
    // The depth has no unit of its own: it is stored in the length unit that goes with the rate
    // unit, and converted from there to the caller's.
    return CUnits::ConvertLength(m_scratch.Depth, CUnits::GetLengthUnitOfRate(GetUnits()),
                                 lengthUnit);
}

void CMillToolConfigurationGeneric::SetDragDepth(double depth)
{
    // The depth must be given in the stored length unit. Unlike GetDragDepth, this takes no unit
    // and converts nothing.
    m_scratch.Depth = NonNegative(depth, "DOC set to negative value.");
}

void CMillToolConfigurationGeneric::SetDragPasses(int passes)
{
    m_scratch.Passes = LimitPasses(passes);
}

void CMillToolConfigurationGeneric::SetBoundaryDirection(TOOL_CONSTANTS::DIRECTION_TYPE direction)
{
    // An enumeration variable can hold a number that is none of its named values, for instance
    // after a cast. Such a value is replaced here, before WriteXML could put it into a file.
    if (!IsKnownFileCode(direction)) {
        TraceToolValue("Boundary direction set to invalid value.");
        direction = CLIMB;
    }
    m_boundaryDirection = direction;
}

void CMillToolConfigurationGeneric::SetInteriorDirection(TOOL_CONSTANTS::DIRECTION_TYPE direction)
{
    if (!IsKnownFileCode(direction)) {
        TraceToolValue("Interior direction set to invalid value.");
        direction = CLIMB;
    }
    m_interiorDirection = direction;
}

// Relabels the values without converting them: a feed rate of 15 stays 15 in the new unit. The
// three settings objects each hold their own label and must change together, since GetUnits
// answers for the whole configuration. Use ConvertFrom where the numbers have to follow.
void CMillToolConfigurationGeneric::SetUnits(ERateUnit rateUnit)
{
    assert(IsKnownFileCode(rateUnit) && "unknown rate unit");
    if (!IsKnownFileCode(rateUnit)) rateUnit = ERateUnit::InchesPerMinute;
    m_edge.rateUnit = rateUnit;
    m_slot.rateUnit = rateUnit;
    m_scratch.rateUnit = rateUnit;
}

// ---------------------------------------------------------------------------------------------
// CMillToolConfigurationGeneric: validation and XML

CResultWMessages CMillToolConfigurationGeneric::Validate(TOOL_CONSTANTS::STYLE_TYPE style) const
{
    CResultWMessages result;
    // Such a material takes the settings of material 0, which are examined there.
    if (m_useDefault && m_material != 0) return result;
    // The material name leads each message, because the same fault can occur for several materials
    // of one tool.
    std::string prefix = GetLibraryServices().GetMaterialName(m_material);
    prefix += ": ";
    switch (style) {
    case EDGE:
        result &= m_edge.Validate(prefix, EDGE);
        break;
    case SLOT:
        result &= m_slot.Validate(prefix, SLOT);
        break;
    case SCRATCH:
        result &= m_scratch.Validate(prefix, SCRATCH);
        break;
    default:
        assert(false && "unknown style");
        break;
    }
    return result;
}

CResultWMessages CMillToolConfigurationGeneric::WriteXML(CXmlMarkup& markup) const
{
    CResultWMessages result;
    if (!AddClassElement(markup, DATA_TAG)) {
        result &= false;
        return result;
    }
    result &= markup.AddElement(MATERIAL_TAG, m_material);
    result &= markup.AddElement("UseDefault", m_useDefault ? 1 : 0);
    result &= markup.AddElement("BoundaryDirection", ToFileNumber(m_boundaryDirection));
    result &= markup.AddElement("InteriorDirection", ToFileNumber(m_interiorDirection));
    // Generic because rotating and drag settings are different classes that share just the
    // WriteXML call. A style that cannot be written marks the result as failed, and the next one
    // is still tried.
    const auto writeStyle = [&](const char* type, const auto& settings) {
        if (!markup.AddElement("Style") || !markup.SetAttribute("Type", type) ||
            !markup.EnterElement()) {
            result &= false;
            return;
        }
        result &= settings.WriteXML(markup);
        result &= markup.LeaveElement();
    };
    writeStyle("EDGE", m_edge);
    writeStyle("SLOT", m_slot);
    writeStyle("SCRATCH", m_scratch);
    result &= markup.LeaveElement();
    return result;
}

CResultWMessages CMillToolConfigurationGeneric::ReadXML(CXmlMarkup& markup)
{
    CResultWMessages result;
    CXmlClassReader reader(markup, result, DATA_TAG, CXmlMissing::Reported);
    if (!reader.EnterClassElement(CXmlSearch::FromFirstChild)) return result;
    reader.ReadField(MATERIAL_TAG, m_material);
    reader.ReadField("UseDefault", m_useDefault);
    // The directions are read as plain numbers first, so that an unknown code never gets into the
    // enumeration fields. The locals start from the present directions, which remain if reading
    // leaves a local untouched.
    int boundaryDirection = ToFileNumber(m_boundaryDirection);
    int interiorDirection = ToFileNumber(m_interiorDirection);
    reader.ReadField("BoundaryDirection", boundaryDirection);
    reader.ReadField("InteriorDirection", interiorDirection);
    m_boundaryDirection =
        ReplaceReadCode(result, DATA_TAG, "BoundaryDirection", boundaryDirection, CLIMB);
    m_interiorDirection =
        ReplaceReadCode(result, DATA_TAG, "InteriorDirection", interiorDirection, CLIMB);

    // The field reads above have moved the search position, so the search for styles starts again
    // at the first child. Styles are recognised by their "Type" and may come in any order; one
    // without an element keeps the values it had.
    markup.ResetChildPosition();
    while (markup.FindChildElement("Style")) {
        const std::string type = markup.GetChildAttribute("Type");
        const auto readStyle = [&](auto& settings) {
            // A style that could not be entered must not be left either, or the search would go on
            // one level too high.
            if (!markup.EnterElement()) {
                result &= false;
                return;
            }
            result &= settings.ReadXML(markup);
            result &= markup.LeaveElement();
        };
        // The type names must match those WriteXML passes to writeStyle. An unknown type is
        // reported with its text, and the styles after it are still read.
        if (type == "SCRATCH")
            readStyle(m_scratch);
        else if (type == "EDGE")
            readStyle(m_edge);
        else if (type == "SLOT")
            readStyle(m_slot);
        else
            result.AddError(UnreadableElementMessage(FieldName(DATA_TAG, "Style"), type));
    }
    reader.LeaveClassElement();
    return result;
}

// ---------------------------------------------------------------------------------------------
// CMillToolConfigurationGeneric: the tool clipboard

std::string CMillToolConfigurationGeneric::CopyToClipboardData(EToolKind copiedFrom) const
{
    // Builds one root element that carries the kind of tool and the rate unit as attributes, with
    // the usual configuration XML inside. Both attributes are needed because the configuration's
    // own XML records neither.
    CXmlMarkup markup;
    if (markup.AddElement(CLIPBOARD_ROOT) &&
        markup.SetAttribute(CLIPBOARD_KIND, KindName(copiedFrom)) &&
        markup.SetAttribute(CLIPBOARD_RATE_UNIT, ToFileNumber(GetUnits())) &&
        markup.EnterElement()) {
        // The clipboard takes what could be written; a configuration always writes completely.
        static_cast<void>(WriteXML(markup));
        static_cast<void>(markup.LeaveElement());
    }
    // The closing zero byte is counted in the string's size and marks the end of the text for
    // PasteFromClipboardData, which cuts there in case the clipboard hands back a larger block.
    std::string data = markup.GetDocument();
    data.push_back('\0');
    return data;
}

CResultWMessages CMillToolConfigurationGeneric::PasteFromClipboardData(std::string_view data,
                                                                       EToolKind pastedOnto)
{
    // The text ends at the first zero byte, and never beyond the data itself.
    const std::string_view text = data.substr(0, data.find('\0'));
    // Text this short cannot be a complete configuration, so it is turned down before any parsing.
    if (text.size() < MIN_CLIPBOARD_BYTES) {
        TraceToolValue("Clipboard had our tool data but it appears corrupted.");
        return CResultWMessages(false);
    }
    CXmlMarkup markup;
    if (!markup.SetDocument(text) || !markup.FindElement(CLIPBOARD_ROOT))
        return CResultWMessages(false);
    // The kind is checked before any value is read, so that settings of a rotating tool are not
    // pasted onto a drag tool or the other way round.
    if (CResultWMessages refused = RefuseOtherKind(markup.GetAttribute(CLIPBOARD_KIND), pastedOnto);
        refused.Failed())
        return refused;
    CResultWMessages result;
    const std::optional<ERateUnit> copiedIn = ReadClipboardRateUnit(markup, result);
    // Needed before copiedIn is used: an empty unit means either that none was recorded, which is
    // acceptable, or that it was unreadable, and only the result tells these apart.
    if (result.Failed()) return result;
    // Read into a copy so that a failed paste leaves this configuration as it was.
    CMillToolConfigurationGeneric pasted(*this);
    // Reading does not touch rateUnit, so the copy still bears this configuration's unit while its
    // numbers are in the unit they were copied in. ConvertFrom must therefore follow directly, and
    // the copy is taken over only if both steps succeeded.
    result &= pasted.ReadXML(markup);
    if (result.Succeeded() && copiedIn) result &= pasted.ConvertFrom(*copiedIn);
    if (result.Succeeded()) *this = pasted;
    return result;
}

std::optional<ERateUnit>
CMillToolConfigurationGeneric::ReadClipboardRateUnit(const CXmlMarkup& markup,
                                                     CResultWMessages& result)
{
    // Texts written before the unit was recorded carry none: their values are taken as they
    // stand, as they always were.
    const std::string text = markup.GetAttribute(CLIPBOARD_RATE_UNIT);
    // An empty unit without an error tells the caller to skip the conversion.
    if (text.empty()) return std::nullopt;
    // A text that is not a number and a number that is no known rate unit both leave the unit
    // empty, and both are reported with the original text.
    int number = 0;
    std::optional<ERateUnit> unit;
    if (markup.ReadAttributeInt(CLIPBOARD_RATE_UNIT, number))
        unit = CodeFromFileNumber<ERateUnit>(number);
    if (!unit)
        result.AddError(
            UnreadableValueMessage(FieldName(CLIPBOARD_ROOT, CLIPBOARD_RATE_UNIT), text));
    return unit;
}

// Converts the numbers from the given unit to the one the configuration is already labelled with.
// Percentages, spindle speeds and passes do not depend on the unit and stay. After an error some
// values are converted and others are not, so the object must then be discarded, as the paste does
// with its copy.
CResultWMessages CMillToolConfigurationGeneric::ConvertFrom(ERateUnit from)
{
    CResultWMessages result;
    const ERateUnit to = GetUnits();
    // Equal units leave the numbers exactly as they are, without any rounding.
    if (from == to) return result;
    const auto convertRates = [&](std::string_view dataTag, auto& settings) {
        TakeConverted(result, dataTag, "FeedRate", settings.FeedRate,
                      CUnits::ConvertRate(settings.FeedRate, from, to));
        TakeConverted(result, dataTag, "PlungeRate", settings.PlungeRate,
                      CUnits::ConvertRate(settings.PlungeRate, from, to));
    };
    for (CEndmillToolSettings* settings : {&m_edge, &m_slot}) {
        // The finish set is converted even when it is not in use, so that turning the finish pass
        // on later does not bring up numbers in the old unit.
        convertRates(CEndmillBaseSettings::DATA_TAG, settings->regular);
        convertRates(CEndmillBaseSettings::DATA_TAG, settings->finish);
    }
    convertRates(CDragToolSettings::DATA_TAG, m_scratch);
    // The drag depth is a length in the unit that goes with the rate unit.
    TakeConverted(result, CDragToolSettings::DATA_TAG, "Depth", m_scratch.Depth,
                  CUnits::ConvertLength(m_scratch.Depth, CUnits::GetLengthUnitOfRate(from),
                                        CUnits::GetLengthUnitOfRate(to)));
    return result;
}

CResultWMessages CMillToolConfigurationGeneric::RefuseOtherKind(std::string_view copiedFrom,
                                                                EToolKind pastedOnto)
{
    CResultWMessages result;
    // Texts written before the kind was recorded carry none and are taken as they stand.
    if (copiedFrom.empty() || copiedFrom == KindName(pastedOnto)) return result;
    // A name that is neither of the two known kinds is reported as unreadable, since the message
    // about the other kind could not name it truthfully.
    if (copiedFrom != kRotatingKindName && copiedFrom != kDragKindName) {
        result.AddError(
            UnreadableValueMessage(FieldName(CLIPBOARD_ROOT, CLIPBOARD_KIND), copiedFrom));
        return result;
    }
    // At this point the copied kind is known and differs from the target. As there are two kinds,
    // it must be the opposite one.
    const EToolKind other = pastedOnto == EToolKind::Drag ? EToolKind::Rotating : EToolKind::Drag;
    result.AddError(
        GetResourceStringWithArguments(kOtherKindString, {KindText(other), KindText(pastedOnto)}));
    return result;
}
