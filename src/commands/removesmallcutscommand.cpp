#include "commands/removesmallcutscommand.h"

#include "core/stringtable.h"
#include "cuts/basecut.h"
#include "cuts/basecutwithchildren.h"
#include "cuts/groupcut.h"

#include <cassert>
#include <unordered_map>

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
    std::unordered_map<const CBaseCutContImpl*, CSharedPointerWContainer> copies;
    for (const CSharedPointerWContainer& cut : m_oldCuts) {
        const CSharedPointerWContainer copy = cut->GetCut()->CloneUnlinked();
        m_cleaned.push_back(copy);
        const CCutArray originals = CutWithMembers(cut);
        const CCutArray clones = CutWithMembers(copy);
        assert(originals.size() == clones.size() && "a copy has the members of its original");
        for (std::size_t index = 0; index < originals.size(); ++index)
            copies.emplace(originals[index].get(), clones[index]);
    }
    // Every cut a copy can follow is in the list, so each copy follows a copy: the originals
    // leave the document when the command runs.
    const CCutRemap toCopy = [&copies](const CSharedPointerWContainer& original) {
        const auto found = copies.find(original.get());
        return found == copies.end() ? original : found->second;
    };
    for (const CSharedPointerWContainer& copy : m_cleaned)
        copy->GetCut()->RemapReferences(toCopy);
}

bool CRemoveSmallCutsCommand::Execute(bool silent)
{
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
    m_document.ClearSelection(false);
    for (const CSharedPointerWContainer& cut : out)
        m_document.RemoveCut(cut);
    for (const CSharedPointerWContainer& cut : in)
        m_document.AddCut(cut, -1);
    if (!silent) m_document.UpdateAllViews(EViewHint::Full, nullptr);
    return true;
}

}  // namespace UNDO
