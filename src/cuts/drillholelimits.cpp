#include "cuts/drillholelimits.h"

#include "core/stringtable.h"
#include "cuts/basecut.h"
#include "cuts/combinedcut.h"
#include "cuts/drillcut.h"
#include "cuts/groupcut.h"

#include <array>
#include <string>

namespace {

constexpr unsigned kPatternPastLimit = 1365;  // "The drill pattern %1 has %2 holes, ..."
constexpr unsigned kCutPastLimit = 1366;      // "The cut %1 holds drill patterns of %2 holes ..."
constexpr unsigned kCutsPastLimit = 1367;     // "The cuts hold drill patterns of %1 holes ..."
constexpr unsigned kCombine = 1368;           // "Combine"
constexpr unsigned kOffset = 651;             // "Offset"
constexpr unsigned kCleanCuts = 449;          // "Clean Cuts"
constexpr unsigned kConvertToLines = 466;     // "Convert to lines"
constexpr unsigned kExportAI = 1818;          // "Export AI"

// A hole built on these roads is a circle flattened into hundreds of points, often with its own
// copy of the settings: 12 to 50 KB, and more while a boolean operation or an offset works on
// it. 5,000 holes keep each road within a few hundred megabytes, where a grid of 100 x 100
// holes took over half a gigabyte; a pattern larger than that is not meant to become shapes.
constexpr std::size_t kPolygonHoles = 5'000;

// Rows in the order of EHoleRoad.
constexpr std::array<CHoleRoadRow, 5> kRoads{{
    // Every member of the combination, and so every hole, enters the boolean operation.
    {kCombine, kPolygonHoles, true, true},
    // A pattern is offset as a pattern, and a group member by member; only a combination's
    // holes are built, for the boolean operation its offset starts from.
    {kOffset, kPolygonHoles, false, false},
    // A pattern's area comes from its layout and a group's from its members'; a combination's
    // from its raw polygons, every hole among them.
    {kCleanCuts, kPolygonHoles, false, false},
    // Each hole a line cut of four curves, flattened again for its own outline.
    {kConvertToLines, kPolygonHoles, true, true},
    // The export turns each cut into lines as Convert to lines does.
    {kExportAI, kPolygonHoles, true, true},
}};

// Every hole of the defined patterns in cut and its members at any depth.
std::size_t AllHoles(const CBaseCut& cut)
{
    if (const auto* drill = dynamic_cast<const CDrillCut*>(&cut))
        return drill->IsDefined() ? drill->GetHoles().GetCount() : 0;
    CCutArray members;
    cut.GetChildren(members, false);
    std::size_t holes = 0;
    for (const CSharedPointerWContainer& member : members)
        if (const CBaseCut* each = member->PeekCut()) holes += AllHoles(*each);
    return holes;
}

std::string Number(std::size_t count)
{
    return std::to_string(count);
}

}  // namespace

const CHoleRoadRow& HoleRoadRow(EHoleRoad road)
{
    return kRoads.at(static_cast<std::size_t>(road));
}

std::size_t CountHolesBuilt(const CBaseCut& cut, EHoleRoad road)
{
    const CHoleRoadRow& row = HoleRoadRow(road);
    if (dynamic_cast<const CDrillCut*>(&cut) != nullptr)
        return row.buildsPattern ? AllHoles(cut) : 0;
    if (dynamic_cast<const CCombinedCut*>(&cut) != nullptr) return AllHoles(cut);
    if (dynamic_cast<const CGroupCut*>(&cut) == nullptr || row.buildsGroupMembers)
        return AllHoles(cut);
    CCutArray members;
    cut.GetChildren(members, false);
    std::size_t holes = 0;
    for (const CSharedPointerWContainer& member : members)
        if (const CBaseCut* each = member->PeekCut()) holes += CountHolesBuilt(*each, road);
    return holes;
}

CResultWMessages CheckHoles(const CCutArray& cuts, EHoleRoad road)
{
    const CHoleRoadRow& row = HoleRoadRow(road);
    const std::string limit = Number(row.limit);
    const std::string command = GetResourceString(row.commandName);
    CResultWMessages result;
    std::size_t total = 0;
    for (const CSharedPointerWContainer& each : cuts) {
        const CBaseCut* cut = each.IsNull() ? nullptr : each->PeekCut();
        if (cut == nullptr) continue;
        const std::size_t holes = CountHolesBuilt(*cut, road);
        total += holes;
        if (holes <= row.limit) continue;
        const bool pattern = dynamic_cast<const CDrillCut*>(cut) != nullptr;
        result.AddError(
            GetResourceStringWithArguments(pattern ? kPatternPastLimit : kCutPastLimit,
                                           {cut->GetName(false), Number(holes), limit, command}));
        return result;
    }
    if (total > row.limit)
        result.AddError(
            GetResourceStringWithArguments(kCutsPastLimit, {Number(total), limit, command}));
    return result;
}
