// The commands that change the structure of the cut tree: UNDO::CGroupCutsCommand (top-level
// cuts into a new group), UNDO::CExplodeGroupCommand (a top-level group dissolved into its
// members), UNDO::CCombineCutsCommand (top-level cuts into a boolean combination),
// UNDO::CUnCombineCutCommand (a top-level combination dissolved into its members) and
// UNDO::CChangeParentCommand (cuts moved from their parent — the top level, a group or a
// combination — to another one).
//
// Contract: the cuts given are in the document; the cuts of group, combine and uncombine are
// top-level cuts. Every run sends hint 0 unless silent. The group and the combination that the
// group and combine commands make live in a container the command creates once, so the
// selection and other commands may hold it over undo and redo; between an undo and the redo the
// command keeps the object (its name, settings and id) out of the document, so a redo brings
// back the very same group or combination. Explode and uncombine keep the dissolved object for
// the same reason. Undo puts every cut back at its former place, in its former order.
#pragma once

#include "commands/command.h"
#include "commands/commandtarget.h"
#include "cuts/basecut.h"
#include "cuts/cuttoolpathconfig.h"

#include <memory>
#include <vector>

namespace UNDO {

// "Group".
class CGroupCutsCommand final : public CCommand
{
  public:
    // cuts: top-level cuts, not empty; they become the members in this order.
    CGroupCutsCommand(CCommandTarget& document, CCutArray cuts);

    bool Execute(bool silent) override;
    bool Unexecute(bool silent) override;
    // The group's container (empty while the command is undone).
    [[nodiscard]] const CSharedPointerWContainer& GetGroup() const { return m_group; }

  private:
    CACutPosition m_positions;
    CCutArray m_cuts;
    CCommandTarget& m_document;
    CSharedPointerWContainer m_group;
    std::unique_ptr<CBaseCut> m_parked;
};

// "Explode" and the group's name. The members go to the end of the top-level list in member
// order; unless the group machines its members with their own tool paths, each member takes the
// group's configuration (holding tabs cleared) and gets its own back on undo.
class CExplodeGroupCommand final : public CCommand
{
  public:
    CExplodeGroupCommand(CCommandTarget& document, CSharedPointerWContainer group);

    bool Execute(bool silent) override;
    bool Unexecute(bool silent) override;

  private:
    // Exchanges the member's configuration with config.
    static void ExchangeConfig(CBaseCut& member, CCutToolPathConfig& config);

    // Between a run and its undo: the members' own configurations, while the members machine
    // with the group's (none when the group machines its members with their own tool paths).
    std::vector<CCutToolPathConfig> m_memberConfigs;
    CCutArray m_members;
    CCommandTarget& m_document;
    CSharedPointerWContainer m_group;
    int m_groupIndex = -1;
};

// "<first target> <operator> <operand>": the operator "-", "Intersection" or "+", the operand
// the first operand's name (the second target's without operands) for two cuts, "Multiple Cuts"
// for more. An open line among the targets is closed by the combination's area (its ends are
// joined by a straight edge); the user is asked to agree to that before the command is recorded
// (PrepareRun), and nothing runs on No. On the first run a combination whose area is empty is
// refused, the cuts back in place, and the user is told (CCommand::Refuse); so is one whose
// boolean operation failed, with that reason, and so are cuts holding more drill holes than a
// combination takes (cuts/drillholelimits.h), before anything is built. A redo repeats the step
// as it was done, whatever changed outside the history since (a narrower tool in the library):
// the combination comes back, not combined or empty when that change made it so. A run that
// throws while the area is made (memory running out) puts the cuts back before the exception
// goes on.
class CCombineCutsCommand final : public CCommand
{
  public:
    // targets not empty; targets and operands together at least two cuts, none twice; type a
    // CBooleanOps operation code (0 subtract, 1 intersection, 2 add).
    CCombineCutsCommand(CCommandTarget& document, CCutArray targets, CCutArray operands, int type);

    bool PrepareRun() override;
    bool Execute(bool silent) override;
    bool Unexecute(bool silent) override;
    // The combination's container (empty while the command is undone).
    [[nodiscard]] const CSharedPointerWContainer& GetCombination() const { return m_combination; }

  private:
    // Puts the combination (the parked one again, or a new one) into its container with the
    // members; answers whether its area is empty. Memory that ran out while the area was made
    // is passed on (std::bad_alloc).
    bool MakeCombination();
    // Puts every cut back at its former place.
    void RestoreCuts();
    // Takes the combination object out of its container and keeps it, without members (nothing
    // when the container holds none).
    void ParkCombination();

    CACutPosition m_positions;
    CCutArray m_targets;
    CCutArray m_operands;
    CCommandTarget& m_document;
    CSharedPointerWContainer m_combination;
    int m_combineType;
    std::unique_ptr<CBaseCut> m_parked;
    CFirstRun m_firstRun;
};

// "Uncombine" and the combination's name. The members (targets, then operands) go to the end of
// the top-level list; the combination keeps its member lists for the undo. A combination whose
// members earlier steps took away (Remove Small Cuts, Delete, Change Group) leaves the list alone,
// and its undo puts it back in its place as it is.
class CUnCombineCutCommand final : public CCommand
{
  public:
    CUnCombineCutCommand(CCommandTarget& document, CSharedPointerWContainer combination);

    bool Execute(bool silent) override;
    bool Unexecute(bool silent) override;

  private:
    CACutPosition m_positions;
    CCommandTarget& m_document;
    CSharedPointerWContainer m_combination;
};

// "Change Group" and the cut's name, or "Cuts" for several. The cuts leave the parent the first
// cut had when the command was made and go to the end of the new parent (an empty container: the
// top level), in the command's order at the top level and by their former order inside a group
// or combination. Every cut is checked, in each direction: a run fails, changing nothing, when a
// cut is not in the parent the move starts from (cuts of several parents, a cut moved since),
// when a cut is given twice, when the cuts would move to the parent they have, or into
// themselves or one of their own members, or when the destination left the document; and its
// first run is refused, naming it, when the move would give a combination more drill holes than
// it held and than one combination may (cuts/combinationholes.h); a redo repeats the move.
class CChangeParentCommand final : public CCommand
{
  public:
    // cuts share one parent; newParent is empty or a group or combination in the document.
    CChangeParentCommand(CCommandTarget& document, CSharedPointerWContainer newParent,
                         CCutArray cuts);

    bool Execute(bool silent) override;
    bool Unexecute(bool silent) override;

  private:
    bool MoveCuts(bool back);
    // Puts the cuts of positions back at their recorded places at the top level (parent empty),
    // or into parent, appended or at their recorded places (cuts from the top level or a group
    // join a combination as targets). All or none; putting cuts back into the parent they left
    // in the run takes no memory.
    void Join(const CSharedPointerWContainer& parent, CACutPosition& positions, bool append);

    CSharedPointerWContainer m_newParent;
    CSharedPointerWContainer m_oldParent;
    CCutArray m_cuts;
    CACutPosition m_positions;
    CCommandTarget& m_document;
    CFirstRun m_firstRun;
};

}  // namespace UNDO
