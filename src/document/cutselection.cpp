/*
 * Keeps an ordered array and a set of container pointers in step: Add writes to both, while Remove
 * erases from the set first and then sweeps the array once against it.
 */
#include "document/cutselection.h"

namespace {

// The selection of a typical drawing fits without a reallocation.
constexpr std::size_t kUsualSelection = 128;

}  // namespace

CCutSelection::CCutSelection()
{
    m_cuts.reserve(kUsualSelection);
}

bool CCutSelection::Contains(const CSharedPointerWContainer& cut) const
{
    return !cut.IsNull() && m_held.contains(cut.get());
}

bool CCutSelection::Add(const CSharedPointerWContainer& cut)
{
    if (cut.IsNull() || m_held.contains(cut.get())) return false;
    m_cuts.push_back(cut);
    // If the set cannot take the pointer, the cut just appended comes off again, so array and set
    // still agree when the exception leaves.
    try {
        m_held.insert(cut.get());
    } catch (...) {
        m_cuts.pop_back();
        throw;
    }
    return true;
}

bool CCutSelection::Remove(const CCutArray& cuts)
{
    bool any = false;
    // The erase stands left of the ||, so it runs for later cuts even once any is true; a cut
    // listed twice is erased once.
    for (const CSharedPointerWContainer& cut : cuts)
        any = (!cut.IsNull() && m_held.erase(cut.get()) > 0) || any;
    if (!any) return false;
    DropUnheld();
    return true;
}

bool CCutSelection::Remove(const CSharedPointerWContainer& cut)
{
    if (cut.IsNull() || m_held.erase(cut.get()) == 0) return false;
    DropUnheld();
    return true;
}

void CCutSelection::DropUnheld()
{
    std::erase_if(m_cuts, [this](const CSharedPointerWContainer& selected) {
        return !m_held.contains(selected.get());
    });
}

bool CCutSelection::Clear()
{
    if (m_cuts.empty()) return false;
    m_cuts.clear();
    m_held.clear();
    return true;
}
