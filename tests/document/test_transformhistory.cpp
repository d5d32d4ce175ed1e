// Seeded property test: any sequence of moves, turns, resizes, reflections, alignments, edits and
// tool-path changes, mixed with creations and deletions, undone step by step gives back the
// document's exact file text, and redone gives the edited text again.
#include "commands/aligncommands.h"
#include "commands/cutcommands.h"
#include "commands/pointcommands.h"
#include "commands/toolpathcommands.h"
#include "commands/transformcommands.h"
#include "mixedcutsfixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>

using namespace DOCUMENT_TEST;

namespace {

// Builds random commands against the inherited document and checks that its history is reversible.
// For each step RandomCommand asks Operands for cuts and wraps them in one command, or returns
// null when the draw has nothing to act on. The test passes the command to Do and counts those it
// accepts, and that count then drives the undo and redo. All choices draw from the one generator,
// so adding or removing a draw changes every later step of a seed.
class TransformHistory : public CMixedCutsTest
{
  protected:
    // Gives 0 to n - 1, so n must be at least 1: the distribution needs its low bound not above
    // its high one.
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
    double Between(double low, double high)
    {
        return std::uniform_real_distribution<double>(low, high)(random);
    }

    // Some defined top-level cuts in random order, or one member of a group.
    CCutArray Operands(std::size_t atLeast)
    {
        CCutArray top;
        for (const CSharedPointerWContainer& cut : document.GetCutList())
            if (cut->GetCut()->IsDefined()) top.push_back(cut);
        std::shuffle(top.begin(), top.end(), random);
        // Only single-cut requests try a group, one time in four; when no cut has members the code
        // falls through to the top-level choice.
        if (atLeast == 1 && Below(4) == 0) {
            for (const CSharedPointerWContainer& cut : top) {
                CCutArray members;
                cut->GetCut()->GetChildren(members, true);
                if (!members.empty())
                    return {
                        members[static_cast<std::size_t>(Below(static_cast<int>(members.size())))]};
            }
        }
        // Must come before the resize, whose unsigned subtraction would wrap if there were fewer
        // cuts than asked for.
        if (top.size() < atLeast) return {};
        // With 5 cuts and atLeast 2, Below(4) adds 0 to 3, so 2 to 5 of the shuffled cuts stay.
        top.resize(atLeast +
                   static_cast<std::size_t>(Below(static_cast<int>(top.size() - atLeast) + 1)));
        return top;
    }

    std::unique_ptr<UNDO::CCommand> RandomCommand()
    {
        using namespace UNDO;
        const CCutArray cuts = Operands(1);
        if (cuts.empty()) return nullptr;
        const CDPoint2D point(Between(-5, 5), Between(-5, 5));
        switch (Below(10)) {
        case 0:
            return std::make_unique<CTranslateCutCommand>(
                document, cuts, CDDelta2D(Between(-2, 2), Between(-2, 2)));
        case 1:
            return std::make_unique<CRotateCutCommand>(document, cuts, Between(-3, 3), point);
        case 2:
            return std::make_unique<CResizeCutCommand>(document, cuts, Between(0.5, 2),
                                                       Between(0.5, 2), point);
        case 3: {
            const auto reflection = static_cast<EReflection>(Below(6));
            if (reflection == EReflection::FlipLine || reflection == EReflection::MirrorLine)
                return std::make_unique<CReflectCutsCommand>(document, cuts, reflection,
                                                             CDLine2D(point, CDPoint2D()));
            return std::make_unique<CReflectCutsCommand>(document, cuts, reflection, point);
        }
        case 4: {
            // A fresh draw, because the cuts above may be a single one or a group member, while
            // asking for two yields top-level cuts only.
            const CCutArray several = Operands(2);
            if (several.empty()) return nullptr;
            return std::make_unique<CAlignCutsCommand>(document, several,
                                                       static_cast<EAlignment>(Below(9)));
        }
        case 5:
            return std::make_unique<CAlignCutsOnPartCommand>(document, cuts,
                                                             static_cast<ECentring>(Below(3)));
        case 6: {
            // This check precedes the edit because the cut is changed directly below; returning
            // null after that would leave a change no command records.
            if (AsParentCut(cuts.front()) != nullptr) return nullptr;
            // The command is made before the cut moves and told afterwards, so the two calls
            // bracket the change.
            auto edit = std::make_unique<CEditCutCommand>(document, cuts.front());
            cuts.front()->GetCut()->Translate(CDDelta2D(Between(-1, 1), Between(-1, 1)), true);
            edit->SetEditFinished();
            return edit;
        }
        case 7:
            // Passes the opposite of the present setting, so the command has something to change.
            return std::make_unique<CChangeCutToolPathTabHoldersCommand>(
                document, cuts.front(), !cuts.front()->GetCut()->GetToolPathConfig().GetUseTabs());
        case 8:
            return std::make_unique<CDeleteCutCommand>(document, CCutArray{cuts.front()});
        default:
            return std::make_unique<CCreateCutCommand>(
                document, MakeCircle(Between(-5, 5), Between(-5, 5), Between(0.2, 1), "new"));
        }
    }

    std::mt19937 random;
};

TEST_F(TransformHistory, UndoAllGivesBackTheFileAndRedoAllTheEditedFile)
{
    for (const std::uint32_t seed : {1U, 5U, 42U, 777U, 2026U}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        // Reseeding for each seed makes its sequence independent of the seeds run before it.
        random.seed(seed);
        Build();
        const std::string original = XmlOf(document);
        int recorded = 0;
        for (int step = 0; step < 50; ++step) {
            std::unique_ptr<UNDO::CCommand> command = RandomCommand();
            // Null and refused commands are not counted, so recorded can stay below 50.
            if (command != nullptr && Do(std::move(command), Below(2) == 0)) ++recorded;
        }
        ASSERT_EQ(document.GetCommandManager().GetUndoCount(), recorded);
        // Keeps the test from passing on a nearly empty history.
        ASSERT_GT(recorded, 30);
        const std::string edited = XmlOf(document);
        // Undo goes one step per call, while the redo below takes all steps in a single call, so
        // both ways are covered.
        for (int step = 0; step < recorded; ++step)
            document.UndoRedo(true, 1);
        EXPECT_EQ(document.GetCommandManager().GetRedoCount(), recorded) << "no undo failed";
        EXPECT_TRUE(SameText(XmlOf(document), original));
        document.UndoRedo(false, recorded);
        EXPECT_EQ(document.GetCommandManager().GetUndoCount(), recorded);
        EXPECT_TRUE(SameText(XmlOf(document), edited));
        // Leaves no old entries to upset the next seed's comparison of the undo count with
        // recorded.
        document.GetCommandManager().Clear();
    }
}

}  // namespace
