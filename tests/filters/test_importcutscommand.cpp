// The import command: pasted and imported cuts land on the current layer with ids of their own,
// keep their geometry and the links among them, fit the part when the user agrees, and come and
// go with undo and redo; what cannot be read is told and changes nothing.
#include "../document/commandfixture.h"
#include "core/stringtable.h"
#include "core/xmlmarkup.h"
#include "cuts/textcut.h"
#include "filters/importcutscommand.h"
#include "importsupport.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

using namespace DOCUMENT_TEST;
using FILTER_TEST::CScriptedImportContext;

// The design text with every id replaced by a mark: what stays when cuts get new ids.
std::string WithoutIds(const std::string& design)
{
    // Wants at least one digit, so an empty id is not masked and still shows in a comparison. Cut
    // ids and path ids get the same mark, which hides what a text follows; PathIdOf serves to
    // check that link.
    static const std::regex ids(R"(<(Path)?GUID>\d+</(Path)?GUID>)");
    return std::regex_replace(design, ids, "<ID/>");
}

// The id of the cut a text follows, as the text writes it.
std::string PathIdOf(const std::string& design)
{
    // Holds iterators into design, so the text must outlive the match; the id is copied out before
    // returning. Without a path id the result is empty.
    std::smatch found;
    static const std::regex pathId(R"(<PathGUID>(\d+)</PathGUID>)");
    return std::regex_search(design, found, pathId) ? found[1].str() : "";
}

class ImportCutsCommand : public CCommandTest
{
  protected:
    std::string DesignOf(const CMirvexDoc& from, const CCutArray& cuts) const
    {
        std::string markup;
        EXPECT_TRUE(from.ExportCuts(markup, cuts).Succeeded());
        return markup;
    }
    static CCutArray TopLevelOf(const CMirvexDoc& of)
    {
        return CCutArray(of.GetCutList().begin(), of.GetCutList().end());
    }
    // Runs a paste of text into into (the document bound as active) through its history.
    static bool Paste(CMirvexDoc& into, const std::string& text,
                      const CSharedPointerWContainer& target = {})
    {
        // The clipboard and the context end with this call, while a command that succeeded stays
        // in the history; its undo and redo must work without them.
        CXmlMarkup clipboard;
        clipboard.SetDocument(text);
        CScriptedImportContext context;
        auto command = std::make_unique<UNDO::CImportCutsCommand>(into, target, clipboard, context);
        return into.GetCommandManager().DoCommand(std::move(command), false);
    }

    // A text laid along the big circle, added to the document.
    CSharedPointerWContainer AddTextAlongBig()
    {
        auto text = std::make_unique<CTextCut>();
        text->SetText("ABC");
        text->SetFontInfo(CTextCut::CFontInfo("DejaVu Sans", false, false));
        text->SetCurveType(CTextCut::CURVATURE_PATH);
        EXPECT_TRUE(text->SetPathCut(big));
        text->AssignNewGUID();
        CSharedPointerWContainer cut(std::move(text));
        // The -1 puts the text behind the cuts already there; the paste test relies on that when
        // it finds the text with back().
        document.AddCut(cut, -1);
        return cut;
    }
};

TEST_F(ImportCutsCommand, PasteIntoAnotherDocumentKeepsEveryCutAndGivesIdsOfThatDocument)
{
    AddTextAlongBig();
    const std::string copied = DesignOf(document, TopLevel());

    CMirvexDoc other;
    other.SetPart(MakePart(30.0, 30.0));
    const CScopedDocumentServices otherBound(other);
    // The other document has cuts of its own, whose ids the copied ones must not take.
    for (int i = 0; i < 20; ++i) {
        CSharedPointerWContainer own = MakeCircle(i * 0.1, 0.0, 0.05);
        other.AddCut(own, -1);
    }
    // The second paste meets cuts made from the same text, so its ids must differ from those of
    // the first copy as well as from the document's own.
    ASSERT_TRUE(Paste(other, copied));
    ASSERT_TRUE(Paste(other, copied));

    EXPECT_TRUE(IdsAreUnique(other));
    const CCutArray all = TopLevelOf(other);
    // Guards the iterator arithmetic below. Pasted cuts follow the 20 own ones, so with n copied
    // cuts the first copy is at 20 to 20 + n - 1 and the second takes the n after it.
    ASSERT_EQ(all.size(), 20 + 2 * TopLevel().size());
    const CCutArray first(all.begin() + 20, all.begin() + 20 + TopLevel().size());
    const CCutArray second(all.begin() + 20 + TopLevel().size(), all.end());
    EXPECT_EQ(WithoutIds(DesignOf(other, first)), WithoutIds(copied));
    EXPECT_EQ(WithoutIds(DesignOf(other, second)), WithoutIds(copied));
    // Each pasted text follows the circle pasted with it, not the original nor the other copy.
    const CCutArray original = TopLevel();
    // The copies keep the order of the original, so the index of big in the document finds the
    // matching circle in each copy.
    const auto bigAt =
        std::distance(original.begin(), std::find(original.begin(), original.end(), big));
    for (const CCutArray* pasted : {&first, &second}) {
        const CSharedPointerWContainer circle = (*pasted)[static_cast<std::size_t>(bigAt)];
        // The text is exported alone, without its circle, and still writes the id of the cut it
        // follows.
        EXPECT_EQ(PathIdOf(DesignOf(other, {pasted->back()})),
                  std::to_string(circle->GetCut()->GetGUID()));
    }
}

TEST_F(ImportCutsCommand, PastedCutsLandOnTheCurrentLayerAndUndoGivesBackTheFile)
{
    // m1 is a member of group; exported by itself it comes back as a top-level cut, so this paste
    // adds two.
    const std::string copied = DesignOf(document, {m1, small});
    document.GetLayers().push_back(CLayer(2));
    document.SetCurrentLayerIndex(2);
    document.SetModifiedFlag(false);
    // Taken after the layer is added and chosen, so undo has to take back just what the paste
    // changed.
    const std::string before = XmlOf(document);
    view.hints.clear();

    ASSERT_TRUE(Paste(document, copied));
    EXPECT_EQ(view.hints, std::vector<int>{6});
    const CCutArray all = TopLevel();
    // The pasted cuts are the last two of the top level. Both must be on the chosen layer,
    // whatever layer the exported cuts were on.
    for (auto cut = all.end() - 2; cut != all.end(); ++cut)
        EXPECT_EQ((*cut)->GetCut()->GetLayer(), 2);

    document.UndoRedo(true, 1);
    EXPECT_TRUE(SameText(XmlOf(document), before));
    EXPECT_EQ(view.hints.back(), 7);
    document.UndoRedo(false, 1);
    EXPECT_EQ(document.GetCutCount(), static_cast<int>(all.size()));
}

TEST_F(ImportCutsCommand, PasteIntoAGroupAppendsMembersAndUndoGivesBackTheFile)
{
    const std::string copied = DesignOf(document, {small});
    const std::string before = XmlOf(document);
    view.hints.clear();

    ASSERT_TRUE(Paste(document, copied, group));
    // The group held three members before. The pasted cut goes behind them, m1 stays first, and
    // the view gets a different hint than for a paste at the top level.
    const CCutArray members = dynamic_cast<CGroupCut&>(*group->GetCut()).GetMembers();
    ASSERT_EQ(members.size(), 4U);
    EXPECT_EQ(members[0], m1);
    EXPECT_EQ(members.back()->GetCut()->GetName(false), "small");
    EXPECT_EQ(view.hints, std::vector<int>{0});

    document.UndoRedo(true, 1);
    EXPECT_TRUE(SameText(XmlOf(document), before));
}

TEST_F(ImportCutsCommand, NothingIsPastedOnThePartLayerOrALockedLayerAndNothingAsked)
{
    const std::string copied = DesignOf(document, {small});
    CLayer locked(2);
    // Set before push_back, which stores a copy; setting it afterwards would leave the document's
    // layer unlocked.
    locked.Locked = true;
    document.GetLayers().push_back(locked);
    for (const int layer : {0, 2}) {
        SCOPED_TRACE(layer);
        document.SetCurrentLayerIndex(layer);
        const std::string before = XmlOf(document);
        EXPECT_FALSE(Paste(document, copied));
        EXPECT_TRUE(SameText(XmlOf(document), before));
        // A refused command must leave no entry in the history, or the next undo would have
        // nothing to take back.
        EXPECT_FALSE(document.CanUndo());
        EXPECT_EQ(services->reportCount, 0);
        EXPECT_TRUE(services->shownErrors.empty());
    }
}

TEST_F(ImportCutsCommand, DataThatCannotBeUsedIsToldAndMarkedUnusable)
{
    struct CCase
    {
        const char* name;
        std::string text;
        // Refused as a whole, with the one message of data that cannot be used.
        bool whole = false;
    };
    // A design followed by a second root element is no document, as a design file of two roots
    // is none: the cuts of the first are not taken alone.
    const std::string design = DesignOf(document, TopLevel());
    const CCase cases[] = {
        {"not a design", "<Something/>", true},
        {"no cut", "<MirvexExportedCutData Version=\"1.0.0.0\"/>"},
        {"unknown kind", "<MirvexExportedCutData><NewCut Class=\"CNoSuchCut\"/>"
                         "</MirvexExportedCutData>"},
        {"a design and another root", design + "<Other/>", true},
        {"a design twice", design + design, true},
    };
    const std::vector<std::string> unusable{GetResourceString(426)};
    for (const CCase& each : cases) {
        SCOPED_TRACE(each.name);
        // Each case starts with fresh services, so the one report counted below is its own; the
        // libraries are installed again after the reset.
        ResetTestServices();
        InstallLibraries(*services);
        CXmlMarkup clipboard;
        clipboard.SetDocument(each.text);
        CScriptedImportContext context;
        // Built here and not through Paste, which gives the command away, because the test
        // questions the command itself. IsDataUnusable must already answer before Execute has run.
        UNDO::CImportCutsCommand command(document, {}, clipboard, context);
        EXPECT_TRUE(command.IsDataUnusable());
        EXPECT_FALSE(command.Execute(false));
        ASSERT_EQ(services->reportedResults.size(), 1U);
        EXPECT_EQ(services->reportedResults[0].GetTitle(), "Clipboard Problems");
        if (each.whole) {
            EXPECT_EQ(services->reportedResults[0].GetErrors(), unusable);
        }
    }
}

TEST_F(ImportCutsCommand, CutsOutsideThePartAreScaledAndCentredOnlyWhenTheUserAgrees)
{
    // A graphic 200 wide and 50 high centred at (10, 0) on a part 100 by 100.
    const auto graphic = [] { return CCutArray{MakeLine({{-90, -25}, {110, 25}}, false, "wide")}; };
    {
        // Made anew for each block, because fitting changes the cuts themselves even though the
        // array is const.
        const CCutArray cuts = graphic();
        services->yesNoAnswer = true;
        UNDO::FitImportedCutsToPart(cuts, 100.0, 100.0);
        const CDAxisAlignedRect box = GetCutsAxisAlignedRect(cuts);
        // One factor serves both directions: the 0.5 that brings the width from 200 to 100 also
        // brings the height from 50 to 25, and the centre moves from (10, 0) to the origin.
        EXPECT_NEAR(box.GetWidth(), 100.0, 1e-9);
        EXPECT_NEAR(box.GetHeight(), 25.0, 1e-9);
        EXPECT_NEAR(box.GetCenter().GetX(), 0.0, 1e-9);
        EXPECT_NEAR(box.GetCenter().GetY(), 0.0, 1e-9);
        ASSERT_EQ(services->yesNoQuestions.size(), 1U);
        EXPECT_EQ(services->yesNoQuestions[0].title, "Import Option");
        EXPECT_EQ(services->yesNoQuestions[0].instruction, "Scale and shift the imported graphic?");
    }
    {
        const CCutArray cuts = graphic();
        services->yesNoAnswer = false;
        UNDO::FitImportedCutsToPart(cuts, 100.0, 100.0);
        EXPECT_EQ(GetCutsAxisAlignedRect(cuts), GetCutsAxisAlignedRect(graphic()));
    }
    {
        // A line of 80 by 40 about the origin lies within the part's 50 each way, so no question
        // is due; those of the earlier blocks are cleared before the check.
        const CCutArray inside{MakeLine({{-40, -20}, {40, 20}}, false, "inside")};
        services->yesNoQuestions.clear();
        UNDO::FitImportedCutsToPart(inside, 100.0, 100.0);
        EXPECT_TRUE(services->yesNoQuestions.empty());
    }
}

// The same command fed from a file path instead of the clipboard, with the document and services
// of the paste tests.
class ImportCutsFromFile : public ImportCutsCommand
{
  protected:
    bool Import(const std::filesystem::path& path, CScriptedImportContext& context)
    {
        auto command = std::make_unique<UNDO::CImportCutsCommand>(
            document, CSharedPointerWContainer(), path, context);
        return document.GetCommandManager().DoCommand(std::move(command), false);
    }

    CTempFolder folder;
};

TEST_F(ImportCutsFromFile, EachFailureIsToldInItsOwnWordsAndChangesNothing)
{
    const std::filesystem::path text = folder.Path() / "notes.txt";
    // The unnamed stream is closed at the end of this statement, so the file is complete before it
    // is imported.
    std::ofstream(text) << std::string(300, 'x');
    const std::filesystem::path missing = folder.Path() / "missing.ai";
    const std::string before = XmlOf(document);

    CScriptedImportContext context;
    EXPECT_FALSE(Import(missing, context));
    EXPECT_FALSE(Import(text, context));
    // A file that cannot be opened or recognised is shown as an error, in the order of the
    // imports; the two further down, which a filter did answer for, are reported with that
    // filter's messages instead.
    ASSERT_EQ(services->shownErrors.size(), 2U);
    EXPECT_EQ(services->shownErrors[0].title, "File Open Error");
    EXPECT_EQ(services->shownErrors[0].instruction, "File " + missing.string() + " has problems.");
    EXPECT_EQ(services->shownErrors[1].title, "Unknown File Type");
    EXPECT_EQ(services->shownErrors[1].instruction,
              "File " + text.string() + " is an unsupported format.");

    // A damaged design the user does not want to keep, and a picture: both told, nothing added.
    EXPECT_FALSE(Import(FILTER_TEST::kFixtures / "design-unknown-class.MirvexDesign", context));
    EXPECT_FALSE(Import(FILTER_TEST::kFixtures / "tiny.png", context));
    ASSERT_EQ(services->reportedResults.size(), 2U);
    for (const CResultWMessages& reported : services->reportedResults)
        EXPECT_EQ(reported.GetTitle(), "File Import Problem");
    EXPECT_TRUE(services->reportedResults[0].Failed());
    // The picture ends in a warning only, yet it brings no cut, so its import fails as well.
    EXPECT_EQ(services->reportedResults[1].GetWarnings().size(), 1U);
    EXPECT_TRUE(SameText(XmlOf(document), before));
    EXPECT_FALSE(document.CanUndo());
}

TEST_F(ImportCutsFromFile, AnIllustratorDrawingKeepsItsSizeInEitherUnit)
{
    // square.ai: a square of 72 points, one inch.
    for (const ELengthUnit units : {ELengthUnit::Inches, ELengthUnit::Millimetres}) {
        SCOPED_TRACE(static_cast<int>(units));
        document.ResetContents();
        // The same part in both passes, 10 by 8 inches or 254 by 203.2 millimetres, so only the
        // unit differs.
        document.SetPart(MakePart(CUnits::ConvertLength(10.0, ELengthUnit::Inches, units),
                                  CUnits::ConvertLength(8.0, ELengthUnit::Inches, units), units));
        CScriptedImportContext context;
        context.units = units;
        ASSERT_TRUE(Import(FILTER_TEST::kFixtures / "square.ai", context));
        ASSERT_EQ(document.GetCutCount(), 1);
        const CDAxisAlignedRect box = document.GetCutList().front()->GetCut()->GetAxisAlignedRect();
        // The 72 points must measure 1 in inches and 25.4 in millimetres. The tolerance grows with
        // this value, so both units are held to one part in a million.
        const double inch = CUnits::ConvertLength(1.0, ELengthUnit::Inches, units);
        EXPECT_NEAR(box.GetWidth(), inch, 1e-6 * inch);
        EXPECT_NEAR(box.GetHeight(), inch, 1e-6 * inch);
        EXPECT_EQ(document.GetCommandManager().GetUndoName(0), "Import");
    }
}

}  // namespace
