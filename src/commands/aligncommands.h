// The commands that line cuts up: UNDO::CAlignCutsCommand (the same edge or centre as a
// reference cut, or equal gaps between the cuts) and UNDO::CAlignCutsOnPartCommand (the cuts'
// joint centre on the part's centre). Both are "Align Cuts".
//
// Contract:
// - Part coordinates, y up: "top" is the largest y. The part is centred on the origin, so
//   centring on the part means centring on the origin. Distances in the part's length unit.
// - Each cut gets one displacement, worked out on the first run from the cuts' axis-aligned boxes
//   (CBaseCut::GetAxisAlignedRect), which moves copies of the cuts; undo and redo exchange cuts and
//   copies (UNDO::CTransformedCopiesCommand), so a redo gives what the first run gave even when
//   other cuts have moved since.
// - Runs fail, changing nothing, when a cut has left the document, when too few cuts are given
//   (two to align, three to distribute) or when a cut may not be moved (CAPABILITY_MOVE_AND_SIZE).
// - Hints: 2 with the cuts, or 0 when members of groups were exchanged or the selection had to be
//   rebuilt.
#pragma once

#include "commands/commandtarget.h"
#include "commands/transformcommands.h"
#include "geometry/transforms.h"

#include <vector>

namespace UNDO {

// What CAlignCutsCommand does; the numbers are the design view's.
enum class EAlignment : int
{
    Centres = 0,      // every centre on the reference's centre
    CentreY = 1,      // every centre's y on the reference's
    CentreX = 2,      // every centre's x on the reference's
    Left = 3,         // every left edge (smallest x) on the reference's
    Right = 4,        // every right edge (largest x) on the reference's
    Top = 5,          // every top edge (largest y) on the reference's
    Bottom = 6,       // every bottom edge (smallest y) on the reference's
    DistributeX = 7,  // equal horizontal gaps; the leftmost and rightmost cuts stay
    DistributeY = 8,  // equal vertical gaps; the top and bottom cuts stay
};

class CAlignCutsCommand final : public CTransformedCopiesCommand
{
  public:
    // The smallest gap distribution leaves between two cuts: where the span has no room for it,
    // the cuts are packed this far apart about the middle of the span instead.
    static constexpr double MIN_GAP = 0.01;

    // cuts: two or more, the first the reference of the alignments to a reference cut.
    CAlignCutsCommand(CCommandTarget& document, CCutArray cuts, EAlignment alignment);

  private:
    [[nodiscard]] bool Distributes() const;
    [[nodiscard]] bool MayTransform() const override;
    void TransformCopies(const CCutArray& copies) override;
    void AlignToReference(std::vector<CDDelta2D>& out) const;
    void Distribute(std::vector<CDDelta2D>& out) const;

    EAlignment m_alignment;
};

// What CAlignCutsOnPartCommand centres.
enum class ECentring : int
{
    Vertically = 0,    // the joint centre's y at 0
    Horizontally = 1,  // the joint centre's x at 0
    Both = 2,          // the joint centre at the origin
};

class CAlignCutsOnPartCommand final : public CTransformedCopiesCommand
{
  public:
    // cuts: at least one; the displacement is worked out here from their joint box.
    CAlignCutsOnPartCommand(CCommandTarget& document, CCutArray cuts, ECentring centring);

  private:
    [[nodiscard]] bool MayTransform() const override;
    void TransformCopies(const CCutArray& copies) override;

    CDDelta2D m_offset;
};

}  // namespace UNDO
