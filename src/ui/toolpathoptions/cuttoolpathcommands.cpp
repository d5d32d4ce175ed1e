#include "ui/toolpathoptions/cuttoolpathcommands.h"

#include "commands/toolpathcommands.h"
#include "cuts/basecut.h"
#include "cuts/groupcut.h"
#include "document/mirvexdoc.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>

CCutToolPathCommands::CCutToolPathCommands(CMirvexDoc& document) : m_document(document) {}

CSharedPointerWContainer CCutToolPathCommands::GetCut() const
{
    if (m_document.GetPart() == nullptr || !m_document.IsSelectMode()) return {};
    CSharedPointerWContainer cut = m_document.GetSingleSelectedCut();
    if (cut.IsNull() || std::string_view(cut->GetCut()->GetClassName()) == CGroupCut::CLASS_NAME)
        return {};
    return cut;
}

bool CCutToolPathCommands::CanSetLocation(int location) const
{
    const CSharedPointerWContainer cut = GetCut();
    return !cut.IsNull() && (cut->GetCut()->GetAllowedLocationTypes() & location) != 0;
}

bool CCutToolPathCommands::IsLocation(int location) const
{
    const CSharedPointerWContainer cut = GetCut();
    return !cut.IsNull() && cut->GetCut()->GetToolPathConfig().GetLocationType() == location;
}

bool CCutToolPathCommands::SetLocation(int location)
{
    if (!CanSetLocation(location) || IsLocation(location)) return false;
    CCutToolPathConfig config = GetCut()->GetCut()->GetToolPathConfig();
    config.SetLocationType(location);
    return Apply(config, UNDO::CChangeCutToolPathCommand::CHANGE_LOCATION);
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
    offset = std::max(offset, 0.0);
    if (std::abs(offset - GetOffset()) <= kOffsetTolerance) return false;
    CCutToolPathConfig config = GetCut()->GetCut()->GetToolPathConfig();
    config.SetOffset(offset);
    return Apply(config, UNDO::CChangeCutToolPathCommand::CHANGE_OFFSET);
}

bool CCutToolPathCommands::ApplyOptions(const CCutToolPathConfig& config)
{
    if (!CanEditOptions()) return false;
    return Apply(config, UNDO::CChangeCutToolPathCommand::CHANGE_OTHER);
}

bool CCutToolPathCommands::Apply(const CCutToolPathConfig& config, int mask)
{
    return m_document.GetCommandManager().DoCommand(
        std::make_unique<UNDO::CChangeCutToolPathCommand>(m_document, GetCut(), config, mask),
        false);
}
