/*
 * Checks the rectangular and round parts from their plain records up to the XML they are saved as.
 * The first tests work on bare records and on size validation, which reports messages without
 * needing an applied configuration. Later ones apply a configuration to a part and read the result
 * back through its getters, its outline primitive, its outline polygon and its stock. The XML
 * tests write a configured part, edit the text in places and read it again, looking at the
 * result's state as well as at the part. Expected values are mostly exact, because raised sizes
 * are set to the minimum itself and written sizes are meant to survive a round trip unchanged.
 */
#include "core/dynamic.h"
#include "core/stringtable.h"
#include "core/xmlmarkup.h"
#include "cuts/parts/partfixtures.h"
#include "cuts/parts/simplepart.h"
#include "geometry/oval.h"
#include "geometry/polygonwithholes.h"
#include "geometry/rect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using PART_TEST::CPartTest;
using PART_TEST::kFoam;
using PART_TEST::kOak;
using PART_TEST::OakConfig;
using CTexts = std::vector<std::string>;

// Turns string table ids into the texts the parts report. The order of the ids is kept, and the
// lists are later compared whole, so a case also fixes the order of its messages.
[[nodiscard]] CTexts Texts(std::initializer_list<unsigned> ids)
{
    CTexts texts;
    for (const unsigned id : ids)
        texts.push_back(GetResourceString(id));
    return texts;
}

// A record in oak with tool "T1", so only the size checks speak.
[[nodiscard]] CSimplePartAbstract::CConfig Sizes(double height, double width, double thickness,
                                                 double depth = 0.1,
                                                 ELengthUnit units = ELengthUnit::Inches)
{
    // The record takes height before width, while CDRect and CDOval take width before height.
    // Swapping the two here would still compile, and would go unnoticed in cases where both are
    // 10.
    return {height, width, thickness, depth, 2, 0, units, kOak, "T1", CDPoint2D(), false, ""};
}

// ---------------------------------------------------------------------------------------------
// Records

TEST(CSimplePartConfig, DefaultsAreTheProgramsFreshRecord)
{
    // The number sizes are compared exactly: 0.1 here and 0.1 in the record are the same literal
    // and so the same double.
    const CRoundPart::CConfig config;
    EXPECT_EQ(config.Height, 10.0);
    EXPECT_EQ(config.Width, 10.0);
    EXPECT_EQ(config.Thickness, 1.0);
    EXPECT_EQ(config.DefaultCutDepth, 0.1);
    EXPECT_EQ(config.XYOriginType, 2);
    EXPECT_EQ(config.ZOrigin, 0);
    EXPECT_EQ(config.Units, ELengthUnit::Inches);
    EXPECT_EQ(config.Material, 0);
    EXPECT_EQ(config.DefaultToolID, "");
    EXPECT_EQ(config.OriginOffset, CDPoint2D(0, 0));
    EXPECT_FALSE(config.UseOriginOffset);
    EXPECT_EQ(config.Name, "");
}

TEST(CSimplePartConfig, ValidateRaisesSizesToTheMinimums)
{
    // NaN compares false with everything, so a plain "less than the minimum" check would let it
    // through. Infinity passes such a check too, which is why both are among the inputs.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct CCase
    {
        // Each row holds four inputs followed by the four values expected after Validate, in the
        // same order.
        double height, width, thickness, depth;
        double expectedHeight, expectedWidth, expectedThickness, expectedDepth;
    };
    // The minimums are 0.1 for height and width, 0.05 for thickness and 0 for the depth. In the
    // first row 0.05, 0, 0.01 and -1 become 0.1, 0.1, 0.05 and 0. The second row sits on the
    // minimums and stays as it is. In the third an infinite thickness drops to 0.05 instead of
    // staying large, so values that are not finite count as unusable. The last row lies just above
    // the minimums and must not be touched.
    const CCase cases[] = {
        {0.05, 0.0, 0.01, -1.0, 0.1, 0.1, 0.05, 0.0},
        {0.1, 0.1, 0.05, 0.0, 0.1, 0.1, 0.05, 0.0},
        {-3, nan, inf, nan, 0.1, 0.1, 0.05, 0.0},
        {0.11, 12.5, 0.06, 0.2, 0.11, 12.5, 0.06, 0.2},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.height) + " " + std::to_string(c.width));
        CSimplePartAbstract::CConfig config = Sizes(c.height, c.width, c.thickness, c.depth);
        config.Validate();
        EXPECT_EQ(config.Height, c.expectedHeight);
        EXPECT_EQ(config.Width, c.expectedWidth);
        EXPECT_EQ(config.Thickness, c.expectedThickness);
        EXPECT_EQ(config.DefaultCutDepth, c.expectedDepth);

        // The kinds' records are validated when they are built.
        const CRectangularPart::CConfig kind(c.height, c.width, c.thickness, c.depth, 2, 0,
                                             ELengthUnit::Inches, kOak, "T1", CDPoint2D(), false,
                                             "");
        // The base record needed an explicit Validate above; this one got the same values from its
        // constructor alone.
        EXPECT_EQ(kind, config);
    }
}

// ---------------------------------------------------------------------------------------------
// Size validation

struct CSizeCase
{
    // Becomes the suffix of the test's name, so it has to be unique within the suite and made of
    // letters and digits only, as GoogleTest requires.
    std::string name;
    CSimplePartAbstract::CConfig config;
    // Errors and warnings are held apart because one size can give both, as a zero thickness does
    // with 676 and 662.
    CTexts errors;
    CTexts warnings;
};

// WithParamInterface adds the parameter to the existing fixture, so GetParam works here while
// CPartTest still does its own setup.
class CSimplePartValidate : public CPartTest, public testing::WithParamInterface<CSizeCase>
{};

TEST_P(CSimplePartValidate, GivesTheSizeMessages)
{
    const CSizeCase& c = GetParam();
    // Both kinds get the same record and must give the same messages, so a check added to just one
    // kind shows up here.
    for (const bool round : {false, true}) {
        SCOPED_TRACE(round ? "round" : "rectangular");
        // A new result for each kind, since messages left from the first pass would spoil the
        // comparison in the second.
        CResultWMessages result;
        if (round)
            CRoundPart().ValidateSimpleConfig(result, c.config);
        else
            CRectangularPart().ValidateSimpleConfig(result, c.config);
        // The whole lists are compared, so an extra message or a changed order fails as well as a
        // missing one.
        EXPECT_EQ(result.GetErrors(), c.errors);
        EXPECT_EQ(result.GetWarnings(), c.warnings);
    }
}

const double kNan = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Cases, CSimplePartValidate,
    testing::Values(
        CSizeCase{"DefaultsNeedAMaterial", CSimplePartAbstract::CConfig(), Texts({635}), {}},
        CSizeCase{"DefaultsInMillimetres",
                  [] {
                      // The default record has material 0, which accounts for the error 635 in
                      // both default cases.
                      CSimplePartAbstract::CConfig config;
                      // Changing the unit converts nothing: 10, 10 and 1 now mean millimetres, so
                      // the same numbers that were fine in inches all draw the "seems small"
                      // warnings.
                      config.Units = ELengthUnit::Millimetres;
                      return config;
                  }(),
                  Texts({635}), Texts({668, 675, 678})},
        CSizeCase{"Fine", Sizes(10, 10, 1), {}, {}},
        CSizeCase{"HeightAtLargeLimit", Sizes(100, 10, 1), {}, {}},
        CSizeCase{"HeightPastLargeLimit", Sizes(100.5, 10, 1), {}, Texts({667})},
        CSizeCase{"HeightAtSmallLimit", Sizes(1, 10, 1), {}, {}},
        CSizeCase{"HeightSmall", Sizes(0.5, 10, 1), {}, Texts({668})},
        CSizeCase{"HeightZero", Sizes(0, 10, 1), Texts({669}), {}},
        CSizeCase{"ThicknessEqualsDepth", Sizes(10, 10, 0.5, 0.5), {}, Texts({662})},
        CSizeCase{"ThicknessBelowDepth", Sizes(10, 10, 0.4, 0.5), {}, Texts({662})},
        CSizeCase{"ThicknessSmall", Sizes(10, 10, 0.09, 0.01), {}, Texts({675})},
        CSizeCase{"ThicknessLarge", Sizes(10, 10, 10.5), {}, Texts({674})},
        CSizeCase{"ThicknessAtLimits", Sizes(10, 10, 10), {}, {}},
        CSizeCase{"ThicknessZero", Sizes(10, 10, 0, 0), Texts({676}), Texts({662})},
        CSizeCase{"WidthZero", Sizes(10, 0, 1), Texts({679}), {}},
        CSizeCase{"WidthNegativeMillimetres",
                  Sizes(100, -3, 10, 1, ELengthUnit::Millimetres),
                  Texts({679}),
                  {}},
        CSizeCase{"WidthSmall", Sizes(10, 0.99, 1), {}, Texts({678})},
        CSizeCase{"WidthPastLargeLimit", Sizes(10, 101, 1), {}, Texts({677})},
        CSizeCase{"MillimetreLimits", Sizes(2500, 25, 4, 1, ELengthUnit::Millimetres), {}, {}},
        CSizeCase{"MillimetresPast",
                  Sizes(2501, 2600, 251, 1, ELengthUnit::Millimetres),
                  {},
                  Texts({667, 674, 677})},
        CSizeCase{"OtherUnitsAsMillimetres",
                  Sizes(10, 10, 1, 0.1, static_cast<ELengthUnit>(3)),
                  {},
                  Texts({668, 675, 678})},
        CSizeCase{"NotANumber", Sizes(kNan, kNan, kNan), Texts({669, 676, 679}), {}},
        // A size the part could only take raised to its minimum is too small, so the part made
        // is always the one typed; just above the minimums it is merely small.
        CSizeCase{"AtTheMinimums", Sizes(0.1, 0.1, 0.05, 0.01), Texts({669, 676, 679}), {}},
        CSizeCase{"BelowTheMinimums", Sizes(0.01, 0.01, 0.01, 0.001), Texts({669, 676, 679}), {}},
        CSizeCase{"JustAboveTheMinimums",
                  Sizes(0.1001, 0.1001, 0.0501, 0.01),
                  {},
                  Texts({668, 675, 678})},
        CSizeCase{"AtTheMinimumsInMillimetres",
                  Sizes(0.1, 0.1, 0.05, 0.01, ELengthUnit::Millimetres),
                  Texts({669, 676, 679}),
                  {}},
        CSizeCase{"InOrder", Sizes(200, 0, 0.06, 0.1, ELengthUnit::Inches), Texts({679}),
                  Texts({667, 662, 675})},
        CSizeCase{"CommonChecksFirst",
                  CSimplePartAbstract::CConfig(0, 10, 1, -1, 2, 0, ELengthUnit::Inches, kOak, "",
                                               CDPoint2D(), false, ""),
                  Texts({661, 634, 669}),
                  {}}),
    [](const testing::TestParamInfo<CSizeCase>& testCase) { return testCase.param.name; });

// The size cases look up both the expected and the reported text by id, so a wrong text in the
// table would pass there. Here the ids are tied to the literal words.
TEST(CSimplePartTexts, AreTheSystemsOwn)
{
    const std::pair<unsigned, const char*> texts[] = {
        {662, "Default cut depth is close to the thickness of the part"},
        {667, "Part height seems very large"},
        {668, "Part height seems small"},
        {669, "Part height is too small"},
        {674, "Part thickness seems large"},
        {675, "Part thickness seems small"},
        {676, "Part thickness is too small"},
        {677, "Part width seems very large"},
        {678, "Part width seems small"},
        {679, "Part width is too small"},
    };
    for (const auto& [id, text] : texts)
        EXPECT_EQ(GetResourceString(id), text) << id;
}

// ---------------------------------------------------------------------------------------------
// Applying a configuration

class CSimplePartApply : public CPartTest
{};

// Raised values have to reach the part's getters and also the record that FillConfig gives back.
TEST_F(CSimplePartApply, RaisesSizesAndSetsBothCopies)
{
    CRectangularPart part;
    EXPECT_FALSE(part.IsConfigured());
    CRectangularPart::CConfig config = OakConfig<CRectangularPart::CConfig>();
    config.Height = 0.05;
    config.Width = 0;
    config.Thickness = 0.01;
    config.DefaultCutDepth = -2;
    // Applying succeeds although each size is below its minimum, because they are raised instead
    // of refused; compare SetSimpleConfig, which returns false for a negative value.
    EXPECT_TRUE(part.ApplyConfig(config));
    EXPECT_TRUE(part.IsConfigured());
    EXPECT_EQ(part.GetHeight(), 0.1);
    EXPECT_EQ(part.GetWidth(), 0.1);
    EXPECT_EQ(part.GetThickness(), 0.05);
    EXPECT_EQ(part.GetDefaultCutDepth(), 0.0);

    // The filled record starts with the defaults 10, 10 and 1, so finding 0.1, 0.1 and 0.05 in it
    // shows that FillConfig wrote them.
    CRectangularPart::CConfig filled;
    part.FillConfig(filled);
    EXPECT_EQ(filled.Height, 0.1);
    EXPECT_EQ(filled.Width, 0.1);
    EXPECT_EQ(filled.Thickness, 0.05);
    EXPECT_EQ(filled.Material, kOak);
}

TEST_F(CSimplePartApply, SetSimpleConfigFailsOnNegativeValuesButStoresThem)
{
    // A minimal concrete part, so that the abstract level can be tried without a kind's own
    // behaviour. Its Clone and NewOutline give null and its outline polygons are left alone, so it
    // suits only calls that need no outline, such as setting and getting the simple record.
    struct CProbe : CSimplePartAbstract
    {
        std::unique_ptr<CBasePart> Clone() const override { return nullptr; }
        void GetOutlinePolygons(CPolygonObjectsArray&, EToleranceKind) const override {}
        std::unique_ptr<CDPrimative2D> NewOutline(double, double) const override { return nullptr; }
    };
    CProbe part;
    EXPECT_TRUE(part.SetSimpleConfig(Sizes(3, 4, 1)));
    EXPECT_EQ(part.GetWidth(), 4.0);
    EXPECT_EQ(part.GetHeight(), 3.0);
    // The return value is the only sign of trouble here: the negative width is stored as given and
    // not raised to 0.1, so a caller who ignores false is left with a part of width -4.
    EXPECT_FALSE(part.SetSimpleConfig(Sizes(3, -4, 1)));
    EXPECT_EQ(part.GetWidth(), -4.0);
    EXPECT_FALSE(part.SetSimpleConfig(Sizes(3, 4, 1, -0.1)));
    CSimplePartAbstract::CConfig out;
    part.GetSimpleConfig(out);
    // The depth of -0.1 comes back unchanged, although the call that set it returned false.
    EXPECT_EQ(out, Sizes(3, 4, 1, -0.1));
}

TEST_F(CSimplePartApply, OutlineAreaIsTheKindsPrimitive)
{
    // Width and height differ so that a swap between the record's order and the primitive's order
    // would show.
    auto config = OakConfig<CRectangularPart::CConfig>();
    config.Width = 6;
    config.Height = 4;
    CRectangularPart rectangular;
    rectangular.ApplyConfig(config);
    const CDOutline& rectangle = rectangular.GetOutlineArea().GetOutline();
    ASSERT_EQ(rectangle.GetPrimitiveCount(), 1);
    EXPECT_EQ(rectangle.GetHoleCount(), 0);
    // The primitive is centred on the origin and takes width 6 before height 4.
    EXPECT_TRUE(rectangle.GetPrimitive(0)->IsEqual(CDRect(CDPoint2D(0, 0), 6, 4, 0)));

    CRoundPart round;
    round.ApplyConfig(
        CRoundPart::CConfig(4, 6, 1, 0.1, 2, 0, ELengthUnit::Inches, kOak, "T1", {}, false, ""));
    const CDOutline& oval = round.GetOutlineArea().GetOutline();
    ASSERT_EQ(oval.GetPrimitiveCount(), 1);
    EXPECT_TRUE(oval.GetPrimitive(0)->IsEqual(CDOval(CDPoint2D(0, 0), 6, 4, 0)));

    // A new configuration replaces the outline.
    round.ApplyConfig(
        CRoundPart::CConfig(8, 2, 1, 0.1, 2, 0, ELengthUnit::Inches, kOak, "T1", {}, false, ""));
    // Still one primitive after the second configuration: the old oval must be removed before the
    // new one is added, or the count would be 2.
    ASSERT_EQ(round.GetOutlineArea().GetOutline().GetPrimitiveCount(), 1);
    EXPECT_TRUE(round.GetOutlineArea().GetOutline().GetPrimitive(0)->IsEqual(
        CDOval(CDPoint2D(0, 0), 2, 8, 0)));
}

TEST_F(CSimplePartApply, CloneIsAnIndependentCopyOfTheSameKind)
{
    CRoundPart original;
    // Nearly every field is given a value other than the default, so a field the copy missed would
    // differ in HasSameSettings.
    original.ApplyConfig(CRoundPart::CConfig(3, 7, 0.75, 0.2, 4, 1, ELengthUnit::Millimetres, kFoam,
                                             "T2", {1, -1}, true, "Lid"));
    // Cloned through the base interface, so the kind has to come from the object itself and not
    // from the pointer's type.
    const std::unique_ptr<CBasePart> copy = original.Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->GetRuntimeClassName(), "CRoundPart");
    EXPECT_TRUE(copy->IsConfigured());
    EXPECT_TRUE(copy->HasSameSettings(original));
    // Two outlines at different addresses: equal settings alone would not show that the copy has
    // its own.
    EXPECT_NE(&copy->GetOutlineArea(), &original.GetOutlineArea());

    auto* round = dynamic_cast<CRoundPart*>(copy.get());
    ASSERT_NE(round, nullptr);
    // Putting the defaults on the copy would change the original's width and name if the two
    // shared any of that state.
    round->ApplyConfig(CRoundPart::CConfig());
    EXPECT_EQ(original.GetWidth(), 7.0);
    EXPECT_EQ(original.GetName(), "Lid");

    CRectangularPart rectangular;
    rectangular.ApplyConfig(OakConfig<CRectangularPart::CConfig>());
    EXPECT_STREQ(rectangular.Clone()->GetRuntimeClassName(), "CRectangularPart");
}

// ---------------------------------------------------------------------------------------------
// Outline polygons

TEST_F(CSimplePartApply, RectangularOutlinePolygonRunsFromTheTopLeftCorner)
{
    CRectangularPart part;
    part.ApplyConfig(CRectangularPart::CConfig(4, 6, 1, 0.1, 2, 0, ELengthUnit::Inches, kOak, "T1",
                                               {}, false, ""));
    CPolygonObjectsArray out(3);  // replaced, not appended to
    part.GetOutlinePolygons(out, EToleranceKind::Machine);
    ASSERT_EQ(out.size(), 1U);
    const CDPolygonWithHoles& polygon = out[0];
    EXPECT_EQ(polygon.GetHoleCount(), 0);
    EXPECT_TRUE(polygon.IsClosed());
    EXPECT_TRUE(polygon.IsFilled());
    // Half the width is 3 and half the height is 2, with y pointing up. The order goes down the
    // left side, along the bottom and up the right side, which is counter-clockwise. The first
    // point is not repeated at the end; the closing is carried by the polygon's flag.
    const CDPoint2DArray expected(std::vector<CDPoint2D>{{-3, 2}, {-3, -2}, {3, -2}, {3, 2}});
    EXPECT_EQ(polygon.GetOuter().GetPoints(), expected);
    EXPECT_EQ(polygon.GetOutlineWinding(), CDPolygonWithHoles::WINDING_COUNTER_CLOCKWISE);
}

TEST_F(CSimplePartApply, RoundOutlinePolygonIsTheStadium)
{
    CRoundPart part;
    part.ApplyConfig(
        CRoundPart::CConfig(10, 4, 1, 0.1, 2, 0, ELengthUnit::Inches, kOak, "T1", {}, false, ""));
    // Coarse and Fine give the same 39 points and Machine gives 75. A kind cast from 7 falls to
    // the 39 as well, so an unexpected value still yields a usable polygon.
    for (const auto& [quality, points] : std::vector<std::pair<EToleranceKind, std::size_t>>{
             {EToleranceKind::Coarse, 39},
             {EToleranceKind::Fine, 39},
             {EToleranceKind::Machine, 75},
             {static_cast<EToleranceKind>(7), 39}}) {
        SCOPED_TRACE(static_cast<int>(quality));
        CPolygonObjectsArray out;
        part.GetOutlinePolygons(out, quality);
        ASSERT_EQ(out.size(), 1U);
        const CDPolygonWithHoles& polygon = out[0];
        EXPECT_EQ(polygon.GetOuter().GetPoints().size(), points);
        EXPECT_TRUE(polygon.IsClosed());
        EXPECT_TRUE(polygon.IsFilled());
        EXPECT_EQ(polygon.GetOutlineWinding(), CDPolygonWithHoles::WINDING_COUNTER_CLOCKWISE);
        // End circles of radius 2 about (0, 3) and (0, -3) with a 4 x 6 rectangle between.
        for (const CDPoint2D& p : polygon.GetOuter().GetPoints()) {
            // Picks the nearest point on the line between the two end centres. A side point (2, 1)
            // keeps centreY 1 and lies at distance 2; the top (0, 5) is clamped to 3 and is also
            // at distance 2. One check therefore covers both the straight sides and the arcs.
            const double centreY = std::clamp(p.y, -3.0, 3.0);
            EXPECT_NEAR(std::hypot(p.x, p.y - centreY), 2.0, 1e-5);
        }
        // The two half circles make one of radius 2, about 12.57, and the rectangle adds 24,
        // together about 36.57. The polygon's chords cut off slivers of the arcs, so the area is
        // only held to 1 percent, about 0.37.
        const double area = 3.14159265358979 * 4 + 4 * 6;
        EXPECT_NEAR(polygon.GetArea(), area, 0.01 * area);
    }

    // A square round part is a circle.
    part.ApplyConfig(
        CRoundPart::CConfig(4, 4, 1, 0.1, 2, 0, ELengthUnit::Inches, kOak, "T1", {}, false, ""));
    CPolygonObjectsArray out;
    // With width equal to height the straight stretch has length 0 and both end centres meet at
    // the origin, so each point must lie at distance 2 from there.
    part.GetOutlinePolygons(out, EToleranceKind::Fine);
    for (const CDPoint2D& p : out[0].GetOuter().GetPoints())
        EXPECT_NEAR(std::hypot(p.x, p.y), 2.0, 1e-5);
}

// The stock handed to the simulation: the kind's solid, the sizes, and the outline polygon of
// the same quality as footprint.
TEST_F(CSimplePartApply, StockIsTheKindsSolidWithTheOutlineAsFootprint)
{
    CRectangularPart rectangular;
    rectangular.ApplyConfig(CRectangularPart::CConfig(4, 6, 1.5, 0.1, 2, 0, ELengthUnit::Inches,
                                                      kOak, "T1", {}, false, ""));
    CRoundPart round;
    round.ApplyConfig(CRoundPart::CConfig(10, 4, 0.75, 0.1, 2, 0, ELengthUnit::Inches, kOak, "T1",
                                          {}, false, ""));
    const struct
    {
        const char* name;
        // Held as the base class, so the stock is fetched the way a caller who doesn't know the
        // kind would do it. The reference is valid because both parts outlive the table.
        const CBasePart& part;
        EStockShape shape;
    } kinds[] = {{"Rectangular", rectangular, EStockShape::Block},
                 {"Round", round, EStockShape::Stadium}};
    for (const auto& kind : kinds) {
        for (const EToleranceKind quality : {EToleranceKind::Fine, EToleranceKind::Machine}) {
            SCOPED_TRACE(testing::Message()
                         << kind.name << " quality " << static_cast<int>(quality));
            // The quality is passed on to the footprint; the sizes and the shape must not depend
            // on it.
            const CPartStock stock = kind.part.GetStock(quality);
            EXPECT_EQ(stock.Shape, kind.shape);
            EXPECT_EQ(stock.Width, kind.part.GetWidth());
            EXPECT_EQ(stock.Height, kind.part.GetHeight());
            EXPECT_EQ(stock.Thickness, kind.part.GetThickness());
            CPolygonObjectsArray outline;
            kind.part.GetOutlinePolygons(outline, quality);
            ASSERT_EQ(outline.size(), 1U);
            // Exact equality of the points, so the footprint may not be a second, slightly
            // different approximation of the outline.
            EXPECT_EQ(stock.Footprint, outline[0].GetOuter().GetPoints());
        }
    }
    // Ties the footprint to a fixed count. The loop compares two calls with each other, and both
    // would still agree if each ignored the quality and gave 39 points.
    EXPECT_EQ(round.GetStock(EToleranceKind::Machine).Footprint.size(), 75U);
}

// ---------------------------------------------------------------------------------------------
// XML

class CSimplePartXml : public CPartTest
{};

TEST_F(CSimplePartXml, WritesTheThreeLevels)
{
    CRectangularPart part;
    // The height 0.1 has no exact binary form, so the text shows how many digits are written. The
    // ampersand in the name makes the escaping visible.
    part.ApplyConfig(CRectangularPart::CConfig(0.1, 12.5, 0.75, 0.125, 4, 1, ELengthUnit::Inches,
                                               kOak, "T1", CDPoint2D(1.5, -2), true, "Sign & co"));
    CResultWMessages written;
    const std::string text = PART_TEST::WriteDocument(part, &written);
    EXPECT_EQ(written.GetState(), CResult::OK);

    std::string compact;
    // Line breaks and tabs are dropped so the layout may change freely. Spaces stay, because they
    // belong to the attributes and to the name.
    for (const char ch : text)
        if (ch != '\n' && ch != '\t' && ch != '\r') compact += ch;
    // The levels nest: the kind's data holds the simple part's data, which holds the base data
    // after its own sizes. The sizes are written with up to 17 significant digits, enough to read
    // back the same double, while the cut depth has four fixed decimals, so 0.125 becomes 0.1250.
    // Empty texts are written as empty elements and not left out.
    EXPECT_EQ(compact, "<Doc>"
                       "<NewPart Class=\"CRectangularPart\">"
                       "<CRectangularPartData Version=\"1\">"
                       "<CSimplePartAbstractData Version=\"1\">"
                       "<Height>0.10000000000000001</Height>"
                       "<Width>12.5</Width>"
                       "<Thickness>0.75</Thickness>"
                       "<CBasePartData Version=\"1\">"
                       "<XYOriginType>4</XYOriginType>"
                       "<ZOrigin>1</ZOrigin>"
                       "<Units>0</Units>"
                       "<DefaultCutDepth>0.1250</DefaultCutDepth>"
                       "<OriginOffset><CDPoint2DData Version=\"1\"><X>1.5</X><Y>-2</Y>"
                       "</CDPoint2DData></OriginOffset>"
                       "<UseOriginOffset>1</UseOriginOffset>"
                       "<Material>3</Material>"
                       "<DefaultToolID>T1</DefaultToolID>"
                       "<Name>Sign &amp; co</Name>"
                       "<DefaultRoughingToolID />"
                       "<Comment />"
                       "</CBasePartData>"
                       "</CSimplePartAbstractData>"
                       "</CRectangularPartData>"
                       "</NewPart>"
                       "</Doc>")
        << text;
}

TEST_F(CSimplePartXml, RoundTripOfBothKinds)
{
    std::vector<std::unique_ptr<CSimplePartAbstract>> parts;
    auto rectangular = std::make_unique<CRectangularPart>();
    // One third and 24.000000000000004, the double right after 24, are lost if fewer than 17
    // digits are written. The cut depths in this test, 0.25 and 0.0625, fit exactly into the four
    // decimals they are written with, so they survive too.
    rectangular->ApplyConfig(CRectangularPart::CConfig(1.0 / 3.0, 24.000000000000004, 0.7, 0.25, 0,
                                                       1, ELengthUnit::Millimetres, kFoam, "T2",
                                                       CDPoint2D(-0.1, 0.2), true, "Panel"));
    parts.push_back(std::move(rectangular));
    auto round = std::make_unique<CRoundPart>();
    round->ApplyConfig(CRoundPart::CConfig(12, 5, 1, 0.0625, 3, 0, ELengthUnit::Inches, kOak, "T1",
                                           {}, false, "Ünïcode"));
    parts.push_back(std::move(round));

    for (const auto& part : parts) {
        SCOPED_TRACE(part->GetRuntimeClassName());
        CResultWMessages result;
        const std::unique_ptr<CBasePart> read =
            PART_TEST::ReadDocument(PART_TEST::WriteDocument(*part), result);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(result.GetState(), CResult::OK);
        EXPECT_TRUE(read->IsConfigured());
        // Read back through the base class, yet compared with all the settings of the original
        // part.
        EXPECT_TRUE(read->HasSameSettings(*part));
        // The outline is not in the file, so reading must have built it again from the sizes.
        EXPECT_EQ(read->GetOutlineArea().GetOutline().GetPrimitiveCount(), 1);
        EXPECT_EQ(m_services->missingMaterialQuestions, 0);
        EXPECT_EQ(m_services->missingToolQuestions, 0);
    }
}

// A size below its minimum or a negative default depth cannot be taken as the file gives it: the
// part gets the minimum, and the result names each value replaced in the words of the part's
// window, with the value read and the value used, so the file's problems say so.
TEST_F(CSimplePartXml, ReadingNamesTheValuesItRaisesToTheMinimums)
{
    CRectangularPart rectangular;
    rectangular.ApplyConfig(OakConfig<CRectangularPart::CConfig>());
    CRoundPart round;
    round.ApplyConfig(OakConfig<CRoundPart::CConfig>());
    using CReplacements = std::vector<std::pair<std::string, std::string>>;
    struct CTaken
    {
        // In the order height, width, thickness, cut depth, like the record's constructor.
        double height, width, thickness, depth;
    };
    const struct
    {
        // Pairs of the text to look for and the text to put in its place. The opening "<" of the
        // closing tag is included, so "<Width>10<" can't match a longer number such as 10.5.
        CReplacements replaced;
        CTexts named;
        CTaken taken;
    } cases[] = {
        {{{"<Width>10<", "<Width>-12<"}},
         {"Width of the part: -12 read, 0.1 used"},
         {10, 0.1, 1, 0.1}},
        {{{"<Thickness>1<", "<Thickness>0<"}},
         {"Thickness of the part: 0 read, 0.05 used"},
         {10, 10, 0.05, 0.1}},
        {{{"<Height>10<", "<Height>0.05<"}},
         {"Height of the part: 0.05 read, 0.1 used"},
         {0.1, 10, 1, 0.1}},
        {{{"<DefaultCutDepth>0.1000<", "<DefaultCutDepth>-0.5<"}},
         {"Default cut depth of the part: -0.5 read, 0 used"},
         {10, 10, 1, 0.0}},
        {{{"<Height>10<", "<Height>-1<"}, {"<Width>10<", "<Width>0<"}},
         {"Height of the part: -1 read, 0.1 used", "Width of the part: 0 read, 0.1 used"},
         {0.1, 0.1, 1, 0.1}},
        // The minimums themselves and a depth of 0 are taken as they stand.
        {{{"<Height>10<", "<Height>0.1<"},
          {"<Width>10<", "<Width>0.1<"},
          {"<Thickness>1<", "<Thickness>0.05<"},
          {"<DefaultCutDepth>0.1000<", "<DefaultCutDepth>0<"}},
         {},
         {0.1, 0.1, 0.05, 0.0}},
    };
    // Both kinds run the same cases, since these elements belong to the level they share.
    for (const CSimplePartAbstract* part : {static_cast<const CSimplePartAbstract*>(&rectangular),
                                            static_cast<const CSimplePartAbstract*>(&round)}) {
        SCOPED_TRACE(part->GetRuntimeClassName());
        const std::string good = PART_TEST::WriteDocument(*part);
        for (const auto& c : cases) {
            // Each case starts again from the undamaged text, so replacements do not add up from
            // one case to the next.
            std::string text = good;
            for (const auto& [element, damaged] : c.replaced) {
                SCOPED_TRACE(damaged);
                const std::size_t at = text.find(element);
                // Without this a change in how numbers are written would leave the text undamaged
                // and the failure below hard to explain.
                ASSERT_NE(at, std::string::npos);
                text.replace(at, element.size(), damaged);
            }
            SCOPED_TRACE(text);
            CResultWMessages result;
            const auto read = PART_TEST::ReadDocument(text, result);
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(std::string_view(read->GetRuntimeClassName()),
                      std::string_view(part->GetRuntimeClassName()));
            // A raised value is a warning and not a failure: the part is still read and
            // configured. With nothing named the state must be plain OK.
            EXPECT_EQ(result.GetState(), c.named.empty() ? CResult::OK : CResult::Warning);
            // Height is named before width, in the order the elements stand in the file.
            EXPECT_EQ(result.GetWarnings(), c.named);
            EXPECT_TRUE(read->IsConfigured());
            EXPECT_EQ(read->GetHeight(), c.taken.height);
            EXPECT_EQ(read->GetWidth(), c.taken.width);
            EXPECT_EQ(read->GetThickness(), c.taken.thickness);
            EXPECT_EQ(read->GetDefaultCutDepth(), c.taken.depth);
        }
    }
}

TEST_F(CSimplePartXml, UnusableSizesAreRefused)
{
    CRectangularPart part;
    part.ApplyConfig(OakConfig<CRectangularPart::CConfig>());
    const std::string good = PART_TEST::WriteDocument(part);
    // The last entry is not a value but a mark for the case where the element itself is missing.
    for (const char* bad : {"nan", "inf", "-inf", "1e400", "abc", "", "12abc", "<Height>"}) {
        SCOPED_TRACE(bad);
        std::string text = good;
        const std::string heightElement = "<Height>10</Height>";
        const std::size_t at = text.find(heightElement);
        ASSERT_NE(at, std::string::npos);
        // The misspelt tag keeps the document well formed, so what fails is the search for the
        // height and not the parsing of the XML.
        text.replace(at, heightElement.size(),
                     std::string(bad) == "<Height>" ? std::string("<Hight>10</Hight>")
                                                    : "<Height>" + std::string(bad) + "</Height>");
        CResultWMessages result;
        const auto read = PART_TEST::ReadDocument(text, result);
        // Even a failed read hands back an object, so callers must look at the result and not only
        // at the pointer.
        ASSERT_NE(read, nullptr);
        EXPECT_TRUE(result.Failed());
        // A text that is there is named; a missing element is an error without a text.
        if (std::string(bad) != "<Height>") {
            // 1e400 is a proper number but exceeds the largest double, about 1.8e308. "12abc"
            // counts as not a number, so the leading 12 is not accepted on its own.
            const char* said = std::string(bad) == "1e400" ? "is out of range" : "is not a number.";
            EXPECT_EQ(result.GetErrors(), CTexts{"CSimplePartAbstractData Height: \"" +
                                                 std::string(bad) + "\" " + said});
        }
        // Unlike a size that is merely too small, an unreadable one leaves the part without a
        // configuration and with an empty outline.
        EXPECT_FALSE(read->IsConfigured());
        EXPECT_EQ(read->GetOutlineArea().GetOutline().GetPrimitiveCount(), 0);
        // The base level was not read, so nobody was asked anything.
        EXPECT_EQ(m_services->missingMaterialQuestions, 0);
    }
}

TEST_F(CSimplePartXml, MissingLevelsAreErrors)
{
    CRoundPart part;
    part.ApplyConfig(OakConfig<CRoundPart::CConfig>());
    const std::string good = PART_TEST::WriteDocument(part);
    for (const char* level : {"CRoundPartData", "CSimplePartAbstractData", "CBasePartData"}) {
        SCOPED_TRACE(level);
        std::string text = good;
        // Renames the opening and the closing tag, keeping the XML well formed. The loop ends
        // because "Renamed" contains none of the searched names.
        for (std::size_t at = text.find(level); at != std::string::npos; at = text.find(level))
            text.replace(at, std::string(level).size(), "Renamed");
        // Answers are at hand for a missing material or tool, so the failure can only come from
        // the missing level.
        m_services->missingMaterialAnswer = kOak;
        m_services->missingToolAnswer = "T1";
        CResultWMessages result;
        const auto read = PART_TEST::ReadDocument(text, result);
        ASSERT_NE(read, nullptr);
        EXPECT_TRUE(result.Failed());
        EXPECT_FALSE(read->IsConfigured());
    }
}

TEST_F(CSimplePartXml, UnansweredMaterialStillGivesAPart)
{
    CRectangularPart part;
    part.ApplyConfig(OakConfig<CRectangularPart::CConfig>());
    std::string text = PART_TEST::WriteDocument(part);
    // 22 is the length of the element being replaced, which must match the written text for oak,
    // material 3. If it were not found, replace would throw because of the npos position.
    text.replace(text.find("<Material>3</Material>"), 22, "<Material>55</Material>");
    CResultWMessages result;
    const auto read = PART_TEST::ReadDocument(text, result);
    ASSERT_NE(read, nullptr);
    // An unknown material number is no reading error: the file is taken as it stands and the
    // question is left to a separate call.
    EXPECT_EQ(result.GetState(), CResult::OK);
    EXPECT_TRUE(read->IsConfigured());
    EXPECT_EQ(m_services->missingMaterialQuestions, 0);  // reading asks nothing

    // The second step, made by the caller after reading. It asks once, and with no answer set here
    // it ends in a warning.
    const CResultWMessages asked = read->AskForMissingMaterialAndTool();
    EXPECT_EQ(asked.GetState(), CResult::Warning);
    EXPECT_FALSE(asked.GetWarnings().empty());
    EXPECT_TRUE(read->IsConfigured());
    // The unknown number is kept, not reset to 0, so the part still holds what the file said.
    EXPECT_EQ(read->GetMaterial(), 55);
    EXPECT_EQ(m_services->missingMaterialQuestions, 1);
}

// ---------------------------------------------------------------------------------------------
// Creation by name

TEST(CSimplePartFactory, CreatesOnlyTheKindsByTheirExactNames)
{
    // Creation gives the named kind but no configuration; that has to be applied or read
    // afterwards.
    for (const char* name : {"CRectangularPart", "CRoundPart"}) {
        SCOPED_TRACE(name);
        const auto part = DYNAMIC::CreateObject<CBasePart>(name);
        ASSERT_NE(part, nullptr);
        EXPECT_STREQ(part->GetRuntimeClassName(), name);
        EXPECT_FALSE(part->IsConfigured());
    }
    // The abstract levels can't be created, and names must match in full and in case: neither
    // "crectangularpart" nor the shortened "CRound" finds a class. The outcome is null, so callers
    // have to check for it.
    for (const char* name : {"CBasePart", "CSimplePartAbstract", "crectangularpart", "", "CRound"})
        EXPECT_EQ(DYNAMIC::CreateObject<CBasePart>(name), nullptr) << name;
}

}  // namespace
