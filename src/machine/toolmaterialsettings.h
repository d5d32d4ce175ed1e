// The cutting settings of one tool for one material: CMillToolConfigurationGeneric with the
// settings of the three ways of machining ("styles"). Rotating tools use EDGE (edge milling) and
// SLOT (slot milling), each with a regular set of values and an optional finish set
// (CEndmillToolSettings of two CEndmillBaseSettings); drag or scratch tools use SCRATCH
// (CDragToolSettings). The class also gives the tool clipboard form of one configuration.
//
// Units: depth and width of cut of the rotating styles are per cent of the tool's main diameter
// (150 is one and a half diameters). Feed and plunge rates are in the owning tool's rate unit; the
// drag depth is in millimetres when that unit is metric, else in inches. Setting the unit relabels
// and never converts.
//
// Style arguments are EDGE, SLOT or SCRATCH; a value outside the enumeration is a programming
// error and is treated as SLOT. The `regular` argument picks the set of a rotating style: getters
// give the regular set for true, and for false the finish set when the style uses finish, else the
// regular set; setters write the regular set for true and the finish set for false.
//
// Setters never fail: negative values become 0 (drag passes stay within 1..MAX_DRAG_PASSES) and
// are traced for developers. Values read from files pass the same limits, with a warning.
//
// The tool clipboard carries the settings of one kind of tool (EToolKind): those of the page the
// user copied from. They paste onto a tool of the same kind only: a drag tool has no spindle
// speed, an end mill no press distance, so the other kind's values on the clipboard are never
// the user's, only the defaults the copy was made from. It also carries the rate unit of the
// tool copied from, and a paste converts into the unit of the tool pasted onto what depends on
// it: the feed and plunge rates, and the drag depth (a length in the unit that goes with the
// rate unit, which is also the unit of the tool's geometry). Depth and width of cut are shares of
// the tool's own diameter and spindle speeds turns per minute, so they paste as they stand.
#pragma once

#include "core/filecode.h"
#include "core/result.h"
#include "core/units.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class CXmlMarkup;

namespace TOOL_CONSTANTS {

// Cutting direction on boundaries and in interiors; tool files store the numbers.
enum class DIRECTION_TYPE : int
{
    CLIMB = 0,
    CONVENTIONAL = 1,
    EITHER = 2,
};

// The ways of machining a configuration holds settings for.
enum class STYLE_TYPE : int
{
    EDGE = 1,
    SLOT = 2,
    SCRATCH = 3,
};

}  // namespace TOOL_CONSTANTS

// The kinds of tool by the settings they use: a rotating tool (end mills, V-bits...) the EDGE and
// SLOT styles and the cutting directions, a drag or scratch tool the SCRATCH style.
enum class EToolKind
{
    Rotating,
    Drag,
};

template <>
struct CFileCodeRange<TOOL_CONSTANTS::DIRECTION_TYPE>
{
    static constexpr TOOL_CONSTANTS::DIRECTION_TYPE first = TOOL_CONSTANTS::DIRECTION_TYPE::CLIMB;
    static constexpr TOOL_CONSTANTS::DIRECTION_TYPE last = TOOL_CONSTANTS::DIRECTION_TYPE::EITHER;
};

// One set of values for one pass of a rotating tool.
class CEndmillBaseSettings
{
  public:
    static constexpr const char* DATA_TAG = "CEndmillBaseSettingsData";

    [[nodiscard]] bool operator==(const CEndmillBaseSettings& other) const = default;

    // Adds "CEndmillBaseSettingsData" after the current element with the five values.
    [[nodiscard]] CResultWMessages WriteXML(CXmlMarkup& markup) const;
    // Reads "CEndmillBaseSettingsData" among the current element's children. A missing value
    // keeps its value and makes the result an error naming it ("Missing tag:
    // CEndmillBaseSettingsData DOC"); a negative one becomes 0 with a warning.
    [[nodiscard]] CResultWMessages ReadXML(CXmlMarkup& markup);

    double DOC = 0.0;  // depth of cut per pass, per cent of the main diameter
    double WOC = 0.0;  // width of cut (stepover), per cent of the main diameter
    int SpindleRPM = 0;
    double FeedRate = 0.0;
    double PlungeRate = 0.0;
};

// The settings of one rotating style.
class CEndmillToolSettings
{
  public:
    static constexpr const char* DATA_TAG = "CEndmillToolSettingsData";

    // The defaults of the style (EDGE or SLOT) in the given rate unit.
    explicit CEndmillToolSettings(
        TOOL_CONSTANTS::STYLE_TYPE style = TOOL_CONSTANTS::STYLE_TYPE::EDGE,
        ERateUnit rateUnit = ERateUnit::InchesPerMinute);

    [[nodiscard]] bool operator==(const CEndmillToolSettings& other) const = default;

    // The regular set of the style's defaults, copied into the finish set, finish off, and the
    // rates converted from inches per minute into this object's rate unit. Another style changes
    // nothing but the conversion (a programming error).
    void SetDefaults(TOOL_CONSTANTS::STYLE_TYPE style);

    // Errors "<prefix><style name>: <message>" for every value of the regular set, and of the
    // finish set when it is used, that is 0 or less.
    [[nodiscard]] CResultWMessages Validate(std::string_view prefix,
                                            TOOL_CONSTANTS::STYLE_TYPE style) const;

    [[nodiscard]] CResultWMessages WriteXML(CXmlMarkup& markup) const;
    // Missing "UseFinish", "Regular" or "Finish" keeps the values and makes the result an error
    // naming it. Without finish, the finish set becomes a copy of the regular set.
    [[nodiscard]] CResultWMessages ReadXML(CXmlMarkup& markup);

    bool UseFinish = false;
    CEndmillBaseSettings finish;
    CEndmillBaseSettings regular;
    ERateUnit rateUnit = ERateUnit::InchesPerMinute;
};

// The settings of the SCRATCH style.
class CDragToolSettings
{
  public:
    static constexpr const char* DATA_TAG = "CDragToolSettingsData";

    explicit CDragToolSettings(ERateUnit rateUnit = ERateUnit::InchesPerMinute);

    [[nodiscard]] bool operator==(const CDragToolSettings& other) const = default;

    // Depth 0.2 inch, feed 30 and plunge 5 inches per minute, each converted into this object's
    // units, and one pass.
    void SetDefaults();

    // Errors "<prefix><message>" for a depth, number of passes, feed or plunge rate of 0 or less.
    [[nodiscard]] CResultWMessages Validate(std::string_view prefix,
                                            TOOL_CONSTANTS::STYLE_TYPE style) const;

    [[nodiscard]] CResultWMessages WriteXML(CXmlMarkup& markup) const;
    // A missing value keeps its value and makes the result an error naming it; values outside
    // the setters' limits are replaced with a warning.
    [[nodiscard]] CResultWMessages ReadXML(CXmlMarkup& markup);

    double Depth = 0.0;  // inches, or millimetres for a metric rate unit
    double FeedRate = 0.0;
    double PlungeRate = 0.0;
    int Passes = 1;
    ERateUnit rateUnit = ERateUnit::InchesPerMinute;
};

// The settings of one tool for one material.
class CMillToolConfigurationGeneric
{
  public:
    static constexpr const char* DATA_TAG = "CMillToolConfigurationGenericData";
    // Its material field, which the tool's reader also names when a material comes twice.
    static constexpr const char* MATERIAL_TAG = "Material";
    // The root element of the tool clipboard form.
    static constexpr const char* CLIPBOARD_ROOT = "ClipBoard";
    // The root's attribute naming the kind of tool the settings were copied from: "ROTATING" or
    // "DRAG". Clipboard texts written without it carry no kind.
    static constexpr const char* CLIPBOARD_KIND = "Kind";
    // The root's attribute holding the rate unit of the tool the settings were copied from, as
    // the tool file holds a rate unit (ERateUnit's number). Clipboard texts written without it
    // carry no unit.
    static constexpr const char* CLIPBOARD_RATE_UNIT = "RateUnit";
    // The name under which the system clipboard holds a copied configuration.
    static constexpr const char* CLIPBOARD_FORMAT = "MirvexClipboardFormatIndentifierTool";
    // Clipboard data shorter than this many bytes cannot hold a configuration.
    static constexpr std::size_t MIN_CLIPBOARD_BYTES = 11;
    // More passes than this of a drag tool would only repeat the same groove.
    static constexpr int MAX_DRAG_PASSES = 1000;

    // The defaults of every style for material 0, deferring to the material-0 settings
    // (UseDefault, which matters only for other materials), climb cutting, inches per minute.
    CMillToolConfigurationGeneric();

    [[nodiscard]] bool operator==(const CMillToolConfigurationGeneric& other) const = default;

    // --- Values of a style ---
    // SCRATCH is a programming error that stops the program in every build: the drag depth is a
    // length, asked with GetDragDepth.
    [[nodiscard]] double GetDOC(TOOL_CONSTANTS::STYLE_TYPE style, bool regular) const;
    // SCRATCH: 100.
    [[nodiscard]] double GetWOC(TOOL_CONSTANTS::STYLE_TYPE style, bool regular) const;
    // SCRATCH: 0.
    [[nodiscard]] int GetSpindleRPM(TOOL_CONSTANTS::STYLE_TYPE style, bool regular) const;
    [[nodiscard]] double GetFeedRate(TOOL_CONSTANTS::STYLE_TYPE style, bool regular) const;
    [[nodiscard]] double GetFeedRate(TOOL_CONSTANTS::STYLE_TYPE style, bool regular,
                                     ERateUnit rateUnit) const;
    [[nodiscard]] double GetPlungeRate(TOOL_CONSTANTS::STYLE_TYPE style, bool regular) const;
    [[nodiscard]] double GetPlungeRate(TOOL_CONSTANTS::STYLE_TYPE style, bool regular,
                                       ERateUnit rateUnit) const;
    // SCRATCH: false.
    [[nodiscard]] bool GetUseFinish(TOOL_CONSTANTS::STYLE_TYPE style) const;

    // The settings a rotating tool has and a drag tool has not: SCRATCH is a programming error
    // that stops the program in every build (the drag depth is set with SetDragDepth).
    void SetDOC(double percent, TOOL_CONSTANTS::STYLE_TYPE style, bool regular);
    void SetWOC(double percent, TOOL_CONSTANTS::STYLE_TYPE style, bool regular);
    void SetSpindleRPM(int rpm, TOOL_CONSTANTS::STYLE_TYPE style, bool regular);
    void SetFeedRate(double rate, TOOL_CONSTANTS::STYLE_TYPE style, bool regular);
    void SetPlungeRate(double rate, TOOL_CONSTANTS::STYLE_TYPE style, bool regular);
    // SCRATCH: a programming error, as above.
    void SetUseFinish(bool useFinish, TOOL_CONSTANTS::STYLE_TYPE style);

    // --- Other values ---
    [[nodiscard]] double GetDragDepth() const { return m_scratch.Depth; }
    [[nodiscard]] double GetDragDepth(ELengthUnit lengthUnit) const;
    [[nodiscard]] int GetDragPasses() const { return m_scratch.Passes; }
    [[nodiscard]] int GetMaterial() const { return m_material; }
    [[nodiscard]] bool GetUseDefault() const { return m_useDefault; }
    [[nodiscard]] TOOL_CONSTANTS::DIRECTION_TYPE GetBoundaryDirection() const
    {
        return m_boundaryDirection;
    }
    [[nodiscard]] TOOL_CONSTANTS::DIRECTION_TYPE GetInteriorDirection() const
    {
        return m_interiorDirection;
    }
    [[nodiscard]] ERateUnit GetUnits() const { return m_scratch.rateUnit; }

    void SetDragDepth(double depth);
    void SetDragPasses(int passes);
    void SetMaterial(int material) { m_material = material; }
    void SetUseDefault(bool useDefault) { m_useDefault = useDefault; }
    // A direction outside the enumeration becomes climb.
    void SetBoundaryDirection(TOOL_CONSTANTS::DIRECTION_TYPE direction);
    void SetInteriorDirection(TOOL_CONSTANTS::DIRECTION_TYPE direction);
    // The rate unit of every style's settings, without converting any value.
    void SetUnits(ERateUnit rateUnit);

    // The edge style's settings as a whole, for the setup pages and the tests.
    [[nodiscard]] const CEndmillToolSettings& GetEdgeSettings() const { return m_edge; }

    // The values of one style, with messages that begin with the material's name (from the
    // application's materials library) and ": ". A material other than 0 that uses the default
    // settings is not examined.
    [[nodiscard]] CResultWMessages Validate(TOOL_CONSTANTS::STYLE_TYPE style) const;

    // --- XML ---
    [[nodiscard]] CResultWMessages WriteXML(CXmlMarkup& markup) const;
    // A missing "CMillToolConfigurationGenericData" gives "Missing tag: <element>"; a missing
    // "Material", "UseDefault", "BoundaryDirection" or "InteriorDirection" gives "Missing tag:
    // CMillToolConfigurationGenericData <child>" and keeps the value, and one whose text is no
    // number says so and keeps it too. A direction that names none is climb, with a warning that
    // names the number read. Each "Style" child is read into the settings its "Type" names
    // ("EDGE", "SLOT", "SCRATCH", exactly); another type is an error naming the type, and that
    // style is left out. Styles that are absent keep their values.
    [[nodiscard]] CResultWMessages ReadXML(CXmlMarkup& markup);

    // --- The tool clipboard ---
    // The configuration as the clipboard holds it, copied from the page of a tool of that kind
    // whose rate unit is this configuration's (GetUnits): the XML document "ClipBoard" (its
    // CLIPBOARD_KIND naming the kind, its CLIPBOARD_RATE_UNIT the unit) holding the
    // configuration's element, without declaration, as UTF-8 bytes followed by one zero byte.
    [[nodiscard]] std::string CopyToClipboardData(EToolKind copiedFrom) const;
    // Takes the configuration (its material included) from clipboard data for a tool of the kind
    // pastedOnto whose rate unit is this configuration's: the text before the first zero byte, or
    // the whole data when it has none. Rates and the drag depth are converted from the unit the
    // text names into this configuration's unit; a text that names none (written before the unit
    // was recorded) is taken as it stands. The answer is what reading it gave, with every value it
    // replaced named as reading the tool library names it: a warning keeps the configuration
    // read, with those values in place of the replaced ones. An error, with this configuration
    // unchanged, when the text is shorter than MIN_CLIPBOARD_BYTES, does not parse, has no
    // "ClipBoard" root, was copied from the other kind of tool (the message names both kinds),
    // names a kind or a rate unit that is none, or does not read without error (the messages name
    // what is missing or unreadable). A text that names no kind is taken whole, as it always was.
    [[nodiscard]] CResultWMessages PasteFromClipboardData(std::string_view data,
                                                          EToolKind pastedOnto);

  private:
    // An error when a clipboard text copied from a tool of the kind named copiedFrom (the root's
    // CLIPBOARD_KIND; empty: none) may not be pasted onto one of the kind pastedOnto.
    [[nodiscard]] static CResultWMessages RefuseOtherKind(std::string_view copiedFrom,
                                                          EToolKind pastedOnto);
    // The rate unit the clipboard root (the current element of markup) names in
    // CLIPBOARD_RATE_UNIT: nothing, with result unchanged, when it names none; nothing, with an
    // error in result naming the text, when its text is no rate unit.
    [[nodiscard]] static std::optional<ERateUnit> ReadClipboardRateUnit(const CXmlMarkup& markup,
                                                                        CResultWMessages& result);
    // Converts every rate, and the drag depth, from values in rate unit `from` into this
    // configuration's unit; the shares of the diameter and the spindle speeds stay. A value too
    // large for a double in this unit stays as it was and makes the result an error naming it as
    // out of range.
    [[nodiscard]] CResultWMessages ConvertFrom(ERateUnit from);
    [[nodiscard]] const CEndmillToolSettings& Rotating(TOOL_CONSTANTS::STYLE_TYPE style) const;
    [[nodiscard]] CEndmillToolSettings& Rotating(TOOL_CONSTANTS::STYLE_TYPE style);
    // The set a getter reads and the set a setter writes.
    [[nodiscard]] const CEndmillBaseSettings& ReadSet(TOOL_CONSTANTS::STYLE_TYPE style,
                                                      bool regular) const;
    [[nodiscard]] CEndmillBaseSettings& WriteSet(TOOL_CONSTANTS::STYLE_TYPE style, bool regular);

    CEndmillToolSettings m_edge;
    CEndmillToolSettings m_slot;
    CDragToolSettings m_scratch;
    bool m_useDefault = true;
    TOOL_CONSTANTS::DIRECTION_TYPE m_boundaryDirection = TOOL_CONSTANTS::DIRECTION_TYPE::CLIMB;
    TOOL_CONSTANTS::DIRECTION_TYPE m_interiorDirection = TOOL_CONSTANTS::DIRECTION_TYPE::CLIMB;
    int m_material = 0;
};
