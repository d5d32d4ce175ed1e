/*
 * Rebuilds the usage notes of each listed material in place, asking the tool library first, then
 * comparing the open part's material and the machine default.
 */
#include "machine/materialusage.h"

#include "core/stringtable.h"
#include "machine/toollibrary.h"

#include <string>

namespace {

constexpr unsigned kCurrentPartString = 471;
constexpr unsigned kMachineDefaultString = 596;

}  // namespace

void FillUsageNotes(std::vector<CMaterial::CMaterialDescription>& descriptions,
                    const CMaterial::CMaterialUsers& users)
{
    for (CMaterial::CMaterialDescription& description : descriptions) {
        // Cleared before the test for "Default", so that entry loses old notes too.
        description.usageNotes.clear();
        if (description.id == CMaterial::kDefault) continue;
        if (users.tools != nullptr)
            users.tools->GetToolsConfiguredForMaterial(description.id, description.usageNotes);
        // An optional without a value equals no identifier, so an absent part adds no note.
        if (users.partMaterial == description.id)
            description.usageNotes.push_back(GetResourceString(kCurrentPartString));
        if (users.machineDefaultMaterial == description.id)
            description.usageNotes.push_back(GetResourceString(kMachineDefaultString));
    }
}
