#include "commands/removesmallcutscommand.h"

#include "commands/cutcommands.h"
#include "core/stringtable.h"
#include "cuts/basecut.h"
#include "cuts/basecutwithchildren.h"
#include "cuts/combinationholes.h"
#include "cuts/cutcopies.h"
#include "cuts/drillholelimits.h"
#include "cuts/groupcut.h"

#include <cassert>
#include <utility>

namespace UNDO {

namespace {

constexpr unsigned kCleanCuts = 449;  // "Clean Cuts"

bool IsGroup(const CSharedPointerWContainer& cut)
{
    return !cut.IsNull() && dynamic_cast<const CGroupCut*>(cut->GetCut()) != nullptr;
}

bool HasNoMembers(const CSharedPointerWContainer& group)
{
    return AsParentCut(group)->GetMembers().empty();
}

}  // namespace

CRemoveSmallCutsCommand::CRemoveSmallCutsCommand(CCommandTarget& document, double minimumArea)
    : m_document(document),
      m_minimumArea(minimumArea)
{
    // The areas of groups and combinations come from their raw polygons, every hole among them:
    // counted before one area is measured.
    const CCutList& cuts = m_document.GetCutList();
    m_holes = CheckHoles(CCutArray(cuts.begin(), cuts.end()), EHoleRoad::CleanCuts);
    // A combination that is not combined has no area to measure: it is not taken for a small
    // one.
    if (m_holes.Succeeded()) m_holes = CheckCombined(CCutArray(cuts.begin(), cuts.end()));
    if (m_holes.Failed()) {
        m_holes.SetTitle(GetResourceString(kCleanCuts));
        return;
    }
    bool found = false;
    for (const CSharedPointerWContainer& cut : m_document.GetCutList()) {
        for (const CSharedPointerWContainer& each : CutWithMembers(cut))
            found = found || IsSmall(each);
        if (found) break;
    }
    if (!found) return;

    m_oldCuts.assign(m_document.GetCutList().begin(), m_document.GetCutList().end());
    CopyFollowingTheCopies();
    CleanTopLevel(false);
    CleanTopLevel(true);
    CleanTopLevel(false);
    for (const CSharedPointerWContainer& copy : m_cleaned)
        for (const CSharedPointerWContainer& each : CutWithMembers(copy))
            each->GetCut()->SetValid(false);
    SetDescription(GetResourceString(kCleanCuts));
}

void CRemoveSmallCutsCommand::CopyFollowingTheCopies()
{
    // Every cut the document holds is a top-level cut or a member of one, so each copy follows a
    // copy, and a path only the history keeps is followed by none: the originals leave the
    // document when the command runs.
    CCutCopies copies = CopyCutsApart(m_oldCuts, m_document);
    assert(copies.Referenced.empty() && "the whole cut list is copied");
    m_cleaned = std::move(copies.Copies);
}

bool CRemoveSmallCutsCommand::Execute(bool silent)
{
    if (m_holes.Failed()) return Refuse(m_holes);
    return Exchange(m_oldCuts, m_cleaned, silent);
}

bool CRemoveSmallCutsCommand::Unexecute(bool silent)
{
    return Exchange(m_cleaned, m_oldCuts, silent);
}

bool CRemoveSmallCutsCommand::IsSmall(const CSharedPointerWContainer& cut) const
{
    return cut->GetCut()->IsFilled() && cut->GetCut()->GetArea() < m_minimumArea;
}

void CRemoveSmallCutsCommand::CleanGroup(const CSharedPointerWContainer& group) const
{
    CBaseCutWithChildren* parent = AsParentCut(group);
    const CCutArray members = parent->GetMembers();
    for (auto it = members.rbegin(); it != members.rend(); ++it) {
        if (IsGroup(*it)) {
            CleanGroup(*it);
            if (HasNoMembers(*it)) parent->RemoveChildCut(*it, false);
        } else if (IsSmall(*it)) {
            parent->RemoveChildCut(*it, false);
        }
    }
}

void CRemoveSmallCutsCommand::CleanContainer(const CSharedPointerWContainer& container) const
{
    CBaseCutWithChildren* parent = AsParentCut(container);
    const CCutArray members = parent->GetMembers();
    for (auto it = members.rbegin(); it != members.rend(); ++it) {
        if (AsParentCut(*it) != nullptr)
            CleanContainer(*it);
        else if (IsSmall(*it))
            parent->RemoveChildCut(*it, false);
    }
}

void CRemoveSmallCutsCommand::CleanTopLevel(bool asContainers)
{
    for (auto index = m_cleaned.size(); index-- > 0;) {
        const CSharedPointerWContainer copy = m_cleaned[index];
        bool drop = false;
        if (asContainers && AsParentCut(copy) != nullptr) {
            CleanContainer(copy);
        } else if (!asContainers && IsGroup(copy)) {
            CleanGroup(copy);
            drop = HasNoMembers(copy);
        } else {
            drop = IsSmall(copy);
        }
        if (drop) m_cleaned.erase(m_cleaned.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

bool CRemoveSmallCutsCommand::Exchange(const CCutArray& out, const CCutArray& in, bool silent)
{
    if (m_oldCuts.empty() || out.size() != m_document.GetCutList().size()) return false;
    for (const CSharedPointerWContainer& cut : out)
        if (m_document.GetCutIndex(cut) < 0) return false;
    // Every cut is exchanged, or, when memory runs out, none: the cuts taken out go back, which
    // takes no memory.
    CACutPosition positions;
    // Every cut may have been too small: then there is nothing to take out.
    if (!out.empty() && !DetachCuts(m_document, out, positions)) return false;
    try {
        AddCutsWhole(m_document, in);
    } catch (...) {
        PutBackCuts(m_document, positions);
        throw;
    }
    m_document.ClearSelection(false);
    if (!silent) m_document.UpdateAllViews(EViewHint::Full, nullptr);
    return true;
}

}  // namespace UNDO
