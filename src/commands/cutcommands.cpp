#include "commands/cutcommands.h"

#include "commands/cutexchange.h"
#include "cuts/basecutwithchildren.h"
#include "cuts/combinedcut.h"

#include <algorithm>
#include <cassert>
#include <unordered_set>
#include <utility>

namespace UNDO {

namespace {

constexpr unsigned kCreate = 469;
constexpr unsigned kDelete = 485;

}  // namespace

bool AreDetachable(const CCommandTarget& document, const CCutArray& cuts)
{
    if (cuts.empty() || cuts.front().IsNull()) return false;
    const CSharedPointerWContainer parent = cuts.front()->GetCut()->GetParent();
    std::unordered_set<const CBaseCutContImpl*> seen;
    return std::all_of(cuts.begin(), cuts.end(), [&](const CSharedPointerWContainer& cut) {
        return document.IsCutInDocument(cut) && cut->GetCut()->GetParent() == parent &&
               seen.insert(cut.get()).second;
    });
}

bool AreTopLevelCuts(const CCommandTarget& document, const CCutArray& cuts)
{
    // A registered cut without a parent is a top-level cut: only members have parents.
    std::unordered_set<const CBaseCutContImpl*> seen;
    return std::all_of(cuts.begin(), cuts.end(), [&](const CSharedPointerWContainer& cut) {
        return document.IsCutInDocument(cut) && cut->GetCut()->GetParent().IsNull() &&
               seen.insert(cut.get()).second;
    });
}

bool DetachCuts(CCommandTarget& document, const CCutArray& cuts, CACutPosition& positions)
{
    positions.clear();
    if (!AreDetachable(document, cuts)) return false;
    const CSharedPointerWContainer parent = cuts.front()->GetCut()->GetParent();
    for (const CSharedPointerWContainer& cut : cuts) {
        CCutPositionInfo position;
        position.Cut = cut;
        if (parent.IsNull()) position.Index = document.GetCutIndex(cut);
        positions.push_back(position);
    }
    if (parent.IsNull()) {
        for (const CSharedPointerWContainer& cut : cuts)
            document.RemoveCut(cut);
    } else {
        AsParentCut(parent)->RemoveChildren(positions, true);
    }
    std::stable_sort(
        positions.begin(), positions.end(),
        [](const CCutPositionInfo& a, const CCutPositionInfo& b) { return a.Index < b.Index; });
    return true;
}

// ---------------------------------------------------------------------------------------------
// CCreateCutCommand

CCreateCutCommand::CCreateCutCommand(CCommandTarget& document, CSharedPointerWContainer cut)
    : m_document(document),
      m_cut(std::move(cut))
{
    assert(!m_cut.IsNull() && !m_document.IsCutInDocument(m_cut) && AsParentCut(m_cut) == nullptr &&
           "a new cut is created once, and never a parent");
    // A new cut of the document: an offset or a copy made from another cut still carries that
    // cut's id.
    m_cut->GetCut()->AssignNewGUID();
    SetDescription(DescribeCuts(kCreate, {m_cut}));
}

bool CCreateCutCommand::Execute(bool silent)
{
    if (m_cut.IsNull() || m_document.IsCutInDocument(m_cut)) return false;
    if (!WithinFileLimits({m_cut})) return Refuse(BeyondFileLimits(GetName()));
    m_document.AddCut(m_cut, -1);
    if (!silent) {
        const CCutArray created{m_cut};
        m_document.UpdateAllViews(EViewHint::CutsAdded, &created);
    }
    return true;
}

bool CCreateCutCommand::Unexecute(bool silent)
{
    if (m_document.GetCutIndex(m_cut) < 0) return false;
    m_document.RemoveCut(m_cut);
    if (!silent) {
        const CCutArray removed{m_cut};
        m_document.UpdateAllViews(EViewHint::CutsRemoved, &removed);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// CDeleteCutCommand

CDeleteCutCommand::CDeleteCutCommand(CCommandTarget& document, CCutArray cuts)
    : m_document(document),
      m_cuts(std::move(cuts))
{
    assert(!m_cuts.empty() && "a deletion without cuts");
    SetDescription(DescribeCuts(kDelete, m_cuts));
}

bool CDeleteCutCommand::Execute(bool silent)
{
    if (!AreDetachable(m_document, m_cuts)) return false;
    m_parent = m_cuts.front()->GetCut()->GetParent();
    if (!m_parent.IsNull()) {
        const auto* combination = dynamic_cast<const CCombinedCut*>(m_parent->GetCut());
        if (combination != nullptr && !combination->CanRemoveChildren(m_cuts))
            return Refuse(&CCombinedCut::ShowTargetError);
    }
    if (!DetachCuts(m_document, m_cuts, m_positions)) return false;
    for (const CSharedPointerWContainer& cut : m_cuts)
        cut->GetCut()->SetValid(false);
    if (!silent) m_document.UpdateAllViews(EViewHint::CutsRemoved, &m_cuts);
    return true;
}

bool CDeleteCutCommand::Unexecute(bool silent)
{
    if (m_positions.empty()) return false;
    if (m_parent.IsNull()) {
        for (const CCutPositionInfo& position : m_positions)
            m_document.AddCut(position.Cut, position.Index);
    } else {
        if (!m_document.IsCutInDocument(m_parent)) return false;
        AsParentCut(m_parent)->InsertChildren(m_positions, false);
    }
    m_positions.clear();
    for (const CSharedPointerWContainer& cut : m_cuts)
        cut->GetCut()->SetValid(false);
    if (!silent) m_document.UpdateAllViews(EViewHint::CutsRestored, &m_cuts);
    return true;
}

}  // namespace UNDO
