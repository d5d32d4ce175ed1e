/*
 * Takes cuts out of the document and puts them back, which is how adding and deleting cuts become
 * steps that can be undone. A deletion goes through DetachCuts, which records where each cut
 * stood; its undo inserts from that record, at the top level through PutBackCuts or into the
 * parent through InsertChildren. The helpers that change the top-level list count their finished
 * steps, so that an exception halfway reverses just those and is thrown on to the history manager.
 * Views are told last, and only when the run is not silent.
 */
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
    // The empty test has to come first: front() needs an element, and all_of below would answer
    // true for an empty array.
    if (cuts.empty() || cuts.front().IsNull()) return false;
    const CSharedPointerWContainer parent = cuts.front()->GetCut()->GetParent();
    std::unordered_set<const CBaseCutContImpl*> seen;
    // The insert answers false for a cut met before, so A, B, A fails at the third entry.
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

namespace {

bool ByIndex(const CCutPositionInfo& a, const CCutPositionInfo& b)
{
    return a.Index < b.Index;
}

// Takes the top-level cuts of positions out of the document, all or none: when one cannot be
// taken out (memory running out), those taken out before go back, which takes no memory.
void TakeOutOfTopLevel(CCommandTarget& document, CACutPosition& positions)
{
    // Counts the removals that finished: if the third RemoveCut throws, taken is 2 and only the
    // first two entries go back.
    std::size_t taken = 0;
    try {
        for (; taken < positions.size(); ++taken)
            document.RemoveCut(positions[taken].Cut);
    } catch (...) {
        const auto end = positions.begin() + static_cast<std::ptrdiff_t>(taken);
        // The indexes describe the full list, so the lowest must go in first. With A B C D and C
        // (2) and A (0) taken out, B D becomes A B D, then A B C D; starting with C would give A B
        // D C.
        std::sort(positions.begin(), end, ByIndex);
        for (auto position = positions.begin(); position != end; ++position)
            document.AddCut(position->Cut, position->Index);
        throw;
    }
}

}  // namespace

bool DetachCuts(CCommandTarget& document, const CCutArray& cuts, CACutPosition& positions)
{
    positions.clear();
    if (!AreDetachable(document, cuts)) return false;
    const CSharedPointerWContainer parent = cuts.front()->GetCut()->GetParent();
    // Filled apart from positions, which stays empty if anything below throws.
    CACutPosition taken;
    for (const CSharedPointerWContainer& cut : cuts) {
        CCutPositionInfo position;
        position.Cut = cut;
        // Read while the list is still whole; after a removal, the indexes of later cuts would
        // have shifted.
        if (parent.IsNull()) position.Index = document.GetCutIndex(cut);
        taken.push_back(position);
    }
    if (parent.IsNull()) {
        TakeOutOfTopLevel(document, taken);
    } else {
        // The members' families are walked once first: taking them out then takes no memory.
        document.KeepRoomFor(cuts);
        AsParentCut(parent)->RemoveChildren(taken, true);
    }
    std::stable_sort(taken.begin(), taken.end(), ByIndex);
    positions = std::move(taken);
    return true;
}

void PutBackCuts(CCommandTarget& document, const CACutPosition& positions)
{
    std::size_t put = 0;
    try {
        for (; put < positions.size(); ++put)
            document.AddCut(positions[put].Cut, positions[put].Index);
    } catch (...) {
        // Newest first, starting below the entry whose AddCut threw, since that one was not added.
        while (put-- > 0)
            document.RemoveCut(positions[put].Cut);
        throw;
    }
}

void AddCutsWhole(CCommandTarget& document, const CCutArray& cuts)
{
    std::size_t added = 0;
    try {
        for (; added < cuts.size(); ++added)
            document.AddCut(cuts[added], -1);
    } catch (...) {
        while (added-- > 0)
            document.RemoveCut(cuts[added]);
        throw;
    }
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
    // Built before the document changes: running out of memory here leaves nothing to put back.
    const CCutArray created{m_cut};
    if (!WithinFileLimits(created)) return Refuse(BeyondFileLimits(GetName()));
    m_document.AddCut(m_cut, -1);
    if (!silent) m_document.UpdateAllViews(EViewHint::CutsAdded, &created);
    return true;
}

bool CCreateCutCommand::Unexecute(bool silent)
{
    // Being registered is not enough: a cut that has since become a member of a group has index
    // -1, and RemoveCut takes only top-level cuts.
    if (m_document.GetCutIndex(m_cut) < 0) return false;
    const CCutArray removed{m_cut};
    m_document.RemoveCut(m_cut);
    if (!silent) m_document.UpdateAllViews(EViewHint::CutsRemoved, &removed);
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
    // Read before detaching, and again on each redo, because Unexecute chooses between the top
    // level and the group by it.
    m_parent = m_cuts.front()->GetCut()->GetParent();
    if (!m_parent.IsNull()) {
        // A null result means the parent is not a combination, so there are no targets to protect.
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
    // The record is empty before the first Execute and after an undo, so the cuts cannot be
    // inserted twice.
    if (m_positions.empty()) return false;
    if (m_parent.IsNull()) {
        PutBackCuts(m_document, m_positions);
    } else {
        if (!m_document.IsCutInDocument(m_parent)) return false;
        // Inserting puts the members back whole or not at all.
        AsParentCut(m_parent)->InsertChildren(m_positions, false);
    }
    // Cleared only once the cuts are back: if inserting throws, the record remains and the undo
    // can be tried again.
    m_positions.clear();
    for (const CSharedPointerWContainer& cut : m_cuts)
        cut->GetCut()->SetValid(false);
    if (!silent) m_document.UpdateAllViews(EViewHint::CutsRestored, &m_cuts);
    return true;
}

}  // namespace UNDO
