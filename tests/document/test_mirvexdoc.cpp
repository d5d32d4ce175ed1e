#include "commands/command.h"
#include "document/mirvexdoc.h"
#include "documentfixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace DOCUMENT_TEST;

TEST(MirvexDocNew, StartsEmptyWithTheDefaultLayers)
{
    CScopedTestServices services;
    const CMirvexDoc document;
    EXPECT_TRUE(document.IsPartUndefined());
    EXPECT_EQ(document.GetTitle(), "Empty");
    ASSERT_EQ(document.GetLayers().size(), 2U);
    EXPECT_EQ(document.GetLayers()[0].Name, "Part Design");
    EXPECT_TRUE(document.GetLayers()[0].Locked);
    EXPECT_EQ(document.GetLayers()[1].Name, "Layer 1");
    EXPECT_FALSE(document.GetLayers()[1].Locked);
    EXPECT_EQ(document.GetCurrentLayerIndex(), 1);
    EXPECT_FALSE(document.IsSelectMode());
    EXPECT_FALSE(document.IsModified());
    EXPECT_FALSE(document.CanCloseSaveOrPrint());
}

TEST_F(CDocumentTest, AddCutPlacesByIndexAndRegistersMembers)
{
    struct CCase
    {
        int index;
        std::vector<std::string> order;
    };
    const std::vector<CCase> cases{
        {-1, {"a", "b", "new"}}, {2, {"a", "b", "new"}}, {7, {"a", "b", "new"}},
        {0, {"new", "a", "b"}},  {1, {"a", "new", "b"}},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.index);
        CMirvexDoc doc;
        doc.AddCut(MakeCircle(0, 0, 1, "a"), -1);
        doc.AddCut(MakeCircle(1, 0, 1, "b"), -1);
        const CSharedPointerWContainer member = MakeCircle(2, 0, 1, "m");
        const CSharedPointerWContainer group = MakeGroup({member}, "new");
        doc.AddCut(group, c.index);
        EXPECT_EQ(NamesOf(doc.GetCutList()), c.order);
        EXPECT_TRUE(doc.IsCutInDocument(member));
        EXPECT_EQ(doc.GetRegisteredCutCount(), 4);
        EXPECT_TRUE(group->GetCut()->GetParent().IsNull());
        doc.RemoveCut(group);
        EXPECT_FALSE(doc.IsCutInDocument(member));
        EXPECT_EQ(doc.GetCutIndex(group), -1);
    }
}

// The selection holds each cut once, in the order the cuts were first selected: the commands
// that take it as their operands would otherwise act on a cut twice.
TEST_F(CDocumentTest, SelectionHoldsEachCutOnceAndDeselectRemovesIt)
{
    const CSharedPointerWContainer member = MakeCircle(0, 0, 1, "m");
    const CSharedPointerWContainer group = MakeGroup({member}, "g");
    document.AddCut(group, -1);
    const CSharedPointerWContainer other = AddCircle(3.0);

    document.SelectCut(other, false, false);
    document.SelectCut(group, false, false);
    document.SelectCut(other, false, false);
    EXPECT_EQ(document.GetSelectedCuts(), (CCutArray{other, group}))
        << "selected again, the cut keeps its one place";
    EXPECT_TRUE(document.DeselectCut(group, false, false));
    EXPECT_TRUE(document.IsCutSelected(other));
    EXPECT_FALSE(document.IsCutSelected(group));
    EXPECT_TRUE(document.DeselectCut(other, false, true));
    EXPECT_TRUE(document.GetSelectedCuts().empty());
    EXPECT_FALSE(document.DeselectCut(other, false, true)) << "nothing selected, no hint";
    EXPECT_EQ(view.hints, (std::vector<int>{1}));

    document.SelectCut(member, false, false);
    document.SelectCut(other, false, false);
    document.SelectCut(group, false, false);
    EXPECT_TRUE(document.DeselectCut(group, true, false));
    EXPECT_EQ(document.GetSelectedCuts(), CCutArray{other});

    view.hints.clear();
    document.ClearSelection(true);
    document.ClearSelection(true);
    EXPECT_EQ(view.hints, (std::vector<int>{1})) << "clearing an empty selection tells nobody";
    document.SelectCut(CSharedPointerWContainer(), true, true);
    EXPECT_EQ(view.hints, (std::vector<int>{1, 1})) << "an empty cut with notify still tells";
}

TEST_F(CDocumentTest, ExchangeCutOrderAcceptsOnlyThePermutations)
{
    const CSharedPointerWContainer a = AddCircle(0.0, 1, "a");
    const CSharedPointerWContainer b = AddCircle(1.0, 1, "b");
    CCutList foreign{b, MakeCircle(5, 5, 1, "x")};
    EXPECT_FALSE(document.ExchangeCutOrder(foreign));
    EXPECT_EQ(NamesOf(document.GetCutList()), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(NamesOf(foreign), (std::vector<std::string>{"b", "x"}));
    CCutList reversed{b, a};
    EXPECT_TRUE(document.ExchangeCutOrder(reversed));
    EXPECT_EQ(NamesOf(document.GetCutList()), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(NamesOf(reversed), (std::vector<std::string>{"a", "b"}));
}

TEST_F(CDocumentTest, EditedCutsShowTheirLayersAndHintOnlyOnChange)
{
    document.GetLayers().push_back(CLayer(2));
    const CSharedPointerWContainer a = AddCircle(0.0, 1);
    const CSharedPointerWContainer b = AddCircle(1.0, 2);
    document.GetLayers()[2].Visible = false;
    const CCutArray ab{a, b};
    const CCutArray ba{b, a};
    document.SetEditedCuts(nullptr, &ab);
    EXPECT_TRUE(document.GetLayers()[2].Visible);
    EXPECT_EQ(view.hints, (std::vector<int>{10, 4}));
    document.SetEditedCuts(nullptr, &ba);
    EXPECT_EQ(view.hints, (std::vector<int>{10, 4})) << "the same set in another order";
    EXPECT_TRUE(document.IsCutBeingEdited(a));
    document.SetEditedCut(&view, CSharedPointerWContainer());
    EXPECT_EQ(view.hints.size(), 2U) << "the sender is not told";
    EXPECT_TRUE(document.GetEditedCuts().empty());
    EXPECT_FALSE(document.IsSelectMode());
}

TEST_F(CDocumentTest, CurrentLayerIsClampedAndFollowsTheSelection)
{
    for (unsigned n = 2; n <= 3; ++n)
        document.GetLayers().push_back(CLayer(n));
    EXPECT_EQ(document.SetCurrentLayerIndex(9), 3);
    document.SetCurrentLayerIndex(1);
    const CSharedPointerWContainer onThree = AddCircle(0.0, 3);
    document.SelectCut(onThree, true, true);
    EXPECT_EQ(document.GetCurrentLayerIndex(), 3) << "made current before the views are told";
}

TEST_F(CDocumentTest, OriginTransformsFollowThePartsOriginType)
{
    struct CCase
    {
        int originType;
        bool useOffset;
        double x, y;  // origin coordinates of the model point (0, 0)
    };
    // A 10 x 8 part; the offset is (1, 2).
    const std::vector<CCase> cases{
        {0, false, 5, -4}, {1, false, -5, -4}, {2, false, 5, 4}, {3, false, -5, 4},
        {4, false, 0, 0},  {4, true, -1, -2},  {2, true, 4, 2},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.originType << " offset " << c.useOffset);
        auto part = MakePart(10.0, 8.0, ELengthUnit::Inches, c.originType);
        CBasePart::CConfig config(0.1, c.originType, 0, ELengthUnit::Inches, 0, "",
                                  CDPoint2D(1.0, 2.0), c.useOffset, "Panel");
        part->SetConfig(config);
        document.SetPart(std::move(part));
        CDPoint2D point(0.0, 0.0);
        document.ConvertOrigin(point, true);
        EXPECT_NEAR(point.GetX(), c.x, 1e-12);
        EXPECT_NEAR(point.GetY(), c.y, 1e-12);
        document.ConvertOrigin(point, false);
        EXPECT_NEAR(point.GetX(), 0.0, 1e-12);
        EXPECT_NEAR(point.GetY(), 0.0, 1e-12);
    }
}

TEST_F(CDocumentTest, CapabilitiesOfUndefinedCutsAreNone)
{
    EXPECT_EQ(CMirvexDoc::GetCutCapabilities({}), 0);
    const CSharedPointerWContainer undefined = MakeCircle(0, 0, 0.0);
    EXPECT_EQ(CMirvexDoc::GetCutCapabilities({undefined}), 0);
    const CSharedPointerWContainer defined = MakeCircle(0, 0, 1.0);
    EXPECT_EQ(CMirvexDoc::GetCutCapabilities({undefined, defined}),
              defined->GetCut()->GetCapabilities());
}

TEST_F(CDocumentTest, NewCutsTakeTheDocumentsIdsPartAndLayer)
{
    const int next = document.PeekNextCutId();
    const CSharedPointerWContainer cut = MakeCircle(0, 0, 1);
    EXPECT_EQ(cut->GetCut()->GetGUID(), next);
    EXPECT_EQ(document.PeekNextCutId(), next + 1);
    EXPECT_EQ(cut->GetCut()->GetToolPathConfig().GetPartContainer(), document.GetPartContainer());
}

namespace {

// A command that adds a cut, checking that the document knows a run is under way.
class CAddCutCommand : public UNDO::CCommand
{
  public:
    CAddCutCommand(CMirvexDoc& document, CSharedPointerWContainer cut)
        : m_document(document),
          m_cut(std::move(cut))
    {
        SetDescription("Create " + m_cut->GetCut()->GetName(false));
    }
    bool Execute(bool silent) override
    {
        EXPECT_TRUE(m_document.IsChanging()) << "the run is under way";
        m_document.AddCut(m_cut, -1);
        if (!silent) m_document.UpdateAllViews(EViewHint::CutsAdded, &m_cuts);
        return true;
    }
    bool Unexecute(bool silent) override
    {
        m_document.RemoveCut(m_cut);
        if (!silent) m_document.UpdateAllViews(EViewHint::CutsRemoved, &m_cuts);
        return true;
    }

  private:
    CMirvexDoc& m_document;
    CSharedPointerWContainer m_cut;
    CCutArray m_cuts{m_cut};
};

// An observer that reads the document while it reacts, and checks that the run has ended.
class CReadingObserver : public CDocumentObserver
{
  public:
    explicit CReadingObserver(const CMirvexDoc& document) : m_document(document) {}
    void OnDocumentUpdate(EViewHint /*hint*/, const CCutArray* /*cuts*/) override
    {
        EXPECT_FALSE(m_document.IsChanging()) << "a hint came in the middle of a run";
        counts.push_back(m_document.GetCutCount());
        steps.emplace_back(m_document.GetUndoRedoList(true).size(),
                           m_document.GetUndoRedoList(false).size());
    }
    std::vector<int> counts;
    // The rows of the undo and of the redo list at each hint.
    std::vector<std::pair<std::size_t, std::size_t>> steps;

  private:
    const CMirvexDoc& m_document;
};

}  // namespace

TEST_F(CDocumentTest, CommandsMarkModifiedAndHintsArriveAfterTheRunEnded)
{
    CReadingObserver reader(document);
    document.AddObserver(&reader);
    UNDO::CCommandManager& history = document.GetCommandManager();
    history.DoCommand(std::make_unique<CAddCutCommand>(document, MakeCircle(0, 0, 1, "a")), false);
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(reader.counts, (std::vector<int>{1}));
    EXPECT_EQ(view.cutCounts, (std::vector<int>{1}));

    // Saved, then undone: the undo marks the document modified again, so closing asks.
    document.SetModifiedFlag(false);
    history.Undo(false);
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(view.hints, (std::vector<int>{6, 7}));
}

// The views hear of a step once the history holds it, so that what they show of the history (the
// undo button's list) is what it holds: a command's hint finds the command on the undo list, its
// undo's on the redo list.
TEST_F(CDocumentTest, ViewsHearOfAStepOnceTheHistoryHoldsIt)
{
    CReadingObserver reader(document);
    document.AddObserver(&reader);
    UNDO::CCommandManager& history = document.GetCommandManager();
    history.DoCommand(std::make_unique<CAddCutCommand>(document, MakeCircle(0, 0, 1, "a")), false);
    history.Undo(false);
    history.Redo(false);
    EXPECT_EQ(reader.steps,
              (std::vector<std::pair<std::size_t, std::size_t>>{{1, 0}, {0, 1}, {1, 0}}));
}

TEST_F(CDocumentTest, SeveralUndoStepsRunSilentlyAndEndWithOneFullRefresh)
{
    UNDO::CCommandManager& history = document.GetCommandManager();
    for (int i = 0; i < 3; ++i)
        history.DoCommand(std::make_unique<CAddCutCommand>(document, MakeCircle(i, 0, 1)), true);
    document.UndoRedo(true, 5);
    EXPECT_EQ(view.hints, (std::vector<int>{0}));
    EXPECT_EQ(document.GetCutCount(), 0);
    document.UndoRedo(false, -1);
    EXPECT_EQ(view.hints, (std::vector<int>{0, 6})) << "one step runs with its own hint";
    document.UndoRedo(false, 0);
    EXPECT_EQ(document.GetCutCount(), 1);
    EXPECT_EQ(document.GetUndoRedoList(false).size(), 2U);
}

TEST_F(CDocumentTest, SnapshotsShareNothingWithTheDocument)
{
    const CSharedPointerWContainer cut = AddCircle(0.0, 1, "a");
    const std::shared_ptr<const CDocumentSnapshot> snapshot = document.TakeSnapshot();
    ASSERT_EQ(snapshot->Cuts.size(), 1U);
    const CSharedPointerWContainer copy = snapshot->Cuts.front();
    EXPECT_FALSE(copy == cut);
    EXPECT_EQ(copy->GetCut()->GetToolPathConfig().GetPartContainer(), snapshot->Part);
    document.ResetContents();
    EXPECT_EQ(copy->GetCut()->GetName(false), "a");
    EXPECT_FALSE(snapshot->Part->IsEmpty());

    // Brackets nest; the run is under way until the outer one closes.
    document.BeginCommandRun();
    document.BeginCommandRun();
    AddCircle(1.0, 1, "b");
    document.EndCommandRun(UNDO::ERunEnd::Changed);
    EXPECT_TRUE(document.IsChanging());
    document.EndCommandRun(UNDO::ERunEnd::Unchanged);
    EXPECT_FALSE(document.IsChanging());
    EXPECT_EQ(document.TakeSnapshot()->Cuts.size(), 1U) << "what the command left";
}

// Programming errors of the document's callers stop the program in every build, where going on
// would copy what another thread rebuilds or half a change, hand out an id twice or save a cut
// that was never registered.
class CDocumentDeathTest : public CDocumentTest
{
  protected:
    // The test program's threads must not be forked in the middle of their work.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// A snapshot copies the cuts' cached outlines, which drawing rebuilds on the document's thread:
// only that thread takes one, and never inside a command run, whose change it would copy half
// done.
TEST_F(CDocumentDeathTest, ASnapshotOffTheDocumentsThreadOrInsideACommandRunStopsTheProgram)
{
    AddCircle(0.0, 1, "a");
    // The window thread's services, as a worker that borrowed them would reach them.
    const CApplicationServices& live = GetApplicationServices();
    EXPECT_DEATH(std::thread([&] {
                     const CScopedThreadServices workerServices(live);
                     static_cast<void>(document.TakeSnapshot());
                 }).join(),
                 "programming error: a snapshot was asked on another thread than the document's");
    EXPECT_DEATH(
        {
            document.BeginCommandRun();
            static_cast<void>(document.TakeSnapshot(true));
        },
        "programming error: a snapshot was asked during a command run");
}

// The services of a document that is being written answer questions and change nothing: a cut
// given an id (it would be 0, "no id"), registered or deselected through them stops the program.
TEST_F(CDocumentDeathTest, ServicesOfADocumentBeingWrittenRefuseEveryChange)
{
    const CSharedPointerWContainer kept = AddCircle(0.0, 1, "kept");
    const CSharedPointerWContainer loose = MakeCircle(1.0, 1.0, 1.0, "loose");
    const CMirvexDoc& written = document;
    const struct
    {
        const char* name;
        std::function<void()> change;
        const char* message;
    } cases[] = {
        {"a fresh id", [] { static_cast<void>(GetActiveDocumentServices().GetNextCutId()); },
         "programming error: no cut takes an id while a document is written"},
        {"a registration", [&] { GetActiveDocumentServices().RegisterCut(loose, true); },
         "programming error: no cut is registered while a document is written"},
        {"a deselection",
         [&] { static_cast<void>(GetActiveDocumentServices().DeselectCut(kept, true)); },
         "programming error: no cut is deselected while a document is written"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DEATH(
            {
                const CScopedDocumentServices writing(written);
                c.change();
            },
            c.message);
    }
}

// The cut list and the registry agree, or a cut would be drawn, saved or machined twice, or
// left behind: a cut the document holds is never added again nor put in another's place, and
// only a top-level cut is removed or replaced. Each check answers from the registry at once,
// so it holds in every build.
TEST_F(CDocumentDeathTest, TheCutListTakesACutOnceAndGivesUpOnlyItsOwn)
{
    const CSharedPointerWContainer top = AddCircle(0.0, 1, "top");
    const CSharedPointerWContainer member = MakeCircle(2.0, 0.0, 0.5, "member");
    document.AddCut(MakeGroup({member}, "group"), -1);
    const CSharedPointerWContainer loose = MakeCircle(4.0, 0.0, 0.5, "loose");
    const struct
    {
        const char* name;
        std::function<void()> change;
        const char* message;
    } cases[] = {
        {"a top-level cut added again", [&] { document.AddCut(top, -1); },
         "programming error: a cut was added that is empty or that the document holds already"},
        {"a member added at the top level", [&] { document.AddCut(member, 0); },
         "programming error: a cut was added that is empty or that the document holds already"},
        {"a member removed as a top-level cut", [&] { document.RemoveCut(member); },
         "programming error: a cut was removed that is not a top-level cut of the document"},
        {"a cut the document does not hold removed", [&] { document.RemoveCut(loose); },
         "programming error: a cut was removed that is not a top-level cut of the document"},
        {"a cut put in place of another it holds", [&] { document.ReplaceCut(top, member); },
         "programming error: a cut was replaced by one that is empty or that the document holds "
         "already"},
        {"a member replaced as a top-level cut", [&] { document.ReplaceCut(member, loose); },
         "programming error: a cut was replaced that is not a top-level cut of the document"},
        {"a command run ended that did not begin",
         [&] { document.EndCommandRun(UNDO::ERunEnd::Unchanged); },
         "programming error: a command run ended that did not begin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DEATH(c.change(), c.message);
    }
}
