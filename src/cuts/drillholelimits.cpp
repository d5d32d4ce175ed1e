#include "cuts/drillholelimits.h"

#include "core/countformat.h"
#include "core/stringtable.h"
#include "cuts/basecut.h"
#include "cuts/combinationholes.h"
#include "cuts/combinedcut.h"
#include "cuts/drillcut.h"

#include <array>
#include <string>

namespace {

constexpr unsigned kPatternPastLimit = 1365;  // "The drill pattern %1 has %2 holes, ..."
constexpr unsigned kCutPastLimit = 1366;      // "The cut %1 holds drill patterns of %2 holes ..."
constexpr unsigned kCutsPastLimit = 1367;     // "The cuts hold drill patterns of %1 holes ..."
constexpr unsigned kCutCombinesPastLimit = 1397;  // "The cut %1 combines drill patterns of ..."
constexpr unsigned kCutsCombinePastLimit = 1398;  // "The cuts combine drill patterns of ..."
constexpr unsigned kCombine = 1368;               // "Combine"
constexpr unsigned kOffset = 651;                 // "Offset"
constexpr unsigned kCleanCuts = 449;              // "Clean Cuts"
constexpr unsigned kConvertToLines = 466;         // "Convert to lines"
constexpr unsigned kExportAI = 1818;              // "Export AI"

// A hole built on these roads is a circle flattened into hundreds of points, often with its own
// copy of the settings: 12 to 50 KB, and more while a boolean operation or an offset works on
// it. 5,000 holes keep each road within a few hundred megabytes, where a grid of 100 x 100
// holes took over half a gigabyte; a pattern larger than that is not meant to become shapes.
constexpr std::size_t kPolygonHoles = 5'000;

// A hole turned into lines is a line cut of four curves with its own copy of the settings:
// measured in a release build, some 20 microseconds and 3.7 KB at the peak a hole to convert,
// and 4.6 KB a hole in the part file the converted cuts are saved in. 20,000 holes convert in
// under half a second and save into some 90 MB, a third of what a part file may hold, so that
// the part opens again and other cuts still fit beside them; a 4 x 8 ft pegboard of 64 x 128
// holes 3/4 in apart takes less than half of it.
constexpr std::size_t kConvertedHoles = 20'000;
// An exported hole is a path of some 340 bytes in the file, made from a converted copy that is
// gone once the path is written: some 13 microseconds and 2.2 KB at the peak a hole. 50,000 holes
// export in about two thirds of a second within some 110 MB into a file of 16 MB.
constexpr std::size_t kExportedHoles = 50'000;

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
    {kConvertToLines, kConvertedHoles, true, true},
    // The export turns each cut into lines as Convert to lines does.
    {kExportAI, kExportedHoles, true, true},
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

// The holes a road builds for a cut: all of them, and those among them that a combination's
// boolean operation takes.
struct CHolesBuilt
{
    std::size_t all = 0;
    std::size_t combined = 0;

    CHolesBuilt& operator+=(const CHolesBuilt& other)
    {
        all += other.all;
        combined += other.combined;
        return *this;
    }
};

// What row builds of cut; memberBuilt when cut belongs to a group whose holes the road builds.
CHolesBuilt HolesBuilt(const CBaseCut& cut, const CHoleRoadRow& row, bool memberBuilt)
{
    if (dynamic_cast<const CDrillCut*>(&cut) != nullptr) {
        if (!row.buildsPattern && !memberBuilt) return {};
        return {AllHoles(cut), 0};
    }
    if (dynamic_cast<const CCombinedCut*>(&cut) != nullptr) {
        const std::size_t holes = AllHoles(cut);
        return {holes, holes};
    }
    const bool groupBuilt = memberBuilt || row.buildsGroupMembers;
    CCutArray members;
    cut.GetChildren(members, false);
    CHolesBuilt holes;
    for (const CSharedPointerWContainer& member : members)
        if (const CBaseCut* each = member->PeekCut()) holes += HolesBuilt(*each, row, groupBuilt);
    return holes;
}

// A count as the user reads it, grouped as the user's locale groups it.
std::string Number(std::size_t count)
{
    return FormatUserCount(count);
}

}  // namespace

const CHoleRoadRow& HoleRoadRow(EHoleRoad road)
{
    return kRoads.at(static_cast<std::size_t>(road));
}

std::size_t CountHolesBuilt(const CBaseCut& cut, EHoleRoad road)
{
    return HolesBuilt(cut, HoleRoadRow(road), false).all;
}

std::size_t CountHolesCombined(const CBaseCut& cut, EHoleRoad road)
{
    return HolesBuilt(cut, HoleRoadRow(road), false).combined;
}

CResultWMessages CheckHoles(const CCutArray& cuts, EHoleRoad road)
{
    const CHoleRoadRow& row = HoleRoadRow(road);
    // Whatever the road, a combination's holes enter its boolean operation. Where the
    // combinations' own limit is below the road's, the holes in combinations past it are named
    // first, with that limit: while they are there, nothing else the user changes lets the road
    // go. Elsewhere a combination's holes are among all the road counts (there are never more of
    // them than of all).
    const std::size_t combinedLimit = CombinationHoleLimit();
    const bool combinedApart = combinedLimit < row.limit;
    const auto combinedPast = [&](const CHolesBuilt& holes) {
        return combinedApart && PassesCombinationHoleLimit(holes.combined);
    };
    const std::string command = GetResourceString(row.commandName);
    CResultWMessages result;
    CHolesBuilt total;
    for (const CSharedPointerWContainer& each : cuts) {
        const CBaseCut* cut = each.IsNull() ? nullptr : each->PeekCut();
        if (cut == nullptr) continue;
        const CHolesBuilt holes{CountHolesBuilt(*cut, road), CountHolesCombined(*cut, road)};
        total += holes;
        if (combinedPast(holes)) {
            result.AddError(GetResourceStringWithArguments(
                kCutCombinesPastLimit,
                {cut->GetName(false), Number(holes.combined), Number(combinedLimit), command}));
            return result;
        }
        if (holes.all > row.limit) {
            const bool pattern = dynamic_cast<const CDrillCut*>(cut) != nullptr;
            result.AddError(GetResourceStringWithArguments(
                pattern ? kPatternPastLimit : kCutPastLimit,
                {cut->GetName(false), Number(holes.all), Number(row.limit), command}));
            return result;
        }
    }
    if (combinedPast(total))
        result.AddError(GetResourceStringWithArguments(
            kCutsCombinePastLimit, {Number(total.combined), Number(combinedLimit), command}));
    else if (total.all > row.limit)
        result.AddError(GetResourceStringWithArguments(
            kCutsPastLimit, {Number(total.all), Number(row.limit), command}));
    return result;
}
