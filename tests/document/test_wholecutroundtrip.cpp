// Every command of the transform, alignment, tool-path, point-editing and shape geometry families
// on one document of mixed cut kinds: undo gives back the document's exact file text, and redo,
// as often as it is repeated after an undo, gives exactly the text of the first run.
#include "commands/aligncommands.h"
#include "commands/pointcommands.h"
#include "commands/shapegeometrycommands.h"
#include "commands/toolpathcommands.h"
#include "commands/transformcommands.h"
#include "cuts/groupcut.h"
#include "cuts/linecutcontrolpoints.h"
#include "mixedcutsfixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

using namespace DOCUMENT_TEST;

namespace {

// Runs a table of editing commands, one at a time, through undo and redo and compares the
// document's whole file text at each stop. Cases() pairs a name with a factory that makes one
// command from the fixture's document and cuts. For each case the test calls Build(), saves the
// text, makes and runs the command, saves the text again, and then goes through two undo and redo
// cycles against those two texts. The first text has to be taken before the factory is called,
// because some factories change a cut themselves while making their command.
class WholeCutRoundTrip : public CMixedCutsTest
{
  protected:
    using CFactory = std::function<std::unique_ptr<UNDO::CCommand>(WholeCutRoundTrip&)>;

    // Holds a factory and not a finished command, because the table is put together before the
    // first Build(), while a command needs the cuts that are there after it.
    struct CCase
    {
        std::string name;
        CFactory make;
    };

    // A copy of the cut's configuration with the finish depth overridden.
    CCutToolPathConfig DeeperConfig(const CSharedPointerWContainer& cut)
    {
        // The changes below go into this local copy, so the cut's text stays as it was until a
        // command applies the configuration.
        CCutToolPathConfig config = cut->GetCut()->GetToolPathConfig();
        config.SetOverrideDefault(true);
        config.SetFinishDepth(0.3);
        return config;
    }

    static std::vector<CCase> Cases();
};

// Being static, this has no fixture of its own, so each factory receives one as t. It has to stay
// a member all the same: the lambdas call DeeperConfig(), which is protected.
std::vector<WholeCutRoundTrip::CCase> WholeCutRoundTrip::Cases()
{
    using namespace UNDO;
    using Self = WholeCutRoundTrip;
    // The rotate case captures this by value, since its factory is called after Cases() has
    // returned and a reference would then dangle.
    const double quarter = std::numbers::pi / 2;
    std::vector<CCase> cases = {
        {"move",
         [](Self& t) {
             return std::make_unique<CTranslateCutCommand>(
                 t.document, CCutArray{t.rectangle, t.group}, CDDelta2D(1, 2));
         }},
        {"rotate a group",
         [=](Self& t) {
             return std::make_unique<CRotateCutCommand>(t.document, CCutArray{t.group}, quarter,
                                                        CDPoint2D(-3.5, -4));
         }},
        {"rotate mixed kinds",
         [](Self& t) {
             // The angle is in radians, as the quarter turn of pi / 2 above shows, so 0.5 is about
             // 28.6 degrees and leaves straight edges off the axes.
             return std::make_unique<CRotateCutCommand>(
                 t.document, CCutArray{t.circle, t.line, t.lines, t.polygon, t.rounded, t.drill},
                 0.5, CDPoint2D(1, 1));
         }},
        {"resize",
         [](Self& t) {
             return std::make_unique<CResizeCutCommand>(
                 t.document, CCutArray{t.rectangle, t.rounded, t.line, t.group}, 2.0, 0.5,
                 CDPoint2D(0, 0));
         }},
        {"resize a member",
         [](Self& t) {
             // Only groupB is passed, not the group. As the whole file text is compared, a change
             // that the command leaves behind anywhere else in the document would show up too.
             return std::make_unique<CResizeCutCommand>(t.document, CCutArray{t.groupB}, 1.5, 1.5,
                                                        CDPoint2D(-2, -4));
         }},
        {"flip horizontal",
         [](Self& t) {
             return std::make_unique<CReflectCutsCommand>(t.document, CCutArray{t.line, t.circle},
                                                          EReflection::FlipHorizontal, CDPoint2D());
         }},
        {"flip vertical",
         [](Self& t) {
             return std::make_unique<CReflectCutsCommand>(t.document,
                                                          CCutArray{t.group, t.lines, t.drill},
                                                          EReflection::FlipVertical, CDPoint2D());
         }},
        {"flip line",
         [](Self& t) {
             // The two line kinds of reflection take a CDLine2D as their last argument, where the
             // horizontal and vertical kinds take a point.
             return std::make_unique<CReflectCutsCommand>(
                 t.document, CCutArray{t.rectangle, t.polygon}, EReflection::FlipLine,
                 CDLine2D({0, 0}, {1, 2}));
         }},
        {"mirror horizontal",
         [](Self& t) {
             return std::make_unique<CReflectCutsCommand>(t.document, CCutArray{t.circle, t.line},
                                                          EReflection::MirrorHorizontal,
                                                          CDPoint2D(0, -1));
         }},
        {"mirror vertical",
         [](Self& t) {
             return std::make_unique<CReflectCutsCommand>(
                 t.document, CCutArray{t.group}, EReflection::MirrorVertical, CDPoint2D(2, 0));
         }},
        {"mirror line",
         [](Self& t) {
             return std::make_unique<CReflectCutsCommand>(t.document, CCutArray{t.lines, t.rounded},
                                                          EReflection::MirrorLine,
                                                          CDLine2D({0, 0}, {0, 1}));
         }},
        {"centre on part",
         [](Self& t) {
             return std::make_unique<CAlignCutsOnPartCommand>(
                 t.document, CCutArray{t.line, t.circle}, ECentring::Both);
         }},
        {"tool path",
         [](Self& t) {
             // The flag tells the command which part of the configuration is changing, and it has
             // to match what DeeperConfig() altered, here the finish depth.
             return std::make_unique<CChangeCutToolPathCommand>(
                 t.document, t.rectangle, t.DeeperConfig(t.rectangle),
                 CChangeCutToolPathCommand::CHANGE_DEPTH);
         }},
        {"tabs on a drill hole",
         [](Self& t) {
             // This case must alter the file text like the others, so switching tabs on has to be
             // recorded even for a drill hole.
             return std::make_unique<CChangeCutToolPathTabHoldersCommand>(t.document, t.drill,
                                                                          true);
         }},
        {"tabs on",
         [](Self& t) {
             return std::make_unique<CChangeCutToolPathTabHoldersCommand>(t.document, t.line, true);
         }},
        {"tab holders",
         [](Self& t) {
             // Edited as a separate copy; the rectangle gets the new holders only through the
             // command. Two things change, a position and the height, so two flags are joined, and
             // one undo has to take back both.
             CToolPathTabHolders holders =
                 t.rectangle->GetCut()->GetToolPathConfig().GetTabHolders();
             holders.AddPosition(0, 0, 25.0);
             holders.SetHeight(0.125);
             return std::make_unique<CChangeCutToolPathTabHoldersCommand>(
                 t.document, t.rectangle, holders,
                 CChangeCutToolPathTabHoldersCommand::CHANGE_ADD |
                     CChangeCutToolPathTabHoldersCommand::CHANGE_HEIGHT);
         }},
        {"group member tools",
         [](Self& t) {
             return std::make_unique<CChangeGroupCutChildToolPathCommand>(
                 t.document, t.group, t.DeeperConfig(t.group), false);
         }},
        {"edit",
         [](Self& t) {
             // The order matters: the command is made while the circle still has its old radius,
             // then the cut is changed directly, and SetEditFinished() closes the edit. The
             // command is given only the document and the cut, so if it were made after the change
             // it could not learn the old radius.
             auto command = std::make_unique<CEditCutCommand>(t.document, t.circle);
             dynamic_cast<CCircleCut*>(t.circle->GetCut())->SetRadius(2.5);
             command->SetEditFinished();
             return command;
         }},
        {"move a member",
         [](Self& t) {
             auto command = std::make_unique<CEditCutCommand>(t.document, t.groupA);
             // Follows the same order as the circle edit, on a cut inside a group. The pointer
             // cast gives null for another kind of cut, so groupA has to stay a rectangle.
             dynamic_cast<CRectangleCut*>(t.groupA->GetCut())->SetWidth(3);
             command->SetEditFinished();
             return command;
         }},
        {"move a line's anchor",
         [](Self& t) {
             auto command = std::make_unique<CMovePointCommand>(t.document, t.line);
             // Casting to a reference throws std::bad_cast if the cut is not a line, where the
             // pointer casts above would give null.
             auto& cut = dynamic_cast<CLineCut&>(*t.line->GetCut());
             std::vector<LINE_CUT::CControlPointSet> sets;
             // An ASSERT macro cannot be used here, as it returns without a value and this lambda
             // must return a command. The code therefore goes on after a failure, and the lines
             // below need at least two sets.
             EXPECT_TRUE(cut.GetControlPointSets(sets, false));
             sets[1].SetPointFlags(0, 1U);
             cut.MoveControlPoint(sets, sets[1], CDPoint2D(7.5, 1.25));
             command->SetEditFinished();
             return command;
         }},
        {"layout",
         [](Self& t) {
             return std::make_unique<CSetTwoDefiningControlPointsCommand>(
                 t.document, t.newRectangle, CDPoint2D(1, 1), CDPoint2D(3, 2));
         }},
        {"add point",
         [](Self& t) {
             return std::make_unique<CAddControlPointCommand>(t.document, t.newCircle,
                                                              CDPoint2D(2, 2));
         }},
        {"parallel lines, every value",
         [](Self& t) {
             // ALL makes the command apply every value, so a field left unset here would be
             // applied with whatever CValues starts with. A field added to CValues needs a line
             // here to be tested with a chosen value.
             CUpdatePLGeometryCommand::CValues values;
             values.Centre = CDPoint2D(1, 6);
             values.Width = 3;
             values.Height = 1.5;
             values.Rotation = 0.25;
             values.Vertical = true;
             values.Symmetric = false;
             values.NumberLines = 7;
             values.LeftEndType = CParallelLineCut::END_CURVE;
             values.LeftInvert = true;
             values.RightEndType = CParallelLineCut::END_ARROW;
             return std::make_unique<CUpdatePLGeometryCommand>(t.document, t.lines, values,
                                                               CUpdatePLGeometryCommand::ALL);
         }},
        {"regular polygon",
         [](Self& t) {
             // Position, size, number of sides, corners and angle change in one command, so a
             // single undo has to bring back all of them together.
             CUpdateRPolygonGeometryCommand::CValues values;
             values.Centre = CDPoint2D(-4, 5);
             values.Radius = 1.5;
             values.Sides = 8;
             values.CornerRadius = 0.2;
             values.Rotation = 0.1;
             return std::make_unique<CUpdateRPolygonGeometryCommand>(
                 t.document, t.polygon, values, CUpdateRPolygonGeometryCommand::ALL);
         }},
        {"rounded rectangle",
         [](Self& t) {
             CUpdateRRectangleGeometryCommand::CValues values;
             values.Centre = CDPoint2D(5, 6);
             values.Width = 3;
             values.Height = 2;
             values.Rotation = -0.3;
             values.Rounding = 0.5;
             return std::make_unique<CUpdateRRectangleGeometryCommand>(
                 t.document, t.rounded, values, CUpdateRRectangleGeometryCommand::ALL);
         }},
    };
    // Adds one case for each of the nine alignments listed. The name carries only the enum's
    // number, so a failure in "align 3" has to be looked up in EAlignment. The lambda copies
    // alignment because the loop variable is gone by the time the factory is called.
    for (const EAlignment alignment :
         {EAlignment::Centres, EAlignment::CentreY, EAlignment::CentreX, EAlignment::Left,
          EAlignment::Right, EAlignment::Top, EAlignment::Bottom, EAlignment::DistributeX,
          EAlignment::DistributeY})
        cases.push_back(
            {"align " + std::to_string(static_cast<int>(alignment)), [alignment](Self& t) {
                 return std::make_unique<CAlignCutsCommand>(
                     t.document, CCutArray{t.rectangle, t.line, t.group, t.lines, t.circle},
                     alignment);
             }});
    return cases;
}

TEST_F(WholeCutRoundTrip, UndoRestoresTheFileAndEveryRedoGivesTheFirstResult)
{
    for (const CCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        Build();
        // Taken first: the edit commands change the live cut before they run.
        const std::string before = XmlOf(document);
        // A failure here ends the whole test, so the cases after it in the table do not run; the
        // trace above names the one that stopped it.
        ASSERT_TRUE(Do(c.make(*this)));
        const std::string after = XmlOf(document);
        // Without this check, a command that did nothing would pass all the comparisons below,
        // since both texts would be the same.
        EXPECT_FALSE(SameText(after, before)) << "the command changed nothing";
        // The second cycle starts from the state that a redo left, not from the first run, so it
        // catches a redo that gives the right text but cannot itself be undone or repeated.
        for (int cycle = 0; cycle < 2; ++cycle) {
            // The first argument is true for undo and false for redo, and the second is the number
            // of steps.
            document.UndoRedo(true, 1);
            EXPECT_TRUE(SameText(XmlOf(document), before)) << "after undo " << cycle;
            document.UndoRedo(false, 1);
            EXPECT_TRUE(SameText(XmlOf(document), after)) << "after redo " << cycle;
        }
        // Every undo was matched by a redo, so the single command must be back on the undo side.
        EXPECT_EQ(document.GetCommandManager().GetUndoCount(), 1) << "no run failed";
        // Emptied so that this case's command is not counted in the next one, which again expects
        // exactly 1.
        document.GetCommandManager().Clear();
    }
}

}  // namespace
