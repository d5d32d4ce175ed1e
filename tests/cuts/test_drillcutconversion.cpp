/*
 * Tests what becomes of a drill cut when it is turned into line cuts or offset. Conversion swaps
 * the cut held by a shared container for one closed line, or for a group of lines when the pattern
 * has several holes, while an offset hands back a changed copy through an array. Both can show
 * notices that the user may silence, and the tests read these from the fixture's list. That list
 * and the silenced notices last for the whole test, so the order of calls within a test matters.
 */
#include "cuts/drillcut.h"
#include "cuts/groupcut.h"
#include "cuts/linecut.h"
#include "cuts/shapecuttestsupport.h"
#include "geometry/axisalignedrect.h"
#include "geometry/cubicspline.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace shapecuttest;

// Inch part, flat tool 0.25 across; every notice is due again at the start of each test (the
// services fixture remembers no choice).
class DrillCutConversion : public CShapeCutTest
{
  protected:
    // Builds a drill cut from its default options, letting set change just the ones a test cares
    // about. The options are a local copy, so nothing reaches the cut until SetOptions.
    static std::unique_ptr<CDrillCut>
    MakeDrill(const std::function<void(DrillCutData::COptions&)>& set, const CDPoint2D& reference)
    {
        auto drill = std::make_unique<CDrillCut>();
        DrillCutData::COptions options = drill->GetOptions();
        set(options);
        drill->SetOptions(options);
        drill->SetReferencePoint(reference, false);
        drill->SetName("Holes");
        return drill;
    }

    // The count grows over the whole test, so expected values are running totals unless the list
    // is cleared in between.
    [[nodiscard]] std::size_t NoticesShown() const
    {
        return m_services->shownOptOutWarnings.size();
    }
};

// The hole centre a closed line cut traces: the middle of its box.
CDPoint2D TracedCentre(const CLineCut& line)
{
    // A full circle reaches equally far to each side of its centre, so the middle of its box is
    // the centre itself.
    return line.GetAxisAlignedRect().GetCenter();
}

// Every pattern kind converts into line cuts that trace its holes, in hole order, with the
// hole's radius; the hole centres survive the conversion.
TEST_F(DrillCutConversion, LineCutsTraceEveryHoleInOrder)
{
    // The radius is half of what cuts the hole: the 0.25 tool gives 0.125 when plunging, a
    // specified diameter of 0.5 gives 0.25.
    const struct
    {
        const char* name;
        std::function<void(DrillCutData::COptions&)> set;
        double radius;
        bool filled;
    } cases[] = {
        {"plunged single", [](DrillCutData::COptions&) {}, 0.125, true},
        {"specified single",
         [](DrillCutData::COptions& o) {
             o.UseSpecified = true;
             o.Diameter = 0.5;
         },
         0.25, false},
        {"2 by 3 grid",
         [](DrillCutData::COptions& o) {
             o.LayoutStyle = EDrillLayoutStyle::Grid;
             o.Grid.SetColumnCount(2);
             o.Grid.SetRowCount(3);
             o.Grid.SetAngle(0.4);
         },
         0.125, true},
        {"ring with centre",
         [](DrillCutData::COptions& o) {
             o.LayoutStyle = EDrillLayoutStyle::Radial;
             // The centre hole is one of the five, which leaves four on the ring.
             o.Radial.SetCount(5);
             o.Radial.SetIncludeCenter(true);
             o.Radial.SetAngle(0.3);
         },
         0.125, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The outer group gives the drill cut a parent, so the test can see that its replacement
        // inherits it.
        const CSharedPointerWContainer parent(std::make_unique<CGroupCut>());
        const CSharedPointerWContainer holder(MakeDrill(c.set, {1, 2}));
        holder->GetCut()->SetParent(parent);
        CDPoint2DArray holes;
        // The holes must be read before converting, because afterwards the holder no longer
        // contains a drill cut.
        CutAs<CDrillCut>(holder).GetHolePositions(holes);
        ASSERT_FALSE(holes.empty());

        holder->GetCut()->ConvertToLineCuts();

        std::vector<const CLineCut*> lines;
        // One hole puts the line straight into the holder. Several put a group there, with one
        // line for each hole as its members.
        if (holes.size() == 1) {
            const auto& line = CutAs<CLineCut>(holder);
            EXPECT_EQ(line.GetName(false), "Line-Holes");
            lines.push_back(&line);
        } else {
            const auto& group = CutAs<CGroupCut>(holder);
            EXPECT_EQ(group.GetName(false), "Group-Holes");
            for (const CSharedPointerWContainer& member : group.GetMemberList()) {
                // Members point to the holder that now contains the group, not to the outer
                // parent, which belongs to the group itself.
                EXPECT_EQ(member->GetCut()->GetParent(), holder);
                lines.push_back(&CutAs<CLineCut>(member));
                EXPECT_EQ(lines.back()->GetName(false), "Line");
            }
        }
        EXPECT_EQ(holder->GetCut()->GetParent(), parent);
        // Stops the test on a mismatch, since the loop below uses one index for both lists.
        ASSERT_EQ(lines.size(), holes.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "hole " << i);
            const CLineCut& line = *lines[i];
            EXPECT_TRUE(line.IsClosed());
            EXPECT_EQ(line.GetSegmentCount(), 4);
            // A plunged hole clears its spot; a specified one is filled as the drill cut.
            EXPECT_EQ(line.IsFilled(), c.filled);
            const CDPoint2D centre = TracedCentre(line);
            EXPECT_NEAR(centre.GetX(), holes[i].GetX(), 1e-9);
            EXPECT_NEAR(centre.GetY(), holes[i].GetY(), 1e-9);
            CDPoint2D start;
            ASSERT_TRUE(line.GetStartPoint(start));
            // The trace starts due right of the hole even when the pattern is turned: a plunged
            // hole at (1, 2) starts at (1.125, 2).
            EXPECT_NEAR(start.GetX(), holes[i].GetX() + c.radius, 1e-9);
            EXPECT_NEAR(start.GetY(), holes[i].GetY(), 1e-9);
        }
    }
}

TEST_F(DrillCutConversion, AnUndefinedCutBecomesAnEmptyLineWithoutANotice)
{
    const CSharedPointerWContainer holder(MakeDrill(
        [](DrillCutData::COptions& o) {
            // A hole of 0.1 is narrower than the 0.25 tool, so the cut is undefined although it
            // has a reference point.
            o.UseSpecified = true;
            o.Diameter = 0.1;
        },
        {0, 0}));
    holder->GetCut()->ConvertToLineCuts();
    const auto& line = CutAs<CLineCut>(holder);
    EXPECT_EQ(line.GetSegmentCount(), 0);
    EXPECT_EQ(line.GetName(false), "Line-Holes");
    EXPECT_EQ(NoticesShown(), 0U);
}

TEST_F(DrillCutConversion, EachNoticeIsShownUntilTheUserOptsOut)
{
    // Each call converts a new cut, so whatever silences the notice is remembered outside the cut.
    const auto convert = [] {
        const CSharedPointerWContainer holder(MakeDrill([](DrillCutData::COptions&) {}, {0, 0}));
        holder->GetCut()->ConvertToLineCuts();
    };
    convert();
    convert();
    ASSERT_EQ(NoticesShown(), 2U);
    EXPECT_EQ(m_services->shownOptOutWarnings[0].title, "Drill Cut Conversion Warning");
    EXPECT_EQ(m_services->shownOptOutWarnings[0].instruction,
              "Conversion dimension will be different");
    // The answer is taken while a notice is showing, so the third conversion still shows one and
    // the fourth is the first silent one.
    m_services->optOutAnswer = true;
    convert();
    EXPECT_EQ(NoticesShown(), 3U);
    convert();
    EXPECT_EQ(NoticesShown(), 3U) << "ticked once, silent for the run";

    // The offset notices have flags of their own.
    const auto plunged = MakeDrill([](DrillCutData::COptions&) {}, {0, 0});
    CCutArray out;
    // The opt-out answer is still true here, so this first offset notice also silences the ones
    // after it and the total stays at 4.
    plunged->Offset(out, 0.1, false);
    ASSERT_EQ(NoticesShown(), 4U);
    EXPECT_EQ(m_services->shownOptOutWarnings[3].title, "Drill Offset Information");
    plunged->Offset(out, 0.1, false);
    EXPECT_EQ(NoticesShown(), 4U);
}

TEST_F(DrillCutConversion, OffsetCopiesHaveASpecifiedDiameterAndAFreshId)
{
    m_services->currentLayer = 3;
    m_services->nextCutId = 40;
    const struct
    {
        const char* name;
        bool useSpecified;
        double diameter;
        double distance;
        bool inward;
        // The diameter changes by twice the distance. Plunged, the tool's 0.25 counts and the
        // stored 1 is ignored: 0.25 + 2 * 0.1 = 0.45. Specified, 0.5 - 2 * 0.3 would be negative
        // and becomes 0.
        double copyDiameter;
        bool filled;
        std::vector<std::string> notices;
    } cases[] = {
        {"plunged outward", false, 1, 0.1, false, 0.45, true, {"Drill Offset Information"}},
        {"specified inward to nothing", true, 0.5, 0.3, true, 0.0, false, {"Drill Size Too Small"}},
        {"plunged by 0", false, 1, 0.0, false, 0.25, true, {"Drill Offset Information"}},
        {"specified outward", true, 0.5, 0.25, false, 1.0, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Notices silenced or listed by the previous row would otherwise change the titles
        // expected for this one.
        m_services->optedOutNotices.clear();
        m_services->shownOptOutWarnings.clear();
        auto drill = MakeDrill(
            [&c](DrillCutData::COptions& o) {
                o.LayoutStyle = EDrillLayoutStyle::Grid;
                o.UseSpecified = c.useSpecified;
                o.Diameter = c.diameter;
            },
            {1, 1});
        // Gives the source an id of its own, so that a copy carrying the same id would be noticed.
        drill->AssignNewGUID();
        CCutArray out;
        // Succeeds even when the holes shrink to nothing; the caller then gets a copy that is not
        // defined.
        EXPECT_TRUE(drill->Offset(out, c.distance, c.inward));
        ASSERT_EQ(out.size(), 1U);
        const auto& copy = CutAs<CDrillCut>(out[0]);
        EXPECT_TRUE(copy.GetUseSpecified());
        EXPECT_NEAR(copy.GetDiameter(), c.copyDiameter, 1e-12);
        EXPECT_EQ(copy.GetToolPathConfig().GetFilled(), c.filled);
        EXPECT_EQ(copy.GetName(false), "Holes-Offset");
        EXPECT_EQ(copy.GetLayer(), 3);
        EXPECT_NE(copy.GetGUID(), drill->GetGUID());
        EXPECT_NE(copy.GetGUID(), 0);
        // The holes stay where they were.
        CDPoint2DArray holes;
        CDPoint2DArray copyHoles;
        drill->GetHolePositions(holes);
        copy.GetHolePositions(copyHoles);
        EXPECT_EQ(copyHoles, holes);
        std::vector<std::string> titles;
        for (const auto& shown : m_services->shownOptOutWarnings)
            titles.push_back(shown.title);
        EXPECT_EQ(titles, c.notices);
        // A specified hole has to be wider than the tool. At exactly 0.25, as after offsetting a
        // plunged cut by 0, the copy is undefined.
        EXPECT_EQ(copy.IsDefined(), c.copyDiameter > 0.25);
    }
}

TEST_F(DrillCutConversion, AnUndefinedCutsOffsetIsARenamedCopy)
{
    m_services->currentLayer = 2;
    // No reference point is given, so the cut has no holes. Its copy is not switched to a
    // specified diameter, unlike the copy of a plunged cut that is placed.
    auto drill = std::make_unique<CDrillCut>();
    drill->SetName("Holes");
    CCutArray out;
    EXPECT_TRUE(drill->Offset(out, 0.2, false));
    ASSERT_EQ(out.size(), 1U);
    const auto& copy = CutAs<CDrillCut>(out[0]);
    EXPECT_FALSE(copy.IsDefined());
    EXPECT_FALSE(copy.GetUseSpecified());
    EXPECT_EQ(copy.GetName(false), "Holes-Offset");
    EXPECT_EQ(copy.GetLayer(), 2);
}

}  // namespace
