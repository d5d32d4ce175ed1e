// A worker thread's services answer from the snapshot and library copies, never from the live
// document the user-interface thread keeps changing, and never ask the user anything.

#include "cuts/parts/basepart.h"
#include "document/snapshotservices.h"
#include "documentfixture.h"
#include "machine/machineconfiguration.h"
#include "machine/materials.h"
#include "machine/toollibrary.h"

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
