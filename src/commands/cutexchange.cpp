/*
 * Swaps the contents of cut containers with stored copies, so that a change and its undo are the
 * same operation. A command's run passes through ExchangeCuts, which moves the objects and keeps
 * the registry in step, and then TellExchanged, which mends the selection before the views hear of
 * it. CChangedCopyCommand builds its copy on the first successful run and keeps the state not in
 * use between runs, so Execute and Unexecute must alternate.
 */
#include "commands/cutexchange.h"

#include "core/result.h"
#include "core/stringtable.h"
#include "cuts/basecut.h"
#include "geometry/axisalignedrect.h"
#include "geometry/filelimits.h"

#include <algorithm>
#include <cassert>
#include <new>
#include <utility>

namespace UNDO {

namespace {

constexpr unsigned kBeyondFiles = 1246;  // "The cuts were not changed: ... beyond the largest ..."

}  // namespace

namespace {

// Exchanges one cut with its copy, keeping the registry true: all or nothing, since the only
// step that may take memory, registering members the document never held, is undone when it
// fails. Exchanging back within the run takes no memory.
void ExchangeCut(CCommandTarget& document, const CSharedPointerWContainer& cut,
                 const CSharedPointerWContainer& copy, bool members)
{
    // This has to precede the swap: afterwards the container leads to the copy's members, no
    // longer to those that are registered.
    if (members) document.RegisterCut(cut, false);
    cut->SwapCuts(copy);
    if (!members) return;
    try {
        document.RegisterCut(cut, true);
    } catch (...) {
        // Swapping is its own inverse, so the same call brings the old members back before they
        // are registered again.
        cut->SwapCuts(copy);
        document.RegisterCut(cut, true);
        throw;
    }
}

}  // namespace

void ExchangeCuts(CCommandTarget& document, const CCutArray& cuts, const CCutArray& copies,
                  bool members)
{
    assert(cuts.size() == copies.size() && "one copy per cut");
    const std::size_t count = std::min(cuts.size(), copies.size());
    std::size_t exchanged = 0;
    try {
        // The counter moves on only after a pair succeeds, and a failing pair has already undone
        // itself. If index 2 throws, exchanged is 2 and the rollback handles 1, then 0.
        for (; exchanged < count; ++exchanged)
            ExchangeCut(document, cuts[exchanged], copies[exchanged], members);
    } catch (...) {
        // Memory ran out: the cuts exchanged go back, newest first.
        while (exchanged-- > 0)
            ExchangeCut(document, cuts[exchanged], copies[exchanged], members);
        throw;
    }
}

bool RepairSelection(CCommandTarget& document)
{
    const CCutArray& selected = document.GetSelectedCuts();
    // An empty selection passes this test too and counts as needing no repair.
    if (std::all_of(selected.begin(), selected.end(),
                    [&document](const auto& cut) { return document.IsCutInDocument(cut); }))
        return false;
    document.ClearSelection(false);
    try {
        for (const CSharedPointerWContainer& cut : document.GetEditedCuts())
            document.SelectCut(cut, false, false);
    } catch (const std::bad_alloc&) {
        // The change is made; without the memory to select the edited cuts, fewer are selected.
    }
    // The result is true even when selecting stopped early, because the old selection is gone and
    // the views need the full hint.
    return true;
}

void TellExchanged(CCommandTarget& document, const CCutArray& cuts, bool members, bool silent)
{
    // The repair comes before the silent test, so a silent run also leaves no departed member
    // selected.
    const bool repaired = RepairSelection(document);
    if (silent) return;
    if (repaired)
        document.UpdateAllViews(EViewHint::Full, nullptr);
    else
        document.UpdateAllViews(members ? EViewHint::Full : EViewHint::CutsChanged, &cuts);
}

bool WithinFileLimits(const CCutArray& cuts)
{
    return std::all_of(cuts.begin(), cuts.end(), [](const CSharedPointerWContainer& cut) {
        if (!cut->GetCut()->IsWithinFileLimits()) return false;
        const CDAxisAlignedRect box = cut->GetCut()->GetAxisAlignedRect();
        // Without an outline there are no corners to test, and the check of the stored values
        // above decides alone.
        if (!box.IsSet()) return true;
        CDPoint2D ul;
        CDPoint2D lr;
        box.GetCorners(ul, lr);
        // Two opposite corners are enough: the other two corners of an axis-aligned box reuse the
        // same X and Y values.
        return IsFileLength(ul.GetX()) && IsFileLength(ul.GetY()) && IsFileLength(lr.GetX()) &&
               IsFileLength(lr.GetY());
    });
}

CResultWMessages ChangeRefused(const std::string& title, unsigned message)
{
    CResultWMessages result;
    result.SetTitle(title);
    result.AddError(message);
    return result;
}

CResultWMessages BeyondFileLimits(const std::string& title)
{
    return ChangeRefused(title, kBeyondFiles);
}

// ---------------------------------------------------------------------------------------------
// CChangedCopyCommand

CChangedCopyCommand::CChangedCopyCommand(CCommandTarget& document, CSharedPointerWContainer cut)
    : m_document(document),
      m_cut(std::move(cut)),
      m_changed{m_cut}
{
    assert(m_document.IsCutInDocument(m_cut) && "a change of a cut outside the document");
}

bool CChangedCopyCommand::MayChange(const CBaseCut& /*cut*/) const
{
    return true;
}

bool CChangedCopyCommand::Execute(bool silent)
{
    if (!m_document.IsCutInDocument(m_cut)) return false;
    if (m_other.empty()) {
        if (!MayChange(*m_cut->GetCut())) return false;
        // The copy stays local until all checks pass, so a refused run leaves m_other empty and
        // the next run starts afresh.
        CCutArray copy{m_cut->GetCut()->CloneShared()};
        if (!Apply(*copy.front()->GetCut())) return false;
        if (!WithinFileLimits(copy)) return Refuse(BeyondFileLimits(GetName()));
        m_other = std::move(copy);
    }
    // With original A and changed copy B, the cut now holds B and m_other holds A; undo reverses
    // that, and redo repeats it without calling Apply again.
    ExchangeCuts(m_document, m_changed, m_other, false);
    TellExchanged(m_document, m_changed, false, silent);
    return true;
}

bool CChangedCopyCommand::Unexecute(bool silent)
{
    // An empty m_other means that no run has succeeded, so there is nothing to put back.
    if (m_other.empty() || !m_document.IsCutInDocument(m_cut)) return false;
    ExchangeCuts(m_document, m_changed, m_other, false);
    TellExchanged(m_document, m_changed, false, silent);
    return true;
}

}  // namespace UNDO
