// Drill patterns of thousands to millions of holes on the window's roads other than the job's own
// and the pick's: grouped (and machined through the group), measured, bounded, moved, sized,
// undone and painted. Each road costs what the pattern's few defining numbers and the screen
// hold, measured by the allocator's count of the calling thread and by the drawing calls a paint
// makes at the scale that fits the part to a window, never by the clock. The reported parts are
// kept as regression inputs (tests/data/document, each with its tool library).
#include "commands/groupcommands.h"
#include "commands/removesmallcutscommand.h"
#include "commands/transformcommands.h"
#include "cuts/drillcut.h"
#include "document/toolpathjob.h"
#include "documentfixture.h"
#include "geometry/axisalignedrect.h"
#include "geometry/matrix3dslow.h"
#include "geometry/transforms.h"
#include "mixedcutsfixture.h"
#include "support/patterncuts.h"
#include "support/recordingcanvas.h"
#include "toolpath/allocationcount.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

namespace DOCUMENT_TEST {
namespace {

namespace fs = std::filesystem;

// Well under a megabyte: what a road may take for a pattern of any size.
constexpr std::size_t kPatternBytes = std::size_t{1} << 20;
// A paint of a few cuts whose patterns read as their areas.
constexpr std::size_t kFewCalls = 64;

class LargePattern : public CDocumentTest
{
  protected:
    // Opens a reported part with its tool library.
    void Open(const std::string& name)
    {
        const fs::path data = fs::path(MIRVEX_TEST_DATA_DIR) / "document";
        ASSERT_TRUE(services->toolLibrary.Load(data / (name + ".tools")).Succeeded());
        ASSERT_TRUE(document.OnOpenDocument(data / (name + ".MirvexPart")));
    }

    // A grid of side by side holes 0.02 apart, its first hole at the origin, added last: plunged by
    // the fixture's tool (0.25 across, the diameter its raw polygons are given too) or of 0.5.
    CSharedPointerWContainer AddGrid(int side, bool specified = false)
    {
        CSharedPointerWContainer cut =
            MakePatternGrid({side, side, 0.02, specified ? 0.5 : 0.25, specified, "drill"});
        document.AddCut(cut, -1);
        return cut;
    }

    // The drawing calls of a paint of every top-level cut, as the design view makes it with the
    // box of the cuts fitted into 1,000 pixels.
    std::size_t PaintCalls() const
    {
        CCutArray cuts(document.GetCutList().begin(), document.GetCutList().end());
        const CDAxisAlignedRect box = GetCutsAxisAlignedRect(cuts);
        const double scale = 1000.0 / std::max(box.GetWidth(), box.GetHeight());
        const CMatrix3DSlow fitted = ScaleMatrix2D(CDScale2D(scale, -scale), box.GetCenter());
        CRecordingCanvas canvas;
        for (const CSharedPointerWContainer& cut : cuts)
            EXPECT_TRUE(cut->GetCut()->Draw(&canvas, CCanvasPen(), fitted, box));
        return canvas.calls.size();
    }

    bool Do(std::unique_ptr<UNDO::CCommand> command)
    {
        return document.GetCommandManager().DoCommand(std::move(command), false);
    }
};

// A grid grouped with a circle is machined through the group: the job's preparation builds the
// group's outline from the pattern's corners and takes what the pattern takes alone, for ten
// thousand holes as for a million.
TEST_F(LargePattern, AJobThroughAGroupTakesWhatThePatternTakesAlone)
{
    for (const char* name : {"drill-grid-in-group-10000", "drill-grid-in-group-million"}) {
        SCOPED_TRACE(name);
        Open(name);
        CToolPathOptions job;
        job.SetDefaults(CMillMachineConfiguration());
        job.FileName = "program.nc";
        job.Units = ELengthUnit::Inches;
        const CAllocationCount count;
        const CToolPathJobInput input =
            PrepareToolPathJob(document, job, GetToolPatherLibraries(*services));
        EXPECT_FALSE(input.Source.GetShapes().empty());
        EXPECT_LT(count.GetPeak(), kPatternBytes);
    }
}

// Every hole of a ring lies on its hull: a bounds query flattens each hull hole's circle once
// into one growing array, work in proportion to the holes, not to their square.
TEST_F(LargePattern, ARingOfFiveThousandHolesIsBoundedInWorkLinearInItsHoles)
{
    Open("drill-ring-5000-holes");
    CBaseCut& ring = *document.GetCutList().front()->GetCut();
    // Out of date, as after any change: the query rebuilds the outline and works its bounds out.
    ring.SetValid(false);
    const CAllocationCount count;
    const CDAxisAlignedRect box = ring.GetAxisAlignedRect();
    const CDBoundingRect rectangle = ring.GetBoundingRect();
    // Of each hole's circle only the arc that faces out of the ring may bound it: some hundreds of
    // kilobytes, where each whole circle takes some twelve kilobytes and copying the whole array
    // at every circle takes gigabytes.
    EXPECT_LT(count.GetTaken(), std::size_t{4} << 20);
    EXPECT_NEAR(box.GetWidth(), 2 * 9.0 + 0.125, 0.01);
    // The ring (9 round (1, 1), holes of 0.125) holds its first hole's rim; its rectangle, the
    // square round it at some turn, lies within the square's half diagonal.
    EXPECT_TRUE(rectangle.Contains(CDPoint2D(1.0 + 9.0 + 0.06, 1.0)));
    EXPECT_FALSE(rectangle.Contains(CDPoint2D(1.0 + 13.0, 1.0)));
}

// Combinations > Create on a rectangle and a grid of a million holes: the command, its undo and
// redo, and the paints that follow each take well under a megabyte and a few drawing calls.
TEST_F(LargePattern, GroupingAMillionHolesIsBoundedInMemoryAndPaint)
{
    document.SetPart(MakePart(24.0, 24.0));
    const CSharedPointerWContainer rectangle = MakeRectangle({-5, -5}, 1, 2, "rectangle");
    document.AddCut(rectangle, -1);
    const CSharedPointerWContainer drill = AddGrid(1000);
    const CDAxisAlignedRect own = drill->GetCut()->GetAxisAlignedRect();

    const CAllocationCount count;
    auto command = std::make_unique<UNDO::CGroupCutsCommand>(document, CCutArray{rectangle, drill});
    const UNDO::CGroupCutsCommand& grouping = *command;
    ASSERT_TRUE(Do(std::move(command)));
    const CDAxisAlignedRect box = grouping.GetGroup()->GetCut()->GetAxisAlignedRect();
    EXPECT_LE(PaintCalls(), kFewCalls);
    document.UndoRedo(true, 1);
    EXPECT_LE(PaintCalls(), kFewCalls);
    document.UndoRedo(false, 1);
    EXPECT_LE(PaintCalls(), kFewCalls);
    EXPECT_LT(count.GetPeak(), kPatternBytes);

    // The grid runs right and down from its first hole at the origin: the rectangle lies to its
    // left.
    for (const int edge : {CDAxisAlignedRect::EDGE_RIGHT, CDAxisAlignedRect::EDGE_TOP,
                           CDAxisAlignedRect::EDGE_BOTTOM})
        EXPECT_NEAR(box.GetEdge(edge), own.GetEdge(edge), 1e-9) << edge;
    EXPECT_NEAR(box.GetEdge(CDAxisAlignedRect::EDGE_LEFT), -5.5, 1e-9);
}

// A move, a size and their undo change the pattern's layout: each, with the paint that follows,
// takes well under a megabyte and a few drawing calls. Sized, the spacing scales and the holes
// keep their size.
TEST_F(LargePattern, MovingSizingAndUndoingAMillionHolesChangeItsLayout)
{
    document.SetPart(MakePart(24.0, 24.0));
    const CSharedPointerWContainer drill = AddGrid(1000);
    const double radius = dynamic_cast<const CDrillCut&>(*drill->GetCut()).GetHoleRadius();
    const double width = drill->GetCut()->GetAxisAlignedRect().GetWidth();

    const CAllocationCount count;
    ASSERT_TRUE(Do(std::make_unique<UNDO::CTranslateCutCommand>(document, CCutArray{drill},
                                                                CDDelta2D(1.0, 0.0))));
    EXPECT_LE(PaintCalls(), kFewCalls);
    ASSERT_TRUE(Do(std::make_unique<UNDO::CResizeCutCommand>(
        document, CCutArray{document.GetCutList().front()}, 2.0, 2.0, CDPoint2D(1, 0))));
    EXPECT_LE(PaintCalls(), kFewCalls);
    const auto& sized = dynamic_cast<const CDrillCut&>(*document.GetCutList().front()->GetCut());
    EXPECT_DOUBLE_EQ(sized.GetHoleRadius(), radius);
    EXPECT_NEAR(sized.GetAxisAlignedRect().GetWidth(), 2 * (width - 2 * radius) + 2 * radius, 1e-6);
    document.UndoRedo(true, 2);
    EXPECT_LE(PaintCalls(), kFewCalls);
    EXPECT_LT(count.GetPeak(), kPatternBytes);
    EXPECT_EQ(document.GetCutList().front()->GetCut()->GetAxisAlignedRect().GetWidth(), width);
}

// Remove Small Cuts measures a pattern by its holes: a filled grid of a million holes stays, one
// of four small holes goes with a small circle, within a few hundred kilobytes.
TEST_F(LargePattern, RemoveSmallCutsMeasuresAPatternByItsHoles)
{
    document.SetPart(MakePart(24.0, 24.0));
    const CSharedPointerWContainer large = AddGrid(1000, true);
    auto few = std::make_unique<CDrillCut>();
    DrillCutData::COptions options = few->GetOptions();
    options.LayoutStyle = EDrillLayoutStyle::Grid;
    options.Grid.SetColumnCount(2);
    options.Grid.SetRowCount(2);
    options.UseSpecified = true;
    options.Diameter = 0.3;
    few->SetOptions(options);
    few->SetReferencePoint({-8, -8}, false);
    document.AddCut(Adopt(std::move(few), "few"), -1);
    document.AddCut(MakeCircle(8, 8, 0.1, "circle"), -1);
    for (const CSharedPointerWContainer& cut : document.GetCutList())
        cut->GetCut()->SetFilled(true);

    const CAllocationCount count;
    // Four holes of 0.3 cover 0.28 square inches, the circle 0.03: both below 0.3.
    ASSERT_TRUE(Do(std::make_unique<UNDO::CRemoveSmallCutsCommand>(document, 0.3)));
    EXPECT_LT(count.GetPeak(), kPatternBytes);
    EXPECT_EQ(NamesOf(document.GetCutList()), std::vector<std::string>{"drill"});
}

// A group's area is its members': Remove Small Cuts keeps a group of a filled grid of a million
// holes, measured by its holes, within a few hundred kilobytes, and removes a small circle.
TEST_F(LargePattern, RemoveSmallCutsMeasuresAGroupedPatternByItsHoles)
{
    document.SetPart(MakePart(24.0, 24.0));
    const CSharedPointerWContainer large = AddGrid(1000, true);
    large->GetCut()->SetFilled(true);
    auto grouping = std::make_unique<UNDO::CGroupCutsCommand>(document, CCutArray{large});
    const UNDO::CGroupCutsCommand& command = *grouping;
    ASSERT_TRUE(Do(std::move(grouping)));
    const CSharedPointerWContainer group = command.GetGroup();
    const CSharedPointerWContainer circle = MakeCircle(8, 8, 0.1, "circle");
    circle->GetCut()->SetFilled(true);
    document.AddCut(circle, -1);

    const CAllocationCount count;
    ASSERT_TRUE(Do(std::make_unique<UNDO::CRemoveSmallCutsCommand>(document, 0.3)));
    EXPECT_LT(count.GetPeak(), kPatternBytes);
    ASSERT_EQ(document.GetCutList().size(), 1U);
    EXPECT_EQ(document.GetCutList().front()->GetCut()->GetName(false),
              group->GetCut()->GetName(false));
}

}  // namespace
}  // namespace DOCUMENT_TEST
