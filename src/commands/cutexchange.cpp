#include "commands/cutexchange.h"

#include "core/result.h"
#include "core/stringtable.h"
#include "cuts/basecut.h"
#include "cuts/circlecut.h"
#include "cuts/framecut.h"
#include "cuts/regularpolygoncut.h"
#include "cuts/roundedrectanglecut.h"
#include "cuts/textcut.h"
#include "geometry/axisalignedrect.h"
#include "geometry/filelimits.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace UNDO {

namespace {

constexpr unsigned kBeyondFiles = 1246;  // "The cuts were not changed: ... beyond the largest ..."

bool LengthsWithin(std::initializer_list<double> lengths)
{
    return std::all_of(lengths.begin(), lengths.end(),
                       [](double length) { return std::fabs(length) <= MAX_FILE_LENGTH; });
}

// Whether the sizes and places a cut stores beside its outline read back from a file. The outline's
// box does not tell: a shape too thin for an outline has no box
// however long its other side, a side may exceed the limit while its half, the box's reach from
// the centre, does not, and a text without glyphs has no box but still stores its origin.
bool StoredSizesWithin(const CBaseCut& cut)
{
    if (const auto* text = dynamic_cast<const CTextCut*>(&cut)) {
        if (!text->IsDefined()) return true;
        const CDPoint2D origin = text->GetOriginPoint();
        return LengthsWithin({origin.GetX(), origin.GetY()});
    }
    const auto* shape = dynamic_cast<const CShapeCut*>(&cut);
    if (shape == nullptr) return true;
    const bool centred = shape->GetDefinitionState() != CPrimativeCut::STATE_NO_CENTRE;
    if (centred && !shape->IsDefined() &&
        !LengthsWithin({shape->GetCenter().GetX(), shape->GetCenter().GetY()}))
        return false;
    if (const auto* rounded = dynamic_cast<const CRoundedRectangleCut*>(shape);
        rounded != nullptr && !LengthsWithin({rounded->GetRounding()}))
        return false;
    if (const auto* frame = dynamic_cast<const CFrameCut*>(shape))
        return LengthsWithin({frame->GetWidth(), frame->GetHeight()});
    if (const auto* circle = dynamic_cast<const CCircleCut*>(shape))
        return LengthsWithin({circle->GetRadius()});
    if (const auto* polygon = dynamic_cast<const CRegularPolygonCut*>(shape))
        return LengthsWithin({polygon->GetRadius(), polygon->GetCornerRadius()});
    return true;
}

// The cut and, for a group or combination, every member.
bool StoredSizesWithin(const CSharedPointerWContainer& cut)
{
    CCutArray members;
    cut->GetCut()->GetChildren(members, true);
    return StoredSizesWithin(*cut->GetCut()) &&
           std::all_of(members.begin(), members.end(), [](const CSharedPointerWContainer& member) {
               return StoredSizesWithin(*member->GetCut());
           });
}

}  // namespace

void ExchangeCuts(CCommandTarget& document, const CCutArray& cuts, const CCutArray& copies,
                  bool members)
{
    assert(cuts.size() == copies.size() && "one copy per cut");
    for (std::size_t i = 0; i < cuts.size() && i < copies.size(); ++i) {
        if (members) document.RegisterCut(cuts[i], false);
        cuts[i]->SwapCuts(copies[i]);
        if (members) document.RegisterCut(cuts[i], true);
    }
}

bool RepairSelection(CCommandTarget& document)
{
    const CCutArray& selected = document.GetSelectedCuts();
    if (std::all_of(selected.begin(), selected.end(),
                    [&document](const auto& cut) { return document.IsCutInDocument(cut); }))
        return false;
    document.ClearSelection(false);
    for (const CSharedPointerWContainer& cut : document.GetEditedCuts())
        document.SelectCut(cut, false, false);
    return true;
}

void TellExchanged(CCommandTarget& document, const CCutArray& cuts, bool members, bool silent)
{
    const bool repaired = RepairSelection(document);
    if (silent) return;
    if (repaired)
        document.UpdateAllViews(EViewHint::Full, nullptr);
    else
        document.UpdateAllViews(members ? EViewHint::Full : EViewHint::CutsChanged, &cuts);
}

bool WithinFileLimits(const CCutArray& cuts)
{
    return std::all_of(cuts.begin(), cuts.end(), [](const CSharedPointerWContainer& cut) {
        if (!StoredSizesWithin(cut)) return false;
        const CDAxisAlignedRect box = cut->GetCut()->GetAxisAlignedRect();
        if (!box.IsSet()) return true;
        CDPoint2D ul;
        CDPoint2D lr;
        box.GetCorners(ul, lr);
        return std::max({std::fabs(ul.GetX()), std::fabs(ul.GetY()), std::fabs(lr.GetX()),
                         std::fabs(lr.GetY())}) <= MAX_FILE_LENGTH;
    });
}

CResultWMessages ChangeRefused(const std::string& title, unsigned message)
{
    CResultWMessages result;
    result.SetTitle(title);
    result.AddError(message);
    return result;
}

CResultWMessages BeyondFileLimits(const std::string& title)
{
    return ChangeRefused(title, kBeyondFiles);
}

// ---------------------------------------------------------------------------------------------
// CChangedCopyCommand

CChangedCopyCommand::CChangedCopyCommand(CCommandTarget& document, CSharedPointerWContainer cut)
    : m_document(document),
      m_cut(std::move(cut))
{
    assert(m_document.IsCutInDocument(m_cut) && "a change of a cut outside the document");
}

bool CChangedCopyCommand::MayChange(const CBaseCut& /*cut*/) const
{
    return true;
}

bool CChangedCopyCommand::Execute(bool silent)
{
    if (!m_document.IsCutInDocument(m_cut)) return false;
    if (m_other.IsNull()) {
        if (!MayChange(*m_cut->GetCut())) return false;
        CSharedPointerWContainer copy = m_cut->GetCut()->CloneShared();
        if (!Apply(*copy->GetCut())) return false;
        if (!WithinFileLimits(CCutArray{copy})) return Refuse(BeyondFileLimits(GetName()));
        m_other = std::move(copy);
    }
    ExchangeCuts(m_document, CCutArray{m_cut}, CCutArray{m_other}, false);
    TellExchanged(m_document, CCutArray{m_cut}, false, silent);
    return true;
}

bool CChangedCopyCommand::Unexecute(bool silent)
{
    if (m_other.IsNull() || !m_document.IsCutInDocument(m_cut)) return false;
    ExchangeCuts(m_document, CCutArray{m_cut}, CCutArray{m_other}, false);
    TellExchanged(m_document, CCutArray{m_cut}, false, silent);
    return true;
}

}  // namespace UNDO
