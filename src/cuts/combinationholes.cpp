#include "cuts/combinationholes.h"

#include "core/countformat.h"
#include "core/stringtable.h"
#include "cuts/basecut.h"
#include "cuts/basecutwithchildren.h"
#include "cuts/combinedcut.h"
#include "cuts/drillholelimits.h"

#include <string>

namespace {

constexpr unsigned kNothingChanged = 1363;  // "Nothing was changed."
constexpr unsigned kReadPastLimit = 1364;   // "The combination %1 holds drill patterns of ..."
constexpr unsigned kWouldPassLimit = 1386;  // "The combination %1 would hold drill patterns ..."

std::size_t Limit()
{
    return HoleRoadRow(EHoleRoad::Combine).limit;
}

std::size_t Holes(const CBaseCut& cut)
{
    return CountHolesBuilt(cut, EHoleRoad::Combine);
}

const CCombinedCut* AsCombination(const CSharedPointerWContainer& cut)
{
    return cut.IsNull() ? nullptr : dynamic_cast<const CCombinedCut*>(cut->PeekCut());
}

// The text of message about combination holding holes, the limit beside it.
std::string HolesMessage(unsigned message, const CCombinedCut& combination, std::size_t holes)
{
    std::string name = combination.GetName(false);
    if (name.empty()) name = combination.GetDefaultName();
    return GetResourceStringWithArguments(message,
                                          {name, FormatUserCount(holes), FormatUserCount(Limit())});
}

CResultWMessages WouldPassLimit(const CCombinedCut& combination, std::size_t holes)
{
    CResultWMessages refused;
    refused.AddError(HolesMessage(kWouldPassLimit, combination, holes));
    return refused;
}

// Calls each with every combination among the cuts and their members at any depth, the outer
// first, until it answers false.
template <class TEach>
void ForEachCombination(const CCutArray& cuts, TEach each)
{
    for (const CSharedPointerWContainer& cut : cuts) {
        if (cut.IsNull() || cut->PeekCut() == nullptr) continue;
        for (const CSharedPointerWContainer& member : CutWithMembers(cut)) {
            if (const CCombinedCut* combination = AsCombination(member))
                if (!each(*combination)) return;
        }
    }
}

// The parent of cut, or the null container.
CSharedPointerWContainer ParentOf(const CSharedPointerWContainer& cut)
{
    const CBaseCut* each = cut->PeekCut();
    return each == nullptr ? CSharedPointerWContainer() : each->GetParent();
}

// Whether cut lies inside parent, at any depth.
bool IsWithin(const CSharedPointerWContainer& cut, const CSharedPointerWContainer& parent)
{
    for (CSharedPointerWContainer at = ParentOf(cut); !at.IsNull(); at = ParentOf(at))
        if (at == parent) return true;
    return false;
}

}  // namespace

CResultWMessages CheckHolesPutInto(const CSharedPointerWContainer& target, const CCutArray& cuts)
{
    CResultWMessages result;
    ForEachCombination(cuts, [&result](const CCombinedCut& combination) {
        const std::size_t holes = Holes(combination);
        if (holes > Limit()) result = WouldPassLimit(combination, holes);
        return result.Succeeded();
    });
    if (result.Failed()) return result;
    for (CSharedPointerWContainer at = target; !at.IsNull(); at = ParentOf(at)) {
        const CCombinedCut* combination = AsCombination(at);
        if (combination == nullptr) continue;
        // A cut moved within the combination is counted among its holes already.
        std::size_t holes = Holes(*combination);
        for (const CSharedPointerWContainer& cut : cuts)
            if (!cut.IsNull() && cut->PeekCut() != nullptr && !IsWithin(cut, at))
                holes += Holes(*cut->PeekCut());
        if (holes > Limit()) return WouldPassLimit(*combination, holes);
    }
    return result;
}

CResultWMessages CheckHolesChangedIn(const CBaseCut& member, std::size_t holesAfter)
{
    // Each ancestor counts the member's holes among its own.
    const std::size_t before = Holes(member);
    for (CSharedPointerWContainer at = member.GetParent(); !at.IsNull(); at = ParentOf(at)) {
        const CCombinedCut* combination = AsCombination(at);
        if (combination == nullptr) continue;
        const std::size_t holes = Holes(*combination) - before + holesAfter;
        if (holes > Limit()) return WouldPassLimit(*combination, holes);
    }
    return {};
}

CResultWMessages CheckCombined(const CCutArray& cuts)
{
    CResultWMessages result;
    ForEachCombination(cuts, [&result](const CCombinedCut& combination) {
        const CResultWMessages combined = combination.CheckCombined();
        if (combined.Succeeded()) return true;
        result.AddError(combined.GetErrors().front() + " " + GetResourceString(kNothingChanged));
        return false;
    });
    return result;
}

void WarnCombinationsPastHoleLimit(const CCutArray& cuts, CResultWMessages& result)
{
    ForEachCombination(cuts, [&result](const CCombinedCut& combination) {
        const std::size_t holes = Holes(combination);
        if (holes > Limit()) result.AddWarning(HolesMessage(kReadPastLimit, combination, holes));
        return true;
    });
}
