// The geometry commands of the shape editors through the document's history.
#include "commands/shapegeometrycommands.h"
#include "cuts/ellipsecut.h"
#include "cuts/ovalcut.h"
#include "mixedcutsfixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace DOCUMENT_TEST;
using UNDO::CUpdatePLGeometryCommand;

namespace {

// Fixture for the geometry commands of the shape editors. It takes its document and ready-made
// cuts from CMixedCutsTest and adds shortcuts for the parallel lines: read their values, change
// some fields, run the change with a mask, check the right side. Tests then step through the
// history with UndoRedo and compare either single values or the whole document as XML text.
class ShapeGeometryCommands : public CMixedCutsTest
{
  protected:
    // The cut is looked up in its container on each call instead of being kept, because a geometry
    // command may put a changed copy there and the undo puts the original back. A cut of another
    // kind makes the reference cast throw, which fails the test.
    CParallelLineCut& Lines() { return dynamic_cast<CParallelLineCut&>(*lines->GetCut()); }

    // The parallel lines with sides of their own: a curved left side (adjustment 40) and an
    // inverted arrow on the right (adjustment 30).
    void MakeAsymmetric()
    {
        CParallelLineCut& cut = Lines();
        // Symmetric mode has to be off for the right side to count: with it on, the right side
        // reads as a copy of the left one, here a curve, not inverted, with adjustment 40.
        cut.SetSymmetric(false);
        cut.SetLeftEndType(CParallelLineCut::END_CURVE);
        cut.SetLeftAdjustment(40);
        cut.SetRightEndType(CParallelLineCut::END_ARROW);
        cut.SetRightInvert(true);
        cut.SetRightAdjustment(30);
    }

    // Starts a change from the cut's present values, so that a test alters just the fields it is
    // about and the rest stay equal to what the cut has.
    CUpdatePLGeometryCommand::CValues ValuesOfLines()
    {
        return CUpdatePLGeometryCommand::ValuesOf(Lines());
    }

    // Runs the change as a step of the document's history, so that UndoRedo can take it back.
    // Fields of values outside the mask are to be ignored, which several tests use by filling in
    // fields they do not name.
    bool ChangeLines(const CUpdatePLGeometryCommand::CValues& values, int mask)
    {
        return Do(std::make_unique<CUpdatePLGeometryCommand>(document, lines, values, mask), true);
    }

    // Checks the three values of the right side together, since they change together when
    // symmetric mode goes on or off. A mismatch is recorded and the test runs on, so one failure
    // can show several wrong values.
    void ExpectRightSide(CParallelLineCut::END_TYPES type, bool invert, int adjustment)
    {
        EXPECT_EQ(Lines().GetRightEndType(), type);
        EXPECT_EQ(Lines().GetRightInvert(), invert);
        EXPECT_EQ(Lines().GetRightAdjustment(), adjustment);
    }
};

TEST_F(ShapeGeometryCommands, OnlyTheMaskedValuesApply)
{
    MakeAsymmetric();
    CUpdatePLGeometryCommand::CValues values = ValuesOfLines();
    // Three fields differ from the cut but the mask below names the centre alone. So the centre
    // moves from (0, 5) to (2, 6), while the width stays 2 instead of becoming 9 and the right
    // side keeps its arrow.
    values.Centre = CDPoint2D(2, 6);
    values.Width = 9;
    values.RightEndType = CParallelLineCut::END_FLAT;
    ASSERT_TRUE(ChangeLines(values, CUpdatePLGeometryCommand::CENTRE));
    // Undo names count back from the newest step, so 0 is the change just made.
    EXPECT_EQ(document.GetCommandManager().GetUndoName(0), "Change lines");
    EXPECT_EQ(Lines().GetCenter(), CDPoint2D(2, 6));
    EXPECT_EQ(Lines().GetWidth(), 2.0);
    ExpectRightSide(CParallelLineCut::END_ARROW, true, 30);
    // The first argument picks the direction, true for undo and false for redo, and the second is
    // the number of steps.
    document.UndoRedo(true, 1);
    EXPECT_EQ(Lines().GetCenter(), CDPoint2D(0, 5));
}

TEST_F(ShapeGeometryCommands, AnEndTypeChangeThatClearedTheAdjustmentIsUndoneWithIt)
{
    MakeAsymmetric();
    CUpdatePLGeometryCommand::CValues values = ValuesOfLines();
    values.LeftEndType = CParallelLineCut::END_FLAT;
    // The mask holds the end type alone, yet setting a flat end also takes the adjustment from 40
    // to 0. An undo that put back just the masked field would give a curve with adjustment 0, so
    // the command has to bring back the side effect too.
    ASSERT_TRUE(ChangeLines(values, CUpdatePLGeometryCommand::LEFT_END_TYPE));
    EXPECT_EQ(Lines().GetLeftAdjustment(), 0) << "a flat side has no adjustment";
    document.UndoRedo(true, 1);
    EXPECT_EQ(Lines().GetLeftEndType(), CParallelLineCut::END_CURVE);
    EXPECT_EQ(Lines().GetLeftAdjustment(), 40);
    ExpectRightSide(CParallelLineCut::END_ARROW, true, 30);
}

TEST_F(ShapeGeometryCommands, LeavingSymmetricModeRestoresTheRightSide)
{
    MakeAsymmetric();
    CUpdatePLGeometryCommand::CValues values = ValuesOfLines();
    values.Symmetric = true;
    ASSERT_TRUE(ChangeLines(values, CUpdatePLGeometryCommand::SYMMETRIC));
    // With symmetric mode on, the right side answers with the left side's values, though the
    // change named neither its type nor its adjustment. The undo must therefore find the arrow,
    // its inversion and the 30 again from what was there before the change.
    ExpectRightSide(CParallelLineCut::END_CURVE, false, 40);
    document.UndoRedo(true, 1);
    ExpectRightSide(CParallelLineCut::END_ARROW, true, 30);

    // Symmetric and a new right side in one step: the right side waits for the undo, which
    // restores the old one, and a redo gives the first run's cut again.
    values.RightEndType = CParallelLineCut::END_FLAT;
    // Symmetric is still true in values from the step above, so with every field in the mask the
    // mode and the flat right side go in by one command.
    ASSERT_TRUE(ChangeLines(values, CUpdatePLGeometryCommand::ALL));
    const std::string symmetric = XmlOf(document);
    document.UndoRedo(true, 1);
    ExpectRightSide(CParallelLineCut::END_ARROW, true, 30);
    document.UndoRedo(false, 1);
    // The whole text is compared here, because in symmetric mode the getters of the right side
    // show the left one and could hide a difference.
    EXPECT_TRUE(SameText(XmlOf(document), symmetric));
}

TEST_F(ShapeGeometryCommands, ACutGivenItsFirstGeometryIsUndefinedAgainAfterTheUndo)
{
    const CSharedPointerWContainer fresh = Adopt(std::make_unique<CRoundedRectangleCut>(), "fresh");
    // An index of -1 puts the cut at the end of the list.
    document.AddCut(fresh, -1);
    UNDO::CUpdateRRectangleGeometryCommand::CValues values;
    values.Centre = CDPoint2D(-5, 5);
    values.Width = 3;
    values.Height = 2;
    values.Rotation = 0.5;
    values.Rounding = 0.4;
    // Taken after the cut was added and before its first geometry, so this is the state that one
    // undo has to return to, with the cut in the list but undefined.
    const std::string undefined = XmlOf(document);
    ASSERT_TRUE(Do(std::make_unique<UNDO::CUpdateRRectangleGeometryCommand>(
                       document, fresh, values, UNDO::CUpdateRRectangleGeometryCommand::ALL),
                   true));
    ASSERT_TRUE(fresh->GetCut()->IsDefined());
    const std::string defined = XmlOf(document);
    // Clears the flag as a save would. Without this the flag left by the change itself would still
    // be set and the check after the undo would prove nothing.
    document.SetModifiedFlag(false);
    document.UndoRedo(true, 1);
    EXPECT_FALSE(fresh->GetCut()->IsDefined());
    EXPECT_TRUE(SameText(XmlOf(document), undefined));
    EXPECT_TRUE(document.IsModified()) << "an undo after a save is a change to save";
    document.UndoRedo(false, 1);
    EXPECT_TRUE(SameText(XmlOf(document), defined));
}

TEST_F(ShapeGeometryCommands, ClampedValuesComeBackExactly)
{
    UNDO::CUpdateRPolygonGeometryCommand::CValues values;
    // Centre and radius are filled in but are not in the mask below, so they take no part in this
    // change.
    values.Centre = CDPoint2D(-4, 4);
    values.Radius = 1;
    // More sides than a polygon may have: the command succeeds with the number cut down to
    // MAX_SIDES instead of being refused.
    values.Sides = 500;
    values.CornerRadius = 0.1;
    ASSERT_TRUE(Do(std::make_unique<UNDO::CUpdateRPolygonGeometryCommand>(
        document, polygon, values,
        UNDO::CUpdateRPolygonGeometryCommand::SIDES |
            UNDO::CUpdateRPolygonGeometryCommand::CORNER_RADIUS)));
    // The container holds the changed copy now, and the original again after the undo.
    const auto hexagon = [this]() -> const CRegularPolygonCut& {
        // Looked up anew on each call; a reference kept from before the command or the undo would
        // show the other copy.
        return dynamic_cast<const CRegularPolygonCut&>(*polygon->GetCut());
    };
    EXPECT_EQ(hexagon().GetSides(), CRegularPolygonCut::MAX_SIDES);
    EXPECT_EQ(hexagon().GetCornerRadius(), 0.1);
    document.UndoRedo(true, 1);
    // Compared without a tolerance, as the undo gives back the stored state and does not work the
    // old values out from the clamped ones.
    EXPECT_EQ(hexagon().GetSides(), 6);
    EXPECT_EQ(hexagon().GetCornerRadius(), 0.0);
    // The view is to be told twice, once for the change and once for its undo, with the same hint
    // both times.
    EXPECT_EQ(view.hints, (std::vector<int>{2, 2}));
}

// The circle's and the frame kinds' commands: a new shape given its first geometry is undefined
// again after the undo and the file is as it was; on a defined shape only the masked values
// change, and undo and redo give each state back exactly.
TEST_F(ShapeGeometryCommands, CircleAndFrameShapesFirstGeometryAndUndo)
{
    using UNDO::CUpdateCircleGeometryCommand;
    using UNDO::CUpdateRectangleGeometryCommand;
    // The state before both first geometries, which the last undo of two steps has to reach again.
    const std::string undefined = XmlOf(document);
    ASSERT_TRUE(Do(std::make_unique<CUpdateCircleGeometryCommand>(
                       document, newCircle, CUpdateCircleGeometryCommand::CValues{{2, 3}, 0.75},
                       CUpdateCircleGeometryCommand::ALL),
                   true));
    // The values stand in the order centre, width, height, rotation, so this is a frame 4 wide and
    // 3 high turned by 0.25.
    ASSERT_TRUE(Do(std::make_unique<CUpdateRectangleGeometryCommand>(
                       document, newRectangle,
                       CUpdateRectangleGeometryCommand::CValues{{-2, 1}, 4, 3, 0.25},
                       CUpdateRectangleGeometryCommand::ALL),
                   true));
    // Taken after the commands ran, since a command may replace the cut in its container. For the
    // same reason the height change further down is read through a new reference.
    const auto& fresh = dynamic_cast<const CRectangleCut&>(*newRectangle->GetCut());
    const auto& round = dynamic_cast<const CCircleCut&>(*newCircle->GetCut());
    ASSERT_TRUE(fresh.IsDefined());
    ASSERT_TRUE(round.IsDefined());
    EXPECT_EQ(round.GetCenter(), CDPoint2D(2, 3));
    EXPECT_EQ(round.GetRadius(), 0.75);
    EXPECT_EQ(fresh.GetWidth(), 4.0);
    EXPECT_EQ(fresh.GetRotation(), 0.25);
    EXPECT_EQ(document.GetCommandManager().GetUndoName(0), "Change new rectangle");
    const std::string defined = XmlOf(document);

    // The centre (9, 9), the width 0 and the rotation 0 would spoil the shape if they were
    // applied. With HEIGHT alone in the mask the frame stays at (-2, 1) with width 4, and just its
    // height goes from 3 to 5.
    ASSERT_TRUE(Do(std::make_unique<CUpdateRectangleGeometryCommand>(
        document, newRectangle, CUpdateRectangleGeometryCommand::CValues{{9, 9}, 0, 5, 0},
        CUpdateRectangleGeometryCommand::HEIGHT)));
    const auto& changed = dynamic_cast<const CRectangleCut&>(*newRectangle->GetCut());
    EXPECT_EQ(changed.GetHeight(), 5.0);
    EXPECT_EQ(changed.GetCenter(), CDPoint2D(-2, 1));
    EXPECT_EQ(changed.GetWidth(), 4.0);
    // The history holds three steps: circle, rectangle, height. One undo returns to both shapes as
    // first defined, two more leave both undefined, and two redos define them again without the
    // height change.
    document.UndoRedo(true, 1);
    EXPECT_TRUE(SameText(XmlOf(document), defined));
    document.UndoRedo(true, 2);
    EXPECT_FALSE(newRectangle->GetCut()->IsDefined());
    EXPECT_FALSE(newCircle->GetCut()->IsDefined());
    EXPECT_TRUE(SameText(XmlOf(document), undefined));
    document.UndoRedo(false, 2);
    EXPECT_TRUE(SameText(XmlOf(document), defined));
}

// A change of a shape's centre and sizes (a frame's width and height, or a radius).
template <class TCommand>
std::unique_ptr<UNDO::CCommand> SizeChange(CMirvexDoc& document,
                                           const CSharedPointerWContainer& cut, int mask)
{
    typename TCommand::CValues values;
    values.Centre = CDPoint2D(1, 1);
    // The branch is picked at compile time by whether the command's values have a radius. The
    // other branch is not instantiated, so it may name fields that this kind of command lacks.
    if constexpr (requires { values.Radius; }) {
        values.Radius = 1;
    } else {
        values.Width = 2;
        values.Height = 1;
    }
    // The centre and the sizes are filled in whatever the mask says, so the mask alone decides
    // whether the shape gets a centre.
    return std::make_unique<TCommand>(document, cut, values, mask);
}

// A shape takes sizes only around its centre: a width, height or radius for a shape without one
// is refused and changes nothing; with the centre in the same change it applies. Every geometry
// command has the centre as its first bit, and its sizes (width and height, or the radius) as
// the next.
TEST_F(ShapeGeometryCommands, ASizeForAShapeWithoutACentreIsRefused)
{
    using CMake =
        std::unique_ptr<UNDO::CCommand> (*)(CMirvexDoc&, const CSharedPointerWContainer&, int);
    constexpr int kCentre = 0x1;
    constexpr int kWidth = 0x2;
    constexpr int kHeight = 0x4;
    const struct
    {
        CSharedPointerWContainer cut;
        // A plain function pointer, so that the instances of SizeChange for different commands fit
        // in one table.
        CMake change;
        // The masks to try without a centre, each as a change of its own that has to be refused.
        std::vector<int> sizes;
    } shapes[] = {
        {Adopt(std::make_unique<CRectangleCut>(), "rectangle"),
         &SizeChange<UNDO::CUpdateRectangleGeometryCommand>,
         {kWidth, kHeight, kWidth | kHeight}},
        {Adopt(std::make_unique<CRoundedRectangleCut>(), "rounded"),
         &SizeChange<UNDO::CUpdateRRectangleGeometryCommand>,
         {kWidth, kHeight}},
        {Adopt(std::make_unique<CEllipseCut>(), "ellipse"),
         &SizeChange<UNDO::CUpdateEllipseGeometryCommand>,
         {kWidth, kHeight}},
        {Adopt(std::make_unique<COvalCut>(), "oval"),
         &SizeChange<UNDO::CUpdateOvalGeometryCommand>,
         {kWidth, kHeight}},
        {Adopt(std::make_unique<CParallelLineCut>(), "parallel lines"),
         &SizeChange<UNDO::CUpdatePLGeometryCommand>,
         {kWidth, kHeight}},
        {Adopt(std::make_unique<CCircleCut>(), "circle"),
         &SizeChange<UNDO::CUpdateCircleGeometryCommand>,
         {UNDO::CUpdateCircleGeometryCommand::RADIUS}},
        {Adopt(std::make_unique<CRegularPolygonCut>(), "polygon"),
         &SizeChange<UNDO::CUpdateRPolygonGeometryCommand>,
         {UNDO::CUpdateRPolygonGeometryCommand::RADIUS}},
    };
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.cut->GetCut()->GetName(false));
        document.AddCut(shape.cut, -1);
        // Taken after this shape joined the document, so the shapes of earlier rounds, already
        // defined, are part of the text and a refused change must leave them alone too.
        const std::string before = XmlOf(document);
        int all = 0;
        for (const int mask : shape.sizes) {
            EXPECT_FALSE(Do(shape.change(document, shape.cut, mask)));
            EXPECT_TRUE(SameText(XmlOf(document), before));
            // Gathers the sizes for the accepted change: for a frame 0x2 | 0x4 gives 0x6, and with
            // the centre 0x7. The same sizes that were refused one by one then define the shape.
            all |= mask;
        }
        ASSERT_TRUE(Do(shape.change(document, shape.cut, kCentre | all)));
        EXPECT_TRUE(shape.cut->GetCut()->IsDefined());
    }
}

// A size beyond what a part file may hold is refused with a message, though the shape's outline
// lies within it: a side of a shape too thin for an outline, a side whose half stays within, a
// rounding or corner radius the sides limit.
TEST_F(ShapeGeometryCommands, SizesBeyondWhatAFileHoldsAreRefused)
{
    using UNDO::CUpdatePLGeometryCommand;
    using UNDO::CUpdateRectangleGeometryCommand;
    using UNDO::CUpdateRPolygonGeometryCommand;
    using UNDO::CUpdateRRectangleGeometryCommand;
    // About a centre at the origin a side this long reaches 750000 either way. A check of the
    // outline alone would let it pass, so the value itself has to be checked.
    constexpr double kBeyond = 1.5e6;
    const std::string beyondFiles = "The cuts were not changed: they would lie beyond the largest "
                                    "size a part file may hold.";
    struct CCase
    {
        const char* name;
        // Makes the command when the case runs and not when the table is filled, as Build runs in
        // between and the command must be given the cuts that stand in the fixture by then.
        std::function<std::unique_ptr<UNDO::CCommand>(ShapeGeometryCommands&)> make;
    };
    const std::vector<CCase> cases{
        {"a rectangle without height made that wide",
         [](auto& t) {
             // This rectangle has no geometry yet, so the centre goes in with the width; without
             // it the change would be refused for the missing centre instead of the size. The
             // height is left out of the mask.
             return std::make_unique<CUpdateRectangleGeometryCommand>(
                 t.document, t.newRectangle,
                 CUpdateRectangleGeometryCommand::CValues{{0, 0}, kBeyond, 0, 0},
                 CUpdateRectangleGeometryCommand::CENTRE | CUpdateRectangleGeometryCommand::WIDTH);
         }},
        {"a rectangle made that wide about its centre",
         [](auto& t) {
             return std::make_unique<CUpdateRectangleGeometryCommand>(
                 t.document, t.rectangle,
                 CUpdateRectangleGeometryCommand::CValues{{0, 0}, kBeyond, 0, 0},
                 CUpdateRectangleGeometryCommand::WIDTH);
         }},
        {"parallel lines made that wide about their centre",
         [](auto& t) {
             auto values = CUpdatePLGeometryCommand::ValuesOf(
                 dynamic_cast<const CParallelLineCut&>(*t.lines->GetCut()));
             // The other values stay as the cut has them, so the width is the one possible reason
             // for the refusal.
             values.Width = kBeyond;
             return std::make_unique<CUpdatePLGeometryCommand>(t.document, t.lines, values,
                                                               CUpdatePLGeometryCommand::WIDTH);
         }},
        {"a rounding that large",
         [](auto& t) {
             auto values = CUpdateRRectangleGeometryCommand::ValuesOf(
                 dynamic_cast<const CRoundedRectangleCut&>(*t.rounded->GetCut()));
             values.Rounding = kBeyond;
             return std::make_unique<CUpdateRRectangleGeometryCommand>(
                 t.document, t.rounded, values, CUpdateRRectangleGeometryCommand::ROUNDING);
         }},
        {"a corner radius that large",
         [](auto& t) {
             auto values = CUpdateRPolygonGeometryCommand::ValuesOf(
                 dynamic_cast<const CRegularPolygonCut&>(*t.polygon->GetCut()));
             values.CornerRadius = kBeyond;
             return std::make_unique<CUpdateRPolygonGeometryCommand>(
                 t.document, t.polygon, values, CUpdateRPolygonGeometryCommand::CORNER_RADIUS);
         }},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        // Emptied after Build and before the command, so that the single report expected below is
        // the command's own.
        services->reportedResults.clear();
        const std::string before = XmlOf(document);
        std::unique_ptr<UNDO::CCommand> command = c.make(*this);
        // Read now, because the command is moved away in the next step and the pointer is empty
        // after that. The report has to carry this name as its title.
        const std::string title = command->GetName();
        EXPECT_FALSE(Do(std::move(command)));
        EXPECT_TRUE(SameText(XmlOf(document), before));
        EXPECT_EQ(document.GetCommandManager().GetUndoCount(), 0);
        // An assertion that stops the test, since front() of an empty list below would be
        // undefined behaviour.
        ASSERT_EQ(services->reportedResults.size(), 1U);
        EXPECT_EQ(services->reportedResults.front().GetTitle(), title);
        EXPECT_EQ(services->reportedResults.front().GetErrors(),
                  std::vector<std::string>{beyondFiles});
    }
}

TEST_F(ShapeGeometryCommands, TypedLengthsAreNeverNegative)
{
    EXPECT_EQ(UNDO::NonNegativeLength(-1.0), 0.0);
    // Not a number compares false with everything, so a plain test for less than zero would let it
    // through; it has to become 0 as well.
    EXPECT_EQ(UNDO::NonNegativeLength(std::nan("")), 0.0);
    EXPECT_EQ(UNDO::NonNegativeLength(2.5), 2.5);
}

}  // namespace
