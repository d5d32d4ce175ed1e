// CCutToolPathConfig: how one cut is machined — the tool (or the part's default tool), depths,
// the side of the line, pocketing, plunging, zig-zag options, stepover, holding tabs, a roughing
// tool and a repeat count — with the machining values derived from the tool library and the part.
//
// Contract:
// - Lengths are in the part's length unit; depths are positive numbers measured downwards from
//   the top of the part. Angles are degrees unless a name says radians.
// - The configuration shares the document's CBasePartContainer (copies share the same one);
//   "the part" is the part that container holds. A new configuration takes the active
//   document's container from the application services (none without a document). Part access
//   and the tool queries expect a part: GetPart asserts one; without a part the getters answer
//   as for an inch part of material 0 with no default tool, and CheckTool fails.
// - The effective tool is the library tool named by LibraryToolToUse, or by the part's
//   DefaultToolID when that is empty; it is looked up in the application's tool library at every
//   query, nothing is cached.
// - A tool a file names that the library does not hold as saved is set aside when the file is
//   read: the cut uses the part's default tool (LibraryToolToUse empty), and the configuration
//   keeps what the file said (the tool's ID, diameter and end type) and writes it back, so that
//   opening a part on another tool library and saving it never loses the user's choice. Choosing
//   another tool for the cut (SetLibraryToolToUse) drops it.
// - A tool that is missing from the library is an error for the cut. CheckTool (and HasTool)
//   tell it with a message; whoever turns a configuration into tool paths calls CheckTool first
//   and refuses the cut when it fails. The value queries themselves never fail: for a missing
//   tool they answer from a default tool description (flat end, all sizes 0), which is only ever
//   fit for display.
// - A configuration can be pinned to a snapshot of the tool library (PinToolLibrary): its tool
//   queries then answer from that snapshot and never read the application's live library. Cut
//   representations pin theirs when they are made, so worker threads that use them read no
//   live library state.
// - Equality compares every field exactly (no tolerance) and the part link by identity (the
//   same container object); a pinned snapshot is not part of the settings and is ignored.
// - Setters never fail: they keep the invariants by limiting values (Offset, Stepover and
//   FinishDepth >= 0, Repeat 1..REPEAT_MAX, RampAngle -1 or 5..90). Depths, the offset and the
//   stepover are lengths of the part and lie within MAX_FILE_LENGTH (geometry/filelimits.h), the
//   largest a part file holds, so every configuration kept opens again as it was. Values read
//   from a file pass the same limits, and unknown location, pocket and plunge codes become their
//   defaults; every correction adds a warning naming the value read and the value used. Numbers
//   that are not finite are never taken from a file.
// - Plain value; one thread at a time. Default construction reads the application services and
//   the remembered tab defaults; copying reads nothing but the source, so worker threads take
//   copies (re-linked to a copy of the part by SetPart) rather than constructing afresh.
// - Whether LocationType suits the cut kind (its allowed mask) is the cut's to check.
#pragma once

#include "core/filecode.h"
#include "core/result.h"
#include "cuts/toolpathtabholders.h"
#include "geometry/point2d.h"
#include "machine/toolgeometry.h"
#include "machine/toolmaterialsettings.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

class CBasePart;
class CBasePartContainer;
class CMillToolConfiguration;
class CMillToolLibrary;
class CMillToolConfigurationGeneric;
class CXmlClassReader;
class CXmlMarkup;

// The way a filled cut is cleared, numbered as files store it ("PocketType"). What each way means
// to the generator and how the options page offers it is told by the pocket kinds
// (toolpath/pocketkind.h), one per value.
enum class EPocketType : int
{
    Contour = 0,  // repeated offsets of the outline
    ZigZag = 1,   // raster passes
};

template <>
struct CFileCodeRange<EPocketType>
{
    static constexpr EPocketType first = EPocketType::Contour;
    static constexpr EPocketType last = EPocketType::ZigZag;
};

class CCutToolPathConfig
{
  public:
    static constexpr const char* CLASS_NAME = "CCutToolPathConfig";
    static constexpr const char* DATA_TAG = "CCutToolPathConfigData";

    // Side of the line the tool runs on; bit values, so a cut kind states its allowed set as a
    // mask of them.
    enum LOCATION_TYPE : int
    {
        LOCATION_ON_LINE = 1,
        LOCATION_INSIDE = 2,
        LOCATION_OUTSIDE = 4,
    };

    // PlungeType: 0 the tool's own plunge type, else CMillToolGeometry::PLUNGE_TYPE 1..3.
    // RampAngle: RAMP_ANGLE_TOOL follows the tool's own ramp angle.
    static constexpr int RAMP_ANGLE_TOOL = -1;
    static constexpr int RAMP_ANGLE_MIN = 5;
    static constexpr int RAMP_ANGLE_MAX = 90;
    static constexpr int REPEAT_MAX = 10000;
    // A file's "Diameter" matches the library tool's within this, in the tool's own unit.
    static constexpr double TOOL_CHECK_DIAMETER_TOLERANCE = 0.001;
    // GetBallEndConfig takes a ball tool this close to the flat tool's diameter at once.
    static constexpr double BALL_END_MATCH_TOLERANCE = 0.01;

    // The roughing tool and the material it leaves (ZValue vertically, XYValue sideways, part
    // unit) when that is not calculated automatically. Stored, copied, compared and persisted;
    // nothing here derives values from it.
    class CRoughingToolInfo
    {
      public:
        // Use clear, no tool, AutoCalculate set, both allowances 0.
        void Reset() { *this = CRoughingToolInfo(); }
        [[nodiscard]] bool operator==(const CRoughingToolInfo& other) const = default;

        bool Use = false;
        std::string RoughingToolID;
        bool AutoCalculate = true;
        double ZValue = 0.0;
        double XYValue = 0.0;
    };

    // --- Life ---------------------------------------------------------------------------------

    // Every field at its default, default tab holders (the remembered tab defaults), linked to
    // the active document's part container (none without a document).
    CCutToolPathConfig();
    CCutToolPathConfig(const CCutToolPathConfig& other);
    // Copies every field, the tab holders, the roughing settings, Repeat and the part link.
    CCutToolPathConfig& operator=(const CCutToolPathConfig& other);
    // Exchanges what operator= copies with other; takes no memory, so that a configuration
    // prepared beforehand can be put in place, and taken back, where nothing may fail.
    void Swap(CCutToolPathConfig& other) noexcept;
    virtual ~CCutToolPathConfig();

    // Fields in declaration order, stopping at the first difference; doubles exactly; the part
    // link by identity; the tab holders last.
    [[nodiscard]] bool operator==(const CCutToolPathConfig& other) const;
    [[nodiscard]] bool operator!=(const CCutToolPathConfig& other) const
    {
        return !(*this == other);
    }

    // --- Stored fields ------------------------------------------------------------------------

    [[nodiscard]] std::string GetLibraryToolToUse() const { return m_libraryToolToUse; }
    // With effective set: FinishDepth when OverrideDefault is set, else the drag depth for a drag
    // tool, else the part's DefaultCutDepth. Without: the stored FinishDepth.
    [[nodiscard]] double GetFinishDepth(bool effective) const;
    [[nodiscard]] double GetStartDepth() const { return m_startDepth; }
    [[nodiscard]] bool GetOverrideDefault() const { return m_overrideDefault; }
    [[nodiscard]] bool GetFilled() const { return m_filled; }
    [[nodiscard]] int GetLocationType() const { return m_locationType; }
    [[nodiscard]] EPocketType GetPocketType() const { return m_pocketType; }
    // For a tool that can plunge: the stored PlungeType when asSet is set or it is not 0, else
    // the tool's own plunge type. A drag tool always gives 1 (simple).
    [[nodiscard]] int GetPlungeType(bool asSet) const;
    // The resolved plunge type (GetPlungeType(false)) as its enumeration: how the generators
    // enter the material; a code outside 1..3 counts as a simple plunge.
    [[nodiscard]] CMillToolGeometry::PLUNGE_TYPE GetEntryPlunge() const;
    // With resolve: the tool's own ramp angle while the stored one is RAMP_ANGLE_TOOL (90 for a
    // drag tool). Without: the stored value.
    [[nodiscard]] int GetRampAngle(bool resolve) const;
    [[nodiscard]] double GetOffset() const { return m_offset; }
    [[nodiscard]] double GetZigZagAngle() const { return m_zigZagAngle; }
    [[nodiscard]] bool GetExtraEdgeFinishPass() const { return m_extraEdgeFinishPass; }
    [[nodiscard]] bool GetZigZagCrosshatch() const { return m_zigZagCrosshatch; }
    [[nodiscard]] bool GetZigZagBoundary() const { return m_zigZagBoundary; }
    [[nodiscard]] bool GetUseZigZagStart() const { return m_useZigZagStart; }
    [[nodiscard]] const CDPoint2D& GetZigZagStart() const { return m_zigZagStart; }
    [[nodiscard]] bool GetUseConnectedPaths() const { return m_useConnectedPaths; }
    [[nodiscard]] bool GetUseStepover() const { return m_useStepover; }
    [[nodiscard]] double GetStepover() const { return m_stepover; }
    [[nodiscard]] bool GetUseTabs() const { return m_useTabs; }
    [[nodiscard]] const CToolPathTabHolders& GetTabHolders() const { return m_tabHolders; }
    [[nodiscard]] CToolPathTabHolders& GetTabHolders() { return m_tabHolders; }
    [[nodiscard]] const CRoughingToolInfo& GetRoughingToolInfo() const { return m_roughing; }
    [[nodiscard]] int GetRepeat() const { return m_repeat; }

    // A toolID other than the current one also drops a tool set aside when the file was read.
    void SetLibraryToolToUse(std::string_view toolID);
    // Not above 0 is stored as 0.
    void SetFinishDepth(double depth);
    void SetStartDepth(double depth);
    void SetOverrideDefault(bool overrideDefault) { m_overrideDefault = overrideDefault; }
    void SetFilled(bool filled) { m_filled = filled; }
    // Not tested against the cut kind's allowed set (the cut does that).
    void SetLocationType(int locationType);
    void SetPocketType(EPocketType pocketType);
    void SetPlungeType(int plungeType) { m_plungeType = plungeType; }
    // With useToolAngle: RAMP_ANGLE_TOOL. Otherwise the angle limited to 5..90, stored only when
    // it differs from the current effective ramp angle, so a configuration that follows the
    // tool's angle goes on following it when the tool's own angle is entered.
    void SetRampAngle(bool useToolAngle, int degrees);
    // Not above 0 is stored as 0.
    void SetOffset(double offset);
    void SetZigZagAngle(double degrees) { m_zigZagAngle = degrees; }
    void SetExtraEdgeFinishPass(bool extra) { m_extraEdgeFinishPass = extra; }
    void SetZigZagCrosshatch(bool crosshatch) { m_zigZagCrosshatch = crosshatch; }
    void SetZigZagBoundary(bool boundary) { m_zigZagBoundary = boundary; }
    void SetUseZigZagStart(bool useStart) { m_useZigZagStart = useStart; }
    void SetZigZagStart(const CDPoint2D& start) { m_zigZagStart = start; }
    void SetUseConnectedPaths(bool connected) { m_useConnectedPaths = connected; }
    void SetUseStepover(bool useStepover) { m_useStepover = useStepover; }
    // Not above 0 is stored as 0.
    void SetStepover(double stepover);
    // With resetPositions the tab positions become one polygon with one empty contour; height,
    // length and type stay.
    void SetUseTabs(bool useTabs, bool resetPositions);
    void SetTabHolders(const CToolPathTabHolders& tabHolders) { m_tabHolders = tabHolders; }
    void SetRoughingToolInfo(const CRoughingToolInfo& roughing) { m_roughing = roughing; }
    // Limited to 1..REPEAT_MAX.
    void SetRepeat(int repeat);

    // --- The part -----------------------------------------------------------------------------

    // Shares the container (which should hold a part).
    void SetPart(std::shared_ptr<CBasePartContainer> container);
    // The shared container; null when the configuration is linked to none.
    [[nodiscard]] const std::shared_ptr<CBasePartContainer>& GetPartContainer() const
    {
        return m_part;
    }
    // True when linked to a container that holds a part.
    [[nodiscard]] bool HasPart() const;
    // The part; null (asserted) when there is none.
    [[nodiscard]] const CBasePart* GetPart() const;
    // The part's length unit; inches when there is no part (PartUnitsOrInches).
    [[nodiscard]] ELengthUnit GetPartUnits() const;
    [[nodiscard]] int GetPartMaterial() const;
    [[nodiscard]] int GetPartZOrigin() const;
    [[nodiscard]] double GetPartDefaultCutDepth() const;
    [[nodiscard]] std::string GetPartDefaultToolID() const;

    // --- Persistence --------------------------------------------------------------------------

    // Appends "CCutToolPathConfigData" after the current element and leaves the markup after it.
    // Lengths are written with 3 decimals (angles 2) when that text reads back as the same value,
    // else exactly; "UseTabs" is written whenever tabs are on; "RoughingToolInfo" holds the
    // roughing settings whenever they differ from the defaults, with or without a tool. A tool set
    // aside on reading is written as the file gave it: its ID, and the "Diameter" and "EndType"
    // the file held (the effective tool's where the file held none).
    [[nodiscard]] CResultWMessages WriteXML(CXmlMarkup& markup) const;
    // Reads "CCutToolPathConfigData" among the current element's children. cutName (the owning
    // cut's name) prefixes the tool warning 929 given when the named tool is gone from the
    // library or differs from the one saved; the cut then uses the part's default tool and the
    // named tool is set aside (see the contract). A missing key gives "Missing tag:
    // CCutToolPathConfigData <key>"; fields read stay set even when the result is an error.
    [[nodiscard]] CResultWMessages ReadXMLData(CXmlMarkup& markup, std::string_view cutName);
    // ReadXMLData with an empty cut name.
    [[nodiscard]] CResultWMessages ReadXML(CXmlMarkup& markup);
    // Whether a reader takes back the zig-zag start point, the one place WriteXML stores.
    [[nodiscard]] bool IsWithinFileLimits() const { return m_zigZagStart.IsWithinFileLimits(); }

    // Asserts the invariants in debug builds: finish depth, offset, stepover, repeat and ramp
    // angle within their limits. A named tool missing from the library is not asserted: the
    // library can change under a cut, and CheckTool reports it.
    void AssertValid() const;

    // --- Machining values ---------------------------------------------------------------------
    // Length results are in the part's unit, rates in the rate unit asked for.
    // Styles are TOOL_CONSTANTS::STYLE_TYPE values. The "found" result of the per-material queries
    // is true when the tool is set up for the part's material (or for all materials); false means
    // the default-material settings answered.

    // The effective tool's ID: LibraryToolToUse, or the part's DefaultToolID when that is empty.
    [[nodiscard]] std::string GetEffectiveToolID() const;
    // The same rule with partDefaultToolID as the part's default, for whoever reads the default
    // from another copy of the part (a job's, a document's): the one place the rule is written.
    [[nodiscard]] std::string GetEffectiveToolID(const std::string& partDefaultToolID) const;
    // OK when the effective tool exists in the library; an error naming the problem otherwise
    // (no part, no default tool chosen, or the tool missing from the library).
    [[nodiscard]] CResultWMessages CheckTool() const;
    [[nodiscard]] bool HasTool() const;

    [[nodiscard]] int GetToolEndType() const;
    [[nodiscard]] bool IsDragTool() const;
    [[nodiscard]] double GetToolDiameter() const;
    // The width the tool cuts at the effective finish depth minus StartDepth. Inside and outside
    // tool paths lie half this width plus Offset from the line.
    [[nodiscard]] double GetToolCutWidth() const;
    [[nodiscard]] double GetToolCuttingLength() const;
    [[nodiscard]] double GetToolFreeLength() const;
    // The tool head's height map at `resolution` cells per part unit (stock simulation); false
    // with an empty map when the tool geometry cannot build one.
    bool BuildToolHeadZMap(CMillToolGeometry::CToolHeadZMap& map, double resolution) const;
    [[nodiscard]] std::string GetToolNumber() const;
    // With an empty LibraryToolToUse and resolveDefault clear: "Part default tool" (string 663);
    // otherwise the effective tool's description.
    [[nodiscard]] std::string GetToolDescription(bool resolveDefault) const;
    // The effective ramp angle in radians (not normalised).
    [[nodiscard]] double GetRampAngleRadians() const;

    // Depth of one pass: DOC of the chosen set times the tool diameter / 100 (EDGE and SLOT).
    bool GetDepthOfCut(double& depth, TOOL_CONSTANTS::STYLE_TYPE style, bool finish) const;
    // Sideways step of one pass: WOC times the diameter / 100; SCRATCH gives the full diameter.
    bool GetWidthOfCut(double& width, TOOL_CONSTANTS::STYLE_TYPE style, bool finish) const;
    bool GetFeedRate(double& rate, TOOL_CONSTANTS::STYLE_TYPE style, bool finish,
                     ERateUnit rateUnit) const;
    bool GetPlungeRate(double& rate, TOOL_CONSTANTS::STYLE_TYPE style, bool finish,
                       ERateUnit rateUnit) const;
    // SCRATCH answers false at once and leaves rpm unchanged.
    bool GetSpindleRPM(int& rpm, TOOL_CONSTANTS::STYLE_TYPE style, bool finish) const;
    // The style's UseFinish (false for SCRATCH).
    bool GetUseFinishPass(bool& useFinish, TOOL_CONSTANTS::STYLE_TYPE style) const;
    // A drag tool gives EITHER and true.
    bool GetBoundaryDirection(TOOL_CONSTANTS::DIRECTION_TYPE& direction) const;
    bool GetInteriorDirection(TOOL_CONSTANTS::DIRECTION_TYPE& direction) const;
    // The way a closed path along a wall must run for the boundary direction, with a clockwise
    // spindle: climb keeps the material on the right of the travel, conventional on the left.
    // side is where the tool runs beside the material: LOCATION_INSIDE (the material lies
    // outside the path) or LOCATION_OUTSIDE (inside it). "Either", a drag tool and a path on the
    // line (material on both sides) leave the path as it was drawn. Every road that cuts a wall
    // asks here, so that all kinds of cut agree.
    enum class EPathWinding
    {
        AsDrawn,
        Clockwise,
        CounterClockwise,
    };
    [[nodiscard]] EPathWinding GetBoundaryWinding(int side) const;
    // Not a drag tool: 0 and false. Otherwise the drag depth of the settings for the part's
    // material (even when they defer to the default material) and found.
    bool GetDragDepth(double& depth) const;
    // Not a drag tool: 1 and false.
    bool GetDragPasses(int& passes) const;
    // A drag tool: Stepover when UseStepover is set, else the tool's stepover, and true. Any
    // other tool: Stepover and false.
    bool GetDragStepover(double& stepover) const;

    // A copy whose empty LibraryToolToUse is replaced by the part's DefaultToolID.
    void GetResolvedCopy(CCutToolPathConfig& resolved) const;
    // A copy naming a ball-end tool to stand in for this one: the tool itself when it is a ball;
    // for a flat tool the available ball tool for the part's material whose diameter is within
    // BALL_END_MATCH_TOLERANCE, else the largest not above the flat tool's. False, with
    // ballEnd unchanged, when there is none or the tool is of another kind.
    bool GetBallEndConfig(CCutToolPathConfig& ballEnd) const;

    // Makes every later tool query answer from `library` (shared, never changed) instead of the
    // application's live library; null returns to the live library. Copies and assignments
    // leave the pin behind: whoever holds a copy pins it again.
    void PinToolLibrary(std::shared_ptr<const CMillToolLibrary> library)
    {
        m_pinnedLibrary = std::move(library);
    }

  private:
    // What a file said of a tool the reader set aside; a value the file did not hold is empty.
    struct CSetAsideTool
    {
        [[nodiscard]] bool operator==(const CSetAsideTool& other) const = default;

        std::string ToolID;
        std::optional<double> Diameter;
        std::optional<int> EndType;
    };

    // The pinned snapshot, or else the application's library.
    [[nodiscard]] const CMillToolLibrary& ToolLibrary() const;
    // The effective tool from the library; false (tool left as a default description) when
    // there is no part, no effective ID or no such tool.
    bool ResolveTool(CMillToolConfiguration& tool) const;
    // The effective tool resolved once (ResolveTool): a default description when it cannot be.
    [[nodiscard]] CMillToolConfiguration ResolvedTool() const;
    // The per-material settings of a tool for the part's material, by the default-material rule;
    // returns the first found flag.
    bool ChooseSettings(const CMillToolConfiguration& tool,
                        const CMillToolConfigurationGeneric*& settings) const;
    // Calls read(tool, settings) with the tool resolved once and its settings for the part's
    // material (ChooseSettings); answers their found flag.
    template <class TRead>
    bool ReadToolSettings(TRead&& read) const;
    // The finish depth the tool makes effective: FinishDepth when it overrides the default, the
    // drag depth for a drag tool, else the part's default cut depth.
    [[nodiscard]] double EffectiveFinishDepth(const CMillToolConfiguration& tool) const;
    // GetDragDepth with the tool resolved already.
    bool DragDepthOf(const CMillToolConfiguration& tool, double& depth) const;
    // A direction of the settings (get), or either direction for a drag tool (true).
    using CDirectionGetter =
        TOOL_CONSTANTS::DIRECTION_TYPE (CMillToolConfigurationGeneric::*)() const;
    bool ReadDirection(TOOL_CONSTANTS::DIRECTION_TYPE& direction, CDirectionGetter get) const;
    // What a file holds beside the stored fields: the tool it described (checked against the
    // library once everything is read) and the number of the pocket code (checked with the other
    // codes, so that their warnings keep the order of the fields).
    struct CReadExtras
    {
        bool toolPresent = false;
        double expectedDiameter = 0.0;
        bool diameterPresent = false;
        int expectedEndType = 0;
        bool endTypePresent = false;
        int pocketType = 0;
    };
    void ReadFields(CXmlClassReader& reader, CReadExtras& extras);
    void LimitReadValues(CResultWMessages& result, int pocketType);
    void ReadRoughing(CXmlClassReader& reader);

    std::string m_libraryToolToUse;
    // Written only while LibraryToolToUse is empty; substitutes for another tool drop it.
    std::optional<CSetAsideTool> m_setAsideTool;
    double m_finishDepth = 0.0;
    double m_startDepth = 0.0;
    bool m_overrideDefault = false;
    bool m_filled = false;
    int m_locationType = LOCATION_ON_LINE;
    EPocketType m_pocketType = EPocketType::Contour;
    int m_plungeType = CMillToolGeometry::PLUNGE_DEFAULT;
    int m_rampAngle = RAMP_ANGLE_TOOL;
    double m_offset = 0.0;
    double m_zigZagAngle = 0.0;
    bool m_extraEdgeFinishPass = false;
    bool m_zigZagCrosshatch = false;
    bool m_zigZagBoundary = true;
    bool m_useZigZagStart = false;
    CDPoint2D m_zigZagStart;
    bool m_useConnectedPaths = true;
    bool m_useStepover = false;
    double m_stepover = 0.0;
    bool m_useTabs = false;
    CToolPathTabHolders m_tabHolders;
    CRoughingToolInfo m_roughing;
    int m_repeat = 1;
    std::shared_ptr<CBasePartContainer> m_part;
    std::shared_ptr<const CMillToolLibrary> m_pinnedLibrary;
};
