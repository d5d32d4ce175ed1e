// Creating and deleting cuts, and the attribute commands, run through the document's history.
#include "commands/attributecommands.h"
#include "commands/cutcommands.h"
#include "cuts/combinedcut.h"
#include "documentfixture.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace DOCUMENT_TEST;

namespace {

// Each test fills a document, sends commands through its command manager and checks the cuts after
// the run and after undo. The tests keep their own shared handles to the cuts, so a cut can still
// be examined or looked up once it has left the document. Changes made directly on a cut or the
// document are set-up and add no undo step.
class CutCommands : public CDocumentTest
{
  protected:
    // Hands the command over to the manager. False means it was refused or had nothing to change.
    bool Do(std::unique_ptr<UNDO::CCommand> command)
    {
        return document.GetCommandManager().DoCommand(std::move(command), false);
    }
    // Counts from the front of the current list, so a position is good only until the list
    // changes. The index must be below the number of cuts, as std::next does not check.
    CSharedPointerWContainer At(int index) const
    {
        return *std::next(document.GetCutList().begin(), index);
    }
};

TEST_F(CutCommands, CreateAddsAtTheEndAndUndoRemoves)
{
    // With a cut already there, adding at the end can be told from adding at the front.
    AddCircle(0, 1, "old");
    const CSharedPointerWContainer cut = MakeCircle(1, 1, 1, "new");
    ASSERT_TRUE(Do(std::make_unique<UNDO::CCreateCutCommand>(document, cut)));
    EXPECT_EQ(document.GetCommandManager().GetUndoName(0), "Create new");
    EXPECT_EQ(NamesOf(document.GetCutList()), (std::vector<std::string>{"old", "new"}));
    document.UndoRedo(true, 1);
    EXPECT_FALSE(document.IsCutInDocument(cut));
    // Compares the whole list of hints, so an extra one or a different order fails too.
    EXPECT_EQ(view.hints, (std::vector<int>{6, 7}));
}

TEST_F(CutCommands, DeleteRestoresTheFormerOrder)
{
    for (int i = 0; i < 8; ++i)
        AddCircle(i, 1, std::to_string(i));
    const std::vector<std::string> before = NamesOf(document.GetCutList());
    // Deliberately out of order and including the last cut. Putting them back in this order at
    // their old positions would go wrong: 4 at position 4 of 0, 2, 3, 5, 6 lands behind 5. Going
    // upwards, 1, 4, 7, gives the old order.
    const CCutArray doomed{At(4), At(1), At(7)};
    ASSERT_TRUE(Do(std::make_unique<UNDO::CDeleteCutCommand>(document, doomed)));
    EXPECT_EQ(document.GetCommandManager().GetUndoName(0), "Delete Cuts");
    EXPECT_EQ(NamesOf(document.GetCutList()), (std::vector<std::string>{"0", "2", "3", "5", "6"}));
    // Cleared as after a save, so that only the undo can set it again.
    document.SetModifiedFlag(false);
    document.UndoRedo(true, 1);
    EXPECT_EQ(NamesOf(document.GetCutList()), before);
    EXPECT_TRUE(document.IsModified()) << "an undone deletion after a save must be saved";
    // A second round, to show that the redo leaves the command able to restore the order once
    // more.
    document.UndoRedo(false, 1);
    document.UndoRedo(true, 1);
    EXPECT_EQ(NamesOf(document.GetCutList()), before);
}

TEST_F(CutCommands, DeleteInsideParentsKeepsTheCombinationsTargets)
{
    const CSharedPointerWContainer target = MakeCircle(0, 0, 2, "target");
    const CSharedPointerWContainer hole = MakeCircle(0, 0, 1, "hole");
    CSharedPointerWContainer combination;
    CCombinedCut::CreateIn(combination, {target}, {hole}, 0);
    document.AddCut(combination, -1);
    // The combination needs its target, so the command is refused and the cut stays.
    EXPECT_FALSE(Do(std::make_unique<UNDO::CDeleteCutCommand>(document, CCutArray{target})));
    EXPECT_EQ(services->shownErrors.size(), 1U) << "the combination says why";
    EXPECT_TRUE(document.IsCutInDocument(target));

    const CSharedPointerWContainer m1 = MakeCircle(0, 5, 1, "m1");
    const CSharedPointerWContainer m2 = MakeCircle(2, 5, 1, "m2");
    const CSharedPointerWContainer m3 = MakeCircle(4, 5, 1, "m3");
    // The cut deleted below is the middle member, so an undo that appended it would give m1, m3,
    // m2 and fail.
    const CSharedPointerWContainer group = MakeGroup({m1, m2, m3}, "g");
    document.AddCut(group, -1);
    // Selected first, because deletion must also take the cut out of the selection.
    document.SelectCut(m2, true, false);
    ASSERT_TRUE(Do(std::make_unique<UNDO::CDeleteCutCommand>(document, CCutArray{m2})));
    EXPECT_FALSE(document.IsCutInDocument(m2));
    EXPECT_TRUE(document.GetSelectedCuts().empty());
    document.UndoRedo(true, 1);
    EXPECT_TRUE(document.IsCutInDocument(m2));
    EXPECT_EQ(NamesOf(dynamic_cast<const CGroupCut*>(group->GetCut())->GetMemberList()),
              (std::vector<std::string>{"m1", "m2", "m3"}));
}

TEST_F(CutCommands, AttributeCommandsApplyAndRestore)
{
    // Gives the document a layer numbered 2 for the first circle.
    document.GetLayers().push_back(CLayer(2));
    const CSharedPointerWContainer cut = AddCircle(0, 2, "Name");
    const CSharedPointerWContainer unnamed = AddCircle(1, 1, "");
    unnamed->GetCut()->SetColor(0x123456);

    EXPECT_FALSE(Do(std::make_unique<UNDO::CRenameCutCommand>(document, cut, "Name")))
        << "the same name changes nothing and is not recorded";
    ASSERT_TRUE(Do(std::make_unique<UNDO::CRenameCutCommand>(document, cut, "")));
    EXPECT_EQ(cut->GetCut()->GetName(false), "Circle") << "the kind's default name";
    // The command takes a position in the layer list, not a layer number: position 0 is the layer
    // numbered 1.
    ASSERT_TRUE(Do(std::make_unique<UNDO::CChangeCutLayerCommand>(document, CCutArray{cut}, 0)));
    EXPECT_EQ(cut->GetCut()->GetLayer(), 1);
    ASSERT_TRUE(Do(std::make_unique<UNDO::CChangeCutColorCommand>(document, CCutArray{unnamed},
                                                                  CBaseCut::NO_COLOR)));
    EXPECT_EQ(unnamed->GetCut()->GetColor(), CBaseCut::NO_COLOR);
    ASSERT_TRUE(Do(std::make_unique<UNDO::CChangeCutColorCommand>(document, CCutArray{unnamed},
                                                                  CBaseCut::NO_COLOR)))
        << "the same colour again is a step";
    // The rename, the layer change and both colour changes; the refused rename is not counted.
    EXPECT_EQ(document.GetCommandManager().GetUndoCount(), 4);

    document.UndoRedo(true, 4);
    EXPECT_EQ(cut->GetCut()->GetName(false), "Name");
    EXPECT_EQ(cut->GetCut()->GetLayer(), 2);
    EXPECT_EQ(unnamed->GetCut()->GetColor(), 0x123456);

    const std::string unnamedName = unnamed->GetCut()->GetName(false);
    struct CCase
    {
        std::unique_ptr<UNDO::CCommand> command;
        std::string name;
    };
    // These commands are only built, never run, so their names must be ready from construction.
    // One cut gives its own name, several give "Cuts".
    CCase cases[] = {
        {std::make_unique<UNDO::CChangeCutColorCommand>(document, CCutArray{cut}, 1),
         "Change Color Name"},
        {std::make_unique<UNDO::CChangeCutLayerCommand>(document, CCutArray{cut, unnamed}, 1),
         "Layer Cuts"},
        {std::make_unique<UNDO::CChangeCutFilledCommand>(document, cut, true), "Filled Name"},
        {std::make_unique<UNDO::CChangeCutFilledCommand>(document, cut, false), "UnFilled Name"},
    };
    // By reference, since a case owns its command and cannot be copied.
    for (const CCase& c : cases)
        EXPECT_EQ(c.command->GetName(), c.name);
}

TEST_F(CutCommands, FilledChangeOfAGroupRestoresEveryMembersOwnFlag)
{
    const CSharedPointerWContainer filled = MakeCircle(0, 0, 1, "f");
    const CSharedPointerWContainer empty = MakeCircle(3, 0, 1, "e");
    // The members start with opposite flags, so an undo that gave the whole group one value would
    // fail for one of them.
    filled->GetCut()->SetFilled(true);
    empty->GetCut()->SetFilled(false);
    const CSharedPointerWContainer group = MakeGroup({filled, empty}, "g");
    document.AddCut(group, -1);
    ASSERT_TRUE(Do(std::make_unique<UNDO::CChangeCutFilledCommand>(document, group, true)));
    // Filling the group reaches its members, not just the group itself.
    EXPECT_TRUE(empty->GetCut()->IsFilled());
    document.UndoRedo(true, 1);
    EXPECT_TRUE(filled->GetCut()->IsFilled());
    EXPECT_FALSE(empty->GetCut()->IsFilled());
    EXPECT_FALSE(Do(std::make_unique<UNDO::CChangeCutFilledCommand>(document, filled, true)))
        << "a single cut that is filled already";
}

}  // namespace
