#include "commands/toolpathcommands.h"

#include "commands/cutexchange.h"
#include "core/stringtable.h"
#include "cuts/basecut.h"
#include "cuts/combinationholes.h"
#include "cuts/cutrepresentation.h"
#include "cuts/drillcut.h"
#include "cuts/groupcut.h"
#include "geometry/polygonwithholes.h"

#include <bit>
#include <cassert>
#include <optional>
#include <utility>
#include <vector>

namespace UNDO {

namespace {

struct CChangeText
{
    int Bit;
    unsigned StringId;
};

constexpr CChangeText kToolPathTexts[] = {
    {CChangeCutToolPathCommand::CHANGE_LOCATION, 943},            // "ToolPath Location"
    {CChangeCutToolPathCommand::CHANGE_STYLE, 950},               // "ToolPath Style"
    {CChangeCutToolPathCommand::CHANGE_BOUNDARY_DIRECTION, 936},  // "ToolPath boundary direction"
    {CChangeCutToolPathCommand::CHANGE_ZIGZAG_ANGLE, 952},        // "ToolPath Zig Zag Angle"
    {CChangeCutToolPathCommand::CHANGE_OFFSET, 945},              // "ToolPath Offset"
    {CChangeCutToolPathCommand::CHANGE_DEPTH, 939},               // "ToolPath Depth"
    {CChangeCutToolPathCommand::CHANGE_PLUNGE_TYPE, 947},         // "ToolPath Plunge Type"
    {CChangeCutToolPathCommand::CHANGE_TOOL, 912},                // "Tool"
    {CChangeCutToolPathCommand::CHANGE_FILLED, 528},              // "Filled"
    {CChangeCutToolPathCommand::CHANGE_INTERIOR_DIRECTION, 942},  // "ToolPath interior direction"
    {CChangeCutToolPathCommand::CHANGE_ZIGZAG_CROSSHATCH, 938},   // "ToolPath zigzag crosshatch"
    {CChangeCutToolPathCommand::CHANGE_ZIGZAG_BOUNDARY, 953},     // "ToolPath zigzag boundary"
    {CChangeCutToolPathCommand::CHANGE_ZIGZAG_START, 954},        // "ZigZag Start Point"
    {CChangeCutToolPathCommand::CHANGE_EXTRA_PASS, 940},          // "ToolPath extra pass"
    {CChangeCutToolPathCommand::CHANGE_CONNECTIONS, 937},         // "ToolPaths Connections"
    {CChangeCutToolPathCommand::CHANGE_STEPOVER, 948},            // "ToolPath Stepover"
    {CChangeCutToolPathCommand::CHANGE_OTHER, 934},               // "ToolPath"
};

constexpr CChangeText kTabTexts[] = {
    {CChangeCutToolPathTabHoldersCommand::CHANGE_LENGTH, 892},    // "Tab length"
    {CChangeCutToolPathTabHoldersCommand::CHANGE_HEIGHT, 891},    // "Tab height"
    {CChangeCutToolPathTabHoldersCommand::CHANGE_POSITION, 893},  // "Tab position"
    {CChangeCutToolPathTabHoldersCommand::CHANGE_TYPE, 392},      // "Tab type"
    {CChangeCutToolPathTabHoldersCommand::CHANGE_ADD, 1089},      // "Add tab"
    {CChangeCutToolPathTabHoldersCommand::CHANGE_DELETE, 1090},   // "Tab delete"
    {CChangeCutToolPathTabHoldersCommand::CHANGE_OTHER, 951},     // "ToolPath tabs"
};

constexpr unsigned kUseTabs = 973;
constexpr unsigned kUseMemberTools = 972;

// The text of the one change the mask names; the last entry (the general text) when it names
// several or none of them.
template <std::size_t N>
unsigned ChangeText(const CChangeText (&texts)[N], int mask)
{
    int counted = 0;
    for (const CChangeText& text : texts)
        counted |= text.Bit;
    assert((mask & counted) != 0 && "a change mask that names no change");
    if (std::popcount(static_cast<unsigned>(mask & counted)) == 1)
        for (const CChangeText& text : texts)
            if ((mask & text.Bit) != 0) return text.StringId;
    return texts[N - 1].StringId;
}

// The cut's name, a blank and the text; the text alone for a cut without a name.
std::string Describe(const CSharedPointerWContainer& cut, unsigned stringId)
{
    const std::string name = cut->GetCut()->GetName(false);
    const std::string& text = GetResourceString(stringId);
    return name.empty() ? text : name + " " + text;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// CChangeCutToolPathCommand

CChangeCutToolPathCommand::CChangeCutToolPathCommand(CCommandTarget& document,
                                                     CSharedPointerWContainer cut,
                                                     const CCutToolPathConfig& config, int mask)
    : m_document(document),
      m_cut(std::move(cut)),
      m_changed{m_cut},
      m_config(config)
{
    SetDescription(Describe(m_cut, ChangeText(kToolPathTexts, mask)));
}

bool CChangeCutToolPathCommand::Execute(bool silent)
{
    if (!m_document.IsCutInDocument(m_cut) || m_cut->GetCut()->GetToolPathConfig() == m_config)
        return false;
    if (!m_config.IsWithinFileLimits()) return Refuse(BeyondFileLimits(GetName()));
    if (m_firstRun.IsFirst()) {
        if (CResultWMessages holes = CheckConfigurationChangedIn(*m_cut->GetCut(), m_config);
            holes.Failed()) {
            holes.SetTitle(GetName());
            return Refuse(std::move(holes));
        }
    }
    Swap(silent);
    m_firstRun.Done();
    return true;
}

bool CChangeCutToolPathCommand::Unexecute(bool silent)
{
    if (!m_document.IsCutInDocument(m_cut)) return false;
    Swap(silent);
    return true;
}

void CChangeCutToolPathCommand::Swap(bool silent)
{
    CBaseCut* const cut = m_cut->GetCut();
    // A filled contour has a filled outline: the drawing changes with the configuration then.
    const bool filledChanged = cut->GetToolPathConfig().GetFilled() != m_config.GetFilled();
    // A drill pattern's holes follow its tool and depth, and so do the combinations around it
    // (whether they are combined, and what the Cut List calls them).
    const bool drawingChanged = filledChanged || dynamic_cast<const CDrillCut*>(cut) != nullptr;
    cut->ExchangeToolPathConfig(m_config);
    if (filledChanged) cut->SetValid(false);
    if (!silent)
        m_document.UpdateAllViews(
            drawingChanged ? EViewHint::CutsChanged : EViewHint::ToolPathSettings, &m_changed);
}

// ---------------------------------------------------------------------------------------------
// CChangeCutToolPathTabHoldersCommand

CChangeCutToolPathTabHoldersCommand::CChangeCutToolPathTabHoldersCommand(
    CCommandTarget& document, CSharedPointerWContainer cut, bool useTabs)
    : m_document(document),
      m_cut(std::move(cut)),
      m_changed{m_cut},
      m_holders(m_cut->GetCut()->GetToolPathConfig().GetTabHolders()),
      m_useTabsForm(true),
      m_useTabs(useTabs)
{
    SetDescription(Describe(m_cut, kUseTabs));
}

CChangeCutToolPathTabHoldersCommand::CChangeCutToolPathTabHoldersCommand(
    CCommandTarget& document, CSharedPointerWContainer cut, const CToolPathTabHolders& holders,
    int mask)
    : m_document(document),
      m_cut(std::move(cut)),
      m_changed{m_cut},
      m_holders(holders),
      m_useTabsForm(false)
{
    SetDescription(Describe(m_cut, ChangeText(kTabTexts, mask)));
}

bool CChangeCutToolPathTabHoldersCommand::Execute(bool silent)
{
    if (!m_document.IsCutInDocument(m_cut)) return false;
    const CCutToolPathConfig& config = m_cut->GetCut()->GetToolPathConfig();
    if (m_useTabsForm ? config.GetUseTabs() == m_useTabs : config.GetTabHolders() == m_holders)
        return false;
    Swap(silent);
    return true;
}

bool CChangeCutToolPathTabHoldersCommand::Unexecute(bool silent)
{
    if (!m_document.IsCutInDocument(m_cut)) return false;
    Swap(silent);
    return true;
}

void CChangeCutToolPathTabHoldersCommand::Swap(bool silent)
{
    CCutToolPathConfig& config = m_cut->GetCut()->GetToolPathConfig();
    if (m_useTabsForm && !m_laidOut) {
        // Laid out once, on the cut as it is when the switch first runs; from then on the
        // command swaps two exact states.
        if (m_useTabs) m_holders = FittedHolders();
        m_laidOut = true;
    }
    std::swap(config.GetTabHolders(), m_holders);
    if (m_useTabsForm) {
        const bool wasUsing = config.GetUseTabs();
        config.SetUseTabs(m_useTabs, false);
        m_useTabs = wasUsing;
    }
    if (!silent) m_document.UpdateAllViews(EViewHint::ToolPathSettings, &m_changed);
}

CToolPathTabHolders CChangeCutToolPathTabHoldersCommand::FittedHolders() const
{
    const std::optional<CCutPolygonRep> first =
        m_cut->GetCut()->GetFirstPolygonRepresentation(EToleranceKind::Coarse, false);
    CToolPathTabHolders fitted = m_holders;
    if (!first) {
        // A cut without polygons (drill points) has nowhere to keep positions.
        if (!fitted.IsEmpty()) fitted.ResetPolygons(0);
        return fitted;
    }
    // A cut gives one polygon representation; its polygons and their holes are what the
    // positions were placed on.
    const CPolygonObjectsArray& polygons = first->Polygons;
    const CToolPathTabHolders::CAAAToolPathTabPositions& positions = fitted.GetPositionArrays();
    bool fits = positions.GetSize() == static_cast<int>(polygons.size());
    for (int i = 0; fits && i < positions.GetSize(); ++i)
        fits = positions[i].GetSize() == polygons[static_cast<std::size_t>(i)].GetHoleCount() + 1;
    if (fits) return fitted;
    fitted.ResetPolygons(static_cast<int>(polygons.size()));
    for (std::size_t i = 0; i < polygons.size(); ++i)
        fitted.ResetPolygon(static_cast<int>(i), polygons[i].GetHoleCount() + 1);
    return fitted;
}

// ---------------------------------------------------------------------------------------------
// CChangeGroupCutChildToolPathCommand

CChangeGroupCutChildToolPathCommand::CChangeGroupCutChildToolPathCommand(
    CCommandTarget& document, CSharedPointerWContainer group, const CCutToolPathConfig& config,
    bool useMemberTools)
    : m_document(document),
      m_group(std::move(group)),
      m_changed{m_group},
      m_config(config),
      m_useMemberTools(useMemberTools)
{
    assert(dynamic_cast<const CGroupCut*>(m_group->GetCut()) != nullptr && "not a group");
    SetDescription(m_group->GetCut()->GetName(false) + " " + GetResourceString(kUseMemberTools));
}

bool CChangeGroupCutChildToolPathCommand::Execute(bool silent)
{
    if (!m_document.IsCutInDocument(m_group)) return false;
    const auto* group = dynamic_cast<const CGroupCut*>(m_group->GetCut());
    if (group == nullptr || (group->GetUseMemberToolPaths() == m_useMemberTools &&
                             group->GetToolPathConfig() == m_config))
        return false;
    if (!m_config.IsWithinFileLimits()) return Refuse(BeyondFileLimits(GetName()));
    Swap(silent);
    return true;
}

bool CChangeGroupCutChildToolPathCommand::Unexecute(bool silent)
{
    if (!m_document.IsCutInDocument(m_group) ||
        dynamic_cast<const CGroupCut*>(m_group->GetCut()) == nullptr)
        return false;
    Swap(silent);
    return true;
}

void CChangeGroupCutChildToolPathCommand::Swap(bool silent)
{
    auto* group = dynamic_cast<CGroupCut*>(m_group->GetCut());
    const bool useMemberTools = group->GetUseMemberToolPaths();
    group->SetUseMemberToolPaths(m_useMemberTools);
    m_useMemberTools = useMemberTools;
    group->ExchangeToolPathConfig(m_config);
    if (!silent) m_document.UpdateAllViews(EViewHint::ToolPathSettings, &m_changed);
}

}  // namespace UNDO
