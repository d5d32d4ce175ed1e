/*
 * Keeps a tool's general data, its geometry and its cutting configurations by material, finds the
 * configuration that serves a material, and validates, writes and reads the whole.
 * FindConfiguration makes that choice for lookups, and for validation and writing when all
 * materials share one configuration, so they agree on the entry used. The rate unit is held by the
 * general information; SetUnits passes it on to the geometry and the configurations, and reading a
 * tool ends with that call. Writing and reading nest alike: the class element, then "General",
 * "Geometry" and "Configs", whose "Count" must equal the elements found.
 */
#include "machine/toolconfig.h"

#include "core/applicationservices.h"
#include "core/stringtable.h"
#include "core/units.h"
#include "core/xmlmarkup.h"
#include "machine/toolsupport.h"

#include <algorithm>
#include <cassert>
#include <functional>
#include <iterator>

namespace {

using enum TOOL_CONSTANTS::STYLE_TYPE;

// White space as the tool ID trims it: the ASCII blanks and line breaks.
constexpr std::string_view kWhiteSpace = " \t\n\r\v\f";

}  // namespace

// ---------------------------------------------------------------------------------------------
// CToolGeneralInfo

void CToolGeneralInfo::SetToolID(std::string_view toolID)
{
    // Only the ends are trimmed and blanks inside stay: in " T 12\n" first is 1 and last is 4, so
    // four characters from index 1 are kept, "T 12".
    const std::size_t first = toolID.find_first_not_of(kWhiteSpace);
    // A text that is empty or all blanks has no character to keep. It must be handled before the
    // length is computed, since npos is no usable position.
    if (first == std::string_view::npos) {
        m_toolID.clear();
        return;
    }
    const std::size_t last = toolID.find_last_not_of(kWhiteSpace);
    m_toolID = toolID.substr(first, last - first + 1);
}

// An unknown unit stops a build with assertions; without them inches per minute takes its place,
// so the stored unit is a known one either way.
void CToolGeneralInfo::SetUnits(ERateUnit rateUnit)
{
    assert(IsKnownFileCode(rateUnit) && "unknown rate unit");
    m_units = IsKnownFileCode(rateUnit) ? rateUnit : ERateUnit::InchesPerMinute;
}

// The three checks are independent, so one call reports everything that is missing. An ID made of
// blanks alone was emptied by SetToolID and counts as missing.
CResultWMessages CToolGeneralInfo::Validate() const
{
    CResultWMessages result;
    if (m_description.empty()) result.AddError(918);
    if (m_toolNumber.empty()) result.AddError(931);
    if (m_toolID.empty()) result.AddError(924);
    return result;
}

CResultWMessages CToolGeneralInfo::WriteXML(CXmlMarkup& markup) const
{
    CResultWMessages result;
    if (!AddClassElement(markup, DATA_TAG)) {
        result &= false;
        return result;
    }
    result &= markup.AddElement("Description", m_description);
    result &= markup.AddElement("Comments", m_comments);
    result &= markup.AddElement("ToolNumber", m_toolNumber);
    result &= markup.AddElement("ToolID", m_toolID);
    result &= markup.AddElement("Units", ToFileNumber(m_units));
    result &= markup.AddElement("Available", m_available ? 1 : 0);
    result &= markup.LeaveElement();
    return result;
}

CResultWMessages CToolGeneralInfo::ReadXML(CXmlMarkup& markup)
{
    CResultWMessages result;
    CXmlClassReader reader(markup, result, DATA_TAG, CXmlMissing::Reported);
    if (!reader.EnterClassElement(CXmlSearch::FromFirstChild)) return result;
    reader.ReadField("Description", m_description);
    reader.ReadField("Comments", m_comments);
    reader.ReadField("ToolNumber", m_toolNumber);
    // Read into a copy rather than into the member, so that an ID from a file is trimmed by
    // SetToolID like any other.
    std::string toolID = m_toolID;
    if (reader.ReadField("ToolID", toolID)) SetToolID(toolID);
    // The unit travels as a plain number until ReplaceReadCode has checked it, so m_units never
    // holds an unchecked code. Starting from the present unit gives the check a known number even
    // when the field yields none.
    int units = ToFileNumber(m_units);
    reader.ReadField("Units", units);
    reader.ReadField("Available", m_available);
    reader.LeaveClassElement();
    m_units = ReplaceReadCode(result, DATA_TAG, "Units", units, ERateUnit::InchesPerMinute);
    return result;
}

// ---------------------------------------------------------------------------------------------
// CMillToolConfiguration: values

CMillToolConfiguration::CMillToolConfiguration() : m_configurations(1)
{
    // The one configuration made above and the geometry start with their own defaults; this brings
    // both to the unit of the general information.
    SetUnits(m_generalInfo.GetUnits());
}

bool CMillToolConfiguration::IsMetric() const
{
    return CUnits::IsMetricRate(GetUnits());
}

// Returns the number of configurations that were given the unit. The unit is read back from the
// general information because an unknown one may have been replaced there, and geometry and
// configurations must follow the replacement.
int CMillToolConfiguration::SetUnits(ERateUnit rateUnit)
{
    m_generalInfo.SetUnits(rateUnit);
    const ERateUnit units = m_generalInfo.GetUnits();
    m_geometry.SetUnits(CUnits::GetLengthUnitOfRate(units));
    for (CMillToolConfigurationGeneric& configuration : m_configurations)
        configuration.SetUnits(units);
    return static_cast<int>(m_configurations.size());
}

// Tells whether the tool has settings meant for the material. Unlike FindConfiguration it accepts
// no fallback: with separate settings for 0 and 5, material 7 is not supported although a lookup
// still returns an entry.
bool CMillToolConfiguration::SupportsMaterial(int material) const
{
    if (m_allSame) return true;
    return std::any_of(m_configurations.begin(), m_configurations.end(),
                       [&](const CMillToolConfigurationGeneric& configuration) {
                           return configuration.GetMaterial() == material;
                       });
}

// Returns an index into m_configurations, or -1 only when that is empty. With separate settings
// for 0 and 5, material 5 gives index 1 and found true; material 7 gives index 0 and found false.
// When all materials are the same, the material asked for is ignored and found stays true.
int CMillToolConfiguration::FindConfiguration(bool& found, int material) const
{
    found = true;
    const auto indexOf = [&](int wanted) {
        const auto match = std::find_if(m_configurations.begin(), m_configurations.end(),
                                        [&](const CMillToolConfigurationGeneric& configuration) {
                                            return configuration.GetMaterial() == wanted;
                                        });
        return match == m_configurations.end() ? -1
                                               : static_cast<int>(match - m_configurations.begin());
    };
    if (!m_allSame) {
        const int index = indexOf(material);
        if (index >= 0) return index;
        found = false;
    }
    const int index = indexOf(0);
    if (index >= 0) return index;
    // No entry for material 0 either: the first one serves, so a tool with any configuration
    // always has an answer.
    return m_configurations.empty() ? -1 : 0;
}

const CMillToolConfigurationGeneric&
CMillToolConfiguration::GetConfigurationForMaterial(bool& found, int material) const
{
    const int index = FindConfiguration(found, material);
    if (index >= 0) return m_configurations[static_cast<std::size_t>(index)];
    // Only a caller that emptied the array can get here; the defaults are the safe answer.
    assert(false && "tool without configurations");
    found = false;
    // Static, because the caller receives a reference that must outlive this call.
    static const CMillToolConfigurationGeneric defaults;
    return defaults;
}

// The returned reference points into the vector, so adding a configuration or reading the tool
// again can invalidate it. On an empty array this form stores a default configuration, giving the
// caller something it can change.
CMillToolConfigurationGeneric& CMillToolConfiguration::GetConfigurationForMaterial(bool& found,
                                                                                   int material)
{
    const int index = FindConfiguration(found, material);
    if (index >= 0) return m_configurations[static_cast<std::size_t>(index)];
    assert(false && "tool without configurations");
    found = false;
    AddConfiguration(CMillToolConfigurationGeneric());
    return m_configurations.back();
}

// Appends without looking for an entry of the same material; lookups return the first match, so a
// later duplicate would not be found. The copy takes the tool's unit, whatever unit it came with.
void CMillToolConfiguration::AddConfiguration(const CMillToolConfigurationGeneric& configuration)
{
    m_configurations.push_back(configuration);
    m_configurations.back().SetUnits(GetUnits());
}

// ---------------------------------------------------------------------------------------------
// CMillToolConfiguration: validation

CResultWMessages CMillToolConfiguration::Validate() const
{
    CResultWMessages result;
    const std::string& description = m_generalInfo.GetDescription();
    if (!m_allSame && m_configurations.size() < 2)
        result.AddWarning(description + ": " + GetResourceString(925));

    result &= m_geometry.Validate();
    result &= m_generalInfo.Validate();

    const CLibraryServices& libraries = GetLibraryServices();
    // A spindle speed that differs between operations is worth a warning only when the machine has
    // no speed changer to set it.
    const bool checkSpeeds = !libraries.GetMachineUsesSpeedChanger();
    const auto validate = [&](const CMillToolConfigurationGeneric& configuration) {
        // "<description> (Material: <name>): "
        std::string beginning = description;
        beginning += " (";
        beginning += GetResourceString(1152);
        beginning += ": ";
        beginning += libraries.GetMaterialName(configuration.GetMaterial());
        beginning += "): ";
        if (configuration.GetUseFinish(SLOT) != configuration.GetUseFinish(EDGE))
            result.AddWarning(beginning + GetResourceString(1150));
        if (checkSpeeds) {
            // The finish speeds read as the regular ones for a style without finish.
            const int speeds[] = {
                configuration.GetSpindleRPM(SLOT, true), configuration.GetSpindleRPM(EDGE, true),
                configuration.GetSpindleRPM(SLOT, false), configuration.GetSpindleRPM(EDGE, false)};
            // Searches for two neighbours that differ; finding none means all four speeds are
            // equal. With 16000, 16000, 18000, 18000 the middle pair differs and one warning is
            // added.
            if (std::adjacent_find(std::begin(speeds), std::end(speeds), std::not_equal_to<>()) !=
                std::end(speeds))
                result.AddWarning(beginning + GetResourceString(1151));
        }
        result &= configuration.Validate(SCRATCH);
        result &= configuration.Validate(SLOT);
        result &= configuration.Validate(EDGE);
    };

    if (m_allSame) {
        // Only the configuration that serves every material is used.
        bool found = false;
        const int index = FindConfiguration(found, 0);
        if (index >= 0) validate(m_configurations[static_cast<std::size_t>(index)]);
    } else {
        for (const CMillToolConfigurationGeneric& configuration : m_configurations)
            validate(configuration);
    }
    return result;
}

// ---------------------------------------------------------------------------------------------
// CMillToolConfiguration: XML

CResultWMessages CMillToolConfiguration::WriteXML(CXmlMarkup& markup) const
{
    CResultWMessages result;
    if (!AddClassElement(markup, DATA_TAG)) {
        result &= false;
        return result;
    }
    // Puts an object's own class element inside an element of the given name. If that outer
    // element cannot be added or entered, it returns before LeaveElement, which would otherwise
    // step out of the enclosing element.
    const auto writeWrapped = [&](const char* name, const auto& member) {
        if (!markup.AddElement(name) || !markup.EnterElement()) {
            result &= false;
            return;
        }
        result &= member.WriteXML(markup);
        result &= markup.LeaveElement();
    };
    writeWrapped("General", m_generalInfo);
    writeWrapped("Geometry", m_geometry);

    // With all materials the same, the one configuration that serves them is the whole story.
    std::vector<const CMillToolConfigurationGeneric*> written;
    if (m_allSame) {
        bool found = false;
        const int index = FindConfiguration(found, 0);
        if (index >= 0) written.push_back(&m_configurations[static_cast<std::size_t>(index)]);
    } else {
        for (const CMillToolConfigurationGeneric& configuration : m_configurations)
            written.push_back(&configuration);
    }
    // "Count" is the number of entries written, not the number held: a tool with three
    // configurations and all materials the same writes 1. ReadConfigurations compares it with the
    // elements it meets.
    if (markup.AddElement("Configs") && markup.SetAttribute("AllSame", m_allSame ? 1 : 0) &&
        markup.SetAttribute("Count", static_cast<int>(written.size())) && markup.EnterElement()) {
        for (const CMillToolConfigurationGeneric* configuration : written)
            writeWrapped("ConfigByMaterial", *configuration);
        result &= markup.LeaveElement();
    } else {
        result &= false;
    }
    result &= markup.LeaveElement();
    return result;
}

CResultWMessages CMillToolConfiguration::ReadXML(CXmlMarkup& markup)
{
    CResultWMessages result;
    CXmlClassReader reader(markup, result, DATA_TAG, CXmlMissing::Reported);
    if (reader.EnterClassElement(CXmlSearch::FromFirstChild)) {
        // "General" is read before "Geometry" because NameRefusedGeometry puts the description in
        // front of its warnings.
        reader.ReadObject("General", [&](CXmlMarkup& xml) { return m_generalInfo.ReadXML(xml); });
        if (reader.ReadObject("Geometry", [&](CXmlMarkup& xml) { return m_geometry.ReadXML(xml); }))
            NameRefusedGeometry(result);
        if (reader.FindField("Configs")) ReadConfigurations(markup, result);
        reader.LeaveClassElement();
    }
    // Reached when "Configs" was entered but gave no configuration. A default one is added along
    // with the error, since lookups count on at least one entry.
    if (m_configurations.empty()) {
        result.AddError(MissingTagMessage(DATA_TAG, "ConfigByMaterial"));
        m_configurations.emplace_back();
    }
    // The units are written once, with the general information; everything else follows them.
    SetUnits(m_generalInfo.GetUnits());
    return result;
}

// Repeats the geometry's validation errors as warnings that name the tool, so a user loading many
// tools can tell which one is meant.
void CMillToolConfiguration::NameRefusedGeometry(CResultWMessages& result) const
{
    const CResultWMessages refused = m_geometry.Validate();
    for (const std::string& reason : refused.GetErrors())
        result.AddWarning(m_generalInfo.GetDescription() + ": " + reason);
}

void CMillToolConfiguration::ReadConfigurations(CXmlMarkup& markup, CResultWMessages& result)
{
    // "Configs" is the current child.
    m_allSame = markup.GetChildAttributeInt("AllSame") != 0;
    // Both attributes belong to the current child, so they are read before that element is
    // entered.
    const int count = markup.GetChildAttributeInt("Count");
    if (!markup.EnterElement()) {
        result &= false;
        return;
    }
    // Cleared only once the element is open; if entering fails, the configurations already held
    // stay.
    m_configurations.clear();
    int elements = 0;
    markup.ResetChildPosition();
    while (markup.FindChildElement("ConfigByMaterial")) {
        ++elements;
        if (!markup.EnterElement()) {
            result &= false;
            break;
        }
        // Each configuration starts from the defaults, so a value it lacks is a default and never
        // the value of the configuration before it.
        CMillToolConfigurationGeneric configuration;
        result &= configuration.ReadXML(markup);
        result &= markup.LeaveElement();
        // The first configuration of a material wins: for materials 0, 5, 5 the third is skipped
        // with a warning, which keeps lookups by material unambiguous.
        const bool repeated =
            std::any_of(m_configurations.begin(), m_configurations.end(),
                        [&](const CMillToolConfigurationGeneric& other) {
                            return other.GetMaterial() == configuration.GetMaterial();
                        });
        if (repeated)
            result.AddWarning(InvalidValueMessage(CMillToolConfigurationGeneric::DATA_TAG,
                                                  CMillToolConfigurationGeneric::MATERIAL_TAG));
        else
            m_configurations.push_back(configuration);
    }
    // Skipped duplicates were counted too, so they do not cause a mismatch. A wrong count marks
    // the result as failed, but the configurations read are kept.
    if (elements != count) result &= false;
    result &= markup.LeaveElement();
}
