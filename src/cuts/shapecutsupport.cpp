/*
 * Holds the steps that shape cuts share outside their class hierarchy: naming, building polygon
 * representations, exchanging a shape for a line cut, and reading and writing the file element.
 * The representation functions build a counter-clockwise polygon first, and the variant for points
 * already offset by the tool then adjusts its direction and adds the drawn outline for tabs. The
 * file functions handle the kind's data and leave the common part to the base cut.
 */
#include "cuts/shapecutsupport.h"

#include "core/stringtable.h"
#include "core/xmlmarkup.h"
#include "cuts/linecut.h"
#include "geometry/cubicspline.h"
#include "geometry/point2darray.h"
#include "geometry/polygonwithholes.h"
#include "geometry/primative2d.h"
#include "machine/toolsupport.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

constexpr unsigned kEmptyText = 510;
constexpr unsigned kOffsetText = 651;

}  // namespace

std::string MarkEmptyName(std::string name, bool empty)
{
    if (empty) name += " (" + GetResourceString(kEmptyText) + ")";
    return name;
}

std::string MakeOffsetCopyName(const CBaseCut& cut)
{
    // Uses the undecorated name so that the empty mark never gets into a copy's own name.
    // Offsetting a copy again adds the suffix a second time.
    return cut.GetName(false) + "-" + GetResourceString(kOffsetText);
}

void AppendOffsetCopy(CCutArray& out, std::unique_ptr<CBaseCut> copy)
{
    out.emplace_back(std::move(copy));
}

namespace {

// The representation AppendShapePolygon appends, still open to changes.
std::shared_ptr<CCutPolygonRep> MakeShapePolygon(const CBaseCut& cut,
                                                 const CCutToolPathConfig& config,
                                                 const CDPoint2DArray& points, bool forceFilled)
{
    auto representation = std::make_shared<CCutPolygonRep>(config, cut.GetName(false));
    representation->Polygons.push_back(ShapePolygon(cut, points, forceFilled));
    return representation;
}

}  // namespace

CDPolygonWithHoles ShapePolygon(const CBaseCut& cut, const CDPoint2DArray& points, bool forceFilled)
{
    CDPolygonWithHoles polygon;
    polygon.SetClosedFilled(true, true);
    // The outline is closed in both cases; only the fill depends on the cut.
    if (!forceFilled) polygon.SetClosedFilled(true, cut.IsFilled());
    polygon.GetOuter().GetPoints() = points;
    // Has to follow the assignment of the points, since it turns the outline that is already
    // there.
    polygon.SetOutlineWinding(CDPolygonWithHoles::WINDING_COUNTER_CLOCKWISE);
    return polygon;
}

void AppendShapePolygon(CCutRepresentationArray& out, const CBaseCut& cut,
                        const CCutToolPathConfig& config, const CDPoint2DArray& points,
                        bool forceFilled)
{
    if (points.empty()) return;
    out.push_back(MakeShapePolygon(cut, config, points, forceFilled));
}

CCutToolPathConfig OnTheLineConfig(const CCutToolPathConfig& config)
{
    // Works on a copy, so the caller's configuration keeps its side of the line.
    CCutToolPathConfig onTheLine(config);
    onTheLine.SetLocationType(CCutToolPathConfig::LOCATION_ON_LINE);
    return onTheLine;
}

void AppendOffsetShapePolygon(CCutRepresentationArray& out, const CBaseCut& cut,
                              const CCutToolPathConfig& config, const CDPoint2DArray& points,
                              bool forceFilled)
{
    if (points.empty()) return;
    // The points already include the tool offset, so a configuration still set to inside or
    // outside would have it applied twice. The original config is still needed below for the side,
    // the direction and the offset.
    std::shared_ptr<CCutPolygonRep> representation =
        MakeShapePolygon(cut, OnTheLineConfig(config), points, forceFilled);
    CDPolygonWithHoles& polygon = representation->Polygons.front();
    // A pocket chooses its own directions; a profile on the line keeps the one given here.
    if (!polygon.GetOuter().IsFilled() && config.GetBoundaryWinding(config.GetLocationType()) ==
                                              CCutToolPathConfig::EPathWinding::Clockwise)
        polygon.SetOutlineWinding(CDPolygonWithHoles::WINDING_CLOCKWISE);
    // Tabs on a profile also need the outline as drawn, because the points here are the path of
    // the tool centre. If the cut gives no polygon, Drawn keeps its initial state.
    if (!polygon.GetOuter().IsFilled() && config.GetUseTabs()) {
        std::vector<CCutPolygonRep> drawn;
        cut.GetPolygonRepresentations(drawn, EToleranceKind::Fine, false);
        if (!drawn.empty()) {
            representation->Drawn.Polygons = std::move(drawn.front().Polygons);
            // The distance from the drawn outline to the tool centre: an offset of 0.5 with a cut
            // width of 3 gives 0.5 + 1.5 = 2. Inward tells to which side it lies.
            representation->Drawn.Offset = config.GetOffset() + config.GetToolCutWidth() / 2.0;
            representation->Drawn.Inward =
                config.GetLocationType() == CCutToolPathConfig::LOCATION_INSIDE;
        }
    }
    out.push_back(std::move(representation));
}

void ReplaceByLineCut(CBaseCut& cut, const CDPrimative2D* shape)
{
    // Held in a local so that the container can still be used while SetCut deletes the cut it was
    // obtained from.
    const CSharedPointerWContainer container = cut.GetContainer();
    if (container.IsNull()) return;

    auto line = std::make_unique<CLineCut>();
    line->CopyAttributesFrom(cut);
    if (shape != nullptr) {
        std::vector<CDCubicSpline> splines;
        shape->ToCubicSplines(splines);
        for (const CDCubicSpline& spline : splines)
            line->AddSegment(spline, false, false);
        // Closing an empty contour is meaningless; a shape without extent leaves it empty.
        if (line->GetSegmentCount() > 0) {
            line->SetClosed(true);
            line->SetFilled(cut.IsFilled());
        }
    }
    // Everything taken from cut and shape, the parent included, must be read before SetCut, as
    // shape may be a member of cut.
    line->SetParent(cut.GetParent());
    // The container deletes cut here; every holder of the container now reaches the line cut.
    container->SetCut(std::move(line));
}

void GetRoundShapeInBox(const CDPoint2D& corner1, const CDPoint2D& corner2, CDPoint2D& centre,
                        double& radius)
{
    // Corners (0, 0) and (10, 4) give centre (5, 2) and radius 2, in whichever order they come.
    // The centre is written before the corners are read again, so it must not be the same object
    // as either corner.
    centre = (corner1 + corner2) * 0.5;
    const double width = std::fabs(corner1.GetX() - corner2.GetX());
    const double height = std::fabs(corner1.GetY() - corner2.GetY());
    radius = std::min(width, height) / 2.0;
}

CResultWMessages WriteShapeCutXML(const CBaseCut& cut, CXmlMarkup& markup,
                                  std::string_view className, const char* shapeElement,
                                  const CDPrimative2D& shape)
{
    const std::string dataTag = MakeDataTag(className);
    return cut.WriteKindElement(markup, className, dataTag.c_str(), [&](CResultWMessages& result) {
        // LeaveElement below is called only if the element was really entered; otherwise the
        // position would climb one level too far and later elements would land in the wrong
        // parent.
        const bool entered = markup.AddElement(shapeElement) && markup.EnterElement();
        result &= entered;
        if (entered) {
            result &= shape.SaveXML(markup);
            result &= markup.LeaveElement();
        }
    });
}

CResultWMessages ReadShapeCutXML(CBaseCut& cut, CXmlMarkup& markup, std::string_view className,
                                 const char* shapeElement, CDPrimative2D& shape)
{
    CResultWMessages result;
    CXmlClassReader reader(markup, result, MakeDataTag(className), CXmlMissing::Required);
    // Without the data element, neither the shape nor the cut is touched.
    if (!reader.EnterClassElement(CXmlSearch::FromFirstChild)) return result;

    reader.ReadObject(shapeElement, [&shape](CXmlMarkup& xml) { return shape.LoadXML(xml); });
    // Sends the search back to the first child, so that finding the base element does not depend
    // on where reading the shape stopped.
    markup.ResetChildPosition();
    // The qualified call avoids virtual dispatch, which would run the kind's own ReadXML and could
    // lead back here.
    if (result.Succeeded()) result &= cut.CBaseCut::ReadXML(markup);
    reader.LeaveClassElement();
    // Also done after a failed read, because the shape may already have been changed in part.
    cut.SetValid(false);
    return result;
}

bool LimitReadSize(CResultWMessages& result, std::string_view dataTag, std::string_view field,
                   double& value)
{
    // Zero is kept without a warning. NaN fails the comparison and is replaced by 0 like a
    // negative value.
    if (value >= 0.0) return true;
    value = 0.0;
    result.AddWarning(InvalidValueMessage(dataTag, field));
    return false;
}
