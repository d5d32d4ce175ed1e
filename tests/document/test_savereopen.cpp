// Whatever the program writes, it reads back: a document holding every cut kind in every state the
// commands leave it in goes through save, open and save again byte for byte, in both units; a
// text along a path keeps following that path after its document was reopened and inside a
// worker's snapshot; and parts the program saved with texts along a polygon and along a circle
// open and save to the same bytes, whichever document is active meanwhile, and keep the tool
// their cuts name when the tool library lacks it.
#include "commandfixture.h"
#include "core/dynamic.h"
#include "core/xmlmarkup.h"
#include "cuts/combinedcut.h"
#include "cuts/drillcut.h"
#include "cuts/linecut.h"
#include "cuts/primativecut.h"
#include "cuts/textcut.h"
#include "document/snapshotservices.h"
#include "geometry/line2d.h"
#include "machine/machineconfiguration.h"
#include "machine/materials.h"
#include "machine/toollibrary.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace DOCUMENT_TEST;

namespace {

// Opens text in reopened (bound as the active document while it reads) and answers what reading
// said.
CResultWMessages Open(CMirvexDoc& reopened, const std::string& text)
{
    const CScopedDocumentServices reopenedBound(reopened);
    CXmlMarkup markup;
    EXPECT_TRUE(markup.SetDocument(text));
    return reopened.LoadFromXml(markup);
}

CSharedPointerWContainer Named(std::unique_ptr<CBaseCut> cut, const std::string& name)
{
    cut->SetName(name);
    cut->AssignNewGUID();
    return CSharedPointerWContainer(std::move(cut));
}

std::unique_ptr<CPrimativeCut> NewShape(const char* className)
{
    std::unique_ptr<CBaseCut> cut = DYNAMIC::CreateObject<CBaseCut>(className);
    auto* shape = dynamic_cast<CPrimativeCut*>(cut.get());
    EXPECT_NE(shape, nullptr) << className;
    if (shape == nullptr) return nullptr;
    static_cast<void>(cut.release());
    return std::unique_ptr<CPrimativeCut>(shape);
}

CSharedPointerWContainer MakeText(const std::string& text)
{
    auto cut = std::make_unique<CTextCut>();
    cut->SetText(text);
    cut->SetFontInfo(CTextCut::CFontInfo("DejaVu Sans", false, false));
    cut->SetSizing(36);
    return Named(std::move(cut), "text " + text);
}

class SaveReopen : public CDocumentTest, public testing::WithParamInterface<ELengthUnit>
{
  protected:
    SaveReopen()
    {
        document.SetPart(MakePart(12 * Scale(), 10 * Scale(), GetParam()));
        document.SetModifiedFlag(false);
    }

    [[nodiscard]] static double Scale() { return GetParam() == ELengthUnit::Inches ? 1.0 : 25.4; }
    [[nodiscard]] CDPoint2D At(double x, double y) const { return {x * Scale(), y * Scale()}; }

    // Each shape kind as it is made, with its first click only, laid out, and laid out then
    // flipped (a rotation stored as the flip left it).
    void AddShapesInEveryState()
    {
        const char* kinds[] = {"CCircleCut",         "CRectangleCut", "CRoundedRectangleCut",
                               "CRegularPolygonCut", "COvalCut",      "CEllipseCut",
                               "CParallelLineCut"};
        double x = -5;
        for (const char* kind : kinds) {
            document.AddCut(Named(NewShape(kind), std::string(kind) + " new"), -1);

            std::unique_ptr<CPrimativeCut> clicked = NewShape(kind);
            EXPECT_TRUE(clicked->AddDefiningPoint(At(x, 4))) << kind;
            document.AddCut(Named(std::move(clicked), std::string(kind) + " clicked"), -1);

            std::unique_ptr<CPrimativeCut> laid = NewShape(kind);
            EXPECT_TRUE(laid->SetTwoDefiningPoints(At(x, 0), At(x + 1, 0.6))) << kind;
            document.AddCut(Named(std::move(laid), std::string(kind) + " laid out"), -1);

            std::unique_ptr<CPrimativeCut> flipped = NewShape(kind);
            EXPECT_TRUE(flipped->SetTwoDefiningPoints(At(x, -2), At(x + 1, -1.2))) << kind;
            flipped->Mirror(EMirrorAxis::Vertical, At(x, 0));
            document.AddCut(Named(std::move(flipped), std::string(kind) + " flipped"), -1);
            x += 1.5;
        }
    }

    // Drill cuts unplaced, one hole, a grid and a ring.
    void AddDrills()
    {
        document.AddCut(Named(std::make_unique<CDrillCut>(), "drill unplaced"), -1);
        const EDrillLayoutStyle styles[] = {EDrillLayoutStyle::Single, EDrillLayoutStyle::Grid,
                                            EDrillLayoutStyle::Radial};
        double x = -4;
        for (const EDrillLayoutStyle style : styles) {
            auto drill = std::make_unique<CDrillCut>();
            DrillCutData::COptions options = drill->GetOptions();
            options.LayoutStyle = style;
            options.Grid.SetColumnCount(3);
            options.Grid.SetRowCount(2);
            options.Grid.SetColumnSpacing(0.5 * Scale());
            options.Grid.SetRowSpacing(0.5 * Scale());
            options.Radial.SetCount(5);
            options.Radial.SetRadius(0.75 * Scale());
            drill->SetOptions(options);
            drill->SetReferencePoint(At(x, -4), false);
            document.AddCut(Named(std::move(drill), "drill placed"), -1);
            x += 3;
        }
    }

    // Line cuts without segments, open and closed; texts empty, of blanks, straight, upright and
    // along a circle; a group and a combination holding kinds of their own.
    void AddLinesTextsAndParents()
    {
        document.AddCut(Named(std::make_unique<CLineCut>(), "line empty"), -1);
        auto open = std::make_unique<CLineCut>();
        EXPECT_TRUE(open->AddSegment(CDLine2D(At(0, 3), At(2, 3.5)), false, false));
        document.AddCut(Named(std::move(open), "line open"), -1);
        auto closed = std::make_unique<CLineCut>();
        EXPECT_TRUE(closed->AddSegment(CDLine2D(At(3, 3), At(4, 3)), false, false));
        EXPECT_TRUE(closed->AddSegment(CDLine2D(At(4, 3), At(4, 4)), false, false));
        closed->SetClosed(true);
        closed->SetFilled(true);
        document.AddCut(Named(std::move(closed), "line closed"), -1);

        for (const char* words : {"", "   ", "Abc"})
            document.AddCut(MakeText(words), -1);
        const CSharedPointerWContainer upright = MakeText("Up");
        dynamic_cast<CTextCut&>(*upright->GetCut()).SetCurveType(CTextCut::CURVATURE_VERTICAL);
        document.AddCut(upright, -1);
        const CSharedPointerWContainer path =
            MakeCircle(2 * Scale(), -3 * Scale(), Scale(), "path");
        document.AddCut(path, -1);
        const CSharedPointerWContainer along = MakeText("ABC");
        auto& text = dynamic_cast<CTextCut&>(*along->GetCut());
        text.SetCurveType(CTextCut::CURVATURE_PATH);
        EXPECT_TRUE(text.SetPathCut(path));
        document.AddCut(along, -1);

        const CSharedPointerWContainer target = MakeCircle(6 * Scale(), 3 * Scale(), Scale(), "T");
        const CSharedPointerWContainer hole =
            MakeCircle(6 * Scale(), 3 * Scale(), 0.25 * Scale(), "H");
        CSharedPointerWContainer combination;
        CCombinedCut::CreateIn(combination, {target}, {hole}, 0);
        combination->GetCut()->AssignNewGUID();
        document.AddCut(MakeGroup({combination, MakeText("in a group")}, "group"), -1);
    }
};

TEST_P(SaveReopen, EveryKindInEveryStateSavesOpensAndSavesTheSameBytes)
{
    AddShapesInEveryState();
    AddDrills();
    AddLinesTextsAndParents();
    const std::string saved = XmlOf(document);

    CMirvexDoc reopened;
    const CResultWMessages read = Open(reopened, saved);
    ASSERT_TRUE(read.Succeeded()) << testing::PrintToString(read.GetErrors());
    EXPECT_TRUE(read.GetWarnings().empty()) << testing::PrintToString(read.GetWarnings());
    EXPECT_EQ(reopened.GetCutCount(), document.GetCutCount());
    const CScopedDocumentServices reopenedBound(reopened);
    EXPECT_EQ(XmlOf(reopened), saved);
}

TEST_P(SaveReopen, TextAlongAPathFollowsItAfterReopeningAndInASnapshot)
{
    const CSharedPointerWContainer path = MakeCircle(0, 0, 2 * Scale(), "path");
    document.AddCut(path, -1);
    const CSharedPointerWContainer along = MakeText("ABC");
    auto& text = dynamic_cast<CTextCut&>(*along->GetCut());
    text.SetCurveType(CTextCut::CURVATURE_PATH);
    ASSERT_TRUE(text.SetPathCut(path));
    document.AddCut(along, -1);
    const std::string saved = XmlOf(document);

    // The document read from the file takes the place of the temporary one it was read into;
    // the text must follow the path of the document that holds it.
    CMirvexDoc reopened;
    ASSERT_TRUE(Open(reopened, saved).Succeeded());
    const CScopedDocumentServices reopenedBound(reopened);
    const auto textOf = [](const CSharedPointerWContainer& cut) -> const CTextCut& {
        return dynamic_cast<const CTextCut&>(*cut->GetCut());
    };
    const CSharedPointerWContainer readText = reopened.GetCutList().back();
    ASSERT_EQ(textOf(readText).GetPathCut(), reopened.GetCutList().front());
    EXPECT_EQ(XmlOf(reopened), saved);

    // A worker's copies follow the copy of the path, also when only the text was selected.
    CToolPatherLibraries libraries{std::make_shared<const CMillMachineConfiguration>(),
                                   services->GetToolLibrarySnapshot(),
                                   std::make_shared<const CMaterial>(services->materials)};
    reopened.SelectCut(readText, true, false);
    const CDAxisAlignedRect laid = readText->GetCut()->GetAxisAlignedRect();
    for (const bool selectedOnly : {false, true}) {
        SCOPED_TRACE(selectedOnly ? "the selection" : "the whole document");
        const std::shared_ptr<const CDocumentSnapshot> snapshot =
            reopened.TakeSnapshot(selectedOnly);
        CSnapshotServices worker(snapshot, libraries);
        const CScopedThreadServices installed(worker.GetServices());
        const CSharedPointerWContainer copy = snapshot->Cuts.back();
        const CSharedPointerWContainer followed = textOf(copy).GetPathCut();
        ASSERT_FALSE(followed.IsNull());
        EXPECT_NE(followed, reopened.GetCutList().front()) << "a copy never follows a live cut";
        const CSharedPointerWContainer pathCopy =
            selectedOnly ? snapshot->Referenced.front() : snapshot->Cuts.front();
        EXPECT_EQ(followed, pathCopy);
        EXPECT_EQ(copy->GetCut()->GetAxisAlignedRect(), laid)
            << "laid along the path as the original is";
    }
}

INSTANTIATE_TEST_SUITE_P(BothUnits, SaveReopen,
                         testing::Values(ELengthUnit::Inches, ELengthUnit::Millimetres),
                         [](const testing::TestParamInfo<ELengthUnit>& unit) {
                             return unit.param == ELengthUnit::Inches ? std::string("Inches")
                                                                      : std::string("Millimetres");
                         });

// Files as the program saved them, each with a text laid along another cut: a regular polygon
// (the text was set straight with the polygon named as its path, then along a path with another
// cut asked for) and a circle once a member of a group since exploded (the text lay along a drill
// cut first). The tool they name is tool "1", a 1/8 inch flat end mill.
TEST(SavedParts, TextsAlongTheirPathsOpenAndSaveToTheSameBytes)
{
    const std::filesystem::path folder = std::filesystem::path(MIRVEX_TEST_DATA_DIR) / "document";
    for (const char* name : {"text-along-polygon-reopens-horizontal.MirvexPart",
                             "text-along-circle-reopens-horizontal.MirvexPart"}) {
        for (const bool openedActive : {true, false}) {
            SCOPED_TRACE(testing::Message() << name
                                            << (openedActive ? ", opened document active"
                                                             : ", another document active"));
            CScopedTestServices services;
            InstallLibraries(*services);
            services->toolLibrary.AddTool(MakeTestTool("1", CMillToolGeometry::END_FLAT, 0.125));
            CMirvexDoc opened;
            CMirvexDoc other;
            const CScopedDocumentServices active(openedActive ? opened : other);
            ASSERT_TRUE(opened.OnOpenDocument(folder / name));
            EXPECT_TRUE(SameText(XmlOf(opened), ReadFileText(folder / name)));
            if (!openedActive) continue;
            int along = 0;
            for (const CSharedPointerWContainer& cut : AllCutsOf(opened))
                if (const auto* text = dynamic_cast<const CTextCut*>(cut->GetCut());
                    text != nullptr && text->GetCurveType() == CTextCut::CURVATURE_PATH &&
                    !text->GetPathCut().IsNull())
                    ++along;
            EXPECT_EQ(along, 1) << "the text follows its path";
        }
    }
}

// The same parts opened where the tool library does not hold the tool their cuts name: each cut
// machines with the part's default tool for the session (the user chose one when asked), and
// saving writes the tool the file named with what the file said of it, so that the user's choice
// comes back on a library that holds it.
TEST(SavedParts, CutsKeepTheToolTheirFileNamedWhenTheLibraryLacksIt)
{
    const std::filesystem::path folder = std::filesystem::path(MIRVEX_TEST_DATA_DIR) / "document";
    for (const char* name : {"text-along-polygon-reopens-horizontal.MirvexPart",
                             "text-along-circle-reopens-horizontal.MirvexPart"}) {
        SCOPED_TRACE(name);
        CScopedTestServices services;
        InstallLibraries(*services);
        services->missingToolAnswer = kPartTool;
        CMirvexDoc opened;
        const CScopedDocumentServices active(opened);
        ASSERT_TRUE(opened.OnOpenDocument(folder / name));
        EXPECT_EQ(services->missingToolQuestions, 1);
        for (const CSharedPointerWContainer& cut : AllCutsOf(opened))
            EXPECT_EQ(cut->GetCut()->GetToolPathConfig().GetLibraryToolToUse(), "")
                << "machined with the part's default tool";
        std::string expected = ReadFileText(folder / name);
        const std::string defaultTool = "<DefaultToolID>1</DefaultToolID>";
        const std::size_t at = expected.find(defaultTool);
        ASSERT_NE(at, std::string::npos);
        expected.replace(at, defaultTool.size(),
                         std::string("<DefaultToolID>") + kPartTool + "</DefaultToolID>");
        EXPECT_TRUE(SameText(XmlOf(opened), expected)) << "only the default tool the user chose";
    }
}

}  // namespace
