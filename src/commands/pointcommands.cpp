#include "commands/pointcommands.h"

#include "commands/cutexchange.h"
#include "core/stringtable.h"
#include "cuts/basecutwithchildren.h"
#include "cuts/primativecut.h"

#include <cassert>
#include <utility>

namespace UNDO {

namespace {

constexpr unsigned kEdit = 504;
constexpr unsigned kMovePoint = 631;
constexpr unsigned kLayoutCut = 1144;
constexpr unsigned kAddPoint = 402;

std::string Describe(unsigned stringId, const CSharedPointerWContainer& cut)
{
    return GetResourceString(stringId) + " " + cut->GetCut()->GetName(false);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// CEditCutCommand

CEditCutCommand::CEditCutCommand(CCommandTarget& document, CSharedPointerWContainer cut)
    : m_document(document),
      m_cut(std::move(cut))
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
    // The live cut carries the edit already when the command first runs.
    if (m_executedOnce) m_cut->SwapCuts(m_backup);
    m_executedOnce = true;
    TellExchanged(m_document, {m_cut}, false, silent);
    return true;
}

bool CEditCutCommand::Unexecute(bool silent)
{
    if (!m_document.IsCutInDocument(m_cut)) return false;
    m_cut->SwapCuts(m_backup);
    TellExchanged(m_document, {m_cut}, false, silent);
    return true;
}

CMovePointCommand::CMovePointCommand(CCommandTarget& document, CSharedPointerWContainer cut)
    : CEditCutCommand(document, cut)
{
    SetDescription(Describe(kMovePoint, cut));
}

// ---------------------------------------------------------------------------------------------
// CSetTwoDefiningControlPointsCommand

CSetTwoDefiningControlPointsCommand::CSetTwoDefiningControlPointsCommand(
    CCommandTarget& document, CSharedPointerWContainer cut, const CDPoint2D& corner1,
    const CDPoint2D& corner2)
    : m_document(document),
      m_cut(std::move(cut)),
      m_corner1(corner1),
      m_corner2(corner2)
{
    assert(m_document.IsCutInDocument(m_cut) && Shape() != nullptr &&
           "a layout of a cut that is not a shape in the document");
    SetDescription(Describe(kLayoutCut, m_cut));
}

CPrimativeCut* CSetTwoDefiningControlPointsCommand::Shape() const
{
    return dynamic_cast<CPrimativeCut*>(m_cut->GetCut());
}

bool CSetTwoDefiningControlPointsCommand::Execute(bool silent)
{
    CPrimativeCut* const shape = Shape();
    if (!m_document.IsCutInDocument(m_cut) || shape == nullptr || shape->IsDefined()) return false;
    m_before = shape->Clone();
    if (!shape->SetTwoDefiningPoints(m_corner1, m_corner2)) {
        // A failed run changes nothing.
        RestoreBefore();
        return false;
    }
    Tell(silent);
    return true;
}

bool CSetTwoDefiningControlPointsCommand::Unexecute(bool silent)
{
    if (!m_document.IsCutInDocument(m_cut) || m_before == nullptr) return false;
    RestoreBefore();
    Tell(silent);
    return true;
}

void CSetTwoDefiningControlPointsCommand::RestoreBefore()
{
    CBaseCut* const cut = m_cut->GetCut();
    cut->Copy(*m_before);
    // The copied outline cache is the cut's own; its parents must still rebuild theirs.
    cut->SetValid(false);
    m_before.reset();
}

void CSetTwoDefiningControlPointsCommand::Tell(bool silent)
{
    if (silent) return;
    const CCutArray changed{m_cut};
    m_document.UpdateAllViews(EViewHint::CutsChanged, &changed);
}

// ---------------------------------------------------------------------------------------------
// CAddControlPointCommand

CAddControlPointCommand::CAddControlPointCommand(CCommandTarget& document,
                                                 CSharedPointerWContainer cut,
                                                 const CDPoint2D& point)
    : m_document(document),
      m_cut(std::move(cut)),
      m_point(point)
{
    assert(m_document.IsCutInDocument(m_cut) && Shape() != nullptr &&
           "a point added to a cut that is not a shape in the document");
    SetDescription(GetResourceString(kAddPoint));
}

CPrimativeCut* CAddControlPointCommand::Shape() const
{
    return dynamic_cast<CPrimativeCut*>(m_cut->GetCut());
}

bool CAddControlPointCommand::Execute(bool silent)
{
    CPrimativeCut* const shape = Shape();
    if (!m_document.IsCutInDocument(m_cut) || shape == nullptr || !shape->AddDefiningPoint(m_point))
        return false;
    Tell(silent);
    return true;
}

bool CAddControlPointCommand::Unexecute(bool silent)
{
    CPrimativeCut* const shape = Shape();
    CDPoint2D removed;
    if (!m_document.IsCutInDocument(m_cut) || shape == nullptr ||
        !shape->RemoveLastDefiningPoint(removed))
        return false;
    Tell(silent);
    return true;
}

void CAddControlPointCommand::Tell(bool silent)
{
    if (silent) return;
    const CCutArray changed{m_cut};
    m_document.UpdateAllViews(EViewHint::CutsChanged, &changed);
}

}  // namespace UNDO
