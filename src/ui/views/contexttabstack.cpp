#include "ui/views/contexttabstack.h"

#include "ui/ribbon/ribbonbar.h"

#include <algorithm>
#include <cassert>

int CContextTabStack::Push(std::span<const int> tabIds, int activeCategory, int currentActive)
{
    CRibbonTabPopper set;
    if (!m_sets.empty()) {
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
    m_sets.erase(std::next(found).base());
    return wasTop;
}

void CContextTabStack::Reset(std::span<const int> mainTabIds, int mainActive)
{
    if (m_sets.empty()) m_sets.emplace_back();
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
    if (!shown) top.activeCategory = 0;
    ribbon.ShowCategories(top.tabIds, top.activeCategory);
}

bool CContextTabStack::Matches(const CRibbonBar& ribbon) const
{
    if (m_sets.empty()) return true;
    const CRibbonTabPopper& top = m_sets.back();
    const std::vector<CRibbonCategory*> visible = ribbon.GetVisibleCategories();
    for (const CRibbonCategory* category : ribbon.GetCategories()) {
        const bool wanted = std::find(top.tabIds.begin(), top.tabIds.end(),
                                      category->GetDataId()) != top.tabIds.end();
        const bool isShown = std::find(visible.begin(), visible.end(), category) != visible.end();
        if (wanted != isShown) return false;
    }
    const CRibbonCategory* active = ribbon.GetActiveCategory();
    return (active != nullptr ? active->GetDataId() : 0) == top.activeCategory;
}
