/*
 * Works in two passes. The first clones each original and records in a map which copy stands for
 * which container, members included; the second re-points the clones through that map. A referred
 * cut the map lacks is cloned during the second pass, if the owner holds it.
 */
#include "cuts/cutcopies.h"

#include "cuts/basecut.h"

#include <cassert>
#include <unordered_map>

CCutCopies CopyCutsApart(const CCutArray& originals, const CCutLookup& owner,
                         const CPrepareCopy& prepare)
{
    CCutCopies result;
    // Each original (with its members) and its copy: the copies are re-pointed only once every
    // copy is made, so that copies of several cuts follow each other.
    std::unordered_map<const CBaseCutContImpl*, CSharedPointerWContainer> copies;
    const auto copy = [&](const CSharedPointerWContainer& original) {
        const CSharedPointerWContainer clone = original->GetCut()->CloneUnlinked();
        const CCutArray from = CutWithMembers(original);
        const CCutArray to = CutWithMembers(clone);
        assert(from.size() == to.size() && "a copy has the members of its original");
        // emplace keeps the first entry: with a group and then its member as originals, references
        // to the member lead into the group's copy, not to the member's separate one.
        for (std::size_t index = 0; index < from.size() && index < to.size(); ++index)
            copies.emplace(from[index].get(), to[index]);
        if (prepare) prepare(clone);
        return clone;
    };
    for (const CSharedPointerWContainer& original : originals)
        result.Copies.push_back(copy(original));

    CCutRemap remap;
    remap = [&](const CSharedPointerWContainer& referred) {
        if (const auto found = copies.find(referred.get()); found != copies.end())
            return found->second;
        if (!owner.IsCutInDocument(referred)) return CSharedPointerWContainer();
        const CSharedPointerWContainer added = copy(referred);
        result.Referenced.push_back(added);
        // The map already holds this copy, so a reference leading back to it ends the recursion.
        added->GetCut()->RemapReferences(remap);
        return added;
    };
    for (const CSharedPointerWContainer& clone : result.Copies)
        clone->GetCut()->RemapReferences(remap);
    return result;
}
