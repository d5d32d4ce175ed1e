// Fixtures of the group and combination tests: services with an inch part whose default tool is
// a flat 0.25 inch end mill, a small cut kind that hands out any polygons one chooses (or only a
// plunge point, as drill holes do) with chosen answers to the kind queries, real shape cuts in
// containers of their own, and the document's way of writing and reading a cut.
#pragma once

#include "core/dynamic.h"
#include "core/xmlmarkup.h"
#include "cuts/basecut.h"
#include "cuts/circlecut.h"
#include "cuts/combinedcut.h"
#include "cuts/groupcut.h"
#include "cuts/rectanglecut.h"
#include "cuts/toolpathconfigsupport.h"
#include "geometry/matrix3dslow.h"
#include "geometry/point2d.h"
#include "geometry/transforms.h"
#include "machine/toolgeometry.h"
#include "support/testservices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace PARENT_CUT_TEST {

// A cut made of the polygons it is given. pointOnly hands out a single plunge point at the first
// polygon's first point instead (the way drill holes are machined), while the outline still
// shows the polygons.
class CTestPolygonCut final : public CBaseCut
{
  public:
    static constexpr const char* CLASS_NAME = "CTestPolygonCut";

    CTestPolygonCut() { SetName(""); }
    explicit CTestPolygonCut(CPolygonObjectsArray shapes) : polygons(std::move(shapes))
    {
        SetName("");
    }
    CTestPolygonCut(const CTestPolygonCut& other) : CBaseCut() { Copy(other); }

    [[nodiscard]] const char* GetClassName() const override { return CLASS_NAME; }
    [[nodiscard]] std::string GetDefaultName() const override { return "Polygons"; }
    [[nodiscard]] bool IsDefined() const override { return !polygons.empty(); }
    [[nodiscard]] bool CanBeFilled() const override { return canBeFilled; }
    [[nodiscard]] int GetAllowedLocationTypes() const override { return allowed; }
    [[nodiscard]] int GetCapabilities() const override { return capabilities; }

    void Copy(const CBaseCut& source) override
    {
        const auto& other = dynamic_cast<const CTestPolygonCut&>(source);
        if (&other == this) return;
        polygons = other.polygons;
        pointOnly = other.pointOnly;
        canBeFilled = other.canBeFilled;
        allowed = other.allowed;
        capabilities = other.capabilities;
        CBaseCut::Copy(source);
    }
    [[nodiscard]] std::unique_ptr<CBaseCut> Clone() const override
    {
        return std::make_unique<CTestPolygonCut>(*this);
    }
    void GetRepresentations(CCutRepresentationArray& out, int /*approximation*/, bool forceFilled,
                            bool /*raw*/) const override
    {
        if (polygons.empty()) return;
        if (pointOnly) {
            auto point =
                std::make_shared<CCutSingularPointRep>(GetToolPathConfig(), GetName(false));
            point->Points.push_back(polygons.front().GetOuter().GetPoints().front());
            out.push_back(point);
            return;
        }
        auto representation = std::make_shared<CCutPolygonRep>(GetToolPathConfig(), GetName(false));
        representation->Polygons = polygons;
        for (CDPolygonWithHoles& polygon : representation->Polygons)
            polygon.SetClosedFilled(true, forceFilled || IsFilled());
        out.push_back(representation);
    }
    bool Offset(CCutArray& /*out*/, double /*distance*/, bool /*inward*/) const override
    {
        return false;
    }
    void ConvertToLineCuts() override {}
    void Transform(const CMatrix3DSlow& /*matrix*/) override { SetValid(false); }
    void Mirror(int /*axis*/, const CDPoint2D& /*about*/) override { SetValid(false); }
    void Translate(const CDDelta2D& delta, bool forceRebuild) override
    {
        for (CDPolygonWithHoles& polygon : polygons) {
            for (CDPointSequence& sequence : polygon.GetSequences())
                sequence.Translate(delta);
        }
        CBaseCut::Translate(delta, forceRebuild);
    }

    CPolygonObjectsArray polygons;
    bool pointOnly = false;
    bool canBeFilled = true;
    int allowed = 7;
    int capabilities = 0x73;

  protected:
    void RebuildOutline(CDOutline& outline) const override
    {
        for (const CDPolygonWithHoles& polygon : polygons) {
            outline.AddPrimitive(polygon.GetOuter().Clone());
            for (int i = 0; i < polygon.GetHoleCount(); ++i)
                outline.AddHole(polygon.GetHole(i).Clone());
        }
    }
};

// A closed ring through the points.
inline CDPointSequence Ring(const std::vector<CDPoint2D>& points)
{
    return CDPointSequence(points, true, true);
}

// An axis-aligned square ring, counter-clockwise (clockwise when asked), centred on centre.
inline CDPointSequence SquareRing(const CDPoint2D& centre, double side, bool clockwise = false)
{
    const double h = side / 2.0;
    const double x = centre.GetX();
    const double y = centre.GetY();
    std::vector<CDPoint2D> points{{x - h, y - h}, {x + h, y - h}, {x + h, y + h}, {x - h, y + h}};
    if (clockwise) points = {points[0], points[3], points[2], points[1]};
    return Ring(points);
}

inline CDPolygonWithHoles PolygonOf(const CDPointSequence& outline,
                                    const std::vector<CDPointSequence>& holes = {})
{
    CDPolygonWithHoles polygon;
    polygon.GetOuter() = outline;
    for (const CDPointSequence& hole : holes)
        polygon.AddHole() = hole;
    return polygon;
}

inline CSharedPointerWContainer MakePolygonCut(CPolygonObjectsArray polygons)
{
    return CSharedPointerWContainer(std::make_unique<CTestPolygonCut>(std::move(polygons)));
}

inline CSharedPointerWContainer MakeSquareCut(const CDPoint2D& centre, double side)
{
    return MakePolygonCut(CPolygonObjectsArray{PolygonOf(SquareRing(centre, side))});
}

inline CTestPolygonCut& PolygonCutOf(const CSharedPointerWContainer& cut)
{
    return dynamic_cast<CTestPolygonCut&>(*cut->GetCut());
}

// Real shape cuts, named as given.
inline CSharedPointerWContainer MakeRectangle(const CDPoint2D& centre, double width, double height,
                                              const std::string& name = {})
{
    auto rectangle = std::make_unique<CRectangleCut>();
    rectangle->SetCenter(centre);
    rectangle->SetWidth(width);
    rectangle->SetHeight(height);
    if (!name.empty()) rectangle->SetName(name);
    return CSharedPointerWContainer(std::move(rectangle));
}

inline CSharedPointerWContainer MakeCircle(const CDPoint2D& centre, double radius,
                                           const std::string& name = {})
{
    auto circle = std::make_unique<CCircleCut>();
    circle->SetCenter(centre);
    circle->SetRadius(radius);
    if (!name.empty()) circle->SetName(name);
    return CSharedPointerWContainer(std::move(circle));
}

inline CSharedPointerWContainer MakeGroupCut()
{
    return CSharedPointerWContainer(std::make_unique<CGroupCut>());
}

inline CGroupCut& GroupCutOf(const CSharedPointerWContainer& cut)
{
    return dynamic_cast<CGroupCut&>(*cut->GetCut());
}

inline CCombinedCut& CombinationOf(const CSharedPointerWContainer& cut)
{
    return dynamic_cast<CCombinedCut&>(*cut->GetCut());
}

// A new combination of the cuts in a container of its own.
inline CSharedPointerWContainer MakeCombination(const CCutArray& targets, const CCutArray& clips,
                                                int type)
{
    const CSharedPointerWContainer holder;
    CCombinedCut::CreateIn(holder, targets, clips, type);
    return holder;
}

// The summed area of the combination's polygons.
inline double AreaOf(const CPolygonObjectsArray& polygons)
{
    double area = 0.0;
    for (const CDPolygonWithHoles& polygon : polygons)
        area += polygon.GetArea();
    return area;
}

// The cut's element as the document writes it, inside a root element.
inline std::string WriteCut(const CBaseCut& cut, CResultWMessages& result)
{
    CXmlMarkup markup;
    EXPECT_TRUE(markup.AddElement("Root") && markup.EnterElement());
    result = cut.WriteXML(markup);
    return markup.GetDocument();
}

// Reads the first "NewCut" under the root as the document does: creates the cut named by
// "Class", puts it into a container and lets it read itself. The container is empty when the
// class is unknown or there is no "NewCut".
inline CSharedPointerWContainer ReadCut(const std::string& text, CResultWMessages& result)
{
    CXmlMarkup markup;
    EXPECT_TRUE(markup.SetDocument(text)) << text;
    EXPECT_TRUE(markup.FindElement("Root") && markup.EnterElement());
    if (!markup.FindElement("NewCut")) return {};
    std::unique_ptr<CBaseCut> cut = DYNAMIC::CreateObject<CBaseCut>(markup.GetAttribute("Class"));
    if (cut == nullptr) return {};
    const CSharedPointerWContainer container(std::move(cut));
    result = container->GetCut()->ReadXML(markup);
    return container;
}

// How often text occurs in document.
inline int CountOf(const std::string& document, const std::string& text)
{
    int count = 0;
    for (auto at = document.find(text); at != std::string::npos;
         at = document.find(text, at + text.size()))
        ++count;
    return count;
}

// Services with an inch part whose default tool "T" is a flat end mill of 0.25 inch, so that
// new cuts have a cut width.
class CParentCutTest : public testing::Test
{
  protected:
    CParentCutTest()
    {
        m_services->toolLibrary = CMillToolLibrary();
        m_services->toolLibrary.AddTool(MakeTestTool("T", CMillToolGeometry::END_FLAT, 0.25));
        m_services->partContainer = MakeTestPartContainer(0, 0, "T");
    }

    CScopedTestServices m_services;
};

}  // namespace PARENT_CUT_TEST
