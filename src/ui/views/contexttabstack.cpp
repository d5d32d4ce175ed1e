/*
 * Holds the sets in a vector whose last element is the top one; edits change only the sets, and
 * ApplyTo alone writes to the ribbon. Remove, ShowCategory and HideCategory answer true when the
 * top set is affected, the caller's cue to call ApplyTo. An unknown key trips an assert where
 * asserts are compiled in and otherwise ends in false. Matches compares the ribbon with the top
 * set and changes neither.
 */
#include "ui/views/contexttabstack.h"

#include "ui/ribbon/ribbonbar.h"

#include <algorithm>
#include <cassert>

int CContextTabStack::Push(std::span<const int> tabIds, int activeCategory, int currentActive)
{
    CRibbonTabPopper set;
    if (!m_sets.empty()) {
        // Keys rise from bottom to top and so are unique on the stack, but a freed top key is
        // given again: with 0, 1 and 2, removing 1 makes the next key 3, removing 2 makes it 2.
        set.key = m_sets.back().key + 1;
        if (currentActive != 0) m_sets.back().activeCategory = currentActive;
    }
    set.activeCategory = activeCategory;
    set.tabIds.assign(tabIds.begin(), tabIds.end());
    m_sets.push_back(std::move(set));
    return m_sets.back().key;
}

bool CContextTabStack::Remove(int key)
{
    const auto found = std::find_if(m_sets.rbegin(), m_sets.rend(),
                                    [key](const CRibbonTabPopper& set) { return set.key == key; });
    assert(found != m_sets.rend() && "a context-tab key that is not on the stack");
    if (found == m_sets.rend()) return false;
    const bool wasTop = found == m_sets.rbegin();
    // A reverse iterator's base lies one element further on, so the base of the next one points at
    // the found set itself.
    m_sets.erase(std::next(found).base());
    return wasTop;
}

void CContextTabStack::Reset(std::span<const int> mainTabIds, int mainActive)
{
    if (m_sets.empty()) m_sets.emplace_back();
    // Drops whatever lay above the bottom set, so the keys of those sets no longer name them.
    m_sets.resize(1);
    CRibbonTabPopper& main = m_sets.front();
    main.key = 0;
    main.activeCategory = mainActive;
    main.tabIds.assign(mainTabIds.begin(), mainTabIds.end());
}

void CContextTabStack::RememberActive(int activeCategory)
{
    if (!m_sets.empty()) m_sets.back().activeCategory = activeCategory;
}

bool CContextTabStack::ShowCategory(int key, int category, EActivate activate)
{
    CRibbonTabPopper* set = Find(key);
    if (set == nullptr) return false;
    bool changed = false;
    if (std::find(set->tabIds.begin(), set->tabIds.end(), category) == set->tabIds.end()) {
        set->tabIds.push_back(category);
        changed = true;
    }
    if (activate == EActivate::Yes && set->activeCategory != category) {
        set->activeCategory = category;
        changed = true;
    }
    // A change to a covered set is stored but answers false; it shows once the sets above it are
    // removed.
    return changed && set == &m_sets.back();
}

bool CContextTabStack::HideCategory(int key, int category)
{
    CRibbonTabPopper* set = Find(key);
    if (set == nullptr) return false;
    const auto found = std::find(set->tabIds.begin(), set->tabIds.end(), category);
    if (found == set->tabIds.end()) return false;
    set->tabIds.erase(found);
    if (set->activeCategory == category) set->activeCategory = 0;
    return set == &m_sets.back();
}

// The pointer holds only until m_sets next grows or shrinks.
CRibbonTabPopper* CContextTabStack::Find(int key)
{
    const auto found = std::find_if(m_sets.begin(), m_sets.end(),
                                    [key](const CRibbonTabPopper& set) { return set.key == key; });
    assert(found != m_sets.end() && "a context-tab key that is not on the stack");
    return found != m_sets.end() ? &*found : nullptr;
}

const CRibbonTabPopper& CContextTabStack::Top() const
{
    assert(!m_sets.empty());
    return m_sets.back();
}

void CContextTabStack::ApplyTo(CRibbonBar& ribbon)
{
    assert(!m_sets.empty() && "applying an empty context-tab stack");
    if (m_sets.empty()) return;
    CRibbonTabPopper& top = m_sets.back();
    const bool shown =
        std::find(top.tabIds.begin(), top.tabIds.end(), top.activeCategory) != top.tabIds.end();
    // Written back into the set, so that Matches then expects no active category.
    if (!shown) top.activeCategory = 0;
    ribbon.ShowCategories(top.tabIds, top.activeCategory);
}

bool CContextTabStack::Matches(const CRibbonBar& ribbon) const
{
    if (m_sets.empty()) return true;
    const CRibbonTabPopper& top = m_sets.back();
    const std::vector<CRibbonCategory*> visible = ribbon.GetVisibleCategories();
    // Walks the ribbon's own categories, so an id in the set that none of them carries does not
    // count as a difference.
    for (const CRibbonCategory* category : ribbon.GetCategories()) {
        const bool wanted = std::find(top.tabIds.begin(), top.tabIds.end(),
                                      category->GetDataId()) != top.tabIds.end();
        const bool isShown = std::find(visible.begin(), visible.end(), category) != visible.end();
        if (wanted != isShown) return false;
    }
    const CRibbonCategory* active = ribbon.GetActiveCategory();
    return (active != nullptr ? active->GetDataId() : 0) == top.activeCategory;
}
