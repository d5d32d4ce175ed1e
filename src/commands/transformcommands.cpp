/*
 * Moves, turns, resizes and reflects whole cuts as undoable steps. The shared base clones the cuts
 * on its first run, hands the clones to the derived class to transform, and from then on exchanges
 * cuts and clones, so undo and redo are the same call. Derived classes supply just the check that
 * the numbers are usable and the transform itself. Reflections that mirror leave that path: they
 * build new cuts once, then add them on each run and detach them on undo. In both paths the
 * results are built in a local array and kept after the file limits pass, so a refused run leaves
 * the document as it was.
 */
#include "commands/transformcommands.h"

#include "commands/cutcommands.h"
#include "commands/cutexchange.h"
#include "core/result.h"
#include "core/stringtable.h"
#include "cuts/basecut.h"
#include "cuts/basecutwithchildren.h"
#include "geometry/axisalignedrect.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

namespace UNDO {

namespace {

constexpr unsigned kMove = 630;
constexpr unsigned kRotation = 848;
constexpr unsigned kResize = 728;
constexpr unsigned kFlipCuts = 535;
constexpr unsigned kMirrorCuts = 621;
// Suffix for the name of each mirrored copy; the command's own description uses kMirrorCuts.
constexpr unsigned kMirror = 620;
constexpr unsigned kNotFinite = 1243;     // "The cuts were not changed: ... not finite."
constexpr unsigned kZeroFactor = 1244;    // "The cuts were not resized: a size factor of 0 ..."
constexpr unsigned kLineTooShort = 1245;  // "The cuts were not reflected: the ends ..."

// A reflection line whose ends differ by no more than this in both coordinates has no usable
// direction (part units).
constexpr double kShortestReflectionLine = 0.001;

// An empty list counts as not in the document. std::all_of alone would answer true for it, and a
// command without cuts would then run.
bool AllInDocument(const CCommandTarget& document, const CCutArray& cuts)
{
    return !cuts.empty() && std::all_of(cuts.begin(), cuts.end(), [&document](const auto& cut) {
        return document.IsCutInDocument(cut);
    });
}

}  // namespace

// Builds the mirror image about a parallel line through the origin, then shifts it onto the real
// line. For ends (0, 2) and (4, 2), the direction is (-1, 0), the matrix keeps x and negates y,
// the foot is (0, 2) and the shift is (0, 4): the point (1, 5) goes to (1, -5) and then to (1,
// -1).
bool ReflectionMatrix(const CDLine2D& line, CMatrix3DSlow& out)
{
    const CDPoint2D& a = line.GetStart();
    const CDPoint2D& b = line.GetEnd();
    const double dx = a.GetX() - b.GetX();
    const double dy = a.GetY() - b.GetY();
    // Both differences must be tiny, so exactly horizontal and vertical lines pass. This also
    // keeps the divisions below away from zero. Ends that are not finite fail these comparisons
    // and get through, which is why MayTransform tests the ends for finiteness itself.
    if (std::abs(dx) <= kShortestReflectionLine && std::abs(dy) <= kShortestReflectionLine)
        return false;
    const double length2 = dx * dx + dy * dy;
    const double length = std::sqrt(length2);
    const double ux = dx / length;
    const double uy = dy / length;
    CMatrix3DSlow reflection;
    reflection.m[0][0] = ux * ux - uy * uy;
    reflection.m[1][0] = 2.0 * ux * uy;
    reflection.m[0][1] = 2.0 * ux * uy;
    reflection.m[1][1] = uy * uy - ux * ux;
    // The line through the origin's mirror image is moved onto the line by twice the foot of the
    // perpendicular from the origin.
    const double t = (dx * -b.GetX() + dy * -b.GetY()) / length2;
    // t measures from b towards a: 0 gives b and 1 gives a. It may lie outside that range, since
    // the line is taken as endless.
    const double footX = b.GetX() + t * dx;
    const double footY = b.GetY() + t * dy;
    CMatrix3DSlow translation;
    translation.SetTranslation(2.0 * footX, 2.0 * footY, 0.0);
    reflection.Multiply(translation, 0);
    out = reflection;
    return true;
}

// ---------------------------------------------------------------------------------------------
// CTransformedCopiesCommand

CTransformedCopiesCommand::CTransformedCopiesCommand(CCommandTarget& document, CCutArray cuts)
    : m_document(document),
      m_cuts(std::move(cuts))
{
    // The assertion disappears when NDEBUG is defined; Execute and Unexecute test again that the
    // cuts are present, because they can leave the document between runs.
    assert(!document.IsPartUndefined() && AllInDocument(m_document, m_cuts) &&
           "a transform needs a part and cuts in the document");
}

bool CTransformedCopiesCommand::CutsInDocument() const
{
    return AllInDocument(m_document, m_cuts);
}

// Empty m_copies marks that no run has succeeded yet. MayTransform is asked on redo as well, while
// cloning and transforming are skipped then.
bool CTransformedCopiesCommand::Execute(bool silent)
{
    if (!CutsInDocument() || !MayTransform()) return false;
    if (m_copies.empty()) {
        CCutArray copies;
        for (const CSharedPointerWContainer& cut : m_cuts) {
            // Once one cut with members is found the flag stays set, and it applies to the
            // exchange of the whole list, on undo too.
            m_members = m_members || AsParentCut(cut) != nullptr;
            copies.push_back(cut->GetCut()->CloneShared());
        }
        TransformCopies(copies);
        // The limits are tested on the transformed clones, before any cut in the document is
        // touched. A refusal drops the local array, so a later run would start again from fresh
        // clones.
        if (!WithinFileLimits(copies)) return Refuse(BeyondFileLimits(GetName()));
        m_copies = std::move(copies);
    }
    // After this call m_copies holds the former state, ready for the opposite run.
    ExchangeCuts(m_document, m_cuts, m_copies, m_members);
    TellExchanged(m_document, m_cuts, m_members, silent);
    return true;
}

bool CTransformedCopiesCommand::Unexecute(bool silent)
{
    // Without copies no run has succeeded, so there is nothing to exchange back.
    if (m_copies.empty() || !CutsInDocument()) return false;
    ExchangeCuts(m_document, m_cuts, m_copies, m_members);
    TellExchanged(m_document, m_cuts, m_members, silent);
    return true;
}

// ---------------------------------------------------------------------------------------------
// CTranslateCutCommand

CTranslateCutCommand::CTranslateCutCommand(CCommandTarget& document, CCutArray cuts,
                                           const CDDelta2D& offset)
    : CTransformedCopiesCommand(document, std::move(cuts)),
      m_offset(offset)
{
    SetDescription(DescribeCuts(kMove, Cuts()));
}

bool CTranslateCutCommand::MayTransform() const
{
    if (!std::isfinite(m_offset.GetX()) || !std::isfinite(m_offset.GetY()))
        return Refuse(ChangeRefused(GetName(), kNotFinite));
    return true;
}

void CTranslateCutCommand::TransformCopies(const CCutArray& copies)
{
    for (const CSharedPointerWContainer& copy : copies)
        copy->GetCut()->Translate(m_offset, false);
}

// ---------------------------------------------------------------------------------------------
// CRotateCutCommand

CRotateCutCommand::CRotateCutCommand(CCommandTarget& document, CCutArray cuts, double angle,
                                     const CDPoint2D& centre)
    : CTransformedCopiesCommand(document, std::move(cuts)),
      m_angle(angle),
      m_centre(centre)
{
    SetDescription(DescribeCuts(kRotation, Cuts()));
}

bool CRotateCutCommand::MayTransform() const
{
    if (!std::isfinite(m_angle) || !m_centre.IsFinite())
        return Refuse(ChangeRefused(GetName(), kNotFinite));
    return true;
}

void CRotateCutCommand::TransformCopies(const CCutArray& copies)
{
    // One matrix serves all copies, so several cuts turn together about the common centre and keep
    // their arrangement.
    const CMatrix3DSlow matrix = RotationMatrix(m_angle, m_centre);
    for (const CSharedPointerWContainer& copy : copies)
        copy->GetCut()->Rotate(matrix, m_angle);
}

// ---------------------------------------------------------------------------------------------
// CResizeCutCommand

CResizeCutCommand::CResizeCutCommand(CCommandTarget& document, CCutArray cuts, double sx, double sy,
                                     const CDPoint2D& centre)
    : CTransformedCopiesCommand(document, std::move(cuts)),
      m_factors(sx, sy),
      m_centre(centre)
{
    SetDescription(DescribeCuts(kResize, Cuts()));
}

bool CResizeCutCommand::MayTransform() const
{
    // Finiteness comes first because NaN compares unequal to 0 and would slip past the zero test.
    // Negative factors pass both tests.
    if (!std::isfinite(m_factors.GetX()) || !std::isfinite(m_factors.GetY()) ||
        !m_centre.IsFinite())
        return Refuse(ChangeRefused(GetName(), kNotFinite));
    if (m_factors.GetX() == 0.0 || m_factors.GetY() == 0.0)
        return Refuse(ChangeRefused(GetName(), kZeroFactor));
    return true;
}

void CResizeCutCommand::TransformCopies(const CCutArray& copies)
{
    // The shared centre also scales the distances between cuts: with sx = 2 about x = 10, a point
    // at x = 13 goes to x = 16.
    const CMatrix3DSlow matrix = ScaleMatrix2D(m_factors, m_centre);
    for (const CSharedPointerWContainer& copy : copies)
        copy->GetCut()->Scale(matrix, m_factors);
}

// ---------------------------------------------------------------------------------------------
// CReflectCutsCommand

CReflectCutsCommand::CReflectCutsCommand(CCommandTarget& document, CCutArray cuts,
                                         EReflection reflection, const CDPoint2D& point)
    : CTransformedCopiesCommand(document, std::move(cuts)),
      m_reflection(reflection),
      m_line(point, point)
{
    // The point is stored as both ends of m_line. m_indeterminate stays false here, so this
    // zero-length line is not refused as too short.
    assert(reflection != EReflection::FlipLine && reflection != EReflection::MirrorLine &&
           "a reflection across a line needs the line");
    SetDescription(GetResourceString(IsMirror() ? kMirrorCuts : kFlipCuts));
}

CReflectCutsCommand::CReflectCutsCommand(CCommandTarget& document, CCutArray cuts,
                                         EReflection reflection, const CDLine2D& line)
    : CTransformedCopiesCommand(document, std::move(cuts)),
      m_reflection(reflection),
      m_line(line)
{
    assert((reflection == EReflection::FlipLine || reflection == EReflection::MirrorLine) &&
           "a reflection about an axis needs a point");
    // A line that is too short is just noted here; the refusal waits for MayTransform, when a run
    // can report it.
    m_indeterminate = !ReflectionMatrix(m_line, m_matrix);
    SetDescription(GetResourceString(IsMirror() ? kMirrorCuts : kFlipCuts));
}

bool CReflectCutsCommand::MayTransform() const
{
    // This covers the point given for an axis too, even for the flips, which otherwise ignore it.
    if (!m_line.GetStart().IsFinite() || !m_line.GetEnd().IsFinite())
        return Refuse(ChangeRefused(GetName(), kNotFinite));
    if (m_indeterminate) return Refuse(ChangeRefused(GetName(), kLineTooShort));
    // A single cut without the mirror capability stops the whole command, and this failure keeps
    // no message for the user.
    return std::all_of(Cuts().begin(), Cuts().end(), [](const CSharedPointerWContainer& cut) {
        return (cut->GetCut()->GetCapabilities() & CBaseCut::CAPABILITY_MIRROR) != 0;
    });
}

// The axis cases use the point passed in; the line cases ignore it and apply the matrix made in
// the constructor.
void CReflectCutsCommand::Reflect(CBaseCut& cut, const CDPoint2D& about) const
{
    switch (m_reflection) {
    case EReflection::FlipHorizontal:
    case EReflection::MirrorHorizontal:
        cut.Mirror(EMirrorAxis::Horizontal, about);
        break;
    case EReflection::FlipVertical:
    case EReflection::MirrorVertical:
        cut.Mirror(EMirrorAxis::Vertical, about);
        break;
    case EReflection::FlipLine:
    case EReflection::MirrorLine:
        cut.Transform(m_matrix);
        break;
    }
}

// Reached for flips alone, since Execute handles mirrors itself. The box is taken from the cuts
// still in the document, before the exchange. Cuts spanning x 0 to 2 and 8 to 10 have their middle
// at 5, so a vertical flip makes them trade places.
void CReflectCutsCommand::TransformCopies(const CCutArray& copies)
{
    // The flips about an axis keep the cuts where they are: the axis runs through the middle of
    // their joint box.
    const CDPoint2D middle = GetCutsAxisAlignedRect(Cuts()).GetCenter();
    for (const CSharedPointerWContainer& copy : copies)
        Reflect(*copy->GetCut(), middle);
}

bool CReflectCutsCommand::Execute(bool silent)
{
    if (!IsMirror()) return CTransformedCopiesCommand::Execute(silent);
    if (m_mirrorCopies.empty()) {
        // The sources must be present for the first run only; a redo adds the finished copies
        // without looking at them.
        if (!AllInDocument(Document(), Cuts()) || !MayTransform()) return false;
        const std::string suffix = " " + GetResourceString(kMirror);
        CCutArray copies;
        for (const CSharedPointerWContainer& cut : Cuts()) {
            CSharedPointerWContainer copy = cut->GetCut()->CloneShared();
            CBaseCut* const mirrored = copy->GetCut();
            // A new cut: its own ids, and no cut depends on it yet.
            mirrored->AssignNewGUID();
            mirrored->PruneDependents();
            mirrored->SetName(cut->GetCut()->GetName(false) + suffix);
            // For the axis mirrors the start of m_line is the point given to the constructor.
            Reflect(*mirrored, m_line.GetStart());
            copies.push_back(std::move(copy));
        }
        if (!WithinFileLimits(copies)) return Refuse(BeyondFileLimits(GetName()));
        m_mirrorCopies = std::move(copies);
    }
    return AddMirrorCopies(silent);
}

bool CReflectCutsCommand::AddMirrorCopies(bool silent)
{
    // Fails if even one copy is already in the document, so that no copy is added twice.
    if (std::any_of(m_mirrorCopies.begin(), m_mirrorCopies.end(),
                    [this](const auto& copy) { return Document().IsCutInDocument(copy); }))
        return false;
    // The copies made on the first run go in again on redo, so they keep the ids assigned then.
    AddCutsWhole(Document(), m_mirrorCopies);
    if (!silent) Document().UpdateAllViews(EViewHint::CutsAdded, &m_mirrorCopies);
    return true;
}

bool CReflectCutsCommand::Unexecute(bool silent)
{
    if (!IsMirror()) return CTransformedCopiesCommand::Unexecute(silent);
    // Every copy must still have an index before any is detached, so an undo with one missing
    // fails without a partial removal.
    if (m_mirrorCopies.empty() ||
        std::any_of(m_mirrorCopies.begin(), m_mirrorCopies.end(),
                    [this](const auto& copy) { return Document().GetCutIndex(copy) < 0; }))
        return false;
    // The positions are discarded on return, because a redo goes through AddMirrorCopies and does
    // not restore places.
    CACutPosition positions;
    if (!DetachCuts(Document(), m_mirrorCopies, positions)) return false;
    if (!silent) Document().UpdateAllViews(EViewHint::CutsRemoved, &m_mirrorCopies);
    return true;
}

}  // namespace UNDO
