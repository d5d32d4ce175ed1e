// Every road by which a command stores geometry keeps the document within what a part file holds:
// a change that would leave a coordinate or length beyond MAX_FILE_LENGTH anywhere in what the
// file stores (members of groups and combinations, lines converted from texts, mirrored copies,
// offsets, edits of points, places of texts and drill cuts, a zig-zag start) is refused with the
// message transforms give, and the document reads back as it was saved. Cuts lie close to the
// limit, so that a small change crosses it.
#include "commandfixture.h"
#include "commands/anchorcommands.h"
#include "commands/cutcommands.h"
#include "commands/drillcutcommands.h"
#include "commands/linecommands.h"
#include "commands/offsetcutcommand.h"
#include "commands/pointcommands.h"
#include "commands/textcutcommands.h"
#include "commands/textcutoptionscommand.h"
#include "commands/toolpathcommands.h"
#include "commands/transformcommands.h"
#include "cuts/groupcut.h"
#include "cuts/linecutcontrolpoints.h"
#include "cuts/textcut.h"
#include "geometry/filelimits.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

using namespace DOCUMENT_TEST;

namespace {

// Runs a table of commands against one document whose cuts lie a few units short of kLimit, and
// checks for each whether the change is accepted or refused. The fixture builds the cuts, a row of
// the table makes its command from the fixture, and the loop runs it, saves the document and
// compares the text with the one taken before the first case. The cases share that document, so an
// accepted change is undone before the next row is made, and a refused one has to leave the text
// as it was.
constexpr double kLimit = MAX_FILE_LENGTH;

// Public, so that the table of cases can make its commands from a fixture reference.
class FileLimitCommands : public CCommandTest
{
  public:
    using CDocumentTest::document;

    // Checks in here use EXPECT, because GoogleTest's ASSERT macros return from the function and
    // cannot be used in a constructor. A segment that is not added therefore fails the test
    // without stopping the setup.
    FileLimitCommands()
    {
        // Two targets that do not meet: their intersection has no outline to measure, so only
        // the members tell where the combination lies.
        apartA = MakeCircle(kLimit - 10, kLimit - 10, 1, "a");
        apartB = MakeCircle(kLimit - 20, kLimit - 10, 1, "b");
        CCombinedCut::CreateIn(apart, {apartA}, {apartB}, CBooleanOps::OPERATION_INTERSECTION);
        apart->GetCut()->AssignNewGUID();
        document.AddCut(apart, -1);

        // A text whose letters end just short of the limit, as a member of a group.
        auto letters = std::make_unique<CTextCut>();
        letters->SetText("Ab");
        letters->SetFontInfo(CTextCut::CFontInfo("DejaVu Sans", false, false));
        letters->SetSizing(72);
        letters->SetOrigin(CDPoint2D(kLimit - 0.5, 0.0));
        letters->SetName("letters");
        letters->AssignNewGUID();
        text = CSharedPointerWContainer(std::move(letters));
        textGroup = MakeGroup({text, MakeCircle(kLimit - 5, 0, 1, "beside")}, "lettered");
        document.AddCut(textGroup, -1);

        edge = MakeCircle(kLimit - 5, 0, 1, "edge");
        document.AddCut(edge, -1);

        // A smooth contour running up to the limit and turning along it: a curve put in place of
        // the two segments along the limit leaves the first one's way, towards the limit.
        auto line = std::make_unique<CLineCut>();
        // The contour runs along x from kLimit - 30 to kLimit - 1, then up in two pieces of 15.
        // Its control points stay at least 0.9 short of the limit, so the contour itself can be
        // stored.
        EXPECT_TRUE(line->AddSegment(CDCubicSpline({kLimit - 30, 0}, {kLimit - 20, 0},
                                                   {kLimit - 11, 0}, {kLimit - 1, 0}, true, true),
                                     false, false));
        // Each segment starts at the exact end point of the one before. The handles on both sides
        // of a join lie on one line: at (kLimit - 1, 0) they sit at kLimit - 11 and kLimit - 0.9
        // on the x axis, which makes the join smooth.
        EXPECT_TRUE(
            line->AddSegment(CDCubicSpline({kLimit - 1, 0}, {kLimit - 0.9, 0}, {kLimit - 0.9, 15},
                                           {kLimit - 1, 15}, true, true),
                             false, false));
        EXPECT_TRUE(
            line->AddSegment(CDCubicSpline({kLimit - 1, 15}, {kLimit - 1.1, 15}, {kLimit - 1.1, 30},
                                           {kLimit - 1, 30}, true, true),
                             false, false));
        line->SetName("along");
        line->AssignNewGUID();
        along = CSharedPointerWContainer(std::move(line));
        document.AddCut(along, -1);

        auto holes = std::make_unique<CDrillCut>();
        holes->SetReferencePoint({kLimit - 5, 5}, false);
        holes->SetName("holes");
        holes->AssignNewGUID();
        drill = CSharedPointerWContainer(std::move(holes));
        document.AddCut(drill, -1);
        document.SetModifiedFlag(false);
    }

    // The anchor between the second and third segments of along, selected.
    [[nodiscard]] LINE_CUT::CControlPointSetList MiddleAnchor() const
    {
        // The sets are filled from the current contour, so they have to be fetched again if the
        // contour changes. Three segments give three sets, and the flag goes on a point of the
        // second one.
        LINE_CUT::CControlPointSetList sets;
        static_cast<void>(
            dynamic_cast<const CLineCut&>(*along->GetCut()).GetAnchorPointSets(sets, false));
        EXPECT_EQ(sets.size(), 3U);
        // EXPECT lets the function go on after a failure, so the size is tested again before the
        // second set is touched.
        if (sets.size() == 3) sets[1].SetPointFlags(1, 1U);
        return sets;
    }

    // The two circles reach the document only as targets of the combination; the cases address the
    // combination.
    CSharedPointerWContainer apartA;
    CSharedPointerWContainer apartB;
    CSharedPointerWContainer apart;
    // A member of textGroup and not a cut of the document's own list, so the text cases also show
    // that a command on a member inside a group is held to the limit.
    CSharedPointerWContainer text;
    CSharedPointerWContainer textGroup;
    CSharedPointerWContainer edge;
    CSharedPointerWContainer along;
    CSharedPointerWContainer drill;
};

// One row of the table. The command is made by a function and not stored ready, because it has to
// be built from the document as it stands when its turn comes, and one row also edits a cut while
// making it.
struct CLimitCase
{
    const char* name;
    std::function<std::unique_ptr<UNDO::CCommand>(FileLimitCommands&)> make;
    bool refused;
};

TEST_F(FileLimitCommands, ChangesAFileCouldNotHoldAreRefusedAndTheRestReadBack)
{
    using namespace UNDO;
    // Compared as the whole list of errors, so a different wording or a second message fails the
    // case as well.
    const std::string beyondFiles = "The cuts were not changed: they would lie beyond the largest "
                                    "size a part file may hold.";
    const std::vector<CLimitCase> cases{
        {"move a combination whose targets do not meet",
         [](auto& t) {
             // The first target is centred at kLimit - 10, so a move by 20 puts it at kLimit + 10.
             // The next case moves it by 5 to kLimit - 5, which leaves room for the circle.
             return std::make_unique<CTranslateCutCommand>(t.document, CCutArray{t.apart},
                                                           CDDelta2D(20, 0));
         },
         true},
        {"move the same combination within the limit",
         [](auto& t) {
             return std::make_unique<CTranslateCutCommand>(t.document, CCutArray{t.apart},
                                                           CDDelta2D(5, 5));
         },
         false},
        {"resize it",
         [](auto& t) {
             return std::make_unique<CResizeCutCommand>(t.document, CCutArray{t.apart}, 2.0, 1.0,
                                                        CDPoint2D());
         },
         true},
        {"turn it",
         [](auto& t) {
             // The targets lie near the diagonal. An eighth of a turn brings the first one close
             // to an axis, at about 1.41 times its former coordinate, although its distance from
             // the origin stays the same.
             return std::make_unique<CRotateCutCommand>(t.document, CCutArray{t.apart},
                                                        std::numbers::pi / 4, CDPoint2D());
         },
         true},
        {"flip it across a line",
         [](auto& t) {
             // The mirror line stands at x = kLimit, so centres 10 and 20 short of it land 10 and
             // 20 beyond it.
             return std::make_unique<CReflectCutsCommand>(t.document, CCutArray{t.apart},
                                                          EReflection::FlipLine,
                                                          CDLine2D({kLimit, 0}, {kLimit, 1}));
         },
         true},
        {"mirror a circle to beyond the limit",
         [](auto& t) {
             // The circle is centred at kLimit - 5. Mirrored at kLimit its copy lies at kLimit +
             // 5; mirrored at kLimit - 10, as in the next case, it lies at kLimit - 15.
             return std::make_unique<CReflectCutsCommand>(
                 t.document, CCutArray{t.edge}, EReflection::MirrorVertical, CDPoint2D(kLimit, 0));
         },
         true},
        {"mirror it within the limit",
         [](auto& t) {
             return std::make_unique<CReflectCutsCommand>(t.document, CCutArray{t.edge},
                                                          EReflection::MirrorVertical,
                                                          CDPoint2D(kLimit - 10, 0));
         },
         false},
        {"convert a group whose text reaches beyond to lines",
         [](auto& t) {
             // The group passes the read-back check before the cases start, so it is the lines
             // made from the letters that cross the limit, not the text as it is stored.
             return std::make_unique<CConvertCutToLinesCommand>(t.document, CCutArray{t.textGroup});
         },
         true},
        {"convert the combination to lines",
         [](auto& t) {
             return std::make_unique<CConvertCutToLinesCommand>(t.document, CCutArray{t.apart});
         },
         false},
        {"create a circle beyond",
         [](auto& t) {
             return std::make_unique<CCreateCutCommand>(t.document,
                                                        MakeCircle(2 * kLimit, 0, 1, "far"));
         },
         true},
        {"offset a circle by more than a file holds",
         [](auto& t) {
             return std::make_unique<CCreateOffsetCutCommand>(t.document, CCutArray{t.edge},
                                                              EOffsetSide::Outside, 2 * kLimit);
         },
         true},
        {"drag a point of a line beyond",
         [](auto& t) {
             // The order matters: the command is made while the line is still in place, then the
             // line is moved by 10 directly, as a drag would do. When the command is refused, the
             // line must be back where it was, or the saved text differs from the first one.
             auto command = std::make_unique<CMovePointCommand>(t.document, t.along);
             t.along->GetCut()->Translate(CDDelta2D(10, 0), true);
             command->SetEditFinished();
             return command;
         },
         true},
        {"delete an anchor along the limit",
         [](auto& t) {
             LINE_CUT::CControlPointSetList sets = t.MiddleAnchor();
             return std::make_unique<CDeleteAnchorPointsCommand>(t.document, t.along, sets);
         },
         true},
        {"place a text beyond",
         [](auto& t) {
             // A negative coordinate, so the limit has to hold for the size of a value and not
             // only for its upper end.
             return std::make_unique<CTextCutCenterPositionCommand>(t.document, t.text,
                                                                    CDPoint2D(0, -2 * kLimit));
         },
         true},
        {"text options with a centre beyond",
         [](auto& t) {
             const auto& current = dynamic_cast<const CTextCut&>(*t.text->GetCut());
             // The font, the letters and the size of 72 repeat what the fixture set, which leaves
             // the centre as the value that takes the text beyond.
             CTextCutOptions options{
                 CDPoint2D(2 * kLimit, 0),      0.0, current.GetFontInfo(), "Ab", 72,
                 CTextCut::CURVATURE_HORIZONTAL};
             return std::make_unique<CTextCutDialogOptionsCommand>(t.document, t.text, options);
         },
         true},
        {"place a drill cut beyond",
         [](auto& t) {
             return std::make_unique<CDrillCutPositionCommand>(t.document, t.drill,
                                                               CDPoint2D(kLimit + 1, 5));
         },
         true},
        {"drill options placing the holes beyond",
         [](auto& t) {
             // Starts from the cut's own options and passes its tool path settings on unchanged,
             // so only the reference point can cause the refusal.
             const auto& holes = dynamic_cast<const CDrillCut&>(*t.drill->GetCut());
             DrillCutData::COptions options = holes.GetOptions();
             options.Single.SetReferencePoint(CDPoint2D(kLimit + 1, 5));
             return std::make_unique<CDrillCutOptionsCommand>(t.document, t.drill,
                                                              holes.GetToolPathConfig(), options);
         },
         true},
        {"a zig-zag start beyond",
         [](auto& t) {
             // The circle stays where it is; only the start point kept in its tool path settings
             // lies beyond. A check of outlines alone would miss it.
             CCutToolPathConfig config = t.edge->GetCut()->GetToolPathConfig();
             config.SetZigZagStart(CDPoint2D(2 * kLimit, 0));
             return std::make_unique<CChangeCutToolPathCommand>(
                 t.document, t.edge, config, CChangeCutToolPathCommand::CHANGE_ZIGZAG_START);
         },
         true},
        {"a group's zig-zag start beyond",
         [](auto& t) {
             CCutToolPathConfig config = t.textGroup->GetCut()->GetToolPathConfig();
             config.SetZigZagStart(CDPoint2D(0, 2 * kLimit));
             return std::make_unique<CChangeGroupCutChildToolPathCommand>(t.document, t.textGroup,
                                                                          config, true);
         },
         true},
    };
    const std::string first = XmlOf(document);
    // Checked before the cases run: if the fixture's own document did not read back unchanged, the
    // failures below would be blamed on the commands.
    ASSERT_TRUE(SameText(SavedAfterReading(first), first));
    for (const CLimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CCommand> command = c.make(*this);
        // Read now, because the command is moved into Do and the pointer is empty afterwards.
        const std::string title = command->GetName();
        services->reportedResults.clear();
        const bool done = Do(std::move(command));
        // Do has to give the opposite of refused, so this one line covers both kinds of case.
        EXPECT_NE(done, c.refused);
        const std::string after = XmlOf(document);
        EXPECT_TRUE(SameText(SavedAfterReading(after), after)) << "the document reads back";
        // Each case starts from the fixture's document.
        if (done) document.UndoRedo(true, 1);
        // For an accepted case this tests the undo, for a refused one that nothing was left
        // behind. It also protects the next case, which builds on this document.
        EXPECT_TRUE(SameText(XmlOf(document), first));
        if (!c.refused) continue;
        EXPECT_TRUE(SameText(after, first)) << "nothing changed";
        EXPECT_EQ(services->reportedResults.size(), 1U);
        // The check above does not stop the test, and front() on an empty list is undefined.
        if (services->reportedResults.size() != 1) continue;
        const CResultWMessages& report = services->reportedResults.front();
        EXPECT_EQ(report.GetTitle(), title);
        EXPECT_EQ(report.GetErrors(), std::vector<std::string>{beyondFiles});
    }
}

}  // namespace
