// New, open, save and close; the question before unsaved changes are lost; the check of the
// cuts' tools.
#include "core/xmlmarkup.h"
#include "documentfixture.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace DOCUMENT_TEST;

namespace {

// Drives a document through new, save, open and close against scripted services: a test sets the
// answers a user would give, calls the document, then compares the recorded questions, counters,
// modified flag, path and files on disk. Counters and recorded lists pile up in the services, so
// tests that measure one step reset them just before it. Whole documents are compared as the text
// XmlOf produces, which turns "nothing changed" into a string comparison. Failure is brought about
// by a cut whose writer fails and by a folder standing where the file should go.
std::string XmlOf(const CMirvexDoc& document)
{
    // The result is dropped, so a failed save yields whatever text had been written by then;
    // FailedSavesLeaveTheDocumentAndTheFileUntouched compares such texts before and after.
    std::string markup;
    (void)document.SaveToXml(markup);
    return markup;
}

// A circle whose writer fails half-way, as a full disk or a broken cut would make it.
class CUnwritableCut final : public CCircleCut
{
  public:
    // The element is added before the failure is returned, so the markup already holds output of
    // this cut when the caller learns of it.
    CResultWMessages WriteXML(CXmlMarkup& markup) const override
    {
        (void)markup.AddElement("NewCut");
        return CResultWMessages(false);
    }
    // Overridden so that a copy fails to write as well; the inherited clone would not give this
    // type. Name, position and tool are not carried over to the copy.
    [[nodiscard]] std::unique_ptr<CBaseCut> Clone() const override
    {
        return std::make_unique<CUnwritableCut>();
    }
};

class Lifecycle : public CDocumentTest
{
  protected:
    CTempFolder folder;
};

TEST_F(Lifecycle, NewAsksForAPartExceptAtStartUp)
{
    // The answer is ready before the start-up call, so the zero questions counted below show that
    // the dialog was skipped, not that it had no answer.
    services->partAnswer = [] { return MakePart(4.0, 3.0, ELengthUnit::Millimetres, 4, "Lid"); };
    EXPECT_TRUE(document.OnNewDocument(true));
    EXPECT_EQ(services->partQuestions, 0);
    EXPECT_TRUE(document.IsPartUndefined());
    EXPECT_TRUE(document.IsSelectMode());
    EXPECT_FALSE(document.CanCloseSaveOrPrint());

    EXPECT_TRUE(document.OnNewDocument(false));
    EXPECT_EQ(services->partQuestions, 1);
    EXPECT_EQ(document.GetTitle(), "Lid");
    EXPECT_TRUE(document.IsModified());
    EXPECT_TRUE(document.CanCloseSaveOrPrint());

    // No answer function stands for a cancelled dialog. The call still returns true: the old part
    // is gone and the title falls back to "Empty".
    services->partAnswer = nullptr;
    document.SetModifiedFlag(false);
    EXPECT_TRUE(document.OnNewDocument(false));
    EXPECT_TRUE(document.IsPartUndefined()) << "a cancelled part dialog leaves no part";
    EXPECT_EQ(document.GetTitle(), "Empty");
}

TEST_F(Lifecycle, SaveModifiedFollowsTheAnswer)
{
    struct CCase
    {
        // An answer and the state it must lead to. agrees is the return value of SaveModified,
        // which tells whether the caller may go on; saved covers both the cleared modified flag
        // and a file on disk. The two differ for "do not save", which agrees without saving.
        const char* name;
        bool hasPath;
        ESaveChangesAnswer answer;
        bool givesSavePath;
        bool agrees;
        bool saved;
        int savePathQuestions;
    };
    const std::vector<CCase> cases{
        {"save to the path", true, ESaveChangesAnswer::Save, false, true, true, 0},
        {"save without a path asks for one", false, ESaveChangesAnswer::Save, true, true, true, 1},
        {"save, then cancel the file dialog", false, ESaveChangesAnswer::Save, false, false, false,
         1},
        {"save as", true, ESaveChangesAnswer::SaveAs, true, true, true, 1},
        {"do not save", true, ESaveChangesAnswer::DontSave, false, true, false, 0},
        {"cancel", true, ESaveChangesAnswer::Cancel, false, false, false, 0},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path original = folder / "original.MirvexPart";
        const std::filesystem::path chosen = folder / "chosen.MirvexPart";
        // The cases share one folder, so a file left by the previous case would make the existence
        // check below pass wrongly.
        std::filesystem::remove(original);
        std::filesystem::remove(chosen);
        CMirvexDoc doc;
        const CScopedDocumentServices active(doc);
        doc.SetPart(MakePart(5, 5));
        if (c.hasPath) {
            ASSERT_TRUE(doc.OnSaveDocument(original));
        }
        // The save above was needed just to give the document a path. With its file removed again,
        // a file found later can only come from SaveModified.
        std::filesystem::remove(original);
        doc.SetModifiedFlag(true);
        services->saveChangesQuestions.clear();
        services->savePathQuestions = 0;
        services->saveChangesAnswer = c.answer;
        services->savePathAnswer.reset();
        if (c.givesSavePath) services->savePathAnswer = chosen;

        EXPECT_EQ(doc.SaveModified(), c.agrees);
        // The question names the file when there is a path, otherwise the document by its part's
        // name.
        EXPECT_EQ(services->saveChangesQuestions,
                  (std::vector<std::string>{c.hasPath ? "original.MirvexPart" : "Panel"}));
        EXPECT_EQ(services->savePathQuestions, c.savePathQuestions);
        EXPECT_EQ(doc.IsModified(), !c.saved);
        EXPECT_EQ(std::filesystem::exists(original) || std::filesystem::exists(chosen), c.saved);
    }
    CMirvexDoc clean;
    services->saveChangesQuestions.clear();
    EXPECT_TRUE(clean.SaveModified());
    EXPECT_TRUE(services->saveChangesQuestions.empty()) << "nothing to lose, nothing asked";
}

TEST_F(Lifecycle, FailedSavesLeaveTheDocumentAndTheFileUntouched)
{
    const std::filesystem::path path = folder / "part.MirvexPart";
    AddCircle(1.0, 1, "kept");
    ASSERT_TRUE(document.OnSaveDocument(path));
    const std::string onDisk = ReadFileText(path);

    struct CCase
    {
        const char* name;
        std::function<void()> damage;
        std::filesystem::path target;
    };
    // A folder bearing the target's name: a file cannot be put in its place, so the save fails at
    // the very end of its way.
    const std::filesystem::path folderTarget = folder / "taken.MirvexPart";
    std::filesystem::create_directory(folderTarget);
    // The order matters: the unwritable cut stays in the document once added, so the folder case
    // has to run first to fail for its own reason.
    const std::vector<CCase> cases{
        {"the file cannot be replaced", [] {}, folderTarget},
        {"a cut that cannot be written",
         [&] { document.AddCut(CSharedPointerWContainer(std::make_unique<CUnwritableCut>()), -1); },
         path},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.damage();
        document.SetModifiedFlag(true);
        // Taken after the damage, since adding the cut is itself a change; what must stay equal is
        // the document around the save.
        const std::string before = XmlOf(document);
        services->shownErrors.clear();
        services->reportCount = 0;
        EXPECT_FALSE(document.OnSaveDocument(c.target));
        EXPECT_TRUE(document.IsModified()) << "closing asks again";
        EXPECT_EQ(document.GetPathName(), path);
        EXPECT_EQ(XmlOf(document), before);
        EXPECT_EQ(ReadFileText(path), onDisk);
        EXPECT_TRUE(std::filesystem::is_directory(folderTarget));
        // The failure is told exactly once, whichever of the two channels carries it.
        EXPECT_EQ(services->reportCount + static_cast<int>(services->shownErrors.size()), 1);
        EXPECT_EQ(folder.ListNames(), "part.MirvexPart taken.MirvexPart") << "no temporary left";
    }
}

TEST_F(Lifecycle, SaveAndOpenKeepTheWorkAndResetTheHistory)
{
    const std::filesystem::path path = folder / "part.MirvexPart";
    AddCircle(1.0, 1, "a");
    document.SelectCut(document.GetCutList().front(), true, false);
    ASSERT_TRUE(document.OnSaveDocument(path));
    EXPECT_FALSE(document.IsModified());

    CMirvexDoc other;
    const CScopedDocumentServices active(other);
    // A different part and a set flag in the receiving document, so the equal text and the cleared
    // flag below must come from opening.
    other.SetPart(MakePart(2, 2));
    other.SetModifiedFlag(true);
    ASSERT_TRUE(other.OnOpenDocument(path));
    EXPECT_EQ(XmlOf(other), XmlOf(document));
    EXPECT_FALSE(other.IsModified());
    EXPECT_TRUE(other.GetSelectedCuts().empty());
    EXPECT_FALSE(other.CanUndo());
    EXPECT_EQ(other.GetPathName(), path);
}

TEST_F(Lifecycle, CloseEmptiesOnlyWhenTheUserAgrees)
{
    AddCircle(1.0);
    document.SetModifiedFlag(true);
    services->saveChangesAnswer = ESaveChangesAnswer::Cancel;
    EXPECT_FALSE(document.OnFileClose());
    EXPECT_EQ(document.GetCutCount(), 1);
    services->saveChangesAnswer = ESaveChangesAnswer::DontSave;
    view.hints.clear();
    EXPECT_TRUE(document.OnFileClose());
    EXPECT_EQ(document.GetCutCount(), 0);
    EXPECT_TRUE(document.IsPartUndefined());
    EXPECT_FALSE(document.IsModified());
    // One notification with hint 0 for the whole close, not one per removed cut.
    EXPECT_EQ(view.hints, (std::vector<int>{0}));
}

TEST_F(Lifecycle, EveryViewIsAskedBeforeTheWindowCloses)
{
    struct CAskedView : CRecordingObserver
    {
        explicit CAskedView(bool answer) : agrees(answer) {}
        bool CanClose() override
        {
            ++asked;
            return agrees;
        }
        // Changed by the test between two calls, so the same view first refuses and then agrees.
        bool agrees;
        int asked = 0;
    };
    CAskedView refusing(false);
    CAskedView agreeing(true);
    // The refusing view is added first; a loop stopping at the first refusal would leave the other
    // view's count at 0.
    document.AddObserver(&refusing);
    document.AddObserver(&agreeing);
    document.SetModifiedFlag(true);
    EXPECT_FALSE(document.CanCloseFrame());
    EXPECT_EQ(agreeing.asked, 1) << "asked even after another view refused";
    EXPECT_TRUE(services->saveChangesQuestions.empty()) << "no question while a view refuses";
    refusing.agrees = true;
    services->saveChangesAnswer = ESaveChangesAnswer::DontSave;
    EXPECT_TRUE(document.CanCloseFrame());
    EXPECT_EQ(services->saveChangesQuestions.size(), 1U);
    // The views are locals while the document belongs to the fixture and outlives them, so they
    // must be detached before the test returns.
    document.RemoveObserver(&refusing);
    document.RemoveObserver(&agreeing);
}

TEST_F(Lifecycle, ValidateCutToolsListsCutsWithToolsTheLibraryLacks)
{
    // Returns the cut it was given, so that setting the tool can be wrapped around making the cut.
    const auto useTool = [](const CSharedPointerWContainer& cut, const char* tool) {
        cut->GetCut()->GetToolPathConfig().SetLibraryToolToUse(tool);
        return cut;
    };
    AddCircle(0.0, 1, "fine")->GetCut()->GetToolPathConfig().SetLibraryToolToUse("T");
    useTool(AddCircle(1.0, 1, "gone"), "Deleted");
    const CSharedPointerWContainer member = useTool(MakeCircle(0, 0, 1, "member"), "Deleted");
    const CSharedPointerWContainer group = useTool(MakeGroup({member}, "group"), "Deleted");
    document.AddCut(group, -1);
    // Set again once the member sits in the group, so the expected list does not depend on what
    // grouping did to its tool.
    member->GetCut()->GetToolPathConfig().SetLibraryToolToUse("Deleted");
    AddCircle(2.0, 1, "none")->GetCut()->GetToolPathConfig().SetLibraryToolToUse("");

    // The three cuts naming "Deleted", in document order with the group ahead of its member;
    // "fine" names the tool "T" and is left out.
    const std::vector<std::string> expected{"gone", "group", "member"};
    EXPECT_EQ(document.ValidateCutTools(), expected);
    ASSERT_EQ(services->invalidToolLists.size(), 1U);
    EXPECT_EQ(services->invalidToolLists[0], expected);
}

}  // namespace
