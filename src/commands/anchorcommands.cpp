/*
 * Works out the edited contour up front on a copy of the cut, then either swaps that copy with the
 * live cut or detaches the cut when no contour is left. m_removesCut, set once in the constructor,
 * picks the same branch for Execute and Unexecute. The swap branch keeps its other state in
 * m_other, while the removal branch carries m_parent and m_positions from Execute to the undo that
 * follows.
 */
#include "commands/anchorcommands.h"

#include "commands/cutcommands.h"
#include "commands/cutexchange.h"
#include "cuts/basecutwithchildren.h"
#include "cuts/combinedcut.h"
#include "cuts/linecut.h"

#include <cassert>
#include <utility>

namespace UNDO {

namespace {

constexpr unsigned kRemoveControlPoints = 721;

}  // namespace

CDeleteAnchorPointsCommand::CDeleteAnchorPointsCommand(CCommandTarget& document,
                                                       CSharedPointerWContainer line,
                                                       const LINE_CUT::CControlPointSetList& sets)
    : m_document(document),
      m_line(std::move(line))
{
    const auto* cut = dynamic_cast<const CLineCut*>(m_line->GetCut());
    assert(cut != nullptr && "anchors of a line cut");
    SetDescription(DescribeCuts(kRemoveControlPoints, {m_line}));
    if (cut == nullptr) return;
    auto edited = std::make_unique<CLineCut>(*cut);
    // When nothing is deleted, m_other stays null and m_removesCut false, the pair on which
    // Execute later fails.
    if (!edited->DeleteAnchorPoints(sets)) return;
    m_removesCut = !edited->IsDefined();
    if (!m_removesCut) m_other = CSharedPointerWContainer(std::move(edited));
}

bool CDeleteAnchorPointsCommand::Execute(bool silent)
{
    if (!m_document.IsCutInDocument(m_line)) return false;
    if (m_removesCut) {
        // Read while the cut is still attached, because undo needs the parent to tell a top-level
        // cut from a child.
        m_parent = m_line->GetCut()->GetParent();
        if (!m_parent.IsNull()) {
            const auto* combination = dynamic_cast<const CCombinedCut*>(m_parent->GetCut());
            if (combination != nullptr && !combination->CanRemoveChildren({m_line}))
                return Refuse(&CCombinedCut::ShowTargetError);
        }
        if (!DetachCuts(m_document, {m_line}, m_positions)) return false;
    } else {
        if (m_other.IsNull()) return false;
        // The curve fitted across the deleted anchors may reach beyond the contour it replaces.
        if (!WithinFileLimits({m_other})) return Refuse(BeyondFileLimits(GetName()));
        // The swap is its own inverse: here it puts the edited contour in the cut and the original
        // in m_other, and the same call in Unexecute turns them back.
        m_line->SwapCuts(m_other);
    }
    if (!silent) m_document.UpdateAllViews(EViewHint::Full, nullptr);
    return true;
}

bool CDeleteAnchorPointsCommand::Unexecute(bool silent)
{
    if (m_removesCut) {
        if (m_positions.empty()) return false;
        if (m_parent.IsNull()) {
            m_document.AddCut(m_line, m_positions.front().Index);
        } else {
            if (!m_document.IsCutInDocument(m_parent)) return false;
            AsParentCut(m_parent)->InsertChildren(m_positions, false);
        }
        m_positions.clear();
    } else {
        if (m_other.IsNull() || !m_document.IsCutInDocument(m_line)) return false;
        m_line->SwapCuts(m_other);
    }
    if (!silent) m_document.UpdateAllViews(EViewHint::Full, nullptr);
    return true;
}

}  // namespace UNDO
