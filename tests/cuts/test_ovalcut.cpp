/*
 * Tests of COvalCut: its definition state, layout from two corners, polygons, offset copies and
 * text round trip. The fixture builds an oval through the setters and collects its
 * representations, and the tests compare these with expected widths and heights. Outlines are
 * measured point by point against a spine and a radius, which works only for an oval centred at
 * the origin and unturned. Tests that depend on a tool or a layer set them in the fixture's
 * services first, before the call that uses them.
 */
#include "cuts/ovalcut.h"
#include "cuts/shapecuttestsupport.h"
#include "geometry/line2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

using namespace shapecuttest;

class OvalCut : public CShapeCutTest
{
  protected:
    // A defined oval.
    static std::unique_ptr<COvalCut> MakeOval(const CDPoint2D& centre, double width, double height,
                                              double rotation = 0.0)
    {
        // The setters take the centre and the sides one by one. The oval counts as defined once
        // they are in, while the rotation may stay at its default of 0.
        auto oval = std::make_unique<COvalCut>();
        oval->SetCenter(centre);
        oval->SetWidth(width);
        oval->SetHeight(height);
        oval->SetRotation(rotation);
        return oval;
    }

    static CCutRepresentationArray Representations(const COvalCut& oval, bool forceFilled = false,
                                                   bool raw = false)
    {
        // The tolerance is fixed at Fine, so callers vary only the filling and whether the tool's
        // location is applied to the outline.
        CCutRepresentationArray out;
        oval.GetRepresentations(out, EToleranceKind::Fine, forceFilled, raw);
        return out;
    }
};

// The largest distance of the points from the oval w × h centred at the origin, unturned, minus
// nothing: the distance of a point from an oval's outline is |distance from the spine − radius|.
double LargestDistanceFromOval(const CDPoint2DArray& points, double width, double height)
{
    // The spine runs along the longer side and the radius is half the shorter one. For 2.5 x 1.5
    // the radius is 0.75 and the spine goes from (-0.5, 0) to (0.5, 0), so the outermost point
    // (1.25, 0) stands 0.75 from it and has an error of 0.
    const bool wide = width >= height;
    const double radius = (wide ? height : width) / 2.0;
    const double half = std::fabs(width - height) / 2.0;
    const CDLine2D spine =
        wide ? CDLine2D({-half, 0.0}, {half, 0.0}) : CDLine2D({0.0, -half}, {0.0, half});
    // No points at all would give 0 and pass every upper bound, which is why the number of points
    // is asserted before the tool's outline is measured.
    double largest = 0.0;
    for (const CDPoint2D& p : points)
        largest = std::max(largest, std::fabs(std::sqrt(spine.GetDistanceSquared(p)) - radius));
    return largest;
}

TEST_F(OvalCut, ANewOvalHasNoCentreAndIsNotHitAtTheFileMarker)
{
    const COvalCut oval;
    EXPECT_FALSE(oval.IsCenterDefined());
    // The point tested is the very centre the new oval reports, so distance alone would make it a
    // hit. The miss has to come from the centre being undefined.
    EXPECT_FALSE(oval.HitTest(oval.GetCenter()));
}

TEST_F(OvalCut, AnyCentreGivenIsACentre)
{
    // The file marker of a missing centre is an ordinary point for the setters: an oval moved
    // there keeps its size.
    for (const CDPoint2D& centre :
         {CDPoint2D(9999.0, 9999.0), CDPoint2D(9999.0, 9999.01), CDPoint2D(-3.0, 2.0)}) {
        SCOPED_TRACE(centre.GetY());
        const auto oval = MakeOval(centre, 2.0, 1.0, 0.5);
        EXPECT_TRUE(oval->IsCenterDefined());
        EXPECT_TRUE(oval->IsDefined());
        EXPECT_EQ(oval->GetWidth(), 2.0);
        EXPECT_EQ(oval->GetRotation(), 0.5);
    }
}

TEST_F(OvalCut, TwoCornersLayTheOvalOut)
{
    // Being defined and being drawable are separate limits. Sides of 0.00005 are too small to
    // define an oval, while 0.005 x 0.005 and 3 x 0.00011 are defined and still give no polygon.
    const struct
    {
        CDPoint2D a, b;
        bool defined;
        int state;
        bool representation;
    } cases[] = {
        {{0, 0}, {4, 2}, true, CPrimativeCut::STATE_DEFINED, true},
        {{4, 2}, {0, 0}, true, CPrimativeCut::STATE_DEFINED, true},
        {{0, 0}, {0.00005, 0.00005}, false, CPrimativeCut::STATE_TOO_SMALL, false},
        {{0, 0}, {0.005, 0.005}, true, CPrimativeCut::STATE_DEFINED, false},
        {{0, 0}, {3, 0.00011}, true, CPrimativeCut::STATE_DEFINED, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.b.GetX());
        COvalCut oval;
        oval.SetRotation(0.25);
        EXPECT_EQ(oval.SetTwoDefiningPoints(c.a, c.b), c.defined);
        EXPECT_EQ(oval.GetDefinitionState(), c.state);
        // The centre and both sides are stored even where the call returns false. The order of the
        // corners does not matter: (4, 2) then (0, 0) gives the centre (2, 1) and the sides 4 and
        // 2.
        EXPECT_EQ(oval.GetCenter(), (c.a + c.b) * 0.5);
        // The sides are plain differences of the coordinates and are not measured along the turned
        // axes, so the rotation of 0.25 leaves them alone.
        EXPECT_EQ(oval.GetWidth(), std::fabs(c.a.GetX() - c.b.GetX()));
        EXPECT_EQ(oval.GetHeight(), std::fabs(c.a.GetY() - c.b.GetY()));
        EXPECT_EQ(oval.GetRotation(), 0.25) << "the rotation is kept";
        EXPECT_EQ(Representations(oval).size(), c.representation ? 1U : 0U);
        // The suffix follows the missing polygon and not the definition state: the last two cases
        // are defined and still named empty.
        EXPECT_EQ(oval.GetName(true), c.representation ? "Oval" : "Oval (Empty)");
    }
}

TEST_F(OvalCut, RepresentationsFollowTheLocation)
{
    // Half of the 0.5 given here is added or taken on each side, so 2 x 1 becomes 1.5 x 0.5 inside
    // and 2.5 x 1.5 outside. A height of 0.4 leaves nothing inside, and then no representation is
    // made at all instead of an empty one.
    UsePart(ELengthUnit::Inches, 0.5);
    const struct
    {
        const char* name;
        int location;
        double width, height;
        bool expected;
        double outWidth, outHeight;  // the oval the polygon follows
    } cases[] = {
        {"on the line", CCutToolPathConfig::LOCATION_ON_LINE, 2.0, 1.0, true, 2.0, 1.0},
        {"inside", CCutToolPathConfig::LOCATION_INSIDE, 2.0, 1.0, true, 1.5, 0.5},
        {"inside, tool too wide", CCutToolPathConfig::LOCATION_INSIDE, 2.0, 0.4, false, 0, 0},
        {"outside", CCutToolPathConfig::LOCATION_OUTSIDE, 2.0, 1.0, true, 2.5, 1.5},
        {"outside, tall", CCutToolPathConfig::LOCATION_OUTSIDE, 1.0, 3.0, true, 1.5, 3.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto oval = MakeOval({0, 0}, c.width, c.height);
        oval->GetToolPathConfig().SetLocationType(c.location);
        const CCutRepresentationArray out = Representations(*oval);
        ASSERT_EQ(out.size(), c.expected ? 1U : 0U);
        if (!c.expected) continue;
        const auto* polygons = dynamic_cast<const CCutPolygonRep*>(out[0].get());
        ASSERT_NE(polygons, nullptr);
        EXPECT_EQ(polygons->Name, "Oval");
        EXPECT_EQ(polygons->Config.GetLocationType(), CCutToolPathConfig::LOCATION_ON_LINE)
            << "the offset is applied already";
        ASSERT_EQ(polygons->Polygons.size(), 1U);
        const CDPoint2DArray& points = polygons->Polygons[0].GetOuter().GetPoints();
        ASSERT_GT(points.size(), 8U);
        // Only the corners of the polygon are measured, and these lie on the curve itself. The
        // bound can therefore be far tighter than the flattening tolerance, which concerns the
        // chords between them.
        EXPECT_LT(LargestDistanceFromOval(points, c.outWidth, c.outHeight), 1e-9);
        // The test tool climbs: the material stays on the right of the path.
        EXPECT_EQ(polygons->Polygons[0].GetOutlineWinding(),
                  c.location == CCutToolPathConfig::LOCATION_OUTSIDE
                      ? CDPolygonWithHoles::WINDING_CLOCKWISE
                      : CDPolygonWithHoles::WINDING_COUNTER_CLOCKWISE);

        // Raw geometry is the oval itself, with the configuration as it is.
        const CCutRepresentationArray raw = Representations(*oval, false, true);
        ASSERT_EQ(raw.size(), 1U);
        const auto* rawPolygons = dynamic_cast<const CCutPolygonRep*>(raw[0].get());
        EXPECT_EQ(rawPolygons->Config.GetLocationType(), c.location);
        // The raw outline is measured against the cut's own size, where the one above was measured
        // against the size after the tool's offset.
        EXPECT_LT(LargestDistanceFromOval(rawPolygons->Polygons[0].GetOuter().GetPoints(), c.width,
                                          c.height),
                  1e-9);
    }
}

TEST_F(OvalCut, PolygonsAreClosedAndFilledAsAskedOrAsTheCut)
{
    const auto oval = MakeOval({1, 1}, 2.0, 1.0);
    for (const bool cutFilled : {false, true}) {
        for (const bool forceFilled : {false, true}) {
            // The trace numbers the four combinations from 0 to 3, with the cut's own filling as
            // the higher bit.
            SCOPED_TRACE(cutFilled * 2 + forceFilled);
            oval->SetFilled(cutFilled);
            const CCutRepresentationArray out = Representations(*oval, forceFilled);
            ASSERT_EQ(out.size(), 1U);
            const auto& polygon = dynamic_cast<const CCutPolygonRep&>(*out[0]).Polygons[0];
            EXPECT_TRUE(polygon.IsClosed());
            // Forcing can add filling but never takes it away: a filled cut stays filled when
            // forceFilled is false.
            EXPECT_EQ(polygon.IsFilled(), cutFilled || forceFilled);
        }
    }
}

TEST_F(OvalCut, OffsetsAreOvals)
{
    // An offset copy takes the current layer of the services, so a value is set here that the
    // check below can recognise.
    m_services->currentLayer = 3;
    // The distance counts on both sides, so 0.25 outward turns 2 x 1 into 2.5 x 1.5. Inward by 0.6
    // the height would be 1 - 1.2, below zero, and an expected width of 0 marks such a case. A
    // height of 0.005 is returned unchanged, as is an offset of 0.
    const struct
    {
        const char* name;
        double width, height, distance;
        bool inward;
        double expectedWidth, expectedHeight;
    } cases[] = {
        {"outward", 2.0, 1.0, 0.25, false, 2.5, 1.5},
        {"inward", 2.0, 1.0, 0.25, true, 1.5, 0.5},
        {"inward past the height", 2.0, 1.0, 0.6, true, 0.0, 0.0},
        {"inward, too small to shrink", 2.0, 0.005, 0.25, true, 2.0, 0.005},
        {"by nothing", 2.0, 1.0, 0.0, true, 2.0, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto oval = MakeOval({3, -1}, c.width, c.height, 0.7);
        oval->SetName("Slot");
        oval->SetFilled(true);
        oval->GetToolPathConfig().SetUseTabs(true, true);
        CCutArray out;
        // An oval shrunk to nothing is no cut: nothing empty reaches the tool paths.
        const bool vanishes = c.expectedWidth == 0.0;
        EXPECT_EQ(oval->Offset(out, c.distance, c.inward), !vanishes);
        if (vanishes) {
            EXPECT_TRUE(out.empty());
            continue;
        }
        ASSERT_EQ(out.size(), 1U);
        const auto* copy = dynamic_cast<const COvalCut*>(out[0]->GetCut());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetName(false), "Slot-Offset");
        EXPECT_EQ(copy->GetLayer(), 3);
        EXPECT_TRUE(copy->IsFilled());
        EXPECT_TRUE(copy->GetToolPathConfig().GetUseTabs()) << "holding tabs are copied";
        EXPECT_EQ(copy->GetCenter(), CDPoint2D(3, -1));
        EXPECT_EQ(copy->GetRotation(), 0.7);
        EXPECT_DOUBLE_EQ(copy->GetWidth(), c.expectedWidth);
        EXPECT_DOUBLE_EQ(copy->GetHeight(), c.expectedHeight);
    }
}

TEST_F(OvalCut, TheFileMarkerMeansNoCentre)
{
    const auto defined = MakeOval({1.25, -3.5}, 4.0, 2.0, 0.3);
    CResultWMessages definedResult;
    const auto definedCopy = ReadText(WriteText(*defined), definedResult);
    // This is the control for the checks below: an ordinary centre survives writing and reading.
    EXPECT_TRUE(dynamic_cast<const COvalCut&>(*definedCopy).IsCenterDefined());

    const COvalCut undefined;
    const std::string text = WriteText(undefined);
    CResultWMessages result;
    auto read = ReadText(text, result);
    // A missing centre is a valid content of a file and raises neither a warning nor an error.
    EXPECT_EQ(result.GetState(), CResult::OK);
    EXPECT_FALSE(dynamic_cast<const COvalCut&>(*read).IsCenterDefined());

    // A file whose oval stands within 0.001 of the marker has no centre, whatever its size.
    const auto near = MakeOval({9999.0005, 9999.0}, 2.0, 1.0, 0.5);
    read = ReadText(WriteText(*near), result);
    const auto& nearCopy = dynamic_cast<const COvalCut&>(*read);
    // The oval was defined when written. On reading, its x is 0.0005 from the marker, so the
    // centre is dropped and the size and rotation go with it.
    EXPECT_EQ(nearCopy.GetDefinitionState(), CPrimativeCut::STATE_NO_CENTRE);
    EXPECT_EQ(nearCopy.GetWidth(), 0.0);
    EXPECT_EQ(nearCopy.GetRotation(), 0.0);

    // Here y is 0.01 from the marker, beyond the 0.001 that counts as the marker, so this oval
    // comes back defined.
    const auto beside = MakeOval({9999.0, 9999.01}, 2.0, 1.0);
    read = ReadText(WriteText(*beside), result);
    EXPECT_TRUE(read->IsDefined());
}

}  // namespace
