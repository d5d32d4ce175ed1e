/*
 * Makes changes to one cut undoable in two ways. An edit command clones the cut into m_backup on
 * construction and later swaps clone and live cut inside their containers, so it must be made
 * before the editor's first change. The layout and point commands write no live cut themselves:
 * they fill in Apply, which changes the copy that CChangedCopyCommand hands over and answers false
 * when the change is refused.
 */
#include "commands/pointcommands.h"

#include "commands/cutexchange.h"
#include "core/stringtable.h"
#include "cuts/basecutwithchildren.h"
#include "cuts/primativecut.h"

#include <cassert>
#include <cmath>
#include <utility>

namespace UNDO {

namespace {

constexpr unsigned kEdit = 504;
constexpr unsigned kMovePoint = 631;
constexpr unsigned kLayoutCut = 1144;
constexpr unsigned kAddPoint = 402;
constexpr unsigned kNotFinite = 1243;  // "The cuts were not changed: a number ... not finite."

// The name is read when the command is made, so a later renaming of the cut does not reach this
// text.
std::string Describe(unsigned stringId, const CSharedPointerWContainer& cut)
{
    return GetResourceString(stringId) + " " + cut->GetCut()->GetName(false);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// CEditCutCommand

CEditCutCommand::CEditCutCommand(CCommandTarget& document, CSharedPointerWContainer cut)
    : m_document(document),
      m_cut(std::move(cut)),
      m_changed{m_cut}
{
    assert(m_document.IsCutInDocument(m_cut) && AsParentCut(m_cut) == nullptr &&
           "an edit of a cut outside the document or of a group or combination");
    m_backup = m_cut->GetCut()->CloneShared();
    SetDescription(Describe(kEdit, m_cut));
}

bool CEditCutCommand::Execute(bool silent)
{
    assert(m_editFinished && "an edit command runs once the edit is finished");
    if (!m_document.IsCutInDocument(m_cut)) return false;
    // The live cut carries the edit already when the command first runs; an edit a file could
    // not hold is taken back.
    if (!m_executedOnce && !WithinFileLimits(m_changed)) {
        // The reason is made before the edit is taken back: from then on nothing takes memory.
        CTelling refusal = Telling(BeyondFileLimits(GetName()));
        // The swap puts the state from before the edit back into the live cut and parks the
        // refused edit in m_backup. TellExchanged follows although the run fails, because the
        // cut's contents have changed once more.
        m_cut->SwapCuts(m_backup);
        TellExchanged(m_document, m_changed, false, silent);
        return Refuse(std::move(refusal));
    }
    // Take A as the state before the edit and B as the one after. On the first run the live cut
    // holds B and m_backup A, so a swap would undo the edit. After an undo the live cut holds A
    // and m_backup B, and the swap brings B back.
    if (m_executedOnce) m_cut->SwapCuts(m_backup);
    m_executedOnce = true;
    TellExchanged(m_document, m_changed, false, silent);
    return true;
}

bool CEditCutCommand::Unexecute(bool silent)
{
    if (!m_document.IsCutInDocument(m_cut)) return false;
    // Swapping is its own inverse, so undo and redo share one call, and they must alternate for
    // m_backup to hold the other state.
    m_cut->SwapCuts(m_backup);
    TellExchanged(m_document, m_changed, false, silent);
    return true;
}

CMovePointCommand::CMovePointCommand(CCommandTarget& document, CSharedPointerWContainer cut)
    : CEditCutCommand(document, cut)
{
    // Replaces the "Edit" text set by the base constructor. The base gets a copy of the container,
    // not a moved one, because cut is still read here.
    SetDescription(Describe(kMovePoint, cut));
}

// ---------------------------------------------------------------------------------------------
// CSetTwoDefiningControlPointsCommand

CSetTwoDefiningControlPointsCommand::CSetTwoDefiningControlPointsCommand(
    CCommandTarget& document, CSharedPointerWContainer cut, const CDPoint2D& corner1,
    const CDPoint2D& corner2)
    : CChangedCopyCommand(document, std::move(cut)),
      m_corner1(corner1),
      m_corner2(corner2)
{
    assert(dynamic_cast<CPrimativeCut*>(m_cut->GetCut()) != nullptr &&
           "a layout of a cut that is not a shape");
    // The parameter was moved into the base, so the name comes from m_cut.
    SetDescription(Describe(kLayoutCut, m_cut));
}

bool CSetTwoDefiningControlPointsCommand::MayChange(const CBaseCut& cut) const
{
    return !cut.IsDefined();
}

bool CSetTwoDefiningControlPointsCommand::Apply(CBaseCut& copy) const
{
    if (!m_corner1.IsFinite() || !m_corner2.IsFinite())
        return Refuse(ChangeRefused(GetName(), kNotFinite));
    auto* shape = dynamic_cast<CPrimativeCut*>(&copy);
    // The cast is checked as well because the constructor's assert vanishes in builds with NDEBUG;
    // a cut of another kind then fails instead of being dereferenced as null.
    return shape != nullptr && shape->SetTwoDefiningPoints(m_corner1, m_corner2);
}

// ---------------------------------------------------------------------------------------------
// CAddControlPointCommand

CAddControlPointCommand::CAddControlPointCommand(CCommandTarget& document,
                                                 CSharedPointerWContainer cut,
                                                 const CDPoint2D& point)
    : CChangedCopyCommand(document, std::move(cut)),
      m_point(point)
{
    assert(dynamic_cast<CPrimativeCut*>(m_cut->GetCut()) != nullptr &&
           "a point added to a cut that is not a shape");
    SetDescription(GetResourceString(kAddPoint));
}

bool CAddControlPointCommand::Apply(CBaseCut& copy) const
{
    if (!m_point.IsFinite()) return Refuse(ChangeRefused(GetName(), kNotFinite));
    auto* shape = dynamic_cast<CPrimativeCut*>(&copy);
    return shape != nullptr && shape->AddDefiningPoint(m_point);
}

}  // namespace UNDO
