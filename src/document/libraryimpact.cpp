#include "document/libraryimpact.h"

#include "cuts/basecut.h"
#include "cuts/parts/basepart.h"
#include "document/mirvexdoc.h"
#include "machine/machineconfiguration.h"
#include "machine/materials.h"
#include "machine/toollibrary.h"

#include <set>
#include <string>

namespace {

bool HasPart(const CMirvexDoc& document)
{
    return !document.IsPartUndefined() && document.GetPart() != nullptr;
}

// The IDs of the tools the document's cuts and their members machine with.
std::set<std::string> ToolsInUse(const CMirvexDoc& document)
{
    const std::string partDefault = document.GetPart()->GetDefaultToolID();
    std::set<std::string> tools;
    for (const CSharedPointerWContainer& cut : document.GetCutList()) {
        CCutArray withMembers{cut};
        cut->GetCut()->GetChildren(withMembers, true);
        for (const CSharedPointerWContainer& each : withMembers) {
            const std::string own = each->GetCut()->GetToolPathConfig().GetLibraryToolToUse();
            tools.insert(own.empty() ? partDefault : own);
        }
    }
    tools.erase(std::string());
    return tools;
}

bool IsSameTool(const CMillToolConfiguration* before, const CMillToolConfiguration* after)
{
    if (before == nullptr || after == nullptr) return before == after;
    return *before == *after;
}

}  // namespace

bool DoesToolLibraryChangeAffect(const CMirvexDoc& document, const CMillToolLibrary& before,
                                 const CMillToolLibrary& after)
{
    if (!HasPart(document)) return false;
    for (const std::string& tool : ToolsInUse(document))
        if (!IsSameTool(before.FindToolByID(tool), after.FindToolByID(tool))) return true;
    return false;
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
