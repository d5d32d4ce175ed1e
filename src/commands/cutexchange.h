// The steps shared by the commands that exchange cuts with stored copies inside their containers
// (turning, resizing and flipping cuts, and the edits an editor makes on a cut's points): the
// exchange itself, which keeps the document's registry true when the exchanged cuts have members,
// the repair of a selection that held members the exchange took out of the document, and the
// hint that follows.
//
// Contract: every cut and copy sits in a container; an exchanged cut stays wherever its container
// is held (the document's list, a group, the selection, an editor), only the object inside
// changes. User-interface thread only.
#pragma once

#include "commands/commandtarget.h"

namespace UNDO {

// Exchanges, index by index, the cut held by each container of cuts with the cut held by the
// container of the same index of copies (both arrays equally long). With members set, each cut
// leaves the registry with its members before the exchange and enters it with its new members
// after, because a copied group holds copies of the members, not the members themselves.
void ExchangeCuts(CCommandTarget& document, const CCutArray& cuts, const CCutArray& copies,
                  bool members);

// When a selected cut is no longer in the document (a member of an exchanged group), the selection
// becomes the cuts open in an editor, without hints. True when the selection was rebuilt.
bool RepairSelection(CCommandTarget& document);

// Repairs the selection and, unless silent, tells the views: hint 0 without cuts after a repair,
// hint 0 with the cuts when members were exchanged, else hint 2 with the cuts.
void TellExchanged(CCommandTarget& document, const CCutArray& cuts, bool members, bool silent);

}  // namespace UNDO
