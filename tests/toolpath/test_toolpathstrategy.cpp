// The one rule of the ways of clearing: a representation's pieces, in order and with what their
// holding tabs need, each taken by exactly one road, the road its shape and configuration ask for.
#include "cuts/cutrepresentation.h"
#include "generationfixture.h"
#include "toolpath/pocketkind.h"
#include "toolpath/toolpathstrategy.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The roads that take the piece (exactly one is the rule).
std::vector<EToolPathRoad> RoadsTaking(const CToolPathPiece& piece)
{
    std::vector<EToolPathRoad> roads;
    for (const CToolPathRoad& row : CToolPathRoad::Roads())
        if (row.takes(piece)) roads.push_back(row.road);
    return roads;
}

struct CRoadCase
{
    const char* name;
    // "points", "circle" or "polygon".
    std::string shape;
    bool filled;
    EPocketType pocketType;
    EToolPathRoad road;
};

TEST(ToolPathRoad, EachPieceTakesTheRoadItsShapeAndConfigurationAskFor)
{
    const CRoadCase cases[] = {
        {"Drill", "points", false, EPocketType::Contour, EToolPathRoad::Drill},
        {"FilledDrill", "points", true, EPocketType::ZigZag, EToolPathRoad::Drill},
        {"CircleOutline", "circle", false, EPocketType::ZigZag, EToolPathRoad::Circle},
        {"CircleContourPocket", "circle", true, EPocketType::Contour, EToolPathRoad::Circle},
        {"CircleZigZagPocket", "circle", true, EPocketType::ZigZag, EToolPathRoad::Pocket},
        {"Profile", "polygon", false, EPocketType::ZigZag, EToolPathRoad::Profile},
        {"ContourPocket", "polygon", true, EPocketType::Contour, EToolPathRoad::Pocket},
        {"ZigZagPocket", "polygon", true, EPocketType::ZigZag, EToolPathRoad::Pocket},
    };
    CGenerationWorld world;
    for (const CRoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        CCutToolPathConfig config = world.Config(CCutToolPathConfig::LOCATION_ON_LINE, 0.2);
        config.SetFilled(c.filled);
        config.SetPocketType(c.pocketType);
        std::shared_ptr<CCutRepresentationBase> rep;
        if (c.shape == "points") {
            auto points = std::make_shared<CCutSingularPointRep>(config, "Holes");
            points->Points = {CDPoint2D(0, 0), CDPoint2D(1, 0)};
            rep = points;
        } else if (c.shape == "circle") {
            auto circle = std::make_shared<CCutCircleRep>(config, "Disc");
            circle->Circle = CDCircle(CDPoint2D(0, 0), 1.0);
            rep = circle;
        } else {
            auto polygon = CGenerationWorld::Profile(config, Rectangle(-1, -1, 1, 1), true);
            polygon->Polygons.front().SetClosedFilled(true, c.filled);
            rep = polygon;
        }
        const std::vector<CToolPathPiece> pieces = GetPieces(*rep);
        ASSERT_EQ(pieces.size(), 1U);
        EXPECT_EQ(pieces.front().config, &rep->Config);
        EXPECT_EQ(RoadsTaking(pieces.front()), std::vector<EToolPathRoad>{c.road});
        EXPECT_EQ(CToolPathRoad::Of(pieces.front()).road, c.road);
    }
}

// A polygon representation gives a piece per polygon, in order: each polygon's own filled flag
// chooses its road, and a polygon cut beside its drawn outline finds its tabs on that outline.
TEST(ToolPathRoad, PolygonsArePiecesInOrderWithTheirOwnRoadAndTabOutline)
{
    CGenerationWorld world;
    CCutToolPathConfig config = world.Config(CCutToolPathConfig::LOCATION_OUTSIDE, 0.2);
    config.SetFilled(false);
    auto rep = CGenerationWorld::Profile(config, Rectangle(-1, -1, 1, 1), true);
    CDPolygonWithHoles& filled = rep->Polygons.emplace_back(rep->Polygons.front());
    filled.SetClosedFilled(true, true);
    rep->Drawn.Polygons = {rep->Polygons.front()};
    rep->Drawn.Offset = 0.125;
    rep->Drawn.Inward = true;

    const std::vector<CToolPathPiece> pieces = GetPieces(*rep);
    ASSERT_EQ(pieces.size(), 2U);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_EQ(pieces[i].polygon, &rep->Polygons[i]);
        EXPECT_EQ(pieces[i].polygonIndex, static_cast<int>(i));
    }
    EXPECT_EQ(CToolPathRoad::Of(pieces[0]).road, EToolPathRoad::Profile);
    EXPECT_EQ(CToolPathRoad::Of(pieces[1]).road, EToolPathRoad::Pocket);
    EXPECT_EQ(pieces[0].tabOutline.drawn, &rep->Drawn.Polygons[0]);
    EXPECT_EQ(pieces[0].tabOutline.offset.distance, 0.125);
    EXPECT_TRUE(pieces[0].tabOutline.offset.inward);
    // The second polygon has no drawn outline: its tabs are on the polygon itself.
    EXPECT_EQ(pieces[1].tabOutline.drawn, nullptr);
}

// Every pocket type has its kind, and the kinds differ in what the rest of the program asks of
// them: the contour pocket keeps a circle's arcs and has no zig-zag settings, the zig-zag pocket
// the other way round.
TEST(PocketKind, EveryPocketTypeHasItsKind)
{
    const std::span<const CPocketKind> kinds = CPocketKind::Kinds();
    ASSERT_EQ(kinds.size(), 2U);
    for (const EPocketType type : {EPocketType::Contour, EPocketType::ZigZag}) {
        const CPocketKind& kind = CPocketKind::Of(type);
        EXPECT_EQ(kind.type, type);
        EXPECT_EQ(&kind, &kinds[static_cast<std::size_t>(ToFileNumber(type))]);
        EXPECT_NE(kind.make, nullptr);
    }
    EXPECT_TRUE(CPocketKind::Of(EPocketType::Contour).keepsCircles);
    EXPECT_FALSE(CPocketKind::Of(EPocketType::Contour).usesZigZagSettings);
    EXPECT_FALSE(CPocketKind::Of(EPocketType::ZigZag).keepsCircles);
    EXPECT_TRUE(CPocketKind::Of(EPocketType::ZigZag).usesZigZagSettings);
}

}  // namespace
