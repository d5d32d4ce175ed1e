// Fixtures of the circle, rectangle, rounded rectangle and regular polygon cut tests: services
// holding a part whose default tool is a flat end mill of a chosen diameter (so new cuts have a
// tool cut width), writing a cut as the document does and reading it back through the factory,
// and measures of a polygon representation's outline.
#pragma once

#include "core/dynamic.h"
#include "core/xmlmarkup.h"
#include "cuts/basecut.h"
#include "cuts/cutrepresentation.h"
#include "cuts/toolpathconfigsupport.h"
#include "geometry/point2darray.h"
#include "geometry/polygonwithholes.h"
#include "machine/toolgeometry.h"
#include "support/testservices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

class CShapeCutTest : public testing::Test
{
  protected:
    // An inch part whose default tool is a flat end mill 0.25 inch across.
    CShapeCutTest() { UsePart(0, 0.25); }

    // A new part (units 0 inches, 1 millimetres) whose default tool is a flat end mill of
    // toolDiameter inches; cuts made afterwards are linked to it.
    void UsePart(int units, double toolDiameter)
    {
        m_services->toolLibrary = CMillToolLibrary();
        m_services->toolLibrary.AddTool(
            MakeTestTool("Mill", CMillToolGeometry::END_FLAT, toolDiameter));
        m_services->partContainer = MakeTestPartContainer(units, 0, "Mill");
    }

    CScopedTestServices m_services;
};

namespace shapecuttest {

// The cut written as the document writes it, inside a root element; written receives the
// writer's answer.
inline std::string WriteText(const CBaseCut& cut, CResultWMessages& written)
{
    CXmlMarkup markup;
    EXPECT_TRUE(markup.AddElement("Root") && markup.EnterElement());
    written = cut.WriteXML(markup);
    return markup.GetDocument();
}

inline std::string WriteText(const CBaseCut& cut)
{
    CResultWMessages written;
    std::string text = WriteText(cut, written);
    EXPECT_EQ(written.GetState(), CResult::OK);
    return text;
}

// Reads the first "NewCut" under the root as the document does: creates the cut its "Class"
// names through the factory and lets it read itself; null when the class is unknown.
inline std::unique_ptr<CBaseCut> ReadText(const std::string& text, CResultWMessages& result)
{
    CXmlMarkup markup;
    EXPECT_TRUE(markup.SetDocument(text)) << text;
    EXPECT_TRUE(markup.FindElement("Root") && markup.EnterElement());
    EXPECT_TRUE(markup.FindElement("NewCut")) << text;
    auto cut = DYNAMIC::CreateObject<CBaseCut>(markup.GetAttribute("Class"));
    if (cut != nullptr) result = cut->ReadXML(markup);
    return cut;
}

// text with its first from replaced by to (from must occur).
inline std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from << " in " << text;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Checks the element layout of a shape cut: "NewCut" (Class = className) holding the data
// element (Version 1), which holds shapeElement with the primitive's element primitiveTag inside
// and, after it, the base cut's element.
inline void ExpectShapeLayout(const std::string& text, const std::string& className,
                              const char* shapeElement, const char* primitiveTag)
{
    SCOPED_TRACE(text);
    CXmlMarkup markup;
    ASSERT_TRUE(markup.SetDocument(text));
    ASSERT_TRUE(markup.FindElement("Root") && markup.EnterElement());
    ASSERT_TRUE(markup.FindElement("NewCut"));
    EXPECT_EQ(markup.GetAttribute("Class"), className);
    EXPECT_FALSE(markup.FindElement("NewCut")) << "one cut, one element";
    markup.ResetMainPosition();
    ASSERT_TRUE(markup.FindElement("NewCut") && markup.EnterElement());
    ASSERT_TRUE(markup.FindElement(className + "Data"));
    EXPECT_EQ(markup.GetAttribute("Version"), "1");
    ASSERT_TRUE(markup.EnterElement());
    ASSERT_TRUE(markup.FindElement(shapeElement));
    ASSERT_TRUE(markup.FindChildElement(primitiveTag));
    ASSERT_TRUE(markup.FindElement("CBaseCutData")) << "the base part follows the shape";
}

// The single polygon representation of out, or null (with a failure) when out holds anything
// else.
inline std::shared_ptr<const CCutPolygonRep> SinglePolygon(const CCutRepresentationArray& out)
{
    EXPECT_EQ(out.size(), 1U);
    if (out.size() != 1) return nullptr;
    auto polygon = std::dynamic_pointer_cast<const CCutPolygonRep>(out[0]);
    EXPECT_NE(polygon, nullptr) << out[0]->GetClassName();
    if (polygon != nullptr) {
        EXPECT_EQ(polygon->Polygons.size(), 1U);
    }
    return polygon;
}

// The outline points of a polygon representation's first polygon.
inline const CDPoint2DArray& OutlineOf(const CCutPolygonRep& representation)
{
    return representation.Polygons.at(0).GetOuter().GetPoints();
}

// The smallest and the largest distance of the points from centre.
struct CRadialRange
{
    double nearest = std::numeric_limits<double>::max();
    double farthest = 0.0;
};

inline CRadialRange RadialRange(const CDPoint2DArray& points, const CDPoint2D& centre)
{
    CRadialRange range;
    for (const CDPoint2D& p : points) {
        const double d = p.GetDistance(centre);
        range.nearest = std::min(range.nearest, d);
        range.farthest = std::max(range.farthest, d);
    }
    return range;
}

// The distance of p from the axis-parallel rectangle of half sizes (hx, hy) centred on the
// origin (0 inside it).
inline double DistanceFromBox(const CDPoint2D& p, double hx, double hy)
{
    const double dx = std::max(std::fabs(p.GetX()) - hx, 0.0);
    const double dy = std::max(std::fabs(p.GetY()) - hy, 0.0);
    return std::hypot(dx, dy);
}

}  // namespace shapecuttest
