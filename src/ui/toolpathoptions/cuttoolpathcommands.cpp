/*
 * Decides whether a cut's side or offset may change and turns each accepted change into an undo
 * command for the binding. The cut is fetched anew for each question, so answers follow whatever
 * the binding gives at that moment. A change edits a copy of the cut's configuration, and Apply
 * sends that copy with a mask naming what is to change.
 */
#include "ui/toolpathoptions/cuttoolpathcommands.h"

#include "commands/toolpathcommands.h"
#include "cuts/basecut.h"
#include "cuts/groupcut.h"
#include "document/mirvexdoc.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

CCutToolPathCommands::CBinding CCutToolPathCommands::SelectionOf(CMirvexDoc& document)
{
    // Both functions hold the document by reference, so the binding must not outlive it.
    return {
        [&document]() -> CSharedPointerWContainer {
            if (document.GetPart() == nullptr || !document.IsSelectMode()) return {};
            return document.GetSingleSelectedCut();
        },
        [&document](std::unique_ptr<UNDO::CCommand> change) {
            return document.GetCommandManager().DoCommand(std::move(change), false);
        },
    };
}

CCutToolPathCommands::CCutToolPathCommands(CMirvexDoc& document, CBinding binding)
    : m_document(document),
      m_binding(std::move(binding))
{
    // Calling an empty std::function throws, so both must be set before the first query.
    assert(m_binding.cut && m_binding.record && "a tool-path binding without its cut or record");
}

CSharedPointerWContainer CCutToolPathCommands::GetCut() const
{
    CSharedPointerWContainer cut = m_binding.cut();
    // The other methods reach the cut through here, so this one test makes a group count as no cut
    // for all of them.
    if (cut.IsNull() || dynamic_cast<const CGroupCut*>(cut->GetCut()) != nullptr) return {};
    return cut;
}

bool CCutToolPathCommands::CanSetLocation(int location) const
{
    const CSharedPointerWContainer cut = GetCut();
    // The allowed types are a bit mask: allowed 011 with location 100 gives 0, so that side is
    // refused.
    return !cut.IsNull() && (cut->GetCut()->GetAllowedLocationTypes() & location) != 0;
}

bool CCutToolPathCommands::IsLocation(int location) const
{
    const CSharedPointerWContainer cut = GetCut();
    return !cut.IsNull() && cut->GetCut()->GetToolPathConfig().GetLocationType() == location;
}

bool CCutToolPathCommands::SetLocation(int location)
{
    return ChangeSide(location, UNDO::CChangeCutToolPathCommand::CHANGE_LOCATION);
}

bool CCutToolPathCommands::SwitchSideForFill(int location)
{
    // A filled cut's pocket follows its outline: the switch to inside starts from no offset.
    return ChangeSide(location, location == CCutToolPathConfig::LOCATION_INSIDE
                                    ? UNDO::CChangeCutToolPathCommand::CHANGE_LOCATION |
                                          UNDO::CChangeCutToolPathCommand::CHANGE_OFFSET
                                    : UNDO::CChangeCutToolPathCommand::CHANGE_LOCATION);
}

bool CCutToolPathCommands::ChangeSide(int location, int mask)
{
    // CanSetLocation is false without a cut, which is why the pointer below is used unchecked. A
    // cut already on the wanted side stops here, so SwitchSideForFill to inside leaves the offset
    // of an inside cut as it is.
    if (!CanSetLocation(location) || IsLocation(location)) return false;
    const CSharedPointerWContainer cut = GetCut();
    CCutToolPathConfig config = cut->GetCut()->GetToolPathConfig();
    config.SetLocationType(location);
    if ((mask & UNDO::CChangeCutToolPathCommand::CHANGE_OFFSET) != 0) config.SetOffset(0.0);
    return Apply(cut, config, mask);
}

bool CCutToolPathCommands::CanSetOffset() const
{
    return IsLocation(CCutToolPathConfig::LOCATION_INSIDE) ||
           IsLocation(CCutToolPathConfig::LOCATION_OUTSIDE);
}

double CCutToolPathCommands::GetOffset() const
{
    const CSharedPointerWContainer cut = GetCut();
    return cut.IsNull() ? 0.0 : cut->GetCut()->GetToolPathConfig().GetOffset();
}

bool CCutToolPathCommands::SetOffset(double offset)
{
    if (!CanSetOffset()) return false;
    // Clamping comes before the comparison: -2 on a cut with offset 0 becomes 0 and records
    // nothing. From 0.5, a new 0.5004 is also dropped, while 0.502 is recorded.
    offset = std::max(offset, 0.0);
    if (std::abs(offset - GetOffset()) <= kOffsetTolerance) return false;
    const CSharedPointerWContainer cut = GetCut();
    CCutToolPathConfig config = cut->GetCut()->GetToolPathConfig();
    config.SetOffset(offset);
    return Apply(cut, config, UNDO::CChangeCutToolPathCommand::CHANGE_OFFSET);
}

bool CCutToolPathCommands::ApplyOptions(const CCutToolPathConfig& config)
{
    const CSharedPointerWContainer cut = GetCut();
    if (cut.IsNull()) return false;
    // No comparison with the present configuration is made here; the result is whatever the
    // binding's record reports.
    return Apply(cut, config, UNDO::CChangeCutToolPathCommand::CHANGE_OTHER);
}

bool CCutToolPathCommands::Apply(const CSharedPointerWContainer& cut,
                                 const CCutToolPathConfig& config, int mask)
{
    return m_binding.record(
        std::make_unique<UNDO::CChangeCutToolPathCommand>(m_document, cut, config, mask));
}
