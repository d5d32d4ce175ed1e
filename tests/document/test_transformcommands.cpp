// Moving, turning, resizing, flipping and mirroring cuts through the document's history.
#include "commands/aligncommands.h"
#include "commands/transformcommands.h"
#include "cuts/groupcut.h"
#include "cuts/textcut.h"
#include "mixedcutsfixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace DOCUMENT_TEST;

namespace {

// A NaN compares false with every number, itself included, so a test for a zero factor or for a
// size above a limit lets it through. It has to be refused by a test of its own, which the cases
// below call for.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The tests share the cuts, document, view and services of the base fixture. Most of them follow
// one pattern: hand a command to Do, then look at the cuts' boxes, the undo names and the hints
// the view was given.
class TransformCommands : public CMixedCutsTest
{
  protected:
    // The points of the line cut's segments, start of each then the end of the last.
    static std::vector<CDPoint2D> PointsOf(const CSharedPointerWContainer& cut)
    {
        std::vector<CDPoint2D> points;
        // Each segment gives its start alone, so a polyline of four points yields three here, and
        // callers must expect one point fewer than they drew. The cast to a reference throws
        // std::bad_cast when the cut is no line cut.
        for (const auto& record :
             LINE_CUT_TEST::Records(dynamic_cast<const CLineCut&>(*cut->GetCut())))
            points.push_back(record.start);
        return points;
    }

    // Every cut id of the document, members included; false when one is there twice.
    bool IdsAreUnique() const
    {
        std::set<int> ids;
        std::size_t count = 0;
        for (const CSharedPointerWContainer& cut : document.GetCutList()) {
            // The family begins with the cut itself, so that its own id is compared along with
            // those of its members.
            CCutArray family{cut};
            cut->GetCut()->GetChildren(family, true);
            for (const CSharedPointerWContainer& each : family) {
                ids.insert(each->GetCut()->GetGUID());
                ++count;
            }
        }
        // The set keeps an id once while the count takes in each cut: ids 4, 5, 5 give a set of 2
        // against a count of 3, so the answer is false.
        return ids.size() == count;
    }
};

// Each case builds a command that must be refused. The refusal has to leave the cuts, the undo
// history, the view and the modified flag as they were, and report exactly one error under the
// command's own name.
TEST_F(TransformCommands, RefusedTransformsTellTheUserAndChangeNothing)
{
    using namespace UNDO;
    const std::string notFinite =
        "The cuts were not changed: a number of the change is not finite.";
    const std::string zeroFactor =
        "The cuts were not resized: a size factor of 0 would flatten them.";
    const std::string tooShort =
        "The cuts were not reflected: the ends of the reflection line are too close together.";
    const std::string beyondFiles = "The cuts were not changed: they would lie beyond the largest "
                                    "size a part file may hold.";
    struct CCase
    {
        const char* name;
        // A function rather than a finished command, because Build runs before each case. The
        // command must be made afterwards, from the cuts the fixture holds by then.
        std::function<std::unique_ptr<CCommand>(TransformCommands&)> make;
        std::string message;
    };
    const std::vector<CCase> cases{
        {"resize, x factor 0",
         [](auto& t) {
             return std::make_unique<CResizeCutCommand>(t.document, CCutArray{t.rectangle}, 0.0,
                                                        2.0, CDPoint2D());
         },
         zeroFactor},
        {"resize, y factor 0 on a group",
         [](auto& t) {
             // Negative zero compares equal to 0.0 and flattens just the same. The valid x factor
             // of 1 does not save the command, nor does the simple cut beside the group.
             return std::make_unique<CResizeCutCommand>(t.document, CCutArray{t.group, t.line}, 1.0,
                                                        -0.0, CDPoint2D());
         },
         zeroFactor},
        {"resize, factor not a number",
         [](auto& t) {
             return std::make_unique<CResizeCutCommand>(t.document, CCutArray{t.circle}, kNaN, 1.0,
                                                        CDPoint2D());
         },
         notFinite},
        {"resize, infinite factor",
         [](auto& t) {
             return std::make_unique<CResizeCutCommand>(t.document, CCutArray{t.circle}, 1.0,
                                                        kInfinity, CDPoint2D());
         },
         notFinite},
        {"resize, centre not a number",
         [](auto& t) {
             // Both factors are valid here, so only the check of the centre can refuse this one.
             return std::make_unique<CResizeCutCommand>(t.document, CCutArray{t.circle}, 2.0, 2.0,
                                                        CDPoint2D(kNaN, 0.0));
         },
         notFinite},
        {"rotate, angle not a number",
         [](auto& t) {
             return std::make_unique<CRotateCutCommand>(t.document, CCutArray{t.lines}, kNaN,
                                                        CDPoint2D());
         },
         notFinite},
        {"rotate, infinite centre",
         [](auto& t) {
             return std::make_unique<CRotateCutCommand>(t.document, CCutArray{t.lines}, 1.0,
                                                        CDPoint2D(0.0, -kInfinity));
         },
         notFinite},
        {"move, infinite offset",
         [](auto& t) {
             return std::make_unique<CTranslateCutCommand>(t.document, CCutArray{t.polygon},
                                                           CDDelta2D(kInfinity, 0.0));
         },
         notFinite},
        {"mirror, point not a number",
         [](auto& t) {
             return std::make_unique<CReflectCutsCommand>(t.document, CCutArray{t.polygon},
                                                          EReflection::MirrorVertical,
                                                          CDPoint2D(kNaN, kNaN));
         },
         notFinite},
        {"mirror across a line too short",
         [](auto& t) {
             // The ends differ by 0.0005 in x and 0.0008 in y, which is too little to give a
             // direction. The ReflectionMatrix test below accepts the same x difference once y
             // differs by 0.002.
             return std::make_unique<CReflectCutsCommand>(t.document, CCutArray{t.rounded},
                                                          EReflection::MirrorLine,
                                                          CDLine2D({1, 1}, {1.0005, 1.0008}));
         },
         tooShort},
        {"move beyond what a file holds",
         [](auto& t) {
             return std::make_unique<CTranslateCutCommand>(t.document, CCutArray{t.polygon},
                                                           CDDelta2D(0.0, -2e6));
         },
         beyondFiles},
        {"resize a group beyond what a file holds",
         [](auto& t) {
             // The group is 5 wide, as its quarter turn in a later test shows, so this factor
             // would make it 5000000 wide.
             return std::make_unique<CResizeCutCommand>(t.document, CCutArray{t.group}, 1e6, 1.0,
                                                        CDPoint2D());
         },
         beyondFiles},
        {"resize wider than a file holds, the box within",
         [](auto& t) {
             // The rectangle reaches from -1 to 1, so its edges would land at -750000 and 750000,
             // each within the limit, while its width would be 1500000. Checking the positions of
             // the edges alone would let this through.
             return std::make_unique<CResizeCutCommand>(t.document, CCutArray{t.rectangle}, 7.5e5,
                                                        1.0, CDPoint2D());
         },
         beyondFiles},
        {"flip across a line too short",
         [](auto& t) {
             // The ends coincide, so there is no direction at all. A flip has to make the same
             // check and give the same message as a mirror.
             return std::make_unique<CReflectCutsCommand>(
                 t.document, CCutArray{t.rounded}, EReflection::FlipLine, CDLine2D({1, 1}, {1, 1}));
         },
         tooShort},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh document for each case, so that an undo count of 0 and an empty list of hints
        // speak of this case alone.
        Build();
        // Reports left by the case before would spoil the count of exactly one below.
        services->reportedResults.clear();
        const std::string before = XmlOf(document);
        std::unique_ptr<CCommand> command = c.make(*this);
        // The name must be read now: the command is moved into Do, and the pointer is empty
        // afterwards.
        const std::string title = command->GetName();
        EXPECT_FALSE(Do(std::move(command)));
        EXPECT_TRUE(SameText(XmlOf(document), before));
        EXPECT_EQ(document.GetCommandManager().GetUndoCount(), 0);
        EXPECT_TRUE(view.hints.empty());
        EXPECT_FALSE(document.IsModified());
        // An assertion that ends the test, because front() on an empty list is undefined.
        ASSERT_EQ(services->reportedResults.size(), 1U);
        const CResultWMessages& report = services->reportedResults.front();
        EXPECT_TRUE(report.Failed());
        EXPECT_EQ(report.GetTitle(), title);
        EXPECT_EQ(report.GetErrors(), std::vector<std::string>{c.message});
    }
}

// A text without glyphs has no outline to measure, but a move takes its place along all the same.
TEST_F(TransformCommands, ATextWithoutGlyphsIsNotMovedBeyondWhatAFileHolds)
{
    auto blank = std::make_unique<CTextCut>();
    blank->SetText(" ");
    blank->SetFontInfo(CTextCut::CFontInfo("DejaVu Sans", false, false));
    const CSharedPointerWContainer text = Adopt(std::move(blank), "blank");
    document.AddCut(text, -1);
    ASSERT_TRUE(text->GetCut()->IsDefined());
    // The test rests on this unset box. If the text had an outline, the move would be refused by
    // the ordinary check of the box, and the case of a text without one would go untested.
    ASSERT_FALSE(text->GetCut()->GetAxisAlignedRect().IsSet());
    const std::string before = XmlOf(document);
    // Taken after the text is added, so the later comparison shows only whether the refused move
    // recorded a step.
    const int steps = document.GetCommandManager().GetUndoCount();
    services->reportedResults.clear();
    // The cut has no box to compare with the limit, so the refusal must come from where the move
    // would put the text's place.
    EXPECT_FALSE(Do(std::make_unique<UNDO::CTranslateCutCommand>(document, CCutArray{text},
                                                                 CDDelta2D(2e6, 0.0))));
    EXPECT_TRUE(SameText(XmlOf(document), before));
    EXPECT_EQ(document.GetCommandManager().GetUndoCount(), steps);
    ASSERT_EQ(services->reportedResults.size(), 1U);
    EXPECT_TRUE(services->reportedResults.front().Failed());
}

// One cut without the needed capability refuses the whole command, even when the rectangle beside
// it could be changed. Unlike the refusals above, these report nothing to the user.
TEST_F(TransformCommands, CutsThatMayNotBeMirroredOrMovedRefuseQuietly)
{
    // A drill cut without a place has no capabilities at all.
    const CSharedPointerWContainer unplaced = Adopt(std::make_unique<CDrillCut>(), "unplaced");
    document.AddCut(unplaced, -1);
    // Makes sure the cut really lacks every capability, since the refusals below depend on it.
    ASSERT_EQ(unplaced->GetCut()->GetCapabilities(), 0);
    const std::string before = XmlOf(document);
    for (const UNDO::EReflection reflection :
         {UNDO::EReflection::FlipHorizontal, UNDO::EReflection::MirrorVertical})
        EXPECT_FALSE(Do(std::make_unique<UNDO::CReflectCutsCommand>(
            document, CCutArray{rectangle, unplaced}, reflection, CDPoint2D())));
    EXPECT_FALSE(Do(std::make_unique<UNDO::CAlignCutsCommand>(
        document, CCutArray{rectangle, unplaced}, UNDO::EAlignment::Left)));
    EXPECT_FALSE(Do(std::make_unique<UNDO::CAlignCutsOnPartCommand>(document, CCutArray{unplaced},
                                                                    UNDO::ECentring::Both)));
    // The text covers the rectangle too, so this also shows that no command changed the permitted
    // cut before it refused.
    EXPECT_TRUE(SameText(XmlOf(document), before));
    // Adding a cut straight to the document records no step, so the count is still 0 here.
    EXPECT_EQ(document.GetCommandManager().GetUndoCount(), 0);
    EXPECT_TRUE(services->reportedResults.empty()) << "nothing the user could have done otherwise";
}

// The text is refused a mirror while it stands alone. Then it is tied to the line cut, and only
// the line is turned, so any change in the text's box must have come through its path.
TEST_F(TransformCommands, ATextFollowsItsPathThroughTurnsAndIsNeverMirrored)
{
    auto made = std::make_unique<CTextCut>();
    made->SetText("Along");
    made->SetFontInfo(CTextCut::CFontInfo("DejaVu Sans", false, false));
    made->SetSizing(24);
    const CSharedPointerWContainer text = Adopt(std::move(made), "sign");
    document.AddCut(text, -1);
    EXPECT_FALSE(Do(std::make_unique<UNDO::CReflectCutsCommand>(
        document, CCutArray{text}, UNDO::EReflection::MirrorVertical, CDPoint2D())))
        << "mirrored letters would read backwards";

    // Along the line cut, then along the line cut turned a quarter: the text turns with it, so
    // the sides of its box change places.
    auto& sign = dynamic_cast<CTextCut&>(*text->GetCut());
    ASSERT_TRUE(sign.SetCurveType(CTextCut::CURVATURE_PATH));
    ASSERT_TRUE(sign.SetPathCut(line));
    const CDAxisAlignedRect along = text->GetCut()->GetAxisAlignedRect();
    // The sides have to differ clearly. With a square box, the exchange of width and height
    // checked below would hold even if the text had not turned.
    ASSERT_GT(std::abs(along.GetWidth() - along.GetHeight()), 0.1);
    // The text is not among the cuts given to the command. The centre (5, 2.5) is the middle of
    // the line cut's box, which spans 3 to 7 by 2 to 3.
    ASSERT_TRUE(Do(std::make_unique<UNDO::CRotateCutCommand>(
        document, CCutArray{line}, std::numbers::pi / 2, CDPoint2D(5, 2.5))));
    const CDAxisAlignedRect turned = text->GetCut()->GetAxisAlignedRect();
    EXPECT_NEAR(turned.GetWidth(), along.GetHeight(), 1e-6) << "the text follows the turned path";
    EXPECT_NEAR(turned.GetHeight(), along.GetWidth(), 1e-6);
    // With true, UndoRedo undoes the given number of steps; with false it redoes them.
    document.UndoRedo(true, 1);
    EXPECT_EQ(text->GetCut()->GetAxisAlignedRect(), along);
}

// A move by (0, 0) is a valid change and gets its own step, so the two steps undone at the end
// include it.
TEST_F(TransformCommands, MoveByNothingIsRecordedAndUndoneByTheOppositeMove)
{
    ASSERT_TRUE(Do(std::make_unique<UNDO::CTranslateCutCommand>(document, CCutArray{circle},
                                                                CDDelta2D(0, 0))));
    // Index 0 is the latest step. A command on one cut carries the name of that cut, while one on
    // several says "Cuts".
    EXPECT_EQ(document.GetCommandManager().GetUndoName(0), "Move circle");
    ASSERT_TRUE(Do(std::make_unique<UNDO::CTranslateCutCommand>(document, CCutArray{circle, line},
                                                                CDDelta2D(1.5, -2))));
    EXPECT_EQ(document.GetCommandManager().GetUndoName(0), "Move Cuts");
    // The line spans 3 to 7 by 2 to 3; adding 1.5 to x and -2 to y gives 4.5 to 8.5 by 0 to 1.
    EXPECT_EQ(line->GetCut()->GetAxisAlignedRect(), CDAxisAlignedRect(4.5, 0, 8.5, 1));
    document.UndoRedo(true, 2);
    EXPECT_EQ(line->GetCut()->GetAxisAlignedRect(), CDAxisAlignedRect(3, 2, 7, 3));
    // Each move gives hint 2. Two steps undone in one call give a single hint 0, not one for each
    // step.
    EXPECT_EQ(view.hints, (std::vector<int>{2, 2, 0}));
}

// The container stays the same while the cut inside it is exchanged, so pointers to the container
// remain good, but a pointer to the cut or to one of its members may refer to something no longer
// in the document.
TEST_F(TransformCommands, TurningAGroupExchangesItForACopyWithNewMembers)
{
    document.SetEditedCut(nullptr, group);
    // A member is selected before the turn, so that the command takes a selected cut out of the
    // document and the selection has to be mended.
    document.SelectCut(groupA, true, false);
    // Editing the group and selecting a member may have told the view something already; only what
    // the turn itself tells is to be counted.
    view.hints.clear();
    view.cutCounts.clear();
    const CBaseCut* const original = group->GetCut();
    ASSERT_TRUE(Do(std::make_unique<UNDO::CRotateCutCommand>(
        document, CCutArray{group}, std::numbers::pi / 2, CDPoint2D(-3.5, -4))));
    EXPECT_EQ(document.GetCommandManager().GetUndoName(0), "Rotation group");
    const CBaseCut* const turned = group->GetCut();
    EXPECT_NE(turned, original) << "the container holds the turned copy";
    EXPECT_FALSE(document.IsCutInDocument(groupA)) << "the members are copies now";
    CCutArray members;
    turned->GetChildren(members, true);
    ASSERT_EQ(members.size(), 2U);
    for (const CSharedPointerWContainer& member : members)
        EXPECT_TRUE(document.IsCutInDocument(member));
    // The quarter turn exchanges the sides: a group 5 wide and 2 high becomes 2 wide and 5 high.
    const CDAxisAlignedRect box = turned->GetAxisAlignedRect();
    EXPECT_NEAR(box.GetWidth(), 2.0, 1e-9);
    EXPECT_NEAR(box.GetHeight(), 5.0, 1e-9);
    EXPECT_EQ(document.GetSelectedCuts(), CCutArray{group})
        << "a selected member left the document: the edited cuts are selected instead";
    // The exchange of a group gives hint 0 with a count of -1, where the resize of two simple cuts
    // below gives hint 2 with a count of 2.
    EXPECT_EQ(view.hints, std::vector<int>{0});
    EXPECT_EQ(view.cutCounts, std::vector<int>{-1});

    document.UndoRedo(true, 1);
    // Undo puts the original object back instead of turning the copy the other way, so no rounding
    // can build up and the old members return with it.
    EXPECT_EQ(group->GetCut(), original);
    EXPECT_TRUE(document.IsCutInDocument(groupA));
    // The array still holds the copied member, so it can be asked about after it has left the
    // document.
    EXPECT_FALSE(document.IsCutInDocument(members.front()));
    document.UndoRedo(false, 1);
    EXPECT_EQ(group->GetCut(), turned) << "redo exchanges the same two objects";
    EXPECT_EQ(group->GetCut()->GetAxisAlignedRect(), box);
}

TEST_F(TransformCommands, ResizeOfSimpleCutsTellsTheChangedCuts)
{
    ASSERT_TRUE(Do(std::make_unique<UNDO::CResizeCutCommand>(document, CCutArray{rectangle, line},
                                                             2.0, 0.5, CDPoint2D(0, 0))));
    EXPECT_EQ(document.GetCommandManager().GetUndoName(0), "Resize Cuts");
    // With the origin as centre each coordinate is multiplied: the rectangle's -1 to 1 becomes -2
    // to 2 in x and -0.5 to 0.5 in y. The line's 3 to 7 by 2 to 3 becomes 6 to 14 by 1 to 1.5.
    EXPECT_EQ(rectangle->GetCut()->GetAxisAlignedRect(), CDAxisAlignedRect(-2, -0.5, 2, 0.5));
    EXPECT_EQ(line->GetCut()->GetAxisAlignedRect(), CDAxisAlignedRect(6, 1, 14, 1.5));
    EXPECT_EQ(view.hints, std::vector<int>{2});
    EXPECT_EQ(view.cutCounts, std::vector<int>{2});
}

TEST_F(TransformCommands, FlipHorizontalKeepsTheSpanOfTheCuts)
{
    // Cuts spanning y from 1 to 5: every y becomes 6 - y and every x stays.
    const CSharedPointerWContainer zigzag =
        Adopt(LINE_CUT_TEST::MakePolyline({{0, 1}, {1, 4}, {2, 2}, {3, 5}}), "zigzag");
    const CSharedPointerWContainer box = MakeRectangle({5, 2}, 2, 2, "box");
    document.AddCut(zigzag, -1);
    document.AddCut(box, -1);
    // The point given here does not place the axis of a flip. An axis through the origin would
    // turn y into -y, whereas the cuts must stay within their common span of 1 to 5.
    ASSERT_TRUE(Do(std::make_unique<UNDO::CReflectCutsCommand>(
        document, CCutArray{zigzag, box}, UNDO::EReflection::FlipHorizontal, CDPoint2D())));
    EXPECT_EQ(document.GetCommandManager().GetUndoName(0), "Flip Cuts");
    // The starts of the three segments, with y taken from 6: 1 becomes 5, 4 becomes 2 and 2
    // becomes 4. The last point of the zigzag is not among them.
    const std::vector<CDPoint2D> expected{{0, 5}, {1, 2}, {2, 4}};
    const std::vector<CDPoint2D> points = PointsOf(zigzag);
    ASSERT_EQ(points.size(), expected.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        EXPECT_TRUE(LINE_CUT_TEST::Near(points[i], expected[i])) << i;
    // The box reached from 1 to 3 in y and now reaches from 3 to 5. Flipped about its own middle
    // it would not have moved, so this shows that both cuts share one axis.
    EXPECT_EQ(box->GetCut()->GetAxisAlignedRect(), CDAxisAlignedRect(4, 3, 6, 5));
}

TEST_F(TransformCommands, MirrorsAreNewCutsWithFreshIdsAtTheEnd)
{
    const int before = document.GetCutCount();
    ASSERT_TRUE(Do(std::make_unique<UNDO::CReflectCutsCommand>(document, CCutArray{line, group},
                                                               UNDO::EReflection::MirrorLine,
                                                               CDLine2D({0, 0}, {0, 1}))));
    EXPECT_EQ(document.GetCommandManager().GetUndoName(0), "Mirror Cuts");
    // Must hold before the iterators below step to the new cuts; stepping past the end of the list
    // is undefined.
    ASSERT_EQ(document.GetCutCount(), before + 2);
    // The mirrors follow the old cuts in the order in which their originals were given: the line's
    // first, then the group's.
    const CSharedPointerWContainer lineMirror = *std::next(document.GetCutList().begin(), before);
    const CSharedPointerWContainer groupMirror =
        *std::next(document.GetCutList().begin(), before + 1);
    EXPECT_EQ(lineMirror->GetCut()->GetName(false), "line Mirror");
    EXPECT_EQ(groupMirror->GetCut()->GetName(false), "group Mirror");
    EXPECT_TRUE(IdsAreUnique()) << "the copies and their members have ids of their own";
    // The axis is x = 0, so the span 3 to 7 becomes -7 to -3 and y stays 2 to 3. The original line
    // must keep its place, which the next check confirms.
    EXPECT_EQ(lineMirror->GetCut()->GetAxisAlignedRect(), CDAxisAlignedRect(-7, 2, -3, 3))
        << "(x, y) goes to (-x, y)";
    EXPECT_EQ(line->GetCut()->GetAxisAlignedRect(), CDAxisAlignedRect(3, 2, 7, 3));
    EXPECT_EQ(view.hints, std::vector<int>{6});
    EXPECT_EQ(view.cutCounts, std::vector<int>{2});

    // Kept to show that redo brings the cut back under the id it had and does not draw a new one.
    const int lineMirrorId = lineMirror->GetCut()->GetGUID();
    document.UndoRedo(true, 1);
    EXPECT_EQ(document.GetCutCount(), before);
    document.UndoRedo(false, 1);
    EXPECT_EQ(*std::next(document.GetCutList().begin(), before), lineMirror)
        << "redo adds the same objects again";
    EXPECT_EQ(lineMirror->GetCut()->GetGUID(), lineMirrorId);
    // Adding the mirrors gives hint 6, undo takes them out with hint 7, and redo adds them again
    // with hint 6.
    EXPECT_EQ(view.hints, (std::vector<int>{6, 7, 6}));
}

TEST_F(TransformCommands, MirrorAboutAnAxisThroughAPoint)
{
    struct CCase
    {
        UNDO::EReflection reflection;
        // An axis at y = -1 sends y to -2 - y, so 2 to 3 becomes -5 to -4. An axis at x = 1 sends
        // x to 2 - x, so 3 to 7 becomes -5 to -1.
        CDAxisAlignedRect expected;
    };
    // The line cut spans [3, 7] by [2, 3]; the axes run through (1, -1).
    const CCase cases[] = {
        {UNDO::EReflection::MirrorHorizontal, CDAxisAlignedRect(3, -5, 7, -4)},
        {UNDO::EReflection::MirrorVertical, CDAxisAlignedRect(-5, 2, -1, 3)},
    };
    for (const CCase& c : cases) {
        Build();
        ASSERT_TRUE(Do(std::make_unique<UNDO::CReflectCutsCommand>(
            document, CCutArray{line}, c.reflection, CDPoint2D(1, -1))));
        // A mirror is added at the end of the list, so the last cut is the new one.
        EXPECT_EQ(document.GetCutList().back()->GetCut()->GetAxisAlignedRect(), c.expected);
    }
}

TEST(ReflectionMatrix, ReflectsAcrossTheLineThroughBothEnds)
{
    CMatrix3DSlow matrix;
    EXPECT_FALSE(UNDO::ReflectionMatrix(CDLine2D({1, 1}, {1.0005, 1.0008}), matrix));
    EXPECT_TRUE(UNDO::ReflectionMatrix(CDLine2D({1, 1}, {1.0005, 1.002}), matrix))
        << "one coordinate far enough apart gives a direction";

    // Geometric facts of a reflection, over seeded lines: the line's points stay, every point
    // goes to the far side at the same distance, and reflecting twice changes nothing.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(-50.0, 50.0);
    for (int n = 0; n < 200; ++n) {
        const CDPoint2D a(coordinate(random), coordinate(random));
        const CDPoint2D b(coordinate(random), coordinate(random));
        // Two random ends may lie too close together to give a direction. Such a line is passed
        // over, since the matrix is no use after a refusal.
        if (!UNDO::ReflectionMatrix(CDLine2D(a, b), matrix)) continue;
        const CDPoint2D p(coordinate(random), coordinate(random));
        // A point three tenths of the way from a to b. TransformPoint changes its argument in
        // place, so the expected place is copied first.
        CDPoint2D onLine = a + (b - a) * 0.3;
        const CDPoint2D expectedOnLine = onLine;
        matrix.TransformPoint(onLine);
        EXPECT_TRUE(onLine.IsNear(expectedOnLine, 1e-9));
        CDPoint2D image = p;
        matrix.TransformPoint(image);
        const CDPoint2D middle = (p + image) * 0.5;
        const CDPoint2D direction = b - a;
        const CDPoint2D across = image - p;
        // The cross product of the way from a to the middle with the line's direction is 0 only
        // when the two are parallel. For the line x = 0, the point (3, 2) goes to (-3, 2), and
        // their middle (0, 2) passes. A matrix that left every point alone would fail here, though
        // it passes the other checks.
        EXPECT_NEAR((middle - a).GetX() * direction.GetY() - (middle - a).GetY() * direction.GetX(),
                    0.0, 1e-6)
            << "the middle of a point and its image lies on the line";
        // The dot product is 0 at a right angle. This refuses a half turn about a, whose middle is
        // a itself and so passes the check above.
        EXPECT_NEAR(across.GetX() * direction.GetX() + across.GetY() * direction.GetY(), 0.0, 1e-6)
            << "a point moves across the line at a right angle";
        // A reflection is its own inverse, so the second use of the same matrix must bring the
        // image back to p.
        matrix.TransformPoint(image);
        EXPECT_TRUE(image.IsNear(p, 1e-9));
    }
}

}  // namespace
