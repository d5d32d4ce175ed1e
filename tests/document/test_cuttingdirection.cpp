// The cutting direction of every kind of cut, measured on the written program as a machine would
// run it (rs274's moves): with a clockwise spindle, climb keeps the material on the right of the
// travel along every wall, conventional on the left. A cut on the line has material on both sides
// and is only checked to follow its line.
#include "cuts/ellipsecut.h"
#include "cuts/linecutfixtures.h"
#include "cuts/ovalcut.h"
#include "cuts/rectanglecut.h"
#include "cuts/regularpolygoncut.h"
#include "cuts/roundedrectanglecut.h"
#include "cuts/textcut.h"
#include "document/toolpathjob.h"
#include "documentfixture.h"
#include "support/rs274judge.h"
#include "support/tempfolder.h"
#include "toolpath/generationfixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace DOCUMENT_TEST {
namespace {

constexpr int kOn = CCutToolPathConfig::LOCATION_ON_LINE;
constexpr int kInside = CCutToolPathConfig::LOCATION_INSIDE;
constexpr int kOutside = CCutToolPathConfig::LOCATION_OUTSIDE;
constexpr double kToolDiameter = 0.125;
constexpr double kDepth = 0.2;
// How far a wall pass may lie from the tool radius (the curves are flattened to 0.01 inch), and
// how far beyond the wall a probe looks for material.
constexpr double kWallTolerance = 0.012;
constexpr double kProbe = 0.02;
constexpr double kShortestDirection = 0.02;

using D = TOOL_CONSTANTS::DIRECTION_TYPE;
using CMakeCut = std::function<std::unique_ptr<CBaseCut>()>;

struct CKind
{
    const char* name;
    CMakeCut make;
    // A pocket: cut inside only, its walls (outline and islands) checked.
    bool pocket = false;
};

std::unique_ptr<CBaseCut> Text(const char* text)
{
    auto cut = std::make_unique<CTextCut>();
    EXPECT_TRUE(cut->SetText(text));
    EXPECT_TRUE(cut->SetFontInfo(CTextCut::CFontInfo("DejaVu Sans", false, false)));
    EXPECT_TRUE(cut->SetSizing(216));
    cut->SetFilled(false);
    return cut;
}

template <class TFrame>
std::unique_ptr<CBaseCut> Frame()
{
    auto cut = std::make_unique<TFrame>();
    cut->SetCenter({0, 0});
    cut->SetWidth(4);
    cut->SetHeight(3);
    return cut;
}

std::unique_ptr<CBaseCut> Circle(bool tabs)
{
    auto cut = std::make_unique<CCircleCut>();
    cut->SetCenter({0, 0});
    cut->SetRadius(1.5);
    if (tabs) {
        // Tabs turn the exact circle into a polygon; they stand above the depth checked.
        CCutToolPathConfig& config = cut->GetToolPathConfig();
        config.SetUseTabs(true, true);
        config.GetTabHolders().SetHeight(0.05);
        config.GetTabHolders().SetLength(0.2);
        config.GetTabHolders().AddPosition(0, 0, 25.0);
    }
    return cut;
}

std::unique_ptr<CBaseCut> Filled(std::unique_ptr<CBaseCut> cut, EPocketType pocketType)
{
    CCutToolPathConfig& config = cut->GetToolPathConfig();
    config.SetFilled(true);
    config.SetPocketType(pocketType);
    config.SetZigZagBoundary(true);
    cut->SetFilled(true);
    return cut;
}

const CKind kKinds[] = {
    {"Rectangle", [] { return Frame<CRectangleCut>(); }},
    {"RoundedRectangle",
     [] {
         auto cut = Frame<CRoundedRectangleCut>();
         static_cast<CRoundedRectangleCut&>(*cut).SetRounding(0.5);
         return cut;
     }},
    {"Ellipse", [] { return Frame<CEllipseCut>(); }},
    {"Oval", [] { return Frame<COvalCut>(); }},
    {"RegularPolygon",
     [] {
         auto cut = std::make_unique<CRegularPolygonCut>();
         cut->SetCenter({0, 0});
         cut->SetRadius(1.5);
         cut->SetSides(6);
         return std::unique_ptr<CBaseCut>(std::move(cut));
     }},
    {"Circle", [] { return Circle(false); }},
    {"CircleWithTabs", [] { return Circle(true); }},
    // Drawn clockwise: the direction is chosen, not taken from the drawing.
    {"ClosedLineDrawnClockwise",
     [] {
         return std::unique_ptr<CBaseCut>(
             LINE_CUT_TEST::MakePolyline({{-2, -1}, {-1, 1.5}, {2, 1}, {1.5, -1.5}}, true));
     }},
    // An outline with a hole.
    {"TextWithAHole", [] { return Text("O"); }},
    {"ContourPocketWithIsland", [] { return Filled(Text("O"), EPocketType::Contour); }, true},
    {"ZigZagPocketWithIsland", [] { return Filled(Text("O"), EPocketType::ZigZag); }, true},
    {"CirclePocket", [] { return Filled(Circle(false), EPocketType::Contour); }, true},
};

struct CDirectionCase
{
    const CKind* kind;
    int side;
    D direction;
};

std::string CaseName(const CDirectionCase& c)
{
    std::string name = c.kind->name;
    name += c.side == kOn ? "On" : c.side == kInside ? "Inside" : "Outside";
    name += c.direction == D::CLIMB ? "Climb" : "Conventional";
    return name;
}

std::vector<CDirectionCase> AllCases()
{
    std::vector<CDirectionCase> cases;
    for (const CKind& kind : kKinds)
        for (const int side : {kInside, kOutside, kOn})
            for (const D direction : {D::CLIMB, D::CONVENTIONAL})
                if (!kind.pocket || side == kInside) cases.push_back({&kind, side, direction});
    return cases;
}

// One straight piece of the tool centre's travel.
struct CPiece
{
    CDPoint2D from;
    CDPoint2D to;
};

// The feed moves at the deepest depth, arcs divided into short straight pieces.
std::vector<CPiece> DeepestPieces(const std::vector<CRs274Move>& moves)
{
    double deepest = 0.0;
    for (const CRs274Move& move : moves)
        if (move.kind != CRs274Move::EKind::Rapid) deepest = std::min(deepest, move.z);
    std::vector<CPiece> pieces;
    CDPoint2D at;
    double z = 0.0;
    for (const CRs274Move& move : moves) {
        const CDPoint2D to(move.x, move.y);
        const bool deep = std::abs(z - deepest) < 1e-4 && std::abs(move.z - deepest) < 1e-4;
        if (deep && move.kind == CRs274Move::EKind::Feed) {
            pieces.push_back({at, to});
        } else if (deep && move.kind == CRs274Move::EKind::Arc) {
            const CDPoint2D centre(move.cx, move.cy);
            const double radius = at.GetDistance(centre);
            const double start = std::atan2(at.y - centre.y, at.x - centre.x);
            const double sweep = ArcSweep(move, at.x, at.y);
            constexpr int kSteps = 90;
            CDPoint2D last = at;
            for (int k = 1; k <= kSteps; ++k) {
                const double angle = start + sweep * k / kSteps;
                const CDPoint2D next(centre.x + radius * std::cos(angle),
                                     centre.y + radius * std::sin(angle));
                pieces.push_back({last, next});
                last = next;
            }
        }
        at = to;
        z = move.z;
    }
    return pieces;
}

// The drawn shape of a cut: its raw rings. A filled shape is the area inside its rings by the
// even-odd rule (a pocket's islands are holes); each ring of an unfilled one is a wall of its own
// (the counter of an "O" is cut as a shape in itself).
class CShape
{
  public:
    explicit CShape(const CBaseCut& cut)
    {
        std::vector<CCutPolygonRep> reps;
        cut.GetPolygonRepresentations(reps, EToleranceKind::Fine, true);
        for (const CCutPolygonRep& rep : reps)
            for (const CDPolygonWithHoles& polygon : rep.Polygons)
                for (const CDPointSequence& ring : polygon.GetSequences())
                    m_rings.push_back(ring.GetPoints());
    }

    // Whether p lies inside the rings given (all of them: the filled shape).
    [[nodiscard]] bool Contains(const CDPoint2D& p, std::size_t only = kAllRings) const
    {
        bool inside = false;
        for (std::size_t k = 0; k < m_rings.size(); ++k) {
            if (only != kAllRings && k != only) continue;
            const CDPoint2DArray& ring = m_rings[k];
            for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
                if ((ring[i].y > p.y) != (ring[j].y > p.y) &&
                    p.x < (ring[j].x - ring[i].x) * (p.y - ring[i].y) / (ring[j].y - ring[i].y) +
                              ring[i].x)
                    inside = !inside;
        }
        return inside;
    }

    // The distance from p to the nearest ring, and that ring.
    [[nodiscard]] double Distance(const CDPoint2D& p, std::size_t& nearest) const
    {
        double best = 1e300;
        for (std::size_t k = 0; k < m_rings.size(); ++k) {
            const CDPoint2DArray& ring = m_rings[k];
            for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
                const CDPoint2D& a = ring[j];
                const CDPoint2D& b = ring[i];
                const double dx = b.x - a.x;
                const double dy = b.y - a.y;
                const double length = dx * dx + dy * dy;
                double t = length > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length : 0.0;
                t = std::clamp(t, 0.0, 1.0);
                const double d = p.GetDistance(CDPoint2D(a.x + t * dx, a.y + t * dy));
                if (d < best) {
                    best = d;
                    nearest = k;
                }
            }
        }
        return best;
    }

    [[nodiscard]] double Perimeter() const
    {
        double length = 0.0;
        for (const CDPoint2DArray& ring : m_rings)
            for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
                length += ring[i].GetDistance(ring[j]);
        return length;
    }

    static constexpr std::size_t kAllRings = static_cast<std::size_t>(-1);

  private:
    std::vector<CDPoint2DArray> m_rings;
};

class CuttingDirection : public CDocumentTest, public ::testing::WithParamInterface<CDirectionCase>
{};

TEST_P(CuttingDirection, KeepsTheMaterialOnTheSideTheDirectionAsks)
{
    const CDirectionCase& c = GetParam();
    CGenerationTool wanted;
    wanted.diameter = kToolDiameter;
    wanted.boundary = c.direction;
    wanted.interior = c.direction;
    CMillToolConfiguration tool = CGenerationWorld::MakeTool(wanted);
    tool.GetGeometry().SetFreeLength(3.0);
    services->toolLibrary.AddTool(tool);

    std::unique_ptr<CBaseCut> cut = c.kind->make();
    cut->SetName(c.kind->name);
    cut->AssignNewGUID();
    CCutToolPathConfig& config = cut->GetToolPathConfig();
    config.SetLibraryToolToUse(CGenerationWorld::TOOL_ID);
    config.SetOverrideDefault(true);
    config.SetLocationType(c.side);
    config.SetStartDepth(0.0);
    config.SetFinishDepth(kDepth);
    const CShape shape(*cut);
    document.AddCut(CSharedPointerWContainer(std::move(cut)), -1);

    const CTempFolder folder;
    CToolPathOptions options;
    options.Dialect = EProgramDialect::GCode;
    options.FileName = folder / "direction.nc";
    const CToolPathJobOutcome outcome = RunToolPathJob(
        PrepareToolPathJob(document, options, GetToolPatherLibraries(*services)), CCancelToken());
    ASSERT_EQ(outcome.Files.size(), 1U);
    std::vector<CRs274Move> moves;
    ASSERT_TRUE(InterpretWithRs274(ReadFileText(outcome.Files.front()), {1}, moves));

    // The pieces that run along a wall at the tool radius (on the line: on it), each with a look
    // just past the wall on both hands.
    const double r = kToolDiameter / 2;
    const double wallDistance = c.side == kOn ? 0.0 : r;
    double wallLength = 0.0;
    int wrongHand = 0;
    for (const CPiece& piece : DeepestPieces(moves)) {
        const double length = piece.from.GetDistance(piece.to);
        if (length < 1e-6) continue;
        const CDPoint2D middle((piece.from.x + piece.to.x) / 2, (piece.from.y + piece.to.y) / 2);
        std::size_t ring = 0;
        if (std::abs(shape.Distance(middle, ring) - wallDistance) > kWallTolerance) continue;
        wallLength += length;
        // The program's positions are rounded to a thousandth: the direction of a shorter piece
        // says little.
        if (c.side == kOn || length < kShortestDirection) continue;
        // The right-hand normal of the travel.
        const CDPoint2D right((piece.to.y - piece.from.y) / length,
                              (piece.from.x - piece.to.x) / length);
        const double reach = r + kProbe;
        const auto material = [&](double hand) {
            const CDPoint2D probe(middle.x + hand * reach * right.x,
                                  middle.y + hand * reach * right.y);
            // Cutting outside leaves the shape; inside and in a pocket, what surrounds it.
            return shape.Contains(probe, c.kind->pocket ? CShape::kAllRings : ring) ==
                   (c.side == kOutside);
        };
        const bool onTheRight = material(1.0) && !material(-1.0);
        const bool onTheLeft = material(-1.0) && !material(1.0);
        if (!(c.direction == D::CLIMB ? onTheRight : onTheLeft)) ++wrongHand;
    }
    // Most of every wall is cut at the full depth (tabs and corners aside).
    EXPECT_GT(wallLength, 0.6 * shape.Perimeter());
    EXPECT_EQ(wrongHand, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, CuttingDirection, ::testing::ValuesIn(AllCases()),
                         [](const auto& test) { return CaseName(test.param); });

}  // namespace
}  // namespace DOCUMENT_TEST
