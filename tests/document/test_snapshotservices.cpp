// A worker thread's services answer from the snapshot and library copies, never from the live
// document the user-interface thread keeps changing, and never ask the user anything.

#include "cuts/parts/basepart.h"
#include "cuts/textcut.h"
#include "document/snapshotservices.h"
#include "documentfixture.h"
#include "machine/machineconfiguration.h"
#include "machine/materials.h"
#include "machine/toollibrary.h"
#include "snapshotapart.h"

#include <gtest/gtest.h>

#include <thread>

namespace DOCUMENT_TEST {
namespace {

class SnapshotServicesTest : public CDocumentTest
{
  protected:
    // Snapshot services over the document as it is now, with copies of the test libraries.
    std::shared_ptr<CSnapshotServices> Capture()
    {
        snapshot = document.TakeSnapshot();
        CToolPatherLibraries libraries{std::make_shared<const CMillMachineConfiguration>(),
                                       services->GetToolLibrarySnapshot(),
                                       std::make_shared<const CMaterial>(services->materials)};
        return std::make_shared<CSnapshotServices>(snapshot, std::move(libraries));
    }

    // A text laid along path, in no container of the document yet.
    static CSharedPointerWContainer TextAlong(const CSharedPointerWContainer& path)
    {
        auto made = std::make_unique<CTextCut>();
        made->SetText("Go");
        made->SetFontInfo(CTextCut::CFontInfo("DejaVu Sans", false, false));
        made->SetCurveType(CTextCut::CURVATURE_PATH);
        const CSharedPointerWContainer text(std::move(made));
        EXPECT_TRUE(dynamic_cast<CTextCut&>(*text->GetCut()).SetPathCut(path));
        return text;
    }

    std::shared_ptr<const CDocumentSnapshot> snapshot;
};

TEST_F(SnapshotServicesTest, WorkerThreadSeesTheSnapshotWhileTheDocumentChanges)
{
    const std::shared_ptr<CSnapshotServices> captured = Capture();
    // The user switches the live document to a millimetre part after the worker was started.
    document.SetPart(MakePart(300.0, 200.0, ELengthUnit::Millimetres));

    const CActiveDocumentServices* seen = nullptr;
    ELengthUnit workerUnits = ELengthUnit::Millimetres;
    std::shared_ptr<CBasePartContainer> workerPart;
    std::jthread worker([&] {
        const CScopedThreadServices scope(captured->GetServices());
        seen = &GetActiveDocumentServices();
        workerUnits = GetActiveDocumentServices().GetDocumentUnits();
        workerPart = GetActiveDocumentServices().GetPartContainer();
    });
    worker.join();

    EXPECT_EQ(seen, captured.get());
    EXPECT_EQ(workerUnits, ELengthUnit::Inches);
    EXPECT_EQ(workerPart, snapshot->Part);
    // The installing thread itself keeps the live document's services.
    EXPECT_EQ(GetActiveDocumentServices().GetDocumentUnits(), ELengthUnit::Millimetres);
    EXPECT_NE(&GetActiveDocumentServices(), captured.get());
}

// A snapshot reads the document and changes none of it: the copy of a text follows the copy of
// its path, and the live path's list of followers is never touched, not even for a moment (a
// list without room to spare would have to grow, and so move, to take a passing entry). A path
// the document no longer holds (deleted, kept by the history) is followed by no copy, as the
// live text no longer follows it either.
TEST_F(SnapshotServicesTest, CopiesFollowCopiesAndLeaveTheLiveFollowersAlone)
{
    const CSharedPointerWContainer circle = AddCircle(0.0, 1, "path");
    const CSharedPointerWContainer text = TextAlong(circle);
    document.AddCut(text, -1);
    const std::vector<CWeakPointerWContainer>& followers = circle->GetCut()->GetDependents();
    ASSERT_EQ(followers.size(), 1U);
    ASSERT_EQ(followers.capacity(), 1U) << "the list has no room to spare";
    const CWeakPointerWContainer* const storage = followers.data();
    const auto followed = [](const CSharedPointerWContainer& copy) {
        return dynamic_cast<const CTextCut&>(*copy->GetCut()).GetPathLink();
    };

    document.SelectCut(text, true, false);
    for (const bool selectedOnly : {false, true}) {
        SCOPED_TRACE(selectedOnly ? "the selection" : "the whole document");
        const std::shared_ptr<const CDocumentSnapshot> taken = document.TakeSnapshot(selectedOnly);
        EXPECT_EQ(followed(taken->Cuts.back()),
                  selectedOnly ? taken->Referenced.front() : taken->Cuts.front());
        EXPECT_EQ(followers.data(), storage);
        ASSERT_EQ(followers.size(), 1U);
        EXPECT_EQ(followers.front().Lock(), text);
    }

    document.RemoveCut(circle);
    const std::shared_ptr<const CDocumentSnapshot> taken = document.TakeSnapshot();
    ASSERT_EQ(taken->Cuts.size(), 1U);
    EXPECT_TRUE(followed(taken->Cuts.front()).IsNull());
    EXPECT_TRUE(taken->Referenced.empty());
    EXPECT_EQ(followers.data(), storage);
}

// Members copied with their parents, a selected member (itself a parent) and a selected text
// inside a group whose path is a member of a group nested in another: whatever is copied, nothing
// reached from a copy (parent, members, path, followers) is a cut of the document, and taking
// the copies marks no cut of the document for a rebuild.
TEST_F(SnapshotServicesTest, NoCopyReachesTheDocumentThroughItsParent)
{
    const CSharedPointerWContainer path = MakeCircle(0.0, 0.0, 1.0, "path");
    const CSharedPointerWContainer inner =
        MakeGroup({path, MakeCircle(3.0, 0.0, 0.5, "beside")}, "inner");
    document.AddCut(MakeGroup({inner, MakeCircle(0.0, 3.0, 0.5, "above")}, "outer"), -1);
    const CSharedPointerWContainer text = TextAlong(path);
    document.AddCut(MakeGroup({text}, "holder"), -1);

    const struct
    {
        const char* name;
        CSharedPointerWContainer selected;
    } cases[] = {
        {"the whole document", {}}, {"a member group", inner}, {"a text in a group", text}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Every outline of the document up to date, so that a copy marking one shows.
        for (const CSharedPointerWContainer& cut : AllCutsOf(document))
            static_cast<void>(cut->GetCut()->GetOutline());
        document.SelectCut(each.selected, true, false);
        EXPECT_TRUE(TakesASnapshotApart(document, !each.selected.IsNull()));
    }
}

TEST_F(SnapshotServicesTest, ScopesNestAndRestore)
{
    const std::shared_ptr<CSnapshotServices> outer = Capture();
    const std::shared_ptr<CSnapshotServices> inner = Capture();
    const CLibraryServices& installed = GetLibraryServices();
    {
        const CScopedThreadServices outerScope(outer->GetServices());
        {
            const CScopedThreadServices innerScope(inner->GetServices());
            EXPECT_EQ(&GetLibraryServices(), inner.get());
        }
        EXPECT_EQ(&GetLibraryServices(), outer.get());
    }
    EXPECT_EQ(&GetLibraryServices(), &installed);
}

TEST_F(SnapshotServicesTest, WorkerCutsTouchNeitherRegistryNorSelectionAndQuestionsAreRefused)
{
    const std::shared_ptr<CSnapshotServices> captured = Capture();
    const int idsBefore = document.PeekNextCutId();
    const CScopedThreadServices scope(captured->GetServices());
    const CSharedPointerWContainer cut = MakeCircle(1.0, 1.0, 0.5, "worker copy");

    EXPECT_EQ(document.PeekNextCutId(), idsBefore);
    EXPECT_FALSE(GetActiveDocumentServices().DeselectCut(cut, true));
    int material = 0;
    EXPECT_FALSE(GetUserQuestionServices().ChooseMissingMaterial(material));
    EXPECT_FALSE(GetUserQuestionServices().AskYesNo("t", "i", "c"));
    EXPECT_EQ(GetUserQuestionServices().AskSaveChanges("x"), ESaveChangesAnswer::Cancel);
    EXPECT_EQ(services->reportedResults.size(), 0U);
}

TEST_F(SnapshotServicesTest, ReportsAreKeptForTheOwnerInsteadOfShown)
{
    const std::shared_ptr<CSnapshotServices> captured = Capture();
    {
        const CScopedThreadServices scope(captured->GetServices());
        CResultWMessages warning;
        warning.AddWarning("first");
        GetUserQuestionServices().ReportResult(warning);
        GetUserQuestionServices().ShowError("Title", "second", "", "");
    }
    const CResultWMessages kept = captured->TakeReported();
    EXPECT_TRUE(kept.Failed());
    EXPECT_EQ(kept.GetWarnings(), std::vector<std::string>{"first"});
    EXPECT_EQ(kept.GetErrors(), std::vector<std::string>{"second"});
    EXPECT_FALSE(captured->TakeReported().HasMessages());
    EXPECT_EQ(services->reportedResults.size(), 0U);
}

// What a dialog would show, a worker keeps as one message: the instruction, then the content and
// the details where there are any, each after a space. Errors stay errors, the rest are kept as
// warnings, and nobody opts out of a warning.
TEST_F(SnapshotServicesTest, NoticesAreKeptAsOneMessageEach)
{
    const std::shared_ptr<CSnapshotServices> captured = Capture();
    {
        const CScopedThreadServices scope(captured->GetServices());
        CUserQuestionServices& questions = GetUserQuestionServices();
        questions.ShowError("E", "instruction", "content", "details");
        questions.ShowError("E", "instruction", "", "details");
        questions.ShowInformation("I", "instruction", "content");
        EXPECT_FALSE(questions.ShowWarningWithOptOut("W", "instruction", ""));
    }
    const CResultWMessages kept = captured->TakeReported();
    EXPECT_EQ(kept.GetErrors(),
              (std::vector<std::string>{"instruction content details", "instruction details"}));
    EXPECT_EQ(kept.GetWarnings(), (std::vector<std::string>{"instruction content", "instruction"}));
}

}  // namespace
}  // namespace DOCUMENT_TEST
