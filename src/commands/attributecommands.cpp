/*
 * Changes cut attributes in two separate ways. Name, layer and colour go through one Execute and
 * Unexecute that switch on m_attribute, with the derived constructors supplying the attribute, the
 * text and the new value. The filled flag is set with one call on the cut but undone cut by cut
 * from the flags in m_infos. Both record the old values in their constructors, so a command must
 * be made before the cuts take the new value.
 */
#include "commands/attributecommands.h"

#include "core/stringtable.h"
#include "cuts/basecut.h"
#include "cuts/groupcut.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace UNDO {

namespace {

constexpr unsigned kChangeColor = 439;
constexpr unsigned kLayer = 574;
constexpr unsigned kRename = 725;
constexpr unsigned kFilled = 528;
constexpr unsigned kUnFilled = 963;
constexpr unsigned kCuts = 480;

bool IsGroup(const CSharedPointerWContainer& cut)
{
    return dynamic_cast<const CGroupCut*>(cut->GetCut()) != nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// CChangeAttributesCommand

CChangeAttributesCommand::CChangeAttributesCommand(CCommandTarget& document, CCutArray cuts,
                                                   EAttribute attribute, unsigned stringId,
                                                   bool alwaysNamed)
    : m_document(document),
      m_cuts(std::move(cuts)),
      m_attribute(attribute)
{
    assert(!m_cuts.empty() && "an attribute command without cuts");
    // For a rename this text is also the old value: Execute compares the new name with it and
    // Unexecute puts it back.
    if (m_cuts.size() > 1)
        m_nameText = GetResourceString(kCuts);
    else if (!m_cuts.empty())
        m_nameText = m_cuts.front()->GetCut()->GetName(false);
    // Entry i belongs to m_cuts[i], the pairing Unexecute relies on. Layer and colour are both
    // kept, whichever attribute changes.
    for (const CSharedPointerWContainer& cut : m_cuts)
        m_oldValues.push_back({cut->GetCut()->GetLayer(), cut->GetCut()->GetColor()});
    std::string description = GetResourceString(stringId);
    if (alwaysNamed || !m_nameText.empty()) description += " " + m_nameText;
    SetDescription(std::move(description));
}

bool CChangeAttributesCommand::CutsInDocument() const
{
    // The empty test is needed because std::all_of is true for an empty range, and the Name case
    // reads m_cuts.front().
    return !m_cuts.empty() &&
           std::all_of(m_cuts.begin(), m_cuts.end(), [this](const CSharedPointerWContainer& cut) {
               return m_document.IsCutInDocument(cut);
           });
}

bool CChangeAttributesCommand::Execute(bool silent)
{
    if (!CutsInDocument()) return false;
    switch (m_attribute) {
    case EAttribute::Name:
        if (m_newName == m_nameText) return false;
        m_cuts.front()->GetCut()->SetName(m_newName);
        break;
    case EAttribute::Layer:
        for (const CSharedPointerWContainer& cut : m_cuts)
            cut->GetCut()->SetLayer(m_newValue);
        break;
    case EAttribute::Color:
        for (const CSharedPointerWContainer& cut : m_cuts)
            cut->GetCut()->SetColor(m_newValue);
        break;
    }
    if (!silent) m_document.UpdateAllViews(EViewHint::Attributes, &m_cuts);
    return true;
}

bool CChangeAttributesCommand::Unexecute(bool silent)
{
    if (!CutsInDocument()) return false;
    // Old values can differ between cuts, so each gets its own back: cuts on layers 2 and 5 that
    // were moved to layer 3 return to 2 and 5. The Name case runs once, since CRenameCutCommand
    // passes a single cut.
    for (std::size_t i = 0; i < m_cuts.size(); ++i) {
        CBaseCut* const cut = m_cuts[i]->GetCut();
        switch (m_attribute) {
        case EAttribute::Name:
            cut->SetName(m_nameText);
            break;
        case EAttribute::Layer:
            cut->SetLayer(m_oldValues[i].Layer);
            break;
        case EAttribute::Color:
            cut->SetColor(m_oldValues[i].Color);
            break;
        }
    }
    if (!silent) m_document.UpdateAllViews(EViewHint::Attributes, &m_cuts);
    return true;
}

CChangeCutColorCommand::CChangeCutColorCommand(CCommandTarget& document, const CCutArray& cuts,
                                               int color)
    : CChangeAttributesCommand(document, cuts, EAttribute::Color, kChangeColor, true)
{
    // Set after the base constructor has recorded the old colours; the cuts keep those until
    // Execute runs.
    m_newValue = color;
}

CChangeCutLayerCommand::CChangeCutLayerCommand(CCommandTarget& document, const CCutArray& cuts,
                                               int layer)
    : CChangeAttributesCommand(document, cuts, EAttribute::Layer, kLayer, false)
{
    m_newValue = layer;
}

CRenameCutCommand::CRenameCutCommand(CCommandTarget& document, const CSharedPointerWContainer& cut,
                                     std::string name)
    : CChangeAttributesCommand(document, {cut}, EAttribute::Name, kRename, false)
{
    m_newName = std::move(name);
}

// ---------------------------------------------------------------------------------------------
// CChangeCutFilledCommand

CChangeCutFilledCommand::CChangeCutFilledCommand(CCommandTarget& document,
                                                 const CSharedPointerWContainer& cut, bool filled)
    : m_document(document),
      m_changed{cut},
      m_filled(filled)
{
    // The given cut goes first, which lets both runs find it as m_infos.front(); a group's members
    // follow it.
    m_infos.push_back({cut->GetCut()->IsFilled(), cut});
    if (IsGroup(cut)) {
        CCutArray members;
        cut->GetCut()->GetChildren(members, true);
        for (const CSharedPointerWContainer& member : members)
            m_infos.push_back({member->GetCut()->IsFilled(), member});
    } else {
        assert(cut->GetCut()->CanBeFilled() && "a filled change of a cut that cannot be filled");
    }
    SetDescription(GetResourceString(filled ? kFilled : kUnFilled) + " " +
                   cut->GetCut()->GetName(false));
}

bool CChangeCutFilledCommand::Execute(bool silent)
{
    const CSharedPointerWContainer& cut = m_infos.front().Cut;
    if (!m_document.IsCutInDocument(cut)) return false;
    // Only a lone cut is refused for already having the wanted flag. A group goes ahead even when
    // its members all match or it has none, which is why IsGroup is tested besides the count.
    if (m_infos.size() == 1 && !IsGroup(cut) &&
        (m_infos.front().Filled == m_filled || !cut->GetCut()->CanBeFilled()))
        return false;
    // For a group this one call overwrites differing flags: two fillable members at true and false
    // both become true, and only the recorded entries let undo bring back true and false.
    cut->GetCut()->SetFilled(m_filled);
    Tell(silent);
    return true;
}

bool CChangeCutFilledCommand::Unexecute(bool silent)
{
    const CSharedPointerWContainer& cut = m_infos.front().Cut;
    if (!m_document.IsCutInDocument(cut)) return false;
    // The stored flag itself comes back: a kind's own setter may refuse a value (an open line is
    // never filled through it), which would lose a flag the file holds.
    for (const CCutInfo& info : m_infos)
        if (!IsGroup(info.Cut)) info.Cut->GetCut()->CBaseCut::SetFilled(info.Filled);
    Tell(silent);
    return true;
}

void CChangeCutFilledCommand::Tell(bool silent)
{
    // m_changed holds the given cut alone, so for a group the hint names the group and not its
    // members.
    if (!silent) m_document.UpdateAllViews(EViewHint::CutsChanged, &m_changed);
}

}  // namespace UNDO
