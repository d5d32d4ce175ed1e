// CContextTabStack: the design view's stack of ribbon category sets. The bottom set is the main
// set (the default categories with the default active one, and a category the selection asks
// for, such as the selected cut's ToolPath); each open editor, and each child editor inside it,
// pushes the set of categories it wants shown and removes it by key when it closes. The ribbon
// always shows the top set: whoever wants a category shown or brought forward changes its set
// here (ShowCategory, HideCategory), never the ribbon, so that the next push or removal shows
// what the sets say.
//
// Contract:
// - Keys: each pushed set gets the top key plus 1 (0 for the first), so a key names one set for
//   its removal even after sets below it went. The main set's key is kMainKey.
// - Pushing remembers, in the set that was on top, the category the user was looking at, so that
//   it comes back when the new set is removed.
// - Removing a key that is not on the stack, or changing its set, is a programming error and
//   changes nothing.
// - Applying is the ribbon's job (CRibbonBar::ShowCategories); ApplyTo resets the top set's
//   active category to 0 when that category is not among the shown ones.
#pragma once

#include <span>
#include <vector>

class CRibbonBar;

// One set of ribbon categories: the data ids to show and the one to make active (0: none).
struct CRibbonTabPopper
{
    int key = 0;
    int activeCategory = 0;
    std::vector<int> tabIds;
};

class CContextTabStack
{
  public:
    static constexpr int kMainKey = 0;

    // Whether ShowCategory makes the category the set's active one.
    enum class EActivate
    {
        No,
        Yes,
    };

    // Pushes a set on top; currentActive is the ribbon's active category now (0: none), kept in
    // the set below. Answers the new set's key.
    int Push(std::span<const int> tabIds, int activeCategory, int currentActive);
    // Removes the set with that key; true when it was the top set (the ribbon must follow).
    bool Remove(int key);
    // Only the main set, with key 0.
    void Reset(std::span<const int> mainTabIds, int mainActive);
    void Clear() { m_sets.clear(); }
    // Remembers the ribbon's active category in the top set (nothing on an empty stack).
    void RememberActive(int activeCategory);
    // Adds a category to the set with that key (when it is not among its categories) and, with
    // EActivate::Yes, makes it the set's active one. True when that set is the top set and
    // changed: the ribbon must follow.
    bool ShowCategory(int key, int category, EActivate activate);
    // Takes a category out of the set with that key; the set's active category is forgotten when
    // it is that one. True as for ShowCategory.
    bool HideCategory(int key, int category);

    [[nodiscard]] bool IsEmpty() const { return m_sets.empty(); }
    [[nodiscard]] int GetSize() const { return static_cast<int>(m_sets.size()); }
    // The top set; the stack must not be empty.
    [[nodiscard]] const CRibbonTabPopper& Top() const;

    // Shows the top set's categories on the ribbon and activates its category unless the ribbon
    // is minimised; an active category the set does not show is forgotten.
    void ApplyTo(CRibbonBar& ribbon);
    // Whether the ribbon shows exactly the top set, with its active category active.
    [[nodiscard]] bool Matches(const CRibbonBar& ribbon) const;

  private:
    // The set with that key (null, a programming error, when it is not on the stack).
    CRibbonTabPopper* Find(int key);

    std::vector<CRibbonTabPopper> m_sets;
};
