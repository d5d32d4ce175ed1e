// The layer commands run through the document's history.
#include "commands/layercommands.h"
#include "documentfixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace DOCUMENT_TEST;

namespace {

// Runs the lock, hide, new and delete layer commands against a real document and checks what each
// does to layers, cuts, selection and the current layer. Each command goes through the command
// manager, so UndoRedo can take back and repeat what Do has run. A refused command shows as false
// from Do. The fixture's view records the hints the document sends; its list grows until a test
// clears it, so the order of clearing and running matters.
class LayerCommands : public CDocumentTest
{
  protected:
    // Layers 0 to count - 1.
    void MakeLayers(unsigned count)
    {
        // Starts at the layers already there, so only missing ones are appended and each layer's
        // number equals its index. A document that already has enough layers is left as it is.
        for (unsigned n = static_cast<unsigned>(document.GetLayers().size()); n < count; ++n)
            document.GetLayers().push_back(CLayer(n));
    }
    bool Do(std::unique_ptr<UNDO::CCommand> command)
    {
        return document.GetCommandManager().DoCommand(std::move(command), false);
    }
    std::vector<int> LayersOfCuts() const
    {
        std::vector<int> layers;
        for (const CSharedPointerWContainer& cut : document.GetCutList())
            layers.push_back(cut->GetCut()->GetLayer());
        return layers;
    }
};

TEST_F(LayerCommands, LockAndHideDropSelectedCutsOfTheLayer)
{
    struct CCase
    {
        const char* name;
        bool hide;  // else lock
        bool selected;
        // The exact hints in order: 1 comes only where a cut was selected, 10 in every case.
        std::vector<int> hints;
    };
    const std::vector<CCase> cases{
        {"lock, selected", false, true, {1, 10}},
        {"lock, nothing selected", false, false, {10}},
        {"hide, selected", true, true, {1, 10}},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        document.ResetContents();
        document.ResetLayers();
        const CSharedPointerWContainer member = MakeCircle(0, 0, 1, "m");
        const CSharedPointerWContainer group = MakeGroup({member});
        document.AddCut(group, -1);
        // The selected circle sits inside the group, the only top-level cut, so the drop is
        // checked for a grouped cut.
        if (c.selected) document.SelectCut(member, true, false);
        view.hints.clear();
        std::unique_ptr<UNDO::CCommand> command =
            c.hide ? std::unique_ptr<UNDO::CCommand>(new UNDO::CLayerVisible(document, 1))
                   : std::unique_ptr<UNDO::CCommand>(new UNDO::CLayerLock(document, 1));
        // Read before the move below, which leaves the pointer empty.
        EXPECT_EQ(command->GetName(), c.hide ? "Layer Invisible Layer 1" : "Layer Lock Layer 1");
        ASSERT_TRUE(Do(std::move(command)));
        EXPECT_EQ(view.hints, c.hints);
        EXPECT_TRUE(document.GetSelectedCuts().empty());
        EXPECT_TRUE(c.hide ? !document.GetLayers()[1].Visible : document.GetLayers()[1].Locked);
        document.UndoRedo(true, 1);
        EXPECT_TRUE(document.GetLayers()[1].Visible && !document.GetLayers()[1].Locked);
        EXPECT_TRUE(document.GetSelectedCuts().empty()) << "showing again selects nothing";
    }
    // Taken so that the refused lock can be shown to add no undo step.
    const int steps = document.GetCommandManager().GetUndoCount();
    EXPECT_FALSE(Do(std::make_unique<UNDO::CLayerLock>(document, 0))) << "layer 0 stays locked";
    EXPECT_EQ(document.GetCommandManager().GetUndoCount(), steps);
    EXPECT_TRUE(Do(std::make_unique<UNDO::CLayerVisible>(document, 0))) << "but may be hidden";
}

TEST_F(LayerCommands, NewLayersStopAtSixtyThreeAndUndoMovesTheCurrentLayer)
{
    // Layers 0 to 61, so layer 62 is the sixty-third and layer 63 would be one too many.
    MakeLayers(62);
    ASSERT_TRUE(Do(std::make_unique<UNDO::CNewLayerCommand>(document, CLayer(62))));
    EXPECT_EQ(document.GetLayers().size(), 63U);
    EXPECT_FALSE(Do(std::make_unique<UNDO::CNewLayerCommand>(document, CLayer(63))));
    document.SetCurrentLayerIndex(62);
    // Undo removes layer 62 while it is current, so the index must fall back to 61, the last one
    // left.
    document.UndoRedo(true, 1);
    EXPECT_EQ(document.GetLayers().size(), 62U);
    EXPECT_EQ(document.GetCurrentLayerIndex(), 61);
}

TEST_F(LayerCommands, DeleteMovingCutsToAnotherLayerAndBack)
{
    MakeLayers(4);
    AddCircle(0, 1, "on1");
    AddCircle(1, 2, "on2");
    AddCircle(2, 3, "on3");
    document.SetCurrentLayerIndex(3);
    ASSERT_TRUE(Do(std::make_unique<UNDO::CLayerDelete>(document, 2, 3)));
    // The target, 3, is counted before the deletion. Cut "on2" joins "on3" there, and that layer
    // then moves down to index 2, keeping its name.
    EXPECT_EQ(LayersOfCuts(), (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(document.GetLayers().size(), 3U);
    EXPECT_EQ(document.GetLayers()[2].Name, "Layer 3");
    EXPECT_EQ(document.GetCurrentLayerIndex(), 2) << "the same layer stays current";
    document.UndoRedo(true, 1);
    // Both cuts stood on index 2, yet undo must send only "on2" back to layer 2 and "on3" to 3.
    EXPECT_EQ(LayersOfCuts(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(document.GetLayers()[2].Name, "Layer 2");
    document.UndoRedo(false, 1);
    EXPECT_EQ(LayersOfCuts(), (std::vector<int>{1, 2, 2}));
}

TEST_F(LayerCommands, DeleteWithItsCutsRestoresThemInPlace)
{
    MakeLayers(3);
    AddCircle(0, 2, "a");
    AddCircle(1, 1, "b");
    AddCircle(2, 2, "c");
    AddCircle(3, 1, "d");
    document.SetCurrentLayerIndex(2);
    view.hints.clear();
    // With -1 as target the layer's cuts, "a" and "c", go with it.
    ASSERT_TRUE(Do(std::make_unique<UNDO::CLayerDelete>(document, 2, -1)));
    EXPECT_EQ(document.GetCutCount(), 2);
    EXPECT_EQ(document.GetCurrentLayerIndex(), 1) << "the layer below the deleted current one";
    EXPECT_EQ(view.hints, (std::vector<int>{7, 10}));
    EXPECT_EQ(view.cutCounts.front(), 2);
    document.UndoRedo(true, 1);
    std::vector<std::string> names;
    for (const CSharedPointerWContainer& cut : document.GetCutList())
        names.push_back(cut->GetCut()->GetName(false));
    // The cuts return to positions 0 and 2, between the others, not at the end.
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(LayersOfCuts(), (std::vector<int>{2, 1, 2, 1}));
    // The list was not cleared since the deletion, so undo adds 8 and 10 to the first two.
    EXPECT_EQ(view.hints, (std::vector<int>{7, 10, 8, 10}));
    EXPECT_FALSE(Do(std::make_unique<UNDO::CLayerDelete>(document, 0, -1)));
}

}  // namespace
