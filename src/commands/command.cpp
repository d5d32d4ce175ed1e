#include "commands/command.h"

#include "core/stringtable.h"
#include "cuts/basecut.h"

namespace UNDO {

namespace {

constexpr unsigned kCuts = 480;  // "Cuts"

}  // namespace

std::string CCommand::DescribeCuts(unsigned stringId, const CCutArray& cuts)
{
    std::string text = GetResourceString(stringId);
    if (cuts.size() == 1 && !cuts.front().IsNull())
        text += " " + cuts.front()->GetCut()->GetName(false);
    else if (cuts.size() > 1)
        text += " " + GetResourceString(kCuts);
    return text;
}

}  // namespace UNDO
