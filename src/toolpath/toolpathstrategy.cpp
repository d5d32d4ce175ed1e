// The one rule of the ways of clearing: the pieces of a representation, the table of roads and
// the table of pocket kinds.
#include "toolpath/toolpathstrategy.h"

#include "core/programmingerror.h"
#include "cuts/cutrepresentation.h"
#include "geometry/transforms.h"
#include "toolpath/circlestrategy.h"
#include "toolpath/drillstrategy.h"
#include "toolpath/generatorlimits.h"
#include "toolpath/pocketkind.h"
#include "toolpath/pocketstrategy.h"
#include "toolpath/profilestrategy.h"

#include <algorithm>
#include <array>

// Each pocket kind's strategy, defined in a file of its own.
std::unique_ptr<CPocketStrategy> MakeContourPocket(CToolPathPlan& plan);
std::unique_ptr<CPocketStrategy> MakeZigZagPocket(CToolPathPlan& plan);

namespace {

using namespace TOOLPATH_GENERATION;

constexpr unsigned kContourCaption = 1913;
constexpr unsigned kZigZagCaption = 1914;

// ---- pocket kinds ------------------------------------------------------------------------------

// One row per pocket type, in the order of the types. Offset contours follow a circle's own shape,
// so the circle road's rings of arcs cut the contour kind of a circle exactly; raster passes need
// a polygon to cross.
constexpr std::array kPocketKinds = {
    CPocketKind{EPocketType::Contour, kContourCaption, "contour", &MakeContourPocket,
                &EstimateContourPocketMoves, true, false},
    CPocketKind{EPocketType::ZigZag, kZigZagCaption, "zigZag", &MakeZigZagPocket,
                &EstimateZigZagPocketMoves, false, true},
};

static_assert(HasRowPerFileCode(kPocketKinds, &CPocketKind::type),
              "one pocket kind for each pocket type, in the order of their numbers");

// ---- roads -------------------------------------------------------------------------------------

bool IsPoints(const CToolPathPiece& piece)
{
    return piece.points != nullptr || (piece.holes != nullptr && piece.polygon == nullptr);
}

// An unfilled circle, or one whose pocket kind keeps the circle's own shape.
bool IsArcCircle(const CToolPathPiece& piece)
{
    return piece.circle != nullptr && (!piece.config->GetFilled() ||
                                       CPocketKind::Of(piece.config->GetPocketType()).keepsCircles);
}

// A filled polygon, or a filled circle whose pocket kind clears polygons.
bool IsPocketArea(const CToolPathPiece& piece)
{
    if (piece.polygon != nullptr) return piece.polygon->GetOuter().IsFilled();
    return piece.circle != nullptr && piece.config->GetFilled() &&
           !CPocketKind::Of(piece.config->GetPocketType()).keepsCircles;
}

bool IsOutline(const CToolPathPiece& piece)
{
    return piece.polygon != nullptr && !piece.polygon->GetOuter().IsFilled();
}

template <class TStrategy>
std::unique_ptr<CToolPathStrategy> Make(const CToolPathPiece& /*piece*/, CToolPathPlan& plan)
{
    return std::make_unique<TStrategy>(plan);
}

std::unique_ptr<CToolPathStrategy> MakePocket(const CToolPathPiece& piece, CToolPathPlan& plan)
{
    return CPocketKind::Of(piece.config->GetPocketType()).make(plan);
}

double EstimatePocketMoves(const CToolPathPiece& piece, const CCutToolPathConfig& cutting,
                           const CCutSizeScale& scale)
{
    return CPocketKind::Of(piece.config->GetPocketType()).estimateMoves(piece, cutting, scale);
}

// One row per road; no two rows take the same piece.
constexpr CToolPathRoad kRoads[] = {
    {EToolPathRoad::Drill, &IsPoints, &Make<CDrillStrategy>, &EstimateDrillMoves, false},
    {EToolPathRoad::Circle, &IsArcCircle, &Make<CCircleStrategy>, &EstimateCircleMoves},
    {EToolPathRoad::Pocket, &IsPocketArea, &MakePocket, &EstimatePocketMoves, true, true},
    {EToolPathRoad::Profile, &IsOutline, &Make<CProfileStrategy>, &EstimateProfileMoves},
};

}  // namespace

std::span<const CPocketKind> CPocketKind::Kinds()
{
    return kPocketKinds;
}

const CPocketKind& CPocketKind::Of(EPocketType type)
{
    // Only a cast makes a pocket type without a row: files and the options page give known ones.
    Require(IsKnownFileCode(type), "no row of the pocket kind table fits");
    return kPocketKinds[FileCodeIndex(type)];
}

std::span<const CToolPathRoad> CToolPathRoad::Roads()
{
    return kRoads;
}

const CToolPathRoad& CToolPathRoad::Of(const CToolPathPiece& piece)
{
    const auto* road =
        std::find_if(std::begin(kRoads), std::end(kRoads),
                     [&piece](const CToolPathRoad& row) { return row.takes(piece); });
    // Carrying on without a row would cut the piece some other way than the user chose.
    if (road == std::end(kRoads)) StopOnProgrammingError("no row of the tool-path road table fits");
    return *road;
}

std::vector<CToolPathPiece> GetPieces(const CCutRepresentationBase& rep)
{
    std::vector<CToolPathPiece> pieces;
    if (const auto* polygons = dynamic_cast<const CCutPolygonRep*>(&rep)) {
        const CCutPolygonRep::CDrawnOutline& drawn = polygons->Drawn;
        for (std::size_t i = 0; i < polygons->Polygons.size(); ++i) {
            CToolPathPiece& piece = pieces.emplace_back();
            piece.config = &rep.Config;
            piece.polygon = &polygons->Polygons[i];
            piece.polygonIndex = static_cast<int>(i);
            if (i < drawn.Polygons.size() && drawn.Offset > kNoOffset)
                piece.tabOutline = {&drawn.Polygons[i], {drawn.Offset, drawn.Inward}};
        }
    } else if (const auto* points = dynamic_cast<const CCutSingularPointRep*>(&rep)) {
        CToolPathPiece& piece = pieces.emplace_back();
        piece.config = &rep.Config;
        piece.points = points;
    } else if (const auto* holes = dynamic_cast<const CCutDrillHolesRep*>(&rep)) {
        CToolPathPiece& piece = pieces.emplace_back();
        piece.config = &rep.Config;
        piece.holes = holes;
        if (holes->Round) piece.polygon = &*holes->Round;
    } else if (const auto* circle = dynamic_cast<const CCutCircleRep*>(&rep)) {
        CToolPathPiece& piece = pieces.emplace_back();
        piece.config = &rep.Config;
        piece.circle = circle;
    } else {
        StopOnProgrammingError("no row of the representation kind table fits");
    }
    return pieces;
}

bool IsRoundHoles(const CToolPathPiece& piece)
{
    return piece.holes != nullptr && piece.polygon != nullptr;
}

CToolPathPiece HolePiece(const CToolPathPiece& pattern, std::size_t hole, CDPolygonWithHoles& moved)
{
    Require(IsRoundHoles(pattern), "a hole piece was asked of a piece that is no drill pattern");
    moved = *pattern.polygon;
    // Moved point by point, as a circle is flattened about the origin and moved onto its centre:
    // the same numbers as the circle flattened at the hole.
    moved.GetOuter().Translate(CDDelta2D(pattern.holes->Holes.GetHole(hole)));
    CToolPathPiece piece;
    piece.config = pattern.config;
    piece.polygon = &moved;
    piece.polygonIndex = pattern.polygonIndex;
    return piece;
}
