/*
 * Counts the drill-pattern holes that combinations hold or would hold, and turns a count past the
 * limit into an error or a warning. Two walks serve this: ForEachCombination goes down through
 * members, ParentOf climbs through ancestors. The hole checks predict a count before a change and
 * stop at the first combination they refuse, while the warnings read the counts as they stand and
 * go through every combination. CCombinationsPastHoleLimit spans a change: it is constructed
 * before it, and WarnTurnedPast is called after it.
 */
#include "cuts/combinationholes.h"

#include "core/countformat.h"
#include "core/stringtable.h"
#include "cuts/basecut.h"
#include "cuts/basecutwithchildren.h"
#include "cuts/combinedcut.h"
#include "cuts/drillcut.h"
#include "cuts/drillholelimits.h"

#include <string>

namespace {

constexpr unsigned kNothingChanged = 1363;   // "Nothing was changed."
constexpr unsigned kReadPastLimit = 1364;    // "The combination %1 holds drill patterns of ..."
constexpr unsigned kWouldPassLimit = 1386;   // "The combination %1 would hold drill patterns ..."
constexpr unsigned kTurnedPastLimit = 1396;  // "The combination %1 now holds drill patterns ..."

const CCombinedCut* AsCombination(const CSharedPointerWContainer& cut)
{
    // A container without a cut gives null too, as dynamic_cast of a null pointer is null.
    return cut.IsNull() ? nullptr : dynamic_cast<const CCombinedCut*>(cut->PeekCut());
}

// The text of message about combination holding holes, the limit beside it.
std::string HolesMessage(unsigned message, const CCombinedCut& combination, std::size_t holes)
{
    // The undecorated name is asked for because the decorated one calls GetMade, which brings the
    // outline up to date and may run the boolean operation.
    std::string name = combination.GetName(false);
    if (name.empty()) name = combination.GetDefaultName();
    return GetResourceStringWithArguments(
        message, {name, FormatUserCount(holes), FormatUserCount(CombinationHoleLimit())});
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
    // The container itself must not be null; callers test that first.
    const CBaseCut* each = cut->PeekCut();
    return each == nullptr ? CSharedPointerWContainer() : each->GetParent();
}

// Whether cut lies inside parent, at any depth.
bool IsWithin(const CSharedPointerWContainer& cut, const CSharedPointerWContainer& parent)
{
    // The climb starts at the parent, so a cut does not count as lying within itself.
    for (CSharedPointerWContainer at = ParentOf(cut); !at.IsNull(); at = ParentOf(at))
        if (at == parent) return true;
    return false;
}

}  // namespace

std::size_t CombinationHoleLimit()
{
    return HoleRoadRow(EHoleRoad::Combine).limit;
}

std::size_t CountCombinationHoles(const CBaseCut& cut)
{
    return CountHolesBuilt(cut, EHoleRoad::Combine);
}

bool PassesCombinationHoleLimit(std::size_t holes)
{
    // A count equal to the limit is still accepted: were the limit 1000, 1000 holes would be
    // combined and 1001 would not.
    return holes > CombinationHoleLimit();
}

CResultWMessages CheckHolesPutInto(const CSharedPointerWContainer& target, const CCutArray& cuts,
                                   ECutsComing coming)
{
    CResultWMessages result;
    if (coming == ECutsComing::New) {
        // Each new combination is judged by its own count, wherever the cuts are going, so one
        // past the limit is refused at the top level too.
        ForEachCombination(cuts, [&result](const CCombinedCut& combination) {
            const std::size_t holes = CountCombinationHoles(combination);
            if (PassesCombinationHoleLimit(holes)) result = WouldPassLimit(combination, holes);
            return result.Succeeded();
        });
    }
    if (result.Failed()) return result;
    // Groups on the way up are skipped but do not end the climb, since a combination further out
    // counts these holes as well.
    for (CSharedPointerWContainer at = target; !at.IsNull(); at = ParentOf(at)) {
        const CCombinedCut* combination = AsCombination(at);
        if (combination == nullptr) continue;
        // A cut moved within the combination is counted among its holes already.
        std::size_t added = 0;
        // The sum is made afresh for each ancestor. A pattern of 300 holes moved between two
        // combinations inside a third adds 300 to the one it enters and 0 to the outer one, which
        // held it before.
        for (const CSharedPointerWContainer& cut : cuts)
            if (!cut.IsNull() && cut->PeekCut() != nullptr && !IsWithin(cut, at))
                added += CountCombinationHoles(*cut->PeekCut());
        if (added == 0) continue;
        const std::size_t holes = CountCombinationHoles(*combination) + added;
        if (PassesCombinationHoleLimit(holes)) return WouldPassLimit(*combination, holes);
    }
    return result;
}

CResultWMessages CheckHolesChangedIn(const CBaseCut& member, std::size_t holesAfter)
{
    // Each ancestor counts the member's holes among its own.
    const std::size_t before = CountCombinationHoles(member);
    // Past this return holesAfter exceeds before, so every ancestor combination's count grows.
    if (holesAfter <= before) return {};
    for (CSharedPointerWContainer at = member.GetParent(); !at.IsNull(); at = ParentOf(at)) {
        const CCombinedCut* combination = AsCombination(at);
        if (combination == nullptr) continue;
        // With 900 holes in the combination, of which the member's 100 become 250, this gives 900
        // - 100 + 250 = 1050.
        const std::size_t holes = CountCombinationHoles(*combination) - before + holesAfter;
        if (PassesCombinationHoleLimit(holes)) return WouldPassLimit(*combination, holes);
    }
    return {};
}

CResultWMessages CheckConfigurationChangedIn(const CBaseCut& cut, const CCutToolPathConfig& config)
{
    const auto* drill = dynamic_cast<const CDrillCut*>(&cut);
    if (drill == nullptr || cut.GetParent().IsNull()) return {};
    // The configuration is tried on a copy, so cut still gives its old count when
    // CheckHolesChangedIn reads it; call this before the configuration is applied.
    CDrillCut changed(*drill);
    changed.SetToolPathConfig(config, false);
    return CheckHolesChangedIn(cut, CountCombinationHoles(changed));
}

CResultWMessages CheckCombined(const CCutArray& cuts)
{
    CResultWMessages result;
    ForEachCombination(cuts, [&result](const CCombinedCut& combination) {
        const CResultWMessages combined = combination.CheckCombined();
        if (combined.Succeeded()) return true;
        // The member CheckCombined adds an error for each state other than Combined, so a failed
        // result has a first error to quote.
        result.AddError(combined.GetErrors().front() + " " + GetResourceString(kNothingChanged));
        return false;
    });
    return result;
}

void WarnCombinationsPastHoleLimit(const CCutArray& cuts, CResultWMessages& result)
{
    ForEachCombination(cuts, [&result](const CCombinedCut& combination) {
        const std::size_t holes = CountCombinationHoles(combination);
        if (PassesCombinationHoleLimit(holes))
            result.AddWarning(HolesMessage(kReadPastLimit, combination, holes));
        return true;
    });
}

CCombinationsPastHoleLimit::CCombinationsPastHoleLimit(const CCutArray& cuts)
{
    ForEachCombination(cuts, [this](const CCombinedCut& combination) {
        if (PassesCombinationHoleLimit(CountCombinationHoles(combination)))
            m_past.insert(combination.GetGUID());
        return true;
    });
}

void CCombinationsPastHoleLimit::WarnTurnedPast(const CCutArray& cuts,
                                                CResultWMessages& result) const
{
    ForEachCombination(cuts, [this, &result](const CCombinedCut& combination) {
        const std::size_t holes = CountCombinationHoles(combination);
        // A combination that was not among the cuts when the ids were taken is named as well if it
        // is past the limit now.
        if (PassesCombinationHoleLimit(holes) && !m_past.contains(combination.GetGUID()))
            result.AddWarning(HolesMessage(kTurnedPastLimit, combination, holes));
        return true;
    });
}
