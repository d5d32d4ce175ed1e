// The holes of drill patterns that combinations may hold, asked on every road into a combination,
// and whether the combinations among some cuts were combined, asked on every road that needs
// their area. A combination builds every hole of its patterns as a polygon of its boolean
// operation (the Combine road of cuts/drillholelimits.h), so a road that puts cuts or holes into
// one — Paste Into, Import Into, a member's drill options, position or tool-path configuration —
// counts the holes each combination around would hold before anything changes, and refuses by
// name past the limit; a combination past it all the same (read from a file, or turned past it by
// a change of its tools that no command makes) is kept but not combined (cuts/combinedcut.h), and
// the roads that need an area refuse it by name.
//
// Contract:
// - The limit is the Combine road's (HoleRoadRow(EHoleRoad::Combine).limit), counted as
//   CountHolesBuilt counts for that road: every hole of a defined pattern at any depth. Counting
//   walks cuts and members only; nothing is built.
// - Whether a combination passes the limit is decided here alone (PassesCombinationHoleLimit of
//   CountCombinationHoles): the roads that count before a change, the combination that declines
//   to be built (CCombinedCut::IsPastHoleLimit) and the warnings after a change that no command
//   counts all ask the same question.
// - A road refuses only a change that gives a combination more holes than it held, past the
//   limit: one a change outside the history left past it takes every change that adds none.
// - The roads count on a step's first run only: a redo repeats the step as it was done, whatever
//   changed outside the history since (the combination is then not combined, and named).
// - Refusals are failed results holding one error that names the combination (its name, or its
//   default name), ending "Nothing was changed."; counts are written as the user reads them
//   (core/countformat.h).
// - User-interface thread only, as the cuts are.
#pragma once

#include "core/result.h"
#include "cuts/cutcontainer.h"

#include <cstddef>
#include <set>

class CBaseCut;
class CCutToolPathConfig;

// The most holes one combination may hold.
[[nodiscard]] std::size_t CombinationHoleLimit();
// The holes a combination of cut and its members would build (the Combine road's count).
[[nodiscard]] std::size_t CountCombinationHoles(const CBaseCut& cut);
// Whether a combination of that many holes passes the limit.
[[nodiscard]] bool PassesCombinationHoleLimit(std::size_t holes);

// Where the cuts a road puts somewhere come from: new to the document (pasted, imported), so that
// the combinations among them hold holes the document did not, or moved within it, so that
// those combinations hold what they held.
enum class ECutsComing
{
    New,
    Moved,
};

// Whether the cuts put into target (a group or combination, or none for the top level) keep
// every combination within the limit where they give it holes: target and each of its ancestors
// that is a combination, holding the holes of the cuts not inside it already beside its own,
// and, for new cuts, every combination among them at any depth. The first past the limit is
// named. A combination the cuts give no hole is never refused, also one already past the limit.
[[nodiscard]] CResultWMessages CheckHolesPutInto(const CSharedPointerWContainer& target,
                                                 const CCutArray& cuts, ECutsComing coming);

// Whether member, holding holesAfter holes once changed (CountHolesBuilt, the Combine road),
// keeps each combination among its ancestors within the limit. The first past it is named. A
// change that gives the member no more holes than it holds is never refused, also where a change
// outside the history (a tool library edit, Part Setup) has left a combination past the limit.
[[nodiscard]] CResultWMessages CheckHolesChangedIn(const CBaseCut& member, std::size_t holesAfter);

// CheckHolesChangedIn for cut given config: a drill pattern's holes follow its tool (holes
// specified too small for one tool make no pattern, and a narrower tool gives it all of them),
// and its depth too where the tool's width changes with the depth. No other cut's holes follow
// its own configuration: a parent's leaves its members' as they are.
[[nodiscard]] CResultWMessages CheckConfigurationChangedIn(const CBaseCut& cut,
                                                           const CCutToolPathConfig& config);

// Whether every combination among the cuts and their members at any depth is combined
// (CCombinedCut::CheckCombined, which brings its outline up to date): a failed result naming the
// first that is not, and why.
[[nodiscard]] CResultWMessages CheckCombined(const CCutArray& cuts);

// Adds to result a warning for each combination among the cuts, at any depth, whose holes pass
// the limit: named once, with its holes and the limit, kept as it was read and not combined.
void WarnCombinationsPastHoleLimit(const CCutArray& cuts, CResultWMessages& result);

// The combinations among some cuts that pass the limit, taken before a change that no command
// counts and so none refuses — a tool of the library made narrower, the part's default tool or
// depth — so that each combination the change turned past the limit is named to the user once,
// as the change is made, rather than first by the job that leaves it out.
class CCombinationsPastHoleLimit
{
  public:
    // Those among the cuts and their members at any depth, as the cuts stand now.
    explicit CCombinationsPastHoleLimit(const CCutArray& cuts);

    // Adds to result a warning for each combination among the cuts, at any depth, past the
    // limit now and not when this was taken: named, with its holes and the limit.
    void WarnTurnedPast(const CCutArray& cuts, CResultWMessages& result) const;

  private:
    // Their ids, unique within a document.
    std::set<int> m_past;
};
