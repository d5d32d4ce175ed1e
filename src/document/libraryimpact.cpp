#include "document/libraryimpact.h"

#include "cuts/basecut.h"
#include "cuts/parts/basepart.h"
#include "document/mirvexdoc.h"
#include "machine/machineconfiguration.h"
#include "machine/materials.h"
#include "machine/toollibrary.h"

#include <algorithm>
#include <map>
#include <string>

namespace {

bool HasPart(const CMirvexDoc& document)
{
    return !document.IsPartUndefined() && document.GetPart() != nullptr;
}

// The tool cut machines with: its own, or the part's default.
std::string ToolOf(const CBaseCut& cut, const std::string& partDefault)
{
    std::string own = cut.GetToolPathConfig().GetLibraryToolToUse();
    return own.empty() ? partDefault : own;
}

bool IsSameTool(const CMillToolConfiguration* before, const CMillToolConfiguration* after)
{
    if (before == nullptr || after == nullptr) return before == after;
    return *before == *after;
}

}  // namespace

CCutArray CutsToolLibraryChangeAffects(const CMirvexDoc& document, const CMillToolLibrary& before,
                                       const CMillToolLibrary& after)
{
    CCutArray affected;
    if (!HasPart(document)) return affected;
    const std::string partDefault = document.GetPart()->GetDefaultToolID();
    // Each tool is compared once, however many cuts use it.
    std::map<std::string, bool> changed;
    const auto isChanged = [&](const std::string& tool) {
        if (tool.empty()) return false;
        const auto [at, added] = changed.try_emplace(tool, false);
        if (added) at->second = !IsSameTool(before.FindToolByID(tool), after.FindToolByID(tool));
        return at->second;
    };
    for (const CSharedPointerWContainer& cut : document.GetCutList()) {
        const CCutArray family = CutWithMembers(cut);
        if (std::any_of(family.begin(), family.end(), [&](const CSharedPointerWContainer& each) {
                return isChanged(ToolOf(*each->GetCut(), partDefault));
            }))
            affected.push_back(cut);
    }
    return affected;
}

bool DoesMachineChangeAffect(const CMirvexDoc& document, const CMillMachineConfiguration& before,
                             const CMillMachineConfiguration& after)
{
    return HasPart(document) && !(before == after);
}

bool DoesMaterialsChangeAffect(const CMirvexDoc& document, const CMaterial& before,
                               const CMaterial& after)
{
    return HasPart(document) && !(before == after);
}
