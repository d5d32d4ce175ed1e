// Undo gives back exactly what the document held, also where a setter would change the value it
// is given back: a rotation stored as a flip left it, a shape that had a size while still too
// small, the filled flag of an open line inside a group, members of a combination deleted from
// the middle of their list, and members of groups whose layer is deleted.
#include "commandfixture.h"
#include "commands/attributecommands.h"
#include "commands/cutcommands.h"
#include "commands/groupcommands.h"
#include "commands/layercommands.h"
#include "commands/pointcommands.h"
#include "commands/shapegeometrycommands.h"
#include "commands/transformcommands.h"
#include "cuts/rectanglecut.h"
#include "cuts/roundedrectanglecut.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace DOCUMENT_TEST;

namespace {

class ExactUndo;

struct CExactUndoCase
{
    std::string name;
    // Puts the document into the state the case needs (outside the history).
    std::function<void(ExactUndo&)> prepare;
    // The command to undo; null when the case has already run its commands.
    std::function<std::unique_ptr<UNDO::CCommand>(ExactUndo&)> make;
};

class ExactUndo : public CCommandTest, public testing::WithParamInterface<CExactUndoCase>
{
  public:
    CMirvexDoc& Document() { return document; }
    bool Run(std::unique_ptr<UNDO::CCommand> command) { return Do(std::move(command)); }
    CSharedPointerWContainer Rounded() const { return shapes[3]; }
    CSharedPointerWContainer Rectangle() const { return shapes[2]; }

    using CCommandTest::combination;
    using CCommandTest::group;
    using CCommandTest::m1;
    using CCommandTest::m2;
    using CCommandTest::openLine;
};

TEST_P(ExactUndo, UndoGivesBackTheFileAndRedoTheEditedFile)
{
    GetParam().prepare(*this);
    const std::string before = XmlOf(document);
    ASSERT_TRUE(Do(GetParam().make(*this)));
    const std::string after = XmlOf(document);
    ASSERT_FALSE(SameText(after, before)) << "the command changed the document";
    document.UndoRedo(true, 1);
    EXPECT_TRUE(SameText(XmlOf(document), before));
    EXPECT_EQ(document.GetCommandManager().GetRedoCount(), 1) << "the undo did not fail";
    document.UndoRedo(false, 1);
    EXPECT_TRUE(SameText(XmlOf(document), after));
}

std::vector<CExactUndoCase> ExactUndoCases()
{
    using UNDO::CUpdateRRectangleGeometryCommand;
    return {
        {"RotationStoredByAFlip",
         [](ExactUndo& t) {
             // A flip stores pi minus the rotation: 4.64, outside the range a setter normalises
             // to.
             ASSERT_TRUE(t.Run(std::make_unique<UNDO::CRotateCutCommand>(
                 t.Document(), CCutArray{t.Rounded()}, -1.5, CDPoint2D())));
             ASSERT_TRUE(t.Run(std::make_unique<UNDO::CReflectCutsCommand>(
                 t.Document(), CCutArray{t.Rounded()}, UNDO::EReflection::FlipVertical,
                 CDPoint2D())));
             ASSERT_GT(
                 dynamic_cast<const CRoundedRectangleCut&>(*t.Rounded()->GetCut()).GetRotation(),
                 4.0);
         },
         [](ExactUndo& t) -> std::unique_ptr<UNDO::CCommand> {
             auto values = CUpdateRRectangleGeometryCommand::ValuesOf(
                 dynamic_cast<const CRoundedRectangleCut&>(*t.Rounded()->GetCut()));
             values.Rotation = 0.25;
             return std::make_unique<CUpdateRRectangleGeometryCommand>(
                 t.Document(), t.Rounded(), values, CUpdateRRectangleGeometryCommand::ROTATION);
         }},
        {"PointAddedToAShapeTooSmallWithASize",
         [](ExactUndo& t) {
             // Sides below the smallest a rectangle may have, as a file may hold them.
             auto& rectangle = dynamic_cast<CRectangleCut&>(*t.Rectangle()->GetCut());
             rectangle.SetCenter(CDPoint2D(1, 1));
             rectangle.SetWidth(0.0294);
             rectangle.SetHeight(0.02);
             ASSERT_FALSE(rectangle.IsDefined());
         },
         [](ExactUndo& t) -> std::unique_ptr<UNDO::CCommand> {
             return std::make_unique<UNDO::CAddControlPointCommand>(t.Document(), t.Rectangle(),
                                                                    CDPoint2D(3, 2.5));
         }},
        {"GroupFilledWithAnOpenMemberStoredFilled",
         [](ExactUndo& t) {
             ASSERT_TRUE(t.Run(std::make_unique<UNDO::CGroupCutsCommand>(
                 t.Document(), CCutArray{t.openLine, t.Rectangle()})));
             // A file may say an open line is filled; its own setter would refuse that.
             t.openLine->GetCut()->CBaseCut::SetFilled(true);
             t.Rectangle()->GetCut()->SetFilled(false);
         },
         [](ExactUndo& t) -> std::unique_ptr<UNDO::CCommand> {
             return std::make_unique<UNDO::CChangeCutFilledCommand>(
                 t.Document(), t.openLine->GetCut()->GetParent(), false);
         }},
        {"CombinationMembersDeletedFromTheMiddle",
         [](ExactUndo& t) {
             auto& combined = dynamic_cast<CCombinedCut&>(*t.combination->GetCut());
             CACutPosition positions;
             for (const char* name : {"second", "third"}) {
                 CCutPositionInfo entry;
                 entry.Cut = MakeCircle(-5, -5, 0.5, name);
                 entry.Index = 1;
                 entry.Extra = std::make_shared<int>(1);
                 positions.push_back(entry);
             }
             combined.InsertChildren(positions, true);
         },
         [](ExactUndo& t) -> std::unique_ptr<UNDO::CCommand> {
             const auto& combined = dynamic_cast<const CCombinedCut&>(*t.combination->GetCut());
             return std::make_unique<UNDO::CDeleteCutCommand>(
                 t.Document(), CCutArray{combined.GetTargets()[1], combined.GetTargets()[0]});
         }},
        {"LayerDeletedUnderGroupMembers",
         [](ExactUndo& t) {
             t.Document().GetLayers().push_back(CLayer(2));
             t.Document().GetLayers().push_back(CLayer(3));
             t.m1->GetCut()->SetLayer(2);
             t.m2->GetCut()->SetLayer(3);
         },
         [](ExactUndo& t) -> std::unique_ptr<UNDO::CCommand> {
             return std::make_unique<UNDO::CLayerDelete>(t.Document(), 2, -1);
         }},
    };
}

INSTANTIATE_TEST_SUITE_P(Cases, ExactUndo, testing::ValuesIn(ExactUndoCases()),
                         [](const testing::TestParamInfo<CExactUndoCase>& each) {
                             return each.param.name;
                         });

// Members of a group keep a layer that exists when a layer is deleted: members on the deleted
// layer go to the replacement, or without one to their group's layer; members above it follow the
// renumbering. Exploding the group afterwards leaves no cut on a missing layer.
TEST_F(CCommandTest, DeletingALayerRenumbersTheMembersOfGroups)
{
    for (const int replacement : {-1, 1}) {
        SCOPED_TRACE(testing::Message() << "replacement " << replacement);
        document.ResetLayers();
        document.GetLayers().push_back(CLayer(2));
        document.GetLayers().push_back(CLayer(3));
        group->GetCut()->SetLayer(3);
        m1->GetCut()->SetLayer(2);
        m2->GetCut()->SetLayer(3);
        m3->GetCut()->SetLayer(1);
        ASSERT_TRUE(Do(std::make_unique<UNDO::CLayerDelete>(document, 2, replacement)));
        EXPECT_EQ(group->GetCut()->GetLayer(), 2);
        EXPECT_EQ(m1->GetCut()->GetLayer(), replacement == 1 ? 1 : 2);
        EXPECT_EQ(m2->GetCut()->GetLayer(), 2);
        EXPECT_EQ(m3->GetCut()->GetLayer(), 1);
        ASSERT_TRUE(Do(std::make_unique<UNDO::CExplodeGroupCommand>(document, group)));
        for (const CSharedPointerWContainer& cut : document.GetCutList())
            EXPECT_LT(cut->GetCut()->GetLayer(), static_cast<int>(document.GetLayers().size()))
                << cut->GetCut()->GetName(false);
        document.UndoRedo(true, 2);
        EXPECT_EQ(m1->GetCut()->GetLayer(), 2);
        EXPECT_EQ(m2->GetCut()->GetLayer(), 3);
        EXPECT_EQ(group->GetCut()->GetLayer(), 3);
        document.GetCommandManager().Clear();
    }
}

}  // namespace
