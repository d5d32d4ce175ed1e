/*
 * Exercises the representations a cut hands out for tool path work: plain objects that carry a
 * name, a copy of the configuration and, by kind, polygons, a circle or points. The tests build
 * them directly or let a cut append them to an array, then change the cut, its configuration or
 * the tool library and check that the representation still holds the earlier values. A part
 * container has to be in the scoped services before a configuration is built, because a new
 * configuration takes its part from there.
 */
#include "cuts/cutrepresentation.h"
#include "cuts/testcutkinds.h"
#include "support/testservices.h"
#include "support/toolpathconfigsupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

class CutRepresentation : public testing::Test
{
  protected:
    CutRepresentation() { m_services->partContainer = MakeTestPartContainer(ELengthUnit::Inches); }

    CScopedTestServices m_services;
};

TEST_F(CutRepresentation, KindsStartEmptyWithTheProducersConfigurationAndName)
{
    CCutToolPathConfig config;
    config.SetLocationType(CCutToolPathConfig::LOCATION_INSIDE);

    const CCutPolygonRep polygons(config, "Lid");
    const CCutCircleRep circle(config, "Hole");
    const CCutSingularPointRep points(config, "Drill");

    EXPECT_STREQ(polygons.GetClassName(), "CCutPolygonRep");
    EXPECT_STREQ(circle.GetClassName(), "CCutCircleRep");
    EXPECT_STREQ(points.GetClassName(), "CCutSingularPointRep");
    EXPECT_TRUE(polygons.Polygons.empty());
    EXPECT_EQ(circle.Circle.GetRadius(), 0.0);
    EXPECT_EQ(circle.Circle.GetOrigin(), CDPoint2D());
    EXPECT_TRUE(points.Points.empty());
    EXPECT_TRUE(polygons.Config == config);
    EXPECT_EQ(polygons.Name, "Lid");
    EXPECT_EQ(circle.Config.GetPartContainer(), m_services->partContainer)
        << "the copy shares the part";
}

TEST_F(CutRepresentation, AnUndefinedCutAppendsNothing)
{
    CCutRepresentationArray out;
    // An entry already in the array shows that the calls neither clear it nor overwrite what other
    // cuts added.
    out.push_back(std::make_shared<CCutSingularPointRep>(CCutToolPathConfig(), "Earlier"));

    CTestBoxCut undefined;
    undefined.GetToolPathRepresentations(out, EToleranceKind::Coarse);
    undefined.GetRepresentations(out, EToleranceKind::Coarse, true, true);

    ASSERT_EQ(out.size(), 1U);
    EXPECT_EQ(out[0]->Name, "Earlier");
}

TEST_F(CutRepresentation, ARepresentationIsASnapshotThatOutlivesTheCut)
{
    CCutRepresentationArray out;
    {
        const CSharedPointerWContainer box = MakeBox(CDPoint2D(), 2.0, 2.0);
        BoxOf(box).SetName("Before");
        box->GetCut()->GetToolPathRepresentations(out, EToleranceKind::Coarse);

        BoxOf(box).SetName("After");
        // A width of 10 would give an area of 20 instead of 4, so shared geometry would show up
        // below.
        BoxOf(box).width = 10.0;
        BoxOf(box).GetToolPathConfig().SetOffset(0.5);
        box->GetCut()->SetValid(false);
    }
    ASSERT_EQ(out.size(), 1U);

    // Read on another thread after the cut is gone: nothing refers back to it.
    double area = 0.0;
    std::string name;
    // No stored offset can be -1, as the setter raises negatives to 0, so a reader that returns
    // early fails the check.
    double offset = -1.0;
    std::thread reader([&] {
        const auto polygons = std::dynamic_pointer_cast<const CCutPolygonRep>(out[0]);
        if (polygons == nullptr) return;
        area = polygons->Polygons.at(0).GetArea();
        name = polygons->Name;
        offset = polygons->Config.GetOffset();
    });
    // Joining first makes the thread's writes visible here and avoids a data race.
    reader.join();
    EXPECT_DOUBLE_EQ(area, 4.0);
    EXPECT_EQ(name, "Before");
    EXPECT_EQ(offset, 0.0);
}

// A worker reading a representation's tool values sees the library as it was when the
// representation was made, whatever the user does to the library afterwards.
TEST_F(CutRepresentation, ToolValuesComeFromTheLibraryOfTheMomentItWasMade)
{
    // The configuration names no tool itself, so its diameter is looked up through the part's
    // default tool "7".
    m_services->partContainer = MakeTestPartContainer(ELengthUnit::Inches, 0, "7");
    m_services->toolLibrary.AddTool(MakeTestTool("7", 1, 0.25));
    CCutToolPathConfig config;
    const CCutPolygonRep rep(config, "Pocket");

    m_services->toolLibrary.GetTools().front().GetGeometry().SetMainDiameter(0.5);
    EXPECT_DOUBLE_EQ(config.GetToolDiameter(), 0.5) << "the cut's own configuration is live";
    EXPECT_DOUBLE_EQ(rep.Config.GetToolDiameter(), 0.25);

    m_services->toolLibrary.GetTools().clear();
    EXPECT_FALSE(config.HasTool());
    EXPECT_TRUE(rep.Config.HasTool());
    EXPECT_TRUE(rep.Config == config) << "the pin is not one of the settings";
}

}  // namespace
