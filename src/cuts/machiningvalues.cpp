// The machining values of a cut: the members of CCutToolPathConfig that resolve the effective
// tool in the application's tool library and derive depths, widths, rates and drag settings from
// it, the part's unit and the part's material.

#include "core/applicationservices.h"
#include "core/stringtable.h"
#include "core/units.h"
#include "core/utilities.h"
#include "cuts/cuttoolpathconfig.h"
#include "cuts/parts/basepart.h"
#include "machine/toolconfig.h"
#include "machine/toollibrary.h"

#include <cmath>
#include <utility>
#include <vector>

namespace {

// String numbers.
constexpr unsigned kNeedDefaultTool = 634;
constexpr unsigned kPartDefaultTool = 663;
constexpr unsigned kToolNotInLibrary = 1177;
constexpr unsigned kNoPart = 1178;

}  // namespace

// A pinned library takes precedence over the application's. Resolving, checking and the ball end
// search go through this choice, so one configuration never mixes tools from two libraries.
const CMillToolLibrary& CCutToolPathConfig::ToolLibrary() const
{
    return m_pinnedLibrary ? *m_pinnedLibrary : GetLibraryServices().GetToolLibrary();
}

// ---------------------------------------------------------------------------------------------
// Resolving the tool

std::string CCutToolPathConfig::GetEffectiveToolID() const
{
    return GetEffectiveToolID(GetPartDefaultToolID());
}

// An empty ID on the cut means that the part's default applies. The answer is itself empty when
// neither names a tool, which ResolveTool and CheckTool test for before they ask the library.
std::string CCutToolPathConfig::GetEffectiveToolID(const std::string& partDefaultToolID) const
{
    return m_libraryToolToUse.empty() ? partDefaultToolID : m_libraryToolToUse;
}

bool CCutToolPathConfig::ResolveTool(CMillToolConfiguration& tool) const
{
    const std::string toolID = GetEffectiveToolID();
    return !toolID.empty() && ToolLibrary().GetToolByID(toolID, tool);
}

// Stops at the first failure, so the result carries at most one error. The part is asked for
// first, which means that a cut with a tool of its own still fails when it has no part. The
// library is searched last, because that needs an ID.
CResultWMessages CCutToolPathConfig::CheckTool() const
{
    CResultWMessages result;
    if (!HasPart()) {
        result.AddError(kNoPart);
        return result;
    }
    const std::string toolID = GetEffectiveToolID();
    if (toolID.empty()) {
        result.AddError(kNeedDefaultTool);
        return result;
    }
    if (ToolLibrary().FindToolByID(toolID) == nullptr) {
        std::string message = GetResourceString(kToolNotInLibrary);
        message += ' ';
        message += toolID;
        result.AddError(message);
    }
    return result;
}

// Stricter than a successful ResolveTool, since CheckTool also demands a part.
bool CCutToolPathConfig::HasTool() const
{
    return CheckTool().Succeeded();
}

// Sets settings on every path, to an address obtained from tool, so the caller must keep tool
// alive while reading them. For a material the tool does not know, the answer is false with the
// settings of material 0; for one that is known but defers, it is true with those same settings.
bool CCutToolPathConfig::ChooseSettings(const CMillToolConfiguration& tool,
                                        const CMillToolConfigurationGeneric*& settings) const
{
    bool found = false;
    settings = &tool.GetConfigurationForMaterial(found, GetPartMaterial());
    // A tool not set up for the material, or set up to defer, answers with the default
    // material's settings; found still tells whether the material was known to the tool.
    if (!found || settings->GetUseDefault()) {
        // The second lookup gets a flag of its own, because reusing found would replace the answer
        // about the part's material with one about material 0.
        bool ignored = false;
        settings = &tool.GetConfigurationForMaterial(ignored, 0);
    }
    return found;
}

// The success of ResolveTool is dropped here. With an empty ID the library is not asked and the
// caller receives a default-constructed tool, so code that must know whether a tool exists has to
// ask CheckTool or ResolveTool.
CMillToolConfiguration CCutToolPathConfig::ResolvedTool() const
{
    CMillToolConfiguration tool;
    ResolveTool(tool);
    return tool;
}

// Calls read exactly once, even when the material is unknown, so getters built on it write their
// output whatever they return. The tool is a local copy that lives until read returns; read must
// not keep either reference.
template <class TRead>
bool CCutToolPathConfig::ReadToolSettings(TRead&& read) const
{
    const CMillToolConfiguration tool = ResolvedTool();
    const CMillToolConfigurationGeneric* settings = nullptr;
    const bool found = ChooseSettings(tool, settings);
    std::forward<TRead>(read)(tool, *settings);
    return found;
}

// ---------------------------------------------------------------------------------------------
// The tool itself

int CCutToolPathConfig::GetToolEndType() const
{
    return ResolvedTool().GetGeometry().GetEndType();
}

bool CCutToolPathConfig::IsDragTool() const
{
    return GetToolEndType() == CMillToolGeometry::END_DRAG;
}

double CCutToolPathConfig::GetToolDiameter() const
{
    return ResolvedTool().GetGeometry().GetMainDiameterIn(GetPartUnits());
}

// The width is taken at the depth below the start of the cut, not below zero: a finish depth of
// 0.5 with a start depth of 0.2 asks for the width at 0.3. Passing the tool on to
// EffectiveFinishDepth saves resolving it a second time.
double CCutToolPathConfig::GetToolCutWidth() const
{
    const CMillToolConfiguration tool = ResolvedTool();
    const double depth = EffectiveFinishDepth(tool) - m_startDepth;
    return tool.GetGeometry().GetCutWidthAtDepth(depth, GetPartUnits());
}

double CCutToolPathConfig::GetToolCuttingLength() const
{
    return ResolvedTool().GetGeometry().GetCuttingLengthIn(GetPartUnits());
}

double CCutToolPathConfig::GetToolFreeLength() const
{
    return ResolvedTool().GetGeometry().GetFreeLengthIn(GetPartUnits());
}

bool CCutToolPathConfig::BuildToolHeadZMap(CMillToolGeometry::CToolHeadZMap& map,
                                           double resolution) const
{
    return ResolvedTool().GetGeometry().BuildToolHeadZMap(map, resolution, GetPartUnits());
}

std::string CCutToolPathConfig::GetToolNumber() const
{
    return ResolvedTool().GetGeneralInfo().GetToolNumber();
}

// With resolveDefault false, a cut that follows the part's default gets a fixed text instead of
// the description of the tool that default currently names.
std::string CCutToolPathConfig::GetToolDescription(bool resolveDefault) const
{
    if (m_libraryToolToUse.empty() && !resolveDefault) return GetResourceString(kPartDefaultTool);
    return ResolvedTool().GetGeneralInfo().GetDescription();
}

// ---------------------------------------------------------------------------------------------
// Effective depth, plunge and ramp

double CCutToolPathConfig::GetFinishDepth(bool effective) const
{
    // Both cases that answer with the stored depth are settled before the tool is resolved, so
    // they need no library lookup.
    if (!effective || m_overrideDefault) return m_finishDepth;
    return EffectiveFinishDepth(ResolvedTool());
}

// Order of precedence: the cut's own depth if it overrides, then the drag depth for a drag tool,
// then the part's default cut depth.
double CCutToolPathConfig::EffectiveFinishDepth(const CMillToolConfiguration& tool) const
{
    if (m_overrideDefault) return m_finishDepth;
    if (tool.GetGeometry().GetEndType() == CMillToolGeometry::END_DRAG) {
        double depth = 0.0;
        // The answer can be ignored because DragDepthOf writes depth whether or not the material
        // is known.
        DragDepthOf(tool, depth);
        return depth;
    }
    return GetPartDefaultCutDepth();
}

// The tool's ability to plunge comes before everything else, so even asSet answers PLUNGE_SIMPLE
// for an end type that cannot plunge. Otherwise asSet may return PLUNGE_DEFAULT itself, while
// without it that value is replaced by the tool's own type.
int CCutToolPathConfig::GetPlungeType(bool asSet) const
{
    const CMillToolConfiguration tool = ResolvedTool();
    const CMillToolGeometry& geometry = tool.GetGeometry();
    if (!CMillToolGeometry::CanPlunge(geometry.GetEndType()))
        return CMillToolGeometry::PLUNGE_SIMPLE;
    if (asSet || m_plungeType != CMillToolGeometry::PLUNGE_DEFAULT) return m_plungeType;
    return geometry.GetPlungeType();
}

// Narrows the resolved type to three values that a caller can switch on. Whatever is neither chip
// clearing nor a ramp, a PLUNGE_DEFAULT left in the tool included, becomes a simple plunge.
CMillToolGeometry::PLUNGE_TYPE CCutToolPathConfig::GetEntryPlunge() const
{
    switch (GetPlungeType(false)) {
    case CMillToolGeometry::PLUNGE_CHIP_CLEAR:
        return CMillToolGeometry::PLUNGE_CHIP_CLEAR;
    case CMillToolGeometry::PLUNGE_RAMP:
        return CMillToolGeometry::PLUNGE_RAMP;
    default:
        return CMillToolGeometry::PLUNGE_SIMPLE;
    }
}

// RAMP_ANGLE_TOOL is a marker, not an angle. Without resolve it is handed back unchanged, so such
// a result must not be used in calculations.
int CCutToolPathConfig::GetRampAngle(bool resolve) const
{
    if (!resolve || m_rampAngle != RAMP_ANGLE_TOOL) return m_rampAngle;
    return ResolvedTool().GetGeometry().GetRampAngle();
}

double CCutToolPathConfig::GetRampAngleRadians() const
{
    return DegreesToRadians(GetRampAngle(true), false);
}

// ---------------------------------------------------------------------------------------------
// Cutting values by material

bool CCutToolPathConfig::GetDepthOfCut(double& depth, TOOL_CONSTANTS::STYLE_TYPE style,
                                       bool finish) const
{
    // The setting is a percentage of the main diameter: 50 with a diameter of 6 gives a depth of
    // 3. The library's flag runs opposite to finish, hence the negation here and in the getters
    // below.
    return ReadToolSettings(
        [&](const CMillToolConfiguration& tool, const CMillToolConfigurationGeneric& settings) {
            depth = settings.GetDOC(style, !finish) *
                    tool.GetGeometry().GetMainDiameterIn(GetPartUnits()) / 100.0;
        });
}

bool CCutToolPathConfig::GetWidthOfCut(double& width, TOOL_CONSTANTS::STYLE_TYPE style,
                                       bool finish) const
{
    // Taking the diameter in the part's unit puts the width in that unit too: 40 percent of 0.25
    // gives 0.1.
    return ReadToolSettings(
        [&](const CMillToolConfiguration& tool, const CMillToolConfigurationGeneric& settings) {
            width = settings.GetWOC(style, !finish) *
                    tool.GetGeometry().GetMainDiameterIn(GetPartUnits()) / 100.0;
        });
}

bool CCutToolPathConfig::GetFeedRate(double& rate, TOOL_CONSTANTS::STYLE_TYPE style, bool finish,
                                     ERateUnit rateUnit) const
{
    // The caller chooses the unit of the rate; unlike depths and widths, it does not follow the
    // part's unit.
    return ReadToolSettings(
        [&](const CMillToolConfiguration&, const CMillToolConfigurationGeneric& settings) {
            rate = settings.GetFeedRate(style, !finish, rateUnit);
        });
}

bool CCutToolPathConfig::GetPlungeRate(double& rate, TOOL_CONSTANTS::STYLE_TYPE style, bool finish,
                                       ERateUnit rateUnit) const
{
    return ReadToolSettings(
        [&](const CMillToolConfiguration&, const CMillToolConfigurationGeneric& settings) {
            rate = settings.GetPlungeRate(style, !finish, rateUnit);
        });
}

// For SCRATCH, rpm keeps the value the caller passed in, so it must be initialised beforehand. The
// test looks at the style asked for, not at the end type of the tool.
bool CCutToolPathConfig::GetSpindleRPM(int& rpm, TOOL_CONSTANTS::STYLE_TYPE style,
                                       bool finish) const
{
    // A drag tool does not turn; callers count it as 0 themselves.
    if (style == TOOL_CONSTANTS::STYLE_TYPE::SCRATCH) return false;
    return ReadToolSettings(
        [&](const CMillToolConfiguration&, const CMillToolConfigurationGeneric& settings) {
            rpm = settings.GetSpindleRPM(style, !finish);
        });
}

bool CCutToolPathConfig::GetUseFinishPass(bool& useFinish, TOOL_CONSTANTS::STYLE_TYPE style) const
{
    return ReadToolSettings(
        [&](const CMillToolConfiguration&, const CMillToolConfigurationGeneric& settings) {
            useFinish = settings.GetUseFinish(style);
        });
}

bool CCutToolPathConfig::GetBoundaryDirection(TOOL_CONSTANTS::DIRECTION_TYPE& direction) const
{
    return ReadDirection(direction, &CMillToolConfigurationGeneric::GetBoundaryDirection);
}

bool CCutToolPathConfig::GetInteriorDirection(TOOL_CONSTANTS::DIRECTION_TYPE& direction) const
{
    return ReadDirection(direction, &CMillToolConfigurationGeneric::GetInteriorDirection);
}

// Climb cutting keeps the material on the right of the travel. For an inside cut the material lies
// outside the path, so climb gives counter-clockwise; for an outside cut it gives clockwise. The
// other direction swaps the two. On-line cuts, and drag tools, whose direction is EITHER, stay as
// drawn.
CCutToolPathConfig::EPathWinding CCutToolPathConfig::GetBoundaryWinding(int side) const
{
    if (side != LOCATION_INSIDE && side != LOCATION_OUTSIDE) return EPathWinding::AsDrawn;
    TOOL_CONSTANTS::DIRECTION_TYPE direction = TOOL_CONSTANTS::DIRECTION_TYPE::EITHER;
    GetBoundaryDirection(direction);
    if (direction == TOOL_CONSTANTS::DIRECTION_TYPE::EITHER) return EPathWinding::AsDrawn;
    // Travelling counter-clockwise round a path, its outside lies on the right.
    const bool materialOutside = side == LOCATION_INSIDE;
    const bool climb = direction == TOOL_CONSTANTS::DIRECTION_TYPE::CLIMB;
    return climb == materialOutside ? EPathWinding::CounterClockwise : EPathWinding::Clockwise;
}

// The drag test comes before the settings, so a drag tool answers EITHER and true even for a
// material it does not know. For other tools, get selects which of the two directions is read.
bool CCutToolPathConfig::ReadDirection(TOOL_CONSTANTS::DIRECTION_TYPE& direction,
                                       CDirectionGetter get) const
{
    const CMillToolConfiguration tool = ResolvedTool();
    if (tool.GetGeometry().GetEndType() == CMillToolGeometry::END_DRAG) {
        direction = TOOL_CONSTANTS::DIRECTION_TYPE::EITHER;
        return true;
    }
    const CMillToolConfigurationGeneric* settings = nullptr;
    const bool found = ChooseSettings(tool, settings);
    direction = (settings->*get)();
    return found;
}

// ---------------------------------------------------------------------------------------------
// Drag tools

bool CCutToolPathConfig::GetDragDepth(double& depth) const
{
    return DragDepthOf(ResolvedTool(), depth);
}

bool CCutToolPathConfig::DragDepthOf(const CMillToolConfiguration& tool, double& depth) const
{
    if (tool.GetGeometry().GetEndType() != CMillToolGeometry::END_DRAG) {
        depth = 0.0;
        return false;
    }
    // The settings for the part's material as they are, even when they defer to the default
    // material.
    bool found = false;
    const CMillToolConfigurationGeneric& settings =
        tool.GetConfigurationForMaterial(found, GetPartMaterial());
    depth = settings.GetDragDepth(GetPartUnits());
    return found;
}

// Passes go through ChooseSettings, unlike the drag depth, so a material that defers takes the
// default material's count. Other tools get one pass and false.
bool CCutToolPathConfig::GetDragPasses(int& passes) const
{
    const CMillToolConfiguration tool = ResolvedTool();
    if (tool.GetGeometry().GetEndType() != CMillToolGeometry::END_DRAG) {
        passes = 1;
        return false;
    }
    const CMillToolConfigurationGeneric* settings = nullptr;
    const bool found = ChooseSettings(tool, settings);
    passes = settings->GetDragPasses();
    return found;
}

// True means only that the tool is a drag tool; it says nothing about the material, because the
// tool's stepover comes from its geometry. For other tools the stored stepover is returned whether
// or not m_useStepover is set.
bool CCutToolPathConfig::GetDragStepover(double& stepover) const
{
    const CMillToolConfiguration tool = ResolvedTool();
    if (tool.GetGeometry().GetEndType() != CMillToolGeometry::END_DRAG) {
        stepover = m_stepover;
        return false;
    }
    stepover = m_useStepover ? m_stepover : tool.GetGeometry().GetStepoverIn(GetPartUnits());
    return true;
}

// ---------------------------------------------------------------------------------------------
// Substitutes

void CCutToolPathConfig::GetResolvedCopy(CCutToolPathConfig& resolved) const
{
    resolved = *this;
    // Must follow the assignment, which would overwrite the ID. With the ID written in, the copy
    // no longer follows a later change of the part's default tool.
    resolved.SetLibraryToolToUse(GetEffectiveToolID());
}

// Finds a ball end tool to stand in for a flat one, and leaves ballEnd untouched when it answers
// false. A ball end tool is its own substitute, with its ID written in; end types other than ball
// and flat have none.
bool CCutToolPathConfig::GetBallEndConfig(CCutToolPathConfig& ballEnd) const
{
    const std::string toolID = GetEffectiveToolID();
    CMillToolConfiguration tool;
    // A tool missing from the library has no size to match.
    if (!ResolveTool(tool)) return false;

    const int endType = tool.GetGeometry().GetEndType();
    if (endType == CMillToolGeometry::END_BALL) {
        ballEnd = *this;
        ballEnd.SetLibraryToolToUse(toolID);
        return true;
    }
    if (endType != CMillToolGeometry::END_FLAT) return false;

    // Diameters compared in the flat tool's own unit.
    const ELengthUnit units = CUnits::GetLengthUnitOfRate(tool.GetUnits());
    const double flatDiameter = tool.GetGeometry().GetMainDiameter();
    std::vector<std::string> descriptions;
    std::vector<std::string> toolIDs;
    const CMillToolLibrary& library = ToolLibrary();
    // Only tools listed for the part's material are candidates.
    library.GetToolsForMaterial(GetPartMaterial(), descriptions, toolIDs);

    std::string chosen;
    double chosenDiameter = 0.0;
    for (const std::string& candidateID : toolIDs) {
        if (candidateID == toolID) continue;
        const CMillToolConfiguration* candidate = library.FindToolByID(candidateID);
        if (candidate == nullptr ||
            candidate->GetGeometry().GetEndType() != CMillToolGeometry::END_BALL)
            continue;
        const double diameter = candidate->GetGeometry().GetMainDiameterIn(units);
        // A diameter within the tolerance ends the search at once, even if it is slightly larger
        // than the flat tool's.
        if (std::fabs(diameter - flatDiameter) <= BALL_END_MATCH_TOLERANCE) {
            chosen = candidateID;
            break;
        }
        // Otherwise the largest ball that is not wider than the flat tool wins: for a flat 6 and
        // balls of 3, 5 and 8, the 5 is chosen. Of equal diameters the first listed stays.
        if (diameter <= flatDiameter && (chosen.empty() || diameter > chosenDiameter)) {
            chosen = candidateID;
            chosenDiameter = diameter;
        }
    }
    if (chosen.empty()) return false;
    ballEnd = *this;
    ballEnd.SetLibraryToolToUse(chosen);
    return true;
}
