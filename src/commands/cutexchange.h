// The steps shared by the commands that exchange cuts with stored copies inside their containers
// (turning, resizing and flipping cuts, and the edits an editor makes on a cut's points): the
// exchange itself, which keeps the document's registry true when the exchanged cuts have members,
// the repair of a selection that held members the exchange took out of the document, and the
// hint that follows; and UNDO::CChangedCopyCommand, the base of the commands that change one cut
// by exchanging it with a changed copy.
//
// Contract: every cut and copy sits in a container; an exchanged cut stays wherever its container
// is held (the document's list, a group, the selection, an editor), only the object inside
// changes. User-interface thread only.
#pragma once

#include "commands/command.h"
#include "commands/commandtarget.h"
#include "core/result.h"
#include "geometry/point2d.h"

#include <string>

namespace UNDO {

// Exchanges, index by index, the cut held by each container of cuts with the cut held by the
// container of the same index of copies (both arrays equally long). With members set, each cut
// leaves the registry with its members before the exchange and enters it with its new members
// after, because a copied group holds copies of the members, not the members themselves. All or
// nothing: when memory runs out, the cuts exchanged are exchanged back, which takes no memory.
void ExchangeCuts(CCommandTarget& document, const CCutArray& cuts, const CCutArray& copies,
                  bool members);

// When a selected cut is no longer in the document (a member of an exchanged group), the selection
// becomes the cuts open in an editor, without hints (as many of them as memory allows). True when
// the selection was rebuilt.
bool RepairSelection(CCommandTarget& document);

// Repairs the selection and, unless silent, tells the views: hint 0 without cuts after a repair,
// hint 0 with the cuts when members were exchanged, else hint 2 with the cuts.
void TellExchanged(CCommandTarget& document, const CCutArray& cuts, bool members, bool silent);

// Whether every cut lies within the lengths a part file may hold: every coordinate and length it
// and its members store (CBaseCut::IsWithinFileLimits), whether or not they give an outline, and
// its outline's box. A document the program saves must open again.
[[nodiscard]] bool WithinFileLimits(const CCutArray& cuts);
// Why the command called title changed nothing: a failed result holding the error message of
// string message, for the user.
[[nodiscard]] CResultWMessages ChangeRefused(const std::string& title, unsigned message);
// ChangeRefused with the message that the cuts would lie beyond those lengths.
[[nodiscard]] CResultWMessages BeyondFileLimits(const std::string& title);

// A command that changes one cut (not a group or combination) by a copy: the first run changes a
// copy of the cut (Apply) and exchanges it with the cut inside its container; every later run,
// undo or redo, exchanges the two again. So undo puts back the very object the cut was, with every
// stored value as it was, whatever the setters do (normalise a rotation, clear the sizes of an
// undefined shape). A run fails, changing nothing, when the cut has left the document, when
// MayChange refuses the cut before the first run, when Apply refuses the change, or when the
// changed cut would lie beyond the lengths a file may hold (kept for the user: CCommand::Refuse).
// Hints as TellExchanged gives them (members false). The copy and the lists of the exchange are
// made before it: a run takes no memory once the cut has begun to change.
class CChangedCopyCommand : public CCommand
{
  public:
    bool Execute(bool silent) final;
    bool Unexecute(bool silent) final;

  protected:
    // cut: in the document.
    CChangedCopyCommand(CCommandTarget& document, CSharedPointerWContainer cut);

    // Whether the change may be made to the cut as it is before the first run; true here.
    [[nodiscard]] virtual bool MayChange(const CBaseCut& cut) const;
    // Makes the change on copy, a copy of the cut; false when it cannot be made.
    virtual bool Apply(CBaseCut& copy) const = 0;

    CCommandTarget& m_document;
    CSharedPointerWContainer m_cut;

  private:
    // The cut, as the exchange and the hint name it.
    CCutArray m_changed;
    // The state the cut does not have now, in a list of one: empty until the first run
    // succeeded.
    CCutArray m_other;
};

}  // namespace UNDO
