// CCutSelection: the document's selected cuts, each held once, in the order they were first
// selected.
//
// Contract:
// - Cuts are compared by identity (the container they sit in), never by geometry or id, as the
//   document compares them. Adding a cut held already changes nothing, so the commands that take
//   the selection as their operands never meet a cut twice.
// - Adding, asking and removing a cut take constant time (a set beside the ordered array), so
//   selecting every cut of a large document stays linear.
// - The selection holds its cuts alive; whether they are still in the document is the document's
//   affair (CMirvexDoc keeps every selected cut registered).
#pragma once

#include "cuts/cutcontainer.h"

#include <unordered_set>

class CCutSelection
{
  public:
    CCutSelection();

    // The selected cuts, in the order they were first selected.
    [[nodiscard]] const CCutArray& GetCuts() const { return m_cuts; }
    [[nodiscard]] bool Contains(const CSharedPointerWContainer& cut) const;

    // Appends a non-empty cut that is not selected yet; true when it was appended.
    bool Add(const CSharedPointerWContainer& cut);
    // Drops every selected cut that is one of cuts, or the cut; true when any was dropped. The
    // others keep their order. Takes no memory.
    bool Remove(const CCutArray& cuts);
    bool Remove(const CSharedPointerWContainer& cut);
    // Empties the selection; true when it was not empty.
    bool Clear();

  private:
    // Drops from the ordered array the cuts the set no longer holds.
    void DropUnheld();

    CCutArray m_cuts;
    std::unordered_set<const CBaseCutContImpl*> m_held;
};
