// Seeded property tests of the whole history: any sequence of commands, undone step by step,
// gives back the document's exact file text, and redone gives the edited text again; and a
// history in which combinations lose every member (Remove Small Cuts, Delete, Change Group) and
// are then uncombined undoes and redoes every step, at any moment, without dropping one.
#include "commands/attributecommands.h"
#include "commands/cutcommands.h"
#include "commands/groupcommands.h"
#include "commands/layercommands.h"
#include "commands/removesmallcutscommand.h"
#include "commands/reordercutcommand.h"
#include "core/xmlmarkup.h"
#include "cuts/basecutwithchildren.h"
#include "cuts/combinedcut.h"
#include "documentfixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>
#include <string>

using namespace DOCUMENT_TEST;

namespace {

// Drives a document with commands drawn from one seeded generator and compares its saved text at
// both ends of the history. Each test reseeds the generator, rebuilds a small document and draws
// operands from what the document holds at that moment, so a command has to be run before the next
// one is drawn. The first test draws from RandomCommand and undoes only after the last step; the
// second draws from EmptyingCommand and mixes undo and redo between the steps. Draws that find no
// operand give null and the step is passed over.
std::string XmlOf(const CMirvexDoc& document)
{
    std::string markup;
    (void)document.SaveToXml(markup);
    return markup;
}

class HistoryProperty : public CDocumentTest
{
  protected:
    // Every cut of the document: the top-level cuts and their members.
    CCutArray AllCuts() const { return AllCutsOf(document); }

    // The list must not be empty: size() - 1 would wrap around to a huge upper bound. The result
    // refers into the list, so a caller that passes a temporary has to copy the element within the
    // same expression.
    template <class T>
    const T& Pick(const std::vector<T>& from)
    {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
    }
    // Gives 0 to n - 1, so n has to be at least 1.
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }

    // A random command on the current document; null when the document offers no operand.
    std::unique_ptr<UNDO::CCommand> RandomCommand()
    {
        const CCutArray cuts = AllCuts();
        const int layers = static_cast<int>(document.GetLayers().size());
        // Nine kinds have their own case and a draw of 9 falls to the default, the reorder.
        switch (Below(10)) {
        case 0:
            // C++ does not fix the order in which these arguments are evaluated, so one seed may
            // give other circles with another compiler. The third value runs from 0.25 to 1.0 in
            // steps of 0.25.
            return std::make_unique<UNDO::CCreateCutCommand>(
                document, MakeCircle(Below(8), Below(6), 0.25 + Below(4) * 0.25,
                                     "new " + std::to_string(Below(100))));
        case 1:
            if (cuts.empty()) return nullptr;
            return std::make_unique<UNDO::CDeleteCutCommand>(document, CCutArray{Pick(cuts)});
        case 2:
            if (cuts.empty()) return nullptr;
            // One draw in four gives an empty name. The others come from only 50 names, so two
            // cuts may end up with the same one.
            return std::make_unique<UNDO::CRenameCutCommand>(
                document, Pick(cuts), Below(4) == 0 ? "" : "r" + std::to_string(Below(50)));
        case 3:
            if (cuts.empty()) return nullptr;
            // One draw in three passes -1, which the other branch cannot give: it runs from 0 to
            // 0xFFFFFE.
            return std::make_unique<UNDO::CChangeCutColorCommand>(
                document, CCutArray{Pick(cuts)}, Below(3) == 0 ? -1 : Below(0xFFFFFF));
        case 4:
            // Draws from the document's own list and not from AllCuts, so members of groups are
            // not picked here. The list is copied because Pick takes a vector.
            if (document.GetCutList().empty()) return nullptr;
            return std::make_unique<UNDO::CChangeCutLayerCommand>(
                document,
                CCutArray{
                    Pick(CCutArray(document.GetCutList().begin(), document.GetCutList().end()))},
                Below(layers));
        case 5: {
            if (cuts.empty()) return nullptr;
            const CSharedPointerWContainer cut = Pick(cuts);
            // AllCuts also offers cuts that cannot be filled. For the others the flag is turned
            // over, so the command asks for a real change.
            if (!cut->GetCut()->CanBeFilled()) return nullptr;
            return std::make_unique<UNDO::CChangeCutFilledCommand>(document, cut,
                                                                   !cut->GetCut()->IsFilled());
        }
        case 6:
            // The current count serves as the new layer's number: with three layers it is 3.
            return std::make_unique<UNDO::CNewLayerCommand>(document,
                                                            CLayer(static_cast<unsigned>(layers)));
        case 7:
            if (Below(2) == 0) return std::make_unique<UNDO::CLayerLock>(document, Below(layers));
            return std::make_unique<UNDO::CLayerVisible>(document, Below(layers));
        case 8: {
            if (layers < 3) return nullptr;
            // Layer 0 is never drawn for deletion. With three layers both numbers come from 1 and
            // 2.
            const int layer = 1 + Below(layers - 1);
            int replacement = Below(2) == 0 ? -1 : 1 + Below(layers - 1);
            // The two draws are independent and may agree. The deleted layer cannot take over its
            // own cuts, so 2 replaced by 2 becomes 2 without a replacement.
            if (replacement == layer) replacement = -1;
            return std::make_unique<UNDO::CLayerDelete>(document, layer, replacement);
        }
        default: {
            if (document.GetCutList().size() < 2) return nullptr;
            CCutArray order(document.GetCutList().begin(), document.GetCutList().end());
            std::shuffle(order.begin(), order.end(), random);
            return std::make_unique<UNDO::CReorderCutCommand>(document,
                                                              CCutList(order.begin(), order.end()));
        }
        }
    }

    // --- combinations that lose their members --------------------------------------------------
    // A small filled circle: every cut Remove Small Cuts takes at kCleanArea.
    static constexpr double kCleanArea = 0.02;
    CSharedPointerWContainer SmallCircle(double x, double y, const std::string& name)
    {
        // Even with 0.06 taken as the radius the area is about 0.0113, which is below kCleanArea.
        CSharedPointerWContainer circle = MakeCircle(x, y, 0.06, name);
        circle->GetCut()->SetFilled(true);
        return circle;
    }
    // A combination of three small filled circles of each kind of operation, not filled, so that
    // Remove Small Cuts empties it and keeps it; the subtraction's target is a large circle.
    void AddCombinations()
    {
        const int operations[] = {CBooleanOps::OPERATION_ADD, CBooleanOps::OPERATION_ADD,
                                  CBooleanOps::OPERATION_SUBTRACT,
                                  CBooleanOps::OPERATION_INTERSECTION};
        double x = -4;
        for (const int operation : operations) {
            // x runs through -4, -2, 0 and 2, so the names are k0, k2, k4 and k6. Members add a
            // letter to them, which tells them apart in the saved text.
            const std::string name = "k" + std::to_string(static_cast<int>(x + 4));
            const CSharedPointerWContainer first = operation == CBooleanOps::OPERATION_SUBTRACT
                                                       ? MakeCircle(x, 2, 1, name + "t")
                                                       : SmallCircle(x, 2, name + "a");
            // Starts out holding no cut; CreateIn puts the combination into it. The second circle
            // lies 0.05 from the first target's centre and the third 0.05 from the second.
            CSharedPointerWContainer combination{std::unique_ptr<CBaseCut>{}};
            CCombinedCut::CreateIn(
                combination, {first},
                {SmallCircle(x + 0.05, 2, name + "b"), SmallCircle(x + 0.05, 2.05, name + "c")},
                operation)
                .SetName(name);
            combination->GetCut()->SetFilled(false);
            combination->GetCut()->AssignNewGUID();
            document.AddCut(combination, -1);
            x += 2;
        }
    }
    // Combinations nested in others are found too. An emptied combination stays in the document,
    // so a caller that goes on to pick a member has to ask for those with members; uncombining
    // takes the empty ones as well.
    CCutArray Combinations(bool withMembersOnly) const
    {
        CCutArray found;
        for (const CSharedPointerWContainer& cut : AllCuts()) {
            const auto* combination = dynamic_cast<const CCombinedCut*>(cut->GetCut());
            if (combination != nullptr && (!withMembersOnly || !combination->GetMembers().empty()))
                found.push_back(cut);
        }
        return found;
    }
    // A random step that takes members out of combinations or dissolves them; null when the
    // document offers no operand.
    std::unique_ptr<UNDO::CCommand> EmptyingCommand()
    {
        switch (Below(6)) {
        case 0:
            return std::make_unique<UNDO::CRemoveSmallCutsCommand>(document, kCleanArea);
        // Two of the six draws lead here, so taking out a single member is twice as likely as each
        // other step.
        case 1:
        case 2: {
            const CCutArray combinations = Combinations(true);
            if (combinations.empty()) return nullptr;
            // Cannot be empty, as only combinations with members were asked for. Pick relies on
            // that in the next statement.
            const CCutArray members = AsParentCut(Pick(combinations))->GetMembers();
            const CCutArray taken{Pick(members)};
            if (Below(2) == 0) return std::make_unique<UNDO::CDeleteCutCommand>(document, taken);
            // The empty pointer stands for no parent: the member leaves its combination but is not
            // deleted.
            return std::make_unique<UNDO::CChangeParentCommand>(document,
                                                                CSharedPointerWContainer(), taken);
        }
        case 3: {
            CCutArray top;
            // Keeps only combinations that are no member of another cut.
            for (const CSharedPointerWContainer& cut : Combinations(false))
                if (cut->GetCut()->GetParent().IsNull()) top.push_back(cut);
            if (top.empty()) return nullptr;
            return std::make_unique<UNDO::CUnCombineCutCommand>(document, Pick(top));
        }
        case 4: {
            const CCutList& list = document.GetCutList();
            if (list.size() < 2) return nullptr;
            const CCutArray top(list.begin(), list.end());
            // Both are drawn from the whole list and may be the same cut, which cannot be combined
            // with itself. Either may be a combination already, and this is how nested ones come
            // about.
            const CSharedPointerWContainer target = Pick(top);
            const CSharedPointerWContainer operand = Pick(top);
            if (target == operand) return nullptr;
            return std::make_unique<UNDO::CCombineCutsCommand>(
                document, CCutArray{target}, CCutArray{operand}, CBooleanOps::OPERATION_ADD);
        }
        default:
            // Replaces the cuts that the other steps use up, so that later draws still find
            // something to combine.
            return std::make_unique<UNDO::CCreateCutCommand>(
                document,
                SmallCircle(Below(8) - 4, Below(6) - 3, "s" + std::to_string(Below(100))));
        }
    }

    // The numbers of mt19937 are fixed by the C++ standard, but those of the distributions and of
    // shuffle are not. A failing seed is sure to repeat only with the same standard library.
    std::mt19937 random;
};

TEST_F(HistoryProperty, UndoAllGivesBackTheFileAndRedoAllTheEditedFile)
{
    for (const std::uint32_t seed : {1U, 2U, 3U, 17U, 2024U, 65537U}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        random.seed(seed);
        document.ResetContents();
        document.SetPart(MakePart(10.0, 8.0));
        document.ResetLayers();
        document.GetLayers().push_back(CLayer(2));
        for (int i = 0; i < 5; ++i)
            AddCircle(i, 1 + i % 2, "c" + std::to_string(i));
        // Gives the commands a group with members to reach into, since AllCuts offers both.
        document.AddCut(MakeGroup({MakeCircle(0, 4, 1, "m1"), MakeCircle(2, 4, 1, "m2"),
                                   MakeCircle(4, 4, 0.5, "m3")},
                                  "g"),
                        -1);
        const std::string original = XmlOf(document);

        int recorded = 0;
        for (int step = 0; step < 60; ++step) {
            std::unique_ptr<UNDO::CCommand> command = RandomCommand();
            // A null command is tested first, so no further number is drawn for it. Only commands
            // that report success are counted.
            if (command != nullptr &&
                document.GetCommandManager().DoCommand(std::move(command), Below(2) == 0))
                ++recorded;
        }
        // Refused commands must leave no step behind, or the loop below would undo too few.
        ASSERT_EQ(document.GetCommandManager().GetUndoCount(), recorded);
        // Keeps the test from passing with hardly anything to undo: more than a third of the 60
        // draws have to succeed.
        ASSERT_GT(recorded, 20);
        const std::string edited = XmlOf(document);

        for (int step = 0; step < recorded; ++step)
            document.UndoRedo(true, 1);
        EXPECT_EQ(document.GetCommandManager().GetUndoCount(), 0) << "no step failed on undo";
        EXPECT_EQ(XmlOf(document), original);
        // Redone in a single call, where the undo went one step at a time, so both ways of calling
        // are used.
        document.UndoRedo(false, recorded);
        EXPECT_EQ(document.GetCommandManager().GetUndoCount(), recorded);
        EXPECT_EQ(XmlOf(document), edited);
        // The next seed compares the undo count with its own steps, so it has to start from an
        // empty history.
        document.GetCommandManager().Clear();
    }
}

// Each undo and redo, between steps or after all of them, moves exactly one step and tells the
// user nothing; undoing everything then gives the first text, and redoing everything the last.
TEST_F(HistoryProperty, EmptiedCombinationsUndoAndRedoEveryStep)
{
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        random.seed(seed);
        document.ResetContents();
        document.SetPart(MakePart(10.0, 8.0));
        document.ResetLayers();
        AddCombinations();
        document.AddCut(MakeCircle(3, -2, 1, "large"), -1);
        const std::string original = XmlOf(document);
        UNDO::CCommandManager& history = document.GetCommandManager();
        for (int step = 0; step < 40; ++step) {
            SCOPED_TRACE(testing::Message() << "step " << step);
            // Counts taken before the step, so that the checks can ask for a change of exactly
            // one.
            const int undo = history.GetUndoCount();
            const int redo = history.GetRedoCount();
            const std::size_t told = services->shownErrors.size();
            // One draw in four undoes, one redoes and two make a new command. With nothing to undo
            // or redo the step does nothing.
            switch (Below(4)) {
            case 0:
                if (undo == 0) break;
                history.Undo(Below(2) == 0);
                ASSERT_EQ(history.GetUndoCount(), undo - 1)
                    << "\"" << history.GetRedoName(0) << "\"";
                ASSERT_EQ(history.GetRedoCount(), redo + 1);
                ASSERT_EQ(services->shownErrors.size(), told)
                    << services->shownErrors.back().instruction;
                break;
            case 1:
                if (redo == 0) break;
                history.Redo(Below(2) == 0);
                ASSERT_EQ(history.GetUndoCount(), undo + 1)
                    << "\"" << history.GetUndoName(0) << "\"";
                ASSERT_EQ(history.GetRedoCount(), redo - 1);
                ASSERT_EQ(services->shownErrors.size(), told)
                    << services->shownErrors.back().instruction;
                break;
            default:
                // The result is not checked, because a command may be refused here. Whatever it
                // recorded is covered by the checks on the whole history below.
                if (std::unique_ptr<UNDO::CCommand> command = EmptyingCommand())
                    history.DoCommand(std::move(command), Below(2) == 0);
                break;
            }
        }
        const std::string last = XmlOf(document);
        // Some steps may still be undone at this point. With 12 done and 3 undone, undoing all
        // leaves 15 to redo, and redoing 12 of them returns to the text in last, not to the end of
        // the history.
        const int steps = history.GetUndoCount();
        const int undone = history.GetRedoCount();
        const std::size_t told = services->shownErrors.size();
        document.UndoRedo(true, steps);
        EXPECT_EQ(history.GetRedoCount(), undone + steps) << "no step was dropped";
        ASSERT_EQ(services->shownErrors.size(), told)
            << "no undo was refused: " << services->shownErrors.back().instruction;
        // Compared inside EXPECT_TRUE, so a failure does not print both texts in full.
        EXPECT_TRUE(XmlOf(document) == original) << "undo all";
        document.UndoRedo(false, steps);
        EXPECT_EQ(history.GetUndoCount(), steps) << "no step was dropped";
        EXPECT_TRUE(XmlOf(document) == last) << "redo all";
        history.Clear();
        // Stops at the first seed that fails, so the output is about that one only.
        if (HasFailure()) return;
    }
}

}  // namespace
