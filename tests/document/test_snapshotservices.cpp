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

    CApplicationServices* seen = nullptr;
    ELengthUnit workerUnits = ELengthUnit::Millimetres;
    std::shared_ptr<CBasePartContainer> workerPart;
    std::jthread worker([&] {
        const CScopedThreadServices scope(*captured);
        seen = &GetApplicationServices();
        workerUnits = GetApplicationServices().GetDocumentUnits();
        workerPart = GetApplicationServices().GetPartContainer();
    });
    worker.join();

    EXPECT_EQ(seen, captured.get());
    EXPECT_EQ(workerUnits, ELengthUnit::Inches);
    EXPECT_EQ(workerPart, snapshot->Part);
    // The installing thread itself keeps the live document's services.
    EXPECT_EQ(GetApplicationServices().GetDocumentUnits(), ELengthUnit::Millimetres);
    EXPECT_NE(&GetApplicationServices(), captured.get());
}

TEST_F(SnapshotServicesTest, ScopesNestAndRestore)
{
    const std::shared_ptr<CSnapshotServices> outer = Capture();
    const std::shared_ptr<CSnapshotServices> inner = Capture();
    CApplicationServices& installed = GetApplicationServices();
    {
        const CScopedThreadServices outerScope(*outer);
        {
            const CScopedThreadServices innerScope(*inner);
            EXPECT_EQ(&GetApplicationServices(), inner.get());
        }
        EXPECT_EQ(&GetApplicationServices(), outer.get());
    }
    EXPECT_EQ(&GetApplicationServices(), &installed);
}

TEST_F(SnapshotServicesTest, WorkerCutsTouchNeitherRegistryNorSelectionAndQuestionsAreRefused)
{
    const std::shared_ptr<CSnapshotServices> captured = Capture();
    const int idsBefore = document.PeekNextCutId();
    const CScopedThreadServices scope(*captured);
    const CSharedPointerWContainer cut = MakeCircle(1.0, 1.0, 0.5, "worker copy");

    EXPECT_EQ(document.PeekNextCutId(), idsBefore);
    EXPECT_FALSE(GetApplicationServices().DeselectCut(cut, true));
    int material = 0;
    EXPECT_FALSE(GetApplicationServices().ChooseMissingMaterial(material));
    EXPECT_FALSE(GetApplicationServices().AskYesNo("t", "i", "c"));
    EXPECT_EQ(GetApplicationServices().AskSaveChanges("x"), ESaveChangesAnswer::Cancel);
    EXPECT_EQ(services->reportedResults.size(), 0U);
}

TEST_F(SnapshotServicesTest, ReportsAreKeptForTheOwnerInsteadOfShown)
{
    const std::shared_ptr<CSnapshotServices> captured = Capture();
    {
        const CScopedThreadServices scope(*captured);
        CResultWMessages warning;
        warning.AddWarning("first");
        GetApplicationServices().ReportResult(warning);
        GetApplicationServices().ShowError("Title", "second", "", "");
    }
    const CResultWMessages kept = captured->TakeReported();
    EXPECT_TRUE(kept.Failed());
    EXPECT_EQ(kept.GetWarnings(), std::vector<std::string>{"first"});
    EXPECT_EQ(kept.GetErrors(), std::vector<std::string>{"second"});
    EXPECT_FALSE(captured->TakeReported().HasMessages());
    EXPECT_EQ(services->reportedResults.size(), 0U);
}

}  // namespace
}  // namespace DOCUMENT_TEST
