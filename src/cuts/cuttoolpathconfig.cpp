/*
 * Carries one cut's machining settings through copying, editing, saving and loading. The setters
 * for lengths, ramp angle and repeat count bring a value into range before storing it. Loading
 * instead puts raw file values into the members first, then limits them, and last compares the
 * named tool with the library, so ReadXMLData must keep those steps in that order. A tool that
 * fails the comparison moves from the tool ID into the set-aside record, which WriteXML later puts
 * back under the same tags. Configurations share the part container by pointer, so the part
 * getters ask the container at each call and hold no copy of its values.
 */
#include "cuts/cuttoolpathconfig.h"

#include "core/applicationservices.h"
#include "core/stringtable.h"
#include "core/xmlmarkup.h"
#include "cuts/parts/basepart.h"
#include "geometry/filelimits.h"
#include "machine/toolconfig.h"
#include "machine/toollibrary.h"
#include "machine/toolsupport.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

namespace {

// String numbers.
constexpr unsigned kToolChangedSinceSaved = 929;

// Decimals of lengths and angles in the file: the customary text when it reads back as the same
// value, else the shortest text that does (FormatToolDouble).
constexpr int kLengthDecimals = 3;
// Applies to the zig-zag angle only; the ramp angle is a whole number and is written as an
// integer.
constexpr int kAngleDecimals = 2;

// Writing exactly 0 or 1 satisfies both rules of ReadChildFlag, the "equal to 1" one and the "not
// zero" one.
int Flag(bool value)
{
    return value ? 1 : 0;
}

// Adds a length or angle child with an integer attribute.
bool AddDoubleWithAttribute(CXmlMarkup& markup, CXmlName name, double value, int decimals,
                            CXmlName attribute, int attributeValue)
{
    // The attribute belongs to the child just added, so it is set only when adding succeeded;
    // otherwise it could land on another element.
    return AddToolDouble(markup, name, value, decimals) &&
           markup.SetAttribute(attribute, attributeValue);
}

// An integer attribute of a child of the current element, found from the first child: false
// when there is no such child; a missing attribute (or one that is no number) reads as 0.
bool ReadChildAttribute(CXmlMarkup& markup, CXmlName child, CXmlName attribute, int& value)
{
    // Starting again from the first child makes the result independent of what was read before. It
    // also leaves the child found as the current one, which ReadRoughing relies on when it enters
    // the element straight after reading a flag.
    markup.ResetChildPosition();
    if (!markup.FindChildElement(child)) return false;
    value = 0;
    // Cleared again on failure, so that neither the caller's old number nor a partly read one
    // passes for the attribute.
    if (!markup.ReadChildAttributeInt(attribute, value)) value = 0;
    return true;
}

// A flag attribute of a child: set to (attribute == 1) when equalsOne, else to (attribute != 0);
// unchanged when the child is missing.
void ReadChildFlag(CXmlMarkup& markup, CXmlName child, CXmlName attribute, bool equalsOne,
                   bool& flag)
{
    // An attribute of 2 shows the difference between the rules: it clears the flag with equalsOne
    // and sets it without. A child that lacks the attribute gives 0, which clears the flag under
    // both.
    int value = 0;
    if (ReadChildAttribute(markup, child, attribute, value))
        flag = equalsOne ? value == 1 : value != 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Life

CCutToolPathConfig::CCutToolPathConfig() : m_part(GetActiveDocumentServices().GetPartContainer()) {}

// Copies are made on worker threads too, so copying reads nothing but the source (the tab
// holders are copied, never default-constructed from the remembered defaults).
CCutToolPathConfig::CCutToolPathConfig(const CCutToolPathConfig& other)
    : m_libraryToolToUse(other.m_libraryToolToUse),
      m_setAsideTool(other.m_setAsideTool),
      m_finishDepth(other.m_finishDepth),
      m_startDepth(other.m_startDepth),
      m_overrideDefault(other.m_overrideDefault),
      m_filled(other.m_filled),
      m_locationType(other.m_locationType),
      m_pocketType(other.m_pocketType),
      m_plungeType(other.m_plungeType),
      m_rampAngle(other.m_rampAngle),
      m_offset(other.m_offset),
      m_zigZagAngle(other.m_zigZagAngle),
      m_extraEdgeFinishPass(other.m_extraEdgeFinishPass),
      m_zigZagCrosshatch(other.m_zigZagCrosshatch),
      m_zigZagBoundary(other.m_zigZagBoundary),
      m_useZigZagStart(other.m_useZigZagStart),
      m_zigZagStart(other.m_zigZagStart),
      m_useConnectedPaths(other.m_useConnectedPaths),
      m_useStepover(other.m_useStepover),
      m_stepover(other.m_stepover),
      m_useTabs(other.m_useTabs),
      m_tabHolders(other.m_tabHolders),
      m_roughing(other.m_roughing),
      m_repeat(other.m_repeat),
      m_part(other.m_part)
{
    // Debug builds stop here when the source already broke an invariant, before the copy carries
    // it further.
    AssertValid();
}

// The pinned library is left out on purpose: the target goes on using its own pin, not the
// source's. A new setting has to be added here and also in the copy constructor, Swap, operator==
// and the XML functions, since each lists the fields by hand and a forgotten one is dropped
// without any compile error.
CCutToolPathConfig& CCutToolPathConfig::operator=(const CCutToolPathConfig& other)
{
    if (this == &other) return *this;
    m_libraryToolToUse = other.m_libraryToolToUse;
    m_setAsideTool = other.m_setAsideTool;
    m_finishDepth = other.m_finishDepth;
    m_startDepth = other.m_startDepth;
    m_overrideDefault = other.m_overrideDefault;
    m_filled = other.m_filled;
    m_locationType = other.m_locationType;
    m_pocketType = other.m_pocketType;
    m_plungeType = other.m_plungeType;
    m_rampAngle = other.m_rampAngle;
    m_offset = other.m_offset;
    m_zigZagAngle = other.m_zigZagAngle;
    m_extraEdgeFinishPass = other.m_extraEdgeFinishPass;
    m_zigZagCrosshatch = other.m_zigZagCrosshatch;
    m_zigZagBoundary = other.m_zigZagBoundary;
    m_useZigZagStart = other.m_useZigZagStart;
    m_zigZagStart = other.m_zigZagStart;
    m_useConnectedPaths = other.m_useConnectedPaths;
    m_useStepover = other.m_useStepover;
    m_stepover = other.m_stepover;
    m_useTabs = other.m_useTabs;
    m_tabHolders = other.m_tabHolders;
    m_roughing = other.m_roughing;
    m_repeat = other.m_repeat;
    m_part = other.m_part;
    return *this;
}

// Exchanges member by member, strings and shared pointers included, so nothing is allocated and no
// part is copied. Each object keeps its own pinned library, as with assignment.
void CCutToolPathConfig::Swap(CCutToolPathConfig& other) noexcept
{
    using std::swap;
    swap(m_libraryToolToUse, other.m_libraryToolToUse);
    swap(m_setAsideTool, other.m_setAsideTool);
    swap(m_finishDepth, other.m_finishDepth);
    swap(m_startDepth, other.m_startDepth);
    swap(m_overrideDefault, other.m_overrideDefault);
    swap(m_filled, other.m_filled);
    swap(m_locationType, other.m_locationType);
    swap(m_pocketType, other.m_pocketType);
    swap(m_plungeType, other.m_plungeType);
    swap(m_rampAngle, other.m_rampAngle);
    swap(m_offset, other.m_offset);
    swap(m_zigZagAngle, other.m_zigZagAngle);
    swap(m_extraEdgeFinishPass, other.m_extraEdgeFinishPass);
    swap(m_zigZagCrosshatch, other.m_zigZagCrosshatch);
    swap(m_zigZagBoundary, other.m_zigZagBoundary);
    swap(m_useZigZagStart, other.m_useZigZagStart);
    swap(m_zigZagStart, other.m_zigZagStart);
    swap(m_useConnectedPaths, other.m_useConnectedPaths);
    swap(m_useStepover, other.m_useStepover);
    swap(m_stepover, other.m_stepover);
    swap(m_useTabs, other.m_useTabs);
    swap(m_tabHolders, other.m_tabHolders);
    swap(m_roughing, other.m_roughing);
    swap(m_repeat, other.m_repeat);
    swap(m_part, other.m_part);
}

// Gives up only this configuration's share of the part container, which lives on while the
// document or another configuration holds it.
CCutToolPathConfig::~CCutToolPathConfig() = default;

bool CCutToolPathConfig::operator==(const CCutToolPathConfig& other) const
{
    if (this == &other) return true;
    // The set-aside tool counts as a setting: two cuts that both use the part's default tool are
    // unequal when only one remembers a tool from its file, because they would be saved
    // differently.
    return m_libraryToolToUse == other.m_libraryToolToUse &&
           m_setAsideTool == other.m_setAsideTool && m_finishDepth == other.m_finishDepth &&
           m_startDepth == other.m_startDepth && m_overrideDefault == other.m_overrideDefault &&
           m_filled == other.m_filled && m_locationType == other.m_locationType &&
           m_pocketType == other.m_pocketType && m_plungeType == other.m_plungeType &&
           m_rampAngle == other.m_rampAngle && m_offset == other.m_offset &&
           m_zigZagAngle == other.m_zigZagAngle &&
           m_extraEdgeFinishPass == other.m_extraEdgeFinishPass &&
           m_zigZagCrosshatch == other.m_zigZagCrosshatch &&
           m_zigZagBoundary == other.m_zigZagBoundary &&
           m_useZigZagStart == other.m_useZigZagStart && m_zigZagStart == other.m_zigZagStart &&
           m_useConnectedPaths == other.m_useConnectedPaths &&
           m_useStepover == other.m_useStepover && m_stepover == other.m_stepover &&
           m_useTabs == other.m_useTabs && m_roughing == other.m_roughing &&
           m_repeat == other.m_repeat && m_part == other.m_part &&
           m_tabHolders == other.m_tabHolders;
}

// ---------------------------------------------------------------------------------------------
// Setters

void CCutToolPathConfig::SetLibraryToolToUse(std::string_view toolID)
{
    // Must be compared before the assignment below. After a tool was set aside the stored ID is
    // empty, so choosing the default tool again is no change and keeps the record, while naming a
    // real tool drops it.
    if (toolID != m_libraryToolToUse) m_setAsideTool.reset();
    m_libraryToolToUse = toolID;
    AssertValid();
}

void CCutToolPathConfig::SetFinishDepth(double depth)
{
    // Only a negative depth is traced; zero is an ordinary value and passes silently.
    if (depth < 0.0) TraceToolValue("Depth set to negative number.");
    // A depth of -2 is stored as 0, and one beyond MAX_FILE_LENGTH as that limit. A NaN fails the
    // comparison with 0 and so becomes 0 as well.
    m_finishDepth = depth > 0.0 ? std::min(depth, MAX_FILE_LENGTH) : 0.0;
    AssertValid();
}

void CCutToolPathConfig::SetStartDepth(double depth)
{
    m_startDepth = std::clamp(depth, -MAX_FILE_LENGTH, MAX_FILE_LENGTH);
    AssertValid();
}

void CCutToolPathConfig::SetLocationType(int locationType)
{
    m_locationType = locationType;
    AssertValid();
}

void CCutToolPathConfig::SetPocketType(EPocketType pocketType)
{
    m_pocketType = pocketType;
    AssertValid();
}

void CCutToolPathConfig::SetRampAngle(bool useToolAngle, int degrees)
{
    if (useToolAngle) {
        // Following the tool needs no lookup, so this works even when the tool is missing from the
        // library.
        m_rampAngle = RAMP_ANGLE_TOOL;
        return;
    }
    // Limited before the comparison below, so an entry of 3 is treated as 5 throughout.
    degrees = std::max(std::min(degrees, RAMP_ANGLE_MAX), RAMP_ANGLE_MIN);
    // Entering the tool's own angle keeps following the tool (when there is a tool to follow).
    int effective = m_rampAngle;
    // Suppose the configuration follows a tool whose ramp angle is 30. Entering 30 equals the
    // effective angle, so RAMP_ANGLE_TOOL stays and a later change to the tool still takes effect;
    // entering 45 differs and is stored as a fixed angle. When no tool can be resolved, effective
    // remains -1, which no limited entry equals, so the number is stored.
    CMillToolConfiguration tool;
    if (m_rampAngle == RAMP_ANGLE_TOOL && ResolveTool(tool))
        effective = tool.GetGeometry().GetRampAngle();
    if (degrees != effective) m_rampAngle = degrees;
    AssertValid();
}

void CCutToolPathConfig::SetOffset(double offset)
{
    // Same rule as the finish depth: negative values, zero and NaN all end up as 0, which the
    // assertion below depends on.
    m_offset = offset > 0.0 ? std::min(offset, MAX_FILE_LENGTH) : 0.0;
    AssertValid();
}

void CCutToolPathConfig::SetStepover(double stepover)
{
    m_stepover = stepover > 0.0 ? std::min(stepover, MAX_FILE_LENGTH) : 0.0;
    AssertValid();
}

void CCutToolPathConfig::SetUseTabs(bool useTabs, bool resetPositions)
{
    // The flag and the positions are independent: switching tabs off without a reset keeps the
    // positions in memory for switching on again. They are not saved while the flag is off, and
    // reading such a file back gives default tab holders.
    m_useTabs = useTabs;
    if (resetPositions) m_tabHolders.ResetPolygons(0);
}

void CCutToolPathConfig::SetRepeat(int repeat)
{
    // A count of 0 or less becomes 1, so a cut is machined at least once.
    m_repeat = std::clamp(repeat, 1, REPEAT_MAX);
}

// ---------------------------------------------------------------------------------------------
// The part

void CCutToolPathConfig::SetPart(std::shared_ptr<CBasePartContainer> container)
{
    // Checked in debug builds only. Without assertions a null or empty container is stored, and
    // the getters below then give their answers for a missing part.
    assert(container != nullptr && !container->IsEmpty() && "a configuration needs a part");
    m_part = std::move(container);
}

bool CCutToolPathConfig::HasPart() const
{
    // Two cases count as no part: no container at all, and a container that holds nothing yet.
    return m_part != nullptr && !m_part->IsEmpty();
}

const CBasePart* CCutToolPathConfig::GetPart() const
{
    assert(HasPart() && "the configuration is linked to no part");
    // Still tests the pointer, because the assertion above vanishes in release builds; the caller
    // then gets null. Code that may run without a part should ask HasPart first.
    return m_part != nullptr ? m_part->GetPart() : nullptr;
}

ELengthUnit CCutToolPathConfig::GetPartUnits() const
{
    // Asks the container directly rather than through GetPart, whose assertion would fire in the
    // case that PartUnitsOrInches is there to answer.
    return PartUnitsOrInches(m_part != nullptr ? m_part->GetPart() : nullptr);
}

int CCutToolPathConfig::GetPartMaterial() const
{
    // Read from the shared part at each call, so a material changed there shows in the cuts linked
    // to that container without any update here. The three getters below work the same way.
    return HasPart() ? m_part->GetPart()->GetMaterial() : 0;
}

int CCutToolPathConfig::GetPartZOrigin() const
{
    return HasPart() ? m_part->GetPart()->GetZOrigin() : 0;
}

double CCutToolPathConfig::GetPartDefaultCutDepth() const
{
    return HasPart() ? m_part->GetPart()->GetDefaultCutDepth() : 0.0;
}

std::string CCutToolPathConfig::GetPartDefaultToolID() const
{
    return HasPart() ? m_part->GetPart()->GetDefaultToolID() : std::string();
}

// ---------------------------------------------------------------------------------------------
// Checks

void CCutToolPathConfig::AssertValid() const
{
    // The finish depth is tested only when it overrides the default, since otherwise the cut does
    // not take its depth from it.
    assert(!m_overrideDefault || m_finishDepth >= 0.0);
    assert(m_offset >= 0.0);
    assert(m_stepover >= 0.0);
    assert(m_repeat >= 1 && m_repeat <= REPEAT_MAX);
    // The tool marker -1 lies outside the range and is allowed separately; the values 0 to 4
    // between them are invalid.
    assert(m_rampAngle == RAMP_ANGLE_TOOL ||
           (m_rampAngle >= RAMP_ANGLE_MIN && m_rampAngle <= RAMP_ANGLE_MAX));
}

// ---------------------------------------------------------------------------------------------
// XML

CResultWMessages CCutToolPathConfig::WriteXML(CXmlMarkup& markup) const
{
    // Without the class element there is nowhere to put the fields, so this failure ends the save
    // at once. Later failures are collected in result while writing goes on.
    if (!AddClassElement(markup, DATA_TAG)) return CResultWMessages(false);
    CResultWMessages result;
    // A tool set aside on reading goes back as the file named it, with what the file said of it.
    const CSetAsideTool* setAside =
        m_setAsideTool && m_libraryToolToUse.empty() ? &*m_setAsideTool : nullptr;
    // A reference to whichever string applies; both belong to this object and outlast the call.
    const std::string& toolID = setAside != nullptr ? setAside->ToolID : m_libraryToolToUse;
    result &= markup.AddElement("LibraryToolToUse", std::string_view(toolID));
    result &= AddDoubleWithAttribute(markup, "FinishDepth", m_finishDepth, kLengthDecimals,
                                     "OverrideDefault", Flag(m_overrideDefault));
    result &= AddToolDouble(markup, "StartDepth", m_startDepth, kLengthDecimals);
    result &= markup.AddElement("Filled", Flag(m_filled));
    result &= markup.AddElement("LocationType", m_locationType);
    result &= markup.AddElement("PocketType", ToFileNumber(m_pocketType));
    result &= markup.AddElement("PlungeType", m_plungeType);
    result &= markup.AddElement("RampAngle", m_rampAngle);
    result &= AddToolDouble(markup, "Offset", m_offset, kLengthDecimals);
    result &= AddToolDouble(markup, "ZigZagAngle", m_zigZagAngle, kAngleDecimals);
    result &= markup.AddElement("ExtraEdgeFinishPass", Flag(m_extraEdgeFinishPass));
    result &= markup.AddElement("ZigZagCrosshatch", Flag(m_zigZagCrosshatch));
    result &= markup.AddElement("ZigZagBoundary", Flag(m_zigZagBoundary));

    // Written even when the start point is not in use, so the point survives being switched off.
    result &= markup.AddElement("ZigZagStart") &&
              markup.SetAttribute("UseStart", Flag(m_useZigZagStart)) && markup.EnterElement();
    result &= m_zigZagStart.SaveXML(markup);
    result &= markup.LeaveElement();

    result &= markup.AddElement("UseConnectedPaths", Flag(m_useConnectedPaths));
    result &= AddDoubleWithAttribute(markup, "Stepover", m_stepover, kLengthDecimals, "UseStepover",
                                     Flag(m_useStepover));

    // Written whenever tabs are on, so the choice survives a save even before any tab is placed.
    if (m_useTabs) {
        result &= markup.AddElement("UseTabs") && markup.EnterElement();
        result &= m_tabHolders.WriteXML(markup);
        result &= markup.LeaveElement();
    }

    result &= markup.AddElement("Repeat", m_repeat);

    // Whatever the user set is kept, with or without a roughing tool; settings at their defaults
    // write the bare element.
    result &=
        markup.AddElement("RoughingToolInfo") && markup.SetAttribute("Use", Flag(m_roughing.Use));
    // Compares all settings at once, so a tool ID chosen while roughing is off still gets the full
    // element. With Use set the settings always differ from the defaults.
    if (m_roughing != CRoughingToolInfo()) {
        result &= markup.EnterElement();
        result &= markup.AddElement("RoughingToolID", std::string_view(m_roughing.RoughingToolID));
        result &= markup.AddElement("RoughingRemainder") &&
                  markup.SetAttribute("AutoCalculate", Flag(m_roughing.AutoCalculate));
        // The two allowances are saved only when they are in force. Values entered before
        // AutoCalculate was switched on are therefore 0 after the file is read again.
        if (!m_roughing.AutoCalculate) {
            result &= markup.EnterElement();
            result &= AddToolDouble(markup, "ZValue", m_roughing.ZValue, kLengthDecimals);
            result &= AddToolDouble(markup, "XYValue", m_roughing.XYValue, kLengthDecimals);
            result &= markup.LeaveElement();
        }
        result &= markup.LeaveElement();
    }

    // What the tool was when saved, so that a reader can tell whether the library changed. A
    // tool missing from the library writes the default tool description's values, unless the
    // file that named it said what it was.
    CMillToolConfiguration tool;
    // The return value is not needed: on failure the tool stays a default description, and its
    // values are the ones to write.
    ResolveTool(tool);
    double diameter = tool.GetGeometry().GetMainDiameter();
    int endType = tool.GetGeometry().GetEndType();
    if (setAside != nullptr) {
        // Each value falls back by itself, so a file that held only the end type keeps that and
        // takes the diameter from the tool resolved above. Writing the file's own values lets the
        // tool match again where the library still holds it as first saved.
        diameter = setAside->Diameter.value_or(diameter);
        endType = setAside->EndType.value_or(endType);
    }
    // With an empty tool ID these describe the part's default tool. ReadXMLData does not compare
    // them then, as its check needs a named tool.
    result &= AddToolDouble(markup, "Diameter", diameter, kLengthDecimals);
    result &= markup.AddElement("EndType", endType);

    result &= markup.LeaveElement();
    return result;
}

CResultWMessages CCutToolPathConfig::ReadXML(CXmlMarkup& markup)
{
    return ReadXMLData(markup, {});
}

CResultWMessages CCutToolPathConfig::ReadXMLData(CXmlMarkup& markup, std::string_view cutName)
{
    CResultWMessages result;
    // A missing class element is an error without a message; missing keys are reported.
    CXmlClassReader reader(markup, result, DATA_TAG, CXmlMissing::Required);
    if (!reader.EnterClassElement(CXmlSearch::FromFirstChild)) return result;

    // Cleared before the fields are read, so a tool remembered from an earlier read cannot be
    // saved with this file's settings. It comes after the early return, so a missing class element
    // leaves the configuration untouched.
    m_setAsideTool.reset();
    CReadExtras extras;
    // Starts from the current code, so that a file without the key keeps the present pocket type
    // instead of falling to 0.
    extras.pocketType = ToFileNumber(m_pocketType);
    ReadFields(reader, extras);
    LimitReadValues(result, extras.pocketType);
    reader.LeaveClassElement();
    const auto& [toolPresent, expectedDiameter, diameterPresent, expectedEndType, endTypePresent,
                 pocketType] = extras;

    // The tool named in the file must still be the tool that was saved; otherwise the cut falls
    // back on the part's default tool.
    if (toolPresent && !m_libraryToolToUse.empty()) {
        // Looks in the application's library even when a snapshot is pinned; the pin serves the
        // tool queries, not the reading of files.
        const CMillToolConfiguration* tool =
            GetLibraryServices().GetToolLibrary().FindToolByID(m_libraryToolToUse);
        // A tool whose diameter or end type the file does not give cannot be confirmed and counts
        // as changed. With both present, a saved diameter of 6.35 matches a library tool of
        // 6.3504, which is 0.0004 away, but not one of 6.36.
        const bool same = tool != nullptr && diameterPresent && endTypePresent &&
                          tool->GetGeometry().GetEndType() == expectedEndType &&
                          std::fabs(tool->GetGeometry().GetMainDiameter() - expectedDiameter) <=
                              TOOL_CHECK_DIAMETER_TOLERANCE;
        if (!same) {
            std::string warning(cutName);
            warning += " - ";
            warning += GetResourceString(kToolChangedSinceSaved);
            result.AddWarning(warning);
            // Taking the ID out and leaving the member empty in one step does both halves of the
            // fallback: the empty ID selects the part's default tool, and it is also the condition
            // under which WriteXML writes the record made here.
            m_setAsideTool = CSetAsideTool{
                std::exchange(m_libraryToolToUse, std::string()),
                diameterPresent ? std::optional<double>(expectedDiameter) : std::nullopt,
                endTypePresent ? std::optional<int>(expectedEndType) : std::nullopt};
        }
    }
    return result;
}

void CCutToolPathConfig::ReadFields(CXmlClassReader& reader, CReadExtras& extras)
{
    // These names bind by position, here and in ReadXMLData, so they must follow the member order
    // of CReadExtras. Swapping two members of like type there would compile and mix up the values.
    auto& [toolPresent, expectedDiameter, diameterPresent, expectedEndType, endTypePresent,
           pocketType] = extras;
    constexpr CXmlMissing reported = CXmlMissing::Reported;
    constexpr CXmlMissing silent = CXmlMissing::Optional;
    CXmlMarkup& markup = reader.Markup();

    toolPresent = reader.ReadField("LibraryToolToUse", m_libraryToolToUse, reported);
    reader.ReadField("FinishDepth", m_finishDepth, reported);
    // "Equal to 1" here, while other flags count any non-zero value.
    ReadChildFlag(markup, "FinishDepth", "OverrideDefault", true, m_overrideDefault);
    reader.ReadField("StartDepth", m_startDepth, reported);
    reader.ReadField("Filled", m_filled, reported);
    reader.ReadField("LocationType", m_locationType, reported);
    reader.ReadField("PocketType", pocketType, reported);
    reader.ReadField("PlungeType", m_plungeType, reported);
    reader.ReadField("RampAngle", m_rampAngle, reported);
    reader.ReadField("Offset", m_offset, reported);
    reader.ReadField("ZigZagAngle", m_zigZagAngle, reported);
    reader.ReadField("ExtraEdgeFinishPass", m_extraEdgeFinishPass, reported);
    reader.ReadField("ZigZagCrosshatch", m_zigZagCrosshatch, reported);
    reader.ReadField("ZigZagBoundary", m_zigZagBoundary, reported);

    // The flag is an attribute of the element and the point is its content, so they are read in
    // two steps. Files without the element leave both as they were.
    if (reader.FindField("ZigZagStart", silent)) {
        ReadChildFlag(markup, "ZigZagStart", "UseStart", true, m_useZigZagStart);
        reader.ReadObject(
            "ZigZagStart", [this](CXmlMarkup& xml) { return m_zigZagStart.LoadXML(xml); }, silent);
    }

    reader.ReadField("UseConnectedPaths", m_useConnectedPaths, reported);
    reader.ReadField("Stepover", m_stepover, reported);
    ReadChildFlag(markup, "Stepover", "UseStepover", true, m_useStepover);

    // The presence of the element is itself the flag, matching WriteXML, which writes it only
    // while tabs are on.
    if (reader.FindField("UseTabs", silent)) {
        m_useTabs = true;
        reader.ReadObject(
            "UseTabs", [this](CXmlMarkup& xml) { return m_tabHolders.ReadXML(xml); }, silent);
    } else {
        m_useTabs = false;
        // Drops positions left from before the read, so the tabs come from the file or from the
        // defaults, never from the previous settings.
        m_tabHolders.ResetDefaults();
    }

    // Set first because the key may be absent without a report: such a file means one pass, not
    // the count held before.
    m_repeat = 1;
    reader.ReadField("Repeat", m_repeat, silent);

    ReadRoughing(reader);

    // Looked for only when the file names a tool: without it there is nothing to check.
    if (toolPresent) {
        // Each result is kept apart from its value, so that a missing key is not mistaken for a
        // diameter of 0 or an end type of 0.
        diameterPresent = reader.ReadField("Diameter", expectedDiameter, reported);
        endTypePresent = reader.ReadField("EndType", expectedEndType, reported);
    }
}

void CCutToolPathConfig::ReadRoughing(CXmlClassReader& reader)
{
    constexpr CXmlMissing reported = CXmlMissing::Reported;
    CXmlMarkup& markup = reader.Markup();
    CResultWMessages& result = reader.Result();

    // Reset before the search, so a file without the element ends with the default settings and
    // not with the previous ones.
    m_roughing.Reset();
    if (!reader.FindField("RoughingToolInfo", reported)) return;
    ReadChildFlag(markup, "RoughingToolInfo", "Use", false, m_roughing.Use);

    // Enters RoughingToolInfo, which reading the flag just made the current child again.
    if (!markup.EnterElement()) {
        result &= false;
        return;
    }
    // Roughing in use names its tool; settings kept while it is off may be absent altogether.
    reader.ReadField("RoughingToolID", m_roughing.RoughingToolID,
                     m_roughing.Use ? reported : CXmlMissing::Optional);
    if (reader.FindField("RoughingRemainder", CXmlMissing::Optional)) {
        // When the element is there but the attribute is not, the flag reads as 0 and the two
        // allowances are expected inside. When the element is missing, AutoCalculate stays set
        // from the reset.
        ReadChildFlag(markup, "RoughingRemainder", "AutoCalculate", false,
                      m_roughing.AutoCalculate);
        if (!m_roughing.AutoCalculate) {
            if (markup.EnterElement()) {
                reader.ReadField("ZValue", m_roughing.ZValue, reported);
                reader.ReadField("XYValue", m_roughing.XYValue, reported);
                result &= markup.LeaveElement();
            } else {
                // Marks the read as failed but goes on, so that the outer element is still left
                // below.
                result &= false;
            }
        }
    }
    // Needed before ReadFields continues, because Diameter and EndType stand beside
    // RoughingToolInfo and not inside it.
    result &= markup.LeaveElement();
}

// Takes the pocket code as a plain number because the file may hold one that is no EPocketType,
// such as 7; the member is assigned only after the check.
void CCutToolPathConfig::LimitReadValues(CResultWMessages& result, int pocketType)
{
    // Codes the rest of the program knows nothing of become their defaults; lengths keep the
    // setters' limits. Each correction is a warning.
    const auto known = [](int value, std::initializer_list<int> codes) {
        return std::find(codes.begin(), codes.end(), value) != codes.end();
    };
    // The codes are 1, 2 and 4, so a test of the range would let 3 through; they are matched
    // against a list instead.
    if (!known(m_locationType, {LOCATION_ON_LINE, LOCATION_INSIDE, LOCATION_OUTSIDE})) {
        // The warning comes before the assignment, while the member still holds the value read,
        // which the warning names.
        AddReplacedValue(result, DATA_TAG, "LocationType", m_locationType, LOCATION_ON_LINE);
        m_locationType = LOCATION_ON_LINE;
    }
    m_pocketType =
        ReplaceReadCode(result, DATA_TAG, "PocketType", pocketType, EPocketType::Contour);
    // The plunge codes follow one another, so here a range is enough, from the tool's own type up
    // to PLUNGE_RAMP.
    ReplaceReadValue(result, DATA_TAG, "PlungeType", m_plungeType,
                     CMillToolGeometry::PLUNGE_DEFAULT, CMillToolGeometry::PLUNGE_RAMP,
                     CMillToolGeometry::PLUNGE_DEFAULT);
    // The marker -1 must skip the limit, which would otherwise turn "follow the tool" into a fixed
    // angle of 5. A stored 120 becomes 90.
    if (m_rampAngle != RAMP_ANGLE_TOOL)
        LimitReadValue(result, DATA_TAG, "RampAngle", m_rampAngle, RAMP_ANGLE_MIN, RAMP_ANGLE_MAX);
    // The setters' limits on lengths: a start depth may lie above the part's top.
    LimitReadValue(result, DATA_TAG, "FinishDepth", m_finishDepth, 0.0, MAX_FILE_LENGTH);
    LimitReadValue(result, DATA_TAG, "StartDepth", m_startDepth, -MAX_FILE_LENGTH, MAX_FILE_LENGTH);
    LimitReadValue(result, DATA_TAG, "Offset", m_offset, 0.0, MAX_FILE_LENGTH);
    LimitReadValue(result, DATA_TAG, "Stepover", m_stepover, 0.0, MAX_FILE_LENGTH);
    // A file with a count of 0 gives 1, the same as SetRepeat, and keeps the assertion on the
    // repeat count true after reading.
    LimitReadValue(result, DATA_TAG, "Repeat", m_repeat, 1, REPEAT_MAX);
}
