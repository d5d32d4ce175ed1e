#include "commands/drillcutcommands.h"

#include "commands/cutexchange.h"
#include "core/stringtable.h"
#include "cuts/combinationholes.h"

#include <cassert>
#include <functional>
#include <string>
#include <utility>

namespace UNDO {

namespace {

constexpr unsigned kPosition = 699;
constexpr unsigned kOptions = 655;

CDrillCut* DrillCutOf(const CCommandTarget& document, const CSharedPointerWContainer& cut)
{
    if (cut.IsNull() || !document.IsCutInDocument(cut)) return nullptr;
    return dynamic_cast<CDrillCut*>(cut->GetCut());
}

void AssertDrillCut(const CCommandTarget& document, const CSharedPointerWContainer& cut)
{
    assert(DrillCutOf(document, cut) != nullptr &&
           "a drill command needs a drill cut of the document");
    static_cast<void>(document);
    static_cast<void>(cut);
}

// The active layout's reference point, also while the hole size makes the cut undefined.
bool PlacedAt(const CDrillCut& drill, CDPoint2D& at)
{
    const DrillCutData::CLayoutAbstract& layout = drill.GetActiveLayout();
    if (!layout.IsPositionSet()) return false;
    at = layout.GetReferencePoint();
    return true;
}

// Why the drill cut may not be changed by change, tried on a copy of it: it would write what a
// part file does not take back (a reference point is stored as the layout's origin, which an
// anchor moves), or the combinations around it would hold more holes than one may (placing a
// pattern or changing its layout or its tool changes its holes). Succeeds when it may.
CResultWMessages CheckChange(const CDrillCut& drill, const std::string& title,
                             const std::function<void(CDrillCut&)>& change)
{
    CDrillCut changed(drill);
    change(changed);
    if (!changed.IsWithinFileLimits()) return BeyondFileLimits(title);
    CResultWMessages holes = CheckHolesChangedIn(drill, CountCombinationHoles(changed));
    if (holes.Failed()) holes.SetTitle(title);
    return holes;
}

void Notify(CCommandTarget& document, const CCutArray& changed, bool silent)
{
    if (!silent) document.UpdateAllViews(EViewHint::CutsChanged, &changed);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// CDrillCutPositionCommand

CDrillCutPositionCommand::CDrillCutPositionCommand(CCommandTarget& document,
                                                   const CSharedPointerWContainer& cut,
                                                   const CDPoint2D& point)
    : m_document(document),
      m_cut(cut),
      m_changed{cut},
      m_point(point)
{
    AssertDrillCut(document, cut);
    CDPoint2D current;
    m_unsetPosition = !PlacedAt(*DrillCutOf(document, cut), current);
    SetDescription(GetResourceString(kPosition) + " " + cut->GetCut()->GetName(false));
}

CDrillCut* CDrillCutPositionCommand::GetDrillCut() const
{
    return DrillCutOf(m_document, m_cut);
}

bool CDrillCutPositionCommand::Execute(bool silent)
{
    CDrillCut* drill = GetDrillCut();
    if (drill == nullptr) return false;
    CDPoint2D current;
    if (!m_unsetPosition && PlacedAt(*drill, current) && current.IsNear(m_point, POINT_TOLERANCE))
        return false;
    if (m_firstRun.IsFirst()) {
        if (CResultWMessages refused =
                CheckChange(*drill, GetName(),
                            [this](CDrillCut& moved) { moved.SetReferencePoint(m_point, false); });
            refused.Failed())
            return Refuse(std::move(refused));
    }
    Swap(*drill, silent);
    m_firstRun.Done();
    return true;
}

bool CDrillCutPositionCommand::Unexecute(bool silent)
{
    CDrillCut* drill = GetDrillCut();
    if (drill == nullptr) return false;
    Swap(*drill, silent);
    return true;
}

void CDrillCutPositionCommand::Swap(CDrillCut& drill, bool silent)
{
    CDPoint2D old;
    const bool placed = PlacedAt(drill, old);
    if (m_unsetPosition) {
        // Undo and redo toggle between no position and the command's point.
        drill.SetReferencePoint(m_point, placed);
    } else {
        drill.SetReferencePoint(m_point, false);
        if (placed) m_point = old;
    }
    Notify(m_document, m_changed, silent);
}

// ---------------------------------------------------------------------------------------------
// CDrillCutOptionsCommand

CDrillCutOptionsCommand::CDrillCutOptionsCommand(CCommandTarget& document,
                                                 const CSharedPointerWContainer& cut,
                                                 const CCutToolPathConfig& config,
                                                 const DrillCutData::COptions& options)
    : m_document(document),
      m_cut(cut),
      m_changed{cut},
      m_config(config),
      m_options(options)
{
    AssertDrillCut(document, cut);
    SetDescription(GetResourceString(kOptions) + " " + cut->GetCut()->GetName(false));
}

bool CDrillCutOptionsCommand::Execute(bool silent)
{
    const CDrillCut* drill = DrillCutOf(m_document, m_cut);
    if (drill == nullptr) return false;
    if (m_firstRun.IsFirst()) {
        if (CResultWMessages refused = CheckChange(*drill, GetName(),
                                                   [this](CDrillCut& changed) {
                                                       changed.SetToolPathConfig(m_config, false);
                                                       changed.SetOptions(m_options);
                                                   });
            refused.Failed())
            return Refuse(std::move(refused));
    }
    if (!Swap(silent)) return false;
    m_firstRun.Done();
    return true;
}

bool CDrillCutOptionsCommand::Swap(bool silent)
{
    CDrillCut* drill = DrillCutOf(m_document, m_cut);
    if (drill == nullptr) return false;
    // The options are plain values and the configuration is exchanged whole: nothing here takes
    // memory, so the cut never takes one without the other.
    const DrillCutData::COptions options = drill->GetOptions();
    drill->SetOptions(m_options);
    m_options = options;
    drill->ExchangeToolPathConfig(m_config);
    Notify(m_document, m_changed, silent);
    return true;
}

}  // namespace UNDO
