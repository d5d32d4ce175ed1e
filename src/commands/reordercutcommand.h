// UNDO::CReorderCutCommand: gives the document's top-level cuts, or the members of one group, a
// new order. Undo and redo exchange the order held with the current one, so the command owns no
// cut and keeps only the order the other direction restores. It fails, changing nothing, when the
// level no longer holds exactly the cuts of the order (cuts were added or removed meanwhile).
#pragma once

#include "commands/command.h"
#include "commands/commandtarget.h"

namespace UNDO {

class CReorderCutCommand final : public CCommand
{
  public:
    // order: the new order of two or more cuts, all top-level cuts or all members of one group.
    // "ReOrder" and "Cuts" for top-level cuts, or the group's name.
    CReorderCutCommand(CCommandTarget& document, CCutList order);

    bool Execute(bool silent) override;
    bool Unexecute(bool silent) override;

  private:
    // Applies the held order to its level and keeps the previous one; false when refused.
    bool Exchange(bool silent);

    CCommandTarget& m_document;
    CCutList m_order;
};

}  // namespace UNDO
