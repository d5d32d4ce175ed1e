/*
 * Works out which top-level cuts of a document a changed tool library reaches, and whether a
 * changed machine or material matters to it. For the tools, each cut is walked with its members,
 * the tool of each is compared between the old and the new library, and the strongest change found
 * decides which lists the cut joins.
 */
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

// How a change touched one tool.
enum class EToolChange
{
    None,
    // Only what its machining reads: comment, feeds, speeds, its settings per material.
    Machining,
    // Its geometry, or the tool itself appearing or going: what a cut's shape reads too.
    Shape,
};

EToolChange CompareTool(const CMillToolConfiguration* before, const CMillToolConfiguration* after)
{
    // A tool missing from both libraries is no change, since both pointers are null; missing from
    // one alone, it counts as a change of shape.
    if (before == nullptr || after == nullptr)
        return before == after ? EToolChange::None : EToolChange::Shape;
    if (*before == *after) return EToolChange::None;
    return before->GetGeometry() == after->GetGeometry() ? EToolChange::Machining
                                                         : EToolChange::Shape;
}

}  // namespace

CToolChangeImpact ToolLibraryChangeImpact(const CMirvexDoc& document,
                                          const CMillToolLibrary& before,
                                          const CMillToolLibrary& after)
{
    CToolChangeImpact impact;
    if (!HasPart(document)) return impact;
    const std::string partDefault = document.GetPart()->GetDefaultToolID();
    // Each tool is compared once, however many cuts use it.
    std::map<std::string, EToolChange> changes;
    const auto changeOf = [&](const CBaseCut& cut) {
        const std::string tool = cut.GetToolPathConfig().GetEffectiveToolID(partDefault);
        if (tool.empty()) return EToolChange::None;
        const auto [at, added] = changes.try_emplace(tool, EToolChange::None);
        // The None put in by try_emplace only holds the place until the comparison; a later cut
        // with the same tool takes the stored result.
        if (added) at->second = CompareTool(before.FindToolByID(tool), after.FindToolByID(tool));
        return at->second;
    };
    for (const CSharedPointerWContainer& cut : document.GetCutList()) {
        EToolChange reach = EToolChange::None;
        for (const CSharedPointerWContainer& each : CutWithMembers(cut)) {
            // The enumerators rise from None through Machining to Shape, so the larger value is
            // the wider reach: Machining followed by Shape gives Shape. Nothing exceeds Shape, so
            // the walk may stop there.
            reach = std::max(reach, changeOf(*each->GetCut()));
            if (reach == EToolChange::Shape) break;
        }
        if (reach != EToolChange::None) impact.machined.push_back(cut);
        if (reach == EToolChange::Shape) impact.reshaped.push_back(cut);
    }
    return impact;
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
