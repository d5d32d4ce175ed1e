// Seeded property test of the whole history: any sequence of commands, undone step by step,
// gives back the document's exact file text, and redone gives the edited text again.
#include "commands/attributecommands.h"
#include "commands/cutcommands.h"
#include "commands/layercommands.h"
#include "commands/reordercutcommand.h"
#include "core/xmlmarkup.h"
#include "documentfixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>

using namespace DOCUMENT_TEST;

namespace {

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

    template <class T>
    const T& Pick(const std::vector<T>& from)
    {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
    }
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }

    // A random command on the current document; null when the document offers no operand.
    std::unique_ptr<UNDO::CCommand> RandomCommand()
    {
        const CCutArray cuts = AllCuts();
        const int layers = static_cast<int>(document.GetLayers().size());
        switch (Below(10)) {
        case 0:
            return std::make_unique<UNDO::CCreateCutCommand>(
                document, MakeCircle(Below(8), Below(6), 0.25 + Below(4) * 0.25,
                                     "new " + std::to_string(Below(100))));
        case 1:
            if (cuts.empty()) return nullptr;
            return std::make_unique<UNDO::CDeleteCutCommand>(document, CCutArray{Pick(cuts)});
        case 2:
            if (cuts.empty()) return nullptr;
            return std::make_unique<UNDO::CRenameCutCommand>(
                document, Pick(cuts), Below(4) == 0 ? "" : "r" + std::to_string(Below(50)));
        case 3:
            if (cuts.empty()) return nullptr;
            return std::make_unique<UNDO::CChangeCutColorCommand>(
                document, CCutArray{Pick(cuts)}, Below(3) == 0 ? -1 : Below(0xFFFFFF));
        case 4:
            if (document.GetCutList().empty()) return nullptr;
            return std::make_unique<UNDO::CChangeCutLayerCommand>(
                document,
                CCutArray{
                    Pick(CCutArray(document.GetCutList().begin(), document.GetCutList().end()))},
                Below(layers));
        case 5: {
            if (cuts.empty()) return nullptr;
            const CSharedPointerWContainer cut = Pick(cuts);
            if (!cut->GetCut()->CanBeFilled()) return nullptr;
            return std::make_unique<UNDO::CChangeCutFilledCommand>(document, cut,
                                                                   !cut->GetCut()->IsFilled());
        }
        case 6:
            return std::make_unique<UNDO::CNewLayerCommand>(document,
                                                            CLayer(static_cast<unsigned>(layers)));
        case 7:
            if (Below(2) == 0) return std::make_unique<UNDO::CLayerLock>(document, Below(layers));
            return std::make_unique<UNDO::CLayerVisible>(document, Below(layers));
        case 8: {
            if (layers < 3) return nullptr;
            const int layer = 1 + Below(layers - 1);
            int replacement = Below(2) == 0 ? -1 : 1 + Below(layers - 1);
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
        document.AddCut(MakeGroup({MakeCircle(0, 4, 1, "m1"), MakeCircle(2, 4, 1, "m2"),
                                   MakeCircle(4, 4, 0.5, "m3")},
                                  "g"),
                        -1);
        const std::string original = XmlOf(document);

        int recorded = 0;
        for (int step = 0; step < 60; ++step) {
            std::unique_ptr<UNDO::CCommand> command = RandomCommand();
            if (command != nullptr &&
                document.GetCommandManager().DoCommand(std::move(command), Below(2) == 0))
                ++recorded;
        }
        ASSERT_EQ(document.GetCommandManager().GetUndoCount(), recorded);
        ASSERT_GT(recorded, 20);
        const std::string edited = XmlOf(document);

        for (int step = 0; step < recorded; ++step)
            document.UndoRedo(true, 1);
        EXPECT_EQ(document.GetCommandManager().GetUndoCount(), 0) << "no step failed on undo";
        EXPECT_EQ(XmlOf(document), original);
        document.UndoRedo(false, recorded);
        EXPECT_EQ(document.GetCommandManager().GetUndoCount(), recorded);
        EXPECT_EQ(XmlOf(document), edited);
        document.GetCommandManager().Clear();
    }
}

}  // namespace
