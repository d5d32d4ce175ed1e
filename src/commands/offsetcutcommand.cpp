/*
 * Offsets the source cuts into new cuts and adds them to the document as one undoable step.
 * PrepareRun does the geometry and must come before the first Execute, which makes no copies
 * itself and fails when there are none. Problems found while preparing are kept in members, and
 * Execute turns them into refusals. Undo and redo then take out and put back the same copies held
 * in m_created.
 */
#include "commands/offsetcutcommand.h"

#include "commands/cutcommands.h"
#include "commands/cutexchange.h"
#include "core/stringtable.h"
#include "cuts/basecut.h"
#include "cuts/combinationholes.h"
#include "cuts/drillholelimits.h"
#include "geometry/clipfailure.h"

#include <cassert>
#include <utility>

namespace UNDO {

namespace {

constexpr unsigned kOffset = 651;         // "Offset"
constexpr unsigned kOffsetFailed = 1383;  // "The offset could not be made: %1"

}  // namespace

CCreateOffsetCutCommand::CCreateOffsetCutCommand(CCommandTarget& document, CCutArray sources,
                                                 EOffsetSide side, double distance)
    : m_document(document),
      m_sources(std::move(sources)),
      m_side(side),
      m_distance(distance)
{
    assert(!m_sources.empty() && "an offset needs cuts to offset");
    for ([[maybe_unused]] const CSharedPointerWContainer& source : m_sources)
        assert(m_document.IsCutInDocument(source) && "offset sources are cuts of the document");
    SetDescription(DescribeCuts(kOffset, m_sources));
}

CCutArray CCreateOffsetCutCommand::MakeCopies() const
{
    CCutArray copies;
    for (const CSharedPointerWContainer& source : m_sources) {
        // A kind that fails may still have appended a partial copy: only a whole copy is kept.
        CCutArray ofSource;
        // A source that fails is skipped and the rest go on, so the result need not match the
        // sources in number or index.
        if (!source->GetCut()->Offset(ofSource, m_distance, m_side == EOffsetSide::Inside))
            continue;
        for (CSharedPointerWContainer& copy : ofSource) {
            copy->GetCut()->AssignNewGUID();
            copies.push_back(std::move(copy));
        }
    }
    return copies;
}

// Returns true even when preparation fails, leaving the report to Execute. Copies already made are
// kept, so preparing again does not replace the objects that undo and redo work on.
bool CCreateOffsetCutCommand::PrepareRun()
{
    if (m_created.empty() && m_distance >= kMinDistance && CheckSourceHoles().Succeeded()) {
        try {
            // If MakeCopies throws, the assignment never happens and m_created stays empty.
            m_created = MakeCopies();
        } catch (const CClipFailure& failure) {
            // A source whose copy is missing would pass unnoticed: none is made.
            m_clipFailure = GetResourceStringWithArguments(kOffsetFailed, {failure.what()});
        }
        m_combined = CheckCombined(m_sources);
        if (m_combined.Failed()) m_combined.SetTitle(GetName());
    }
    return true;
}

CResultWMessages CCreateOffsetCutCommand::CheckSourceHoles() const
{
    CResultWMessages holes = CheckHoles(m_sources, EHoleRoad::Offset);
    if (holes.Failed()) holes.SetTitle(GetName());
    return holes;
}

bool CCreateOffsetCutCommand::Execute(bool silent)
{
    // Written as a negation so that a NaN distance is refused too; a distance of exactly
    // kMinDistance is accepted.
    if (!(m_distance >= kMinDistance)) return false;
    // Counted on the first run: a redo puts back the copies made, whatever changed since.
    if (m_firstRun.IsFirst()) {
        if (CResultWMessages holes = CheckSourceHoles(); holes.Failed())
            return Refuse(std::move(holes));
    }
    if (!m_clipFailure.empty()) {
        CResultWMessages failure;
        failure.SetTitle(GetName());
        failure.AddError(m_clipFailure);
        return Refuse(std::move(failure));
    }
    if (m_combined.Failed()) return Refuse(m_combined);
    if (m_created.empty()) return false;
    // A copy already in the document means the step is in place; failing here keeps it from being
    // added twice.
    for (const CSharedPointerWContainer& copy : m_created)
        if (m_document.IsCutInDocument(copy)) return false;
    if (!WithinFileLimits(m_created)) return Refuse(BeyondFileLimits(GetName()));
    AddCutsWhole(m_document, m_created);
    // Marked only after the copies are in, so a refused or failed run is still counted as the
    // first and checks the holes again.
    m_firstRun.Done();
    if (!silent) m_document.UpdateAllViews(EViewHint::CutsAdded, &m_created);
    return true;
}

bool CCreateOffsetCutCommand::Unexecute(bool silent)
{
    if (m_created.empty()) return false;
    // All copies are looked up before any is detached, so one missing copy fails the undo with the
    // document unchanged.
    for (const CSharedPointerWContainer& copy : m_created)
        if (m_document.GetCutIndex(copy) < 0) return false;
    // The positions are dropped on return; redo adds the copies through AddCutsWhole without them.
    CACutPosition positions;
    if (!DetachCuts(m_document, m_created, positions)) return false;
    if (!silent) m_document.UpdateAllViews(EViewHint::CutsRemoved, &m_created);
    return true;
}

}  // namespace UNDO
