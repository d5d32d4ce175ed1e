// The commands that make the editing of one cut's points undoable: UNDO::CEditCutCommand (an edit
// an editor makes directly on the live cut while the user drags), UNDO::CMovePointCommand (the
// same for moving one control point), UNDO::CSetTwoDefiningControlPointsCommand (a shape laid out
// from the two corners of a drag) and UNDO::CAddControlPointCommand (one defining point added).
//
// Contract:
// - An edit command takes a complete copy of the cut when it is made, before the editor changes
//   anything. The editor then changes the live cut as often as the drag goes on, calls
//   SetEditFinished after the last change, and runs the command. The first run only publishes the
//   change; every undo and redo exchanges the live cut and the copy inside their containers, so
//   the cut's container stays the same object and holds the state before or after the edit.
//   Edit commands never fail while their cut is in the document, except that a first run finding
//   the live cut beyond the lengths a file may hold puts the copy back and is refused with a
//   message; they do not edit groups or combinations.
// - A layout command needs a shape cut (CPrimativeCut) that is not defined yet. A layout that
//   does not define the shape fails and leaves the cut exactly as it was; an undo puts the cut
//   back exactly as it was before the layout. A point that is not finite is refused with a
//   message, as is a shape that would lie beyond the lengths a file may hold.
// - Hints: 2 with the cut, or 0 when the selection had to be rebuilt (commands/cutexchange.h).
//   Editors run these commands silently and send their own hint 5.
#pragma once

#include "commands/command.h"
#include "commands/commandtarget.h"
#include "commands/cutexchange.h"
#include "geometry/point2d.h"

#include <memory>

class CBaseCut;
class CPrimativeCut;

namespace UNDO {

// "Edit" and the cut's name.
class CEditCutCommand : public CCommand
{
  public:
    // cut: in the document, not a group or combination. The copy is taken now.
    CEditCutCommand(CCommandTarget& document, CSharedPointerWContainer cut);

    // Marks the edit on the live cut complete; the command may run from now on.
    void SetEditFinished() { m_editFinished = true; }

    bool Execute(bool silent) override;
    bool Unexecute(bool silent) override;

  private:
    CCommandTarget& m_document;
    CSharedPointerWContainer m_cut;
    // The cut the hint names, made with the command: a run takes no memory once it has exchanged
    // the cut.
    CCutArray m_changed;
    CSharedPointerWContainer m_backup;  // the state the live cut does not hold
    bool m_executedOnce = false;
    bool m_editFinished = false;
};

// "Move Point" and the cut's name.
class CMovePointCommand final : public CEditCutCommand
{
  public:
    CMovePointCommand(CCommandTarget& document, CSharedPointerWContainer cut);
};

// "Layout Cut" and the cut's name. Lays the shape out in the box of the two corners (part
// coordinates).
class CSetTwoDefiningControlPointsCommand final : public CChangedCopyCommand
{
  public:
    // cut: a shape cut in the document.
    CSetTwoDefiningControlPointsCommand(CCommandTarget& document, CSharedPointerWContainer cut,
                                        const CDPoint2D& corner1, const CDPoint2D& corner2);

  private:
    // Only a shape that is not defined yet is laid out.
    [[nodiscard]] bool MayChange(const CBaseCut& cut) const override;
    bool Apply(CBaseCut& copy) const override;

    CDPoint2D m_corner1;
    CDPoint2D m_corner2;
};

// "Add Point". Adds one defining point to a shape cut defined click by click; the undo gives the
// shape back as it was before the point.
class CAddControlPointCommand final : public CChangedCopyCommand
{
  public:
    // cut: a shape cut in the document.
    CAddControlPointCommand(CCommandTarget& document, CSharedPointerWContainer cut,
                            const CDPoint2D& point);

  private:
    bool Apply(CBaseCut& copy) const override;

    CDPoint2D m_point;
};

}  // namespace UNDO
