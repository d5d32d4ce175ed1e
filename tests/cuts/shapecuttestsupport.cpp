/*
 * Sets up the part and mill that the shape cut tests run with, moves cuts to XML text and back,
 * and measures the outlines they produce. Text travels inside a Root element: the writers create
 * it and the readers enter it before looking for NewCut, so written, golden and edited text can
 * all be read the same way. Most helpers report a failure without stopping and still return
 * something, so a test has to cope with an empty text or a null pointer.
 */
#include "cuts/shapecuttestsupport.h"

#include "core/dynamic.h"
#include "core/xmlmarkup.h"
#include "cuts/basecut.h"
#include "geometry/polygonwithholes.h"
#include "machine/toolgeometry.h"
#include "support/toolpathconfigsupport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

CShapeCutTest::CShapeCutTest()
{
    UsePart(ELengthUnit::Inches, 0.25);
}

// Can be called again within a test to replace the constructor's inch part and 0.25 mill.
void CShapeCutTest::UsePart(ELengthUnit units, double toolDiameter)
{
    // Starts from an empty library, so a second call does not leave the earlier mill beside the
    // new one.
    m_services->toolLibrary = CMillToolLibrary();
    m_services->toolLibrary.AddTool(
        MakeTestTool("Mill", CMillToolGeometry::END_FLAT, toolDiameter));
    // The part finds its tool by name, so this must equal the name given to AddTool.
    m_services->partContainer = MakeTestPartContainer(units, 0, "Mill");
}

namespace shapecuttest {

// Hands the result back unjudged, for tests that expect warnings or a failed write.
std::string WriteText(const CBaseCut& cut, CResultWMessages& written)
{
    CXmlMarkup markup;
    EXPECT_TRUE(markup.AddElement("Root") && markup.EnterElement());
    written = cut.WriteXML(markup);
    return markup.GetDocument();
}

std::string WriteText(const CBaseCut& cut)
{
    CResultWMessages written;
    std::string text = WriteText(cut, written);
    EXPECT_EQ(written.GetState(), CResult::OK);
    return text;
}

std::unique_ptr<CBaseCut> ReadText(const std::string& text, CResultWMessages& result)
{
    CXmlMarkup markup;
    EXPECT_TRUE(markup.SetDocument(text)) << text;
    EXPECT_TRUE(markup.FindElement("Root") && markup.EnterElement());
    EXPECT_TRUE(markup.FindElement("NewCut")) << text;
    // The class named in the file decides which cut is made. If none can be made, result stays as
    // the caller set it and null is returned.
    auto cut = DYNAMIC::CreateObject<CBaseCut>(markup.GetAttribute("Class"));
    if (cut != nullptr) result = cut->ReadXML(markup);
    return cut;
}

// Reads over whatever the cut already holds and does not compare the Class attribute with it.
CResultWMessages ReadTextInto(CBaseCut& cut, const std::string& text)
{
    CXmlMarkup markup;
    EXPECT_TRUE(markup.SetDocument(text));
    EXPECT_TRUE(markup.FindElement("Root") && markup.EnterElement());
    EXPECT_TRUE(markup.FindElement("NewCut"));
    return cut.ReadXML(markup);
}

// Changes the first match only.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from << " in " << text;
    // Without this check, replace would throw on npos after the failure was already reported.
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    EXPECT_NE(text.find(from), std::string::npos) << from << " in " << text;
    // Goes on behind the inserted text, so a replacement containing the searched text ends too:
    // "1" to "11" turns "1" into "11" once. The searched text must not be empty.
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string GoldenText(const std::string& name, const std::string& actual)
{
    const std::string path = std::string(MIRVEX_TEST_DATA_DIR) + "/cuts/" + name;
    // Being set is enough, whatever the value. The file is then rewritten from the actual text and
    // read back below, after the inner block has closed it.
    if (std::getenv("MIRVEX_UPDATE_GOLDEN") != nullptr) {
        std::ofstream out(path, std::ios::binary);
        out << actual;
        EXPECT_TRUE(out.good()) << "cannot write " << path;
    }
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << "no golden file " << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void ExpectShapeLayout(const std::string& text, const std::string& className,
                       const char* shapeElement, const char* primitiveTag)
{
    SCOPED_TRACE(text);
    CXmlMarkup markup;
    ASSERT_TRUE(markup.SetDocument(text));
    ASSERT_TRUE(markup.FindElement("Root") && markup.EnterElement());
    ASSERT_TRUE(markup.FindElement("NewCut"));
    EXPECT_EQ(markup.GetAttribute("Class"), className);
    EXPECT_FALSE(markup.FindElement("NewCut")) << "one cut, one element";
    // The search for a second cut moved the position on, so it starts again from the front.
    markup.ResetMainPosition();
    ASSERT_TRUE(markup.FindElement("NewCut") && markup.EnterElement());
    ASSERT_TRUE(markup.FindElement(className + "Data"));
    EXPECT_EQ(markup.GetAttribute("Version"), "1");
    ASSERT_TRUE(markup.EnterElement());
    ASSERT_TRUE(markup.FindElement(shapeElement));
    // Looks inside the shape without leaving it, so the next search covers only what follows the
    // shape and thereby checks the order.
    ASSERT_TRUE(markup.FindChildElement(primitiveTag));
    ASSERT_TRUE(markup.FindElement("CBaseCutData")) << "the base part follows the shape";
}

// Null if there is not exactly one representation or it is not a polygon; more than one polygon
// inside is reported but still returned.
std::shared_ptr<const CCutPolygonRep> SinglePolygon(const CCutRepresentationArray& out)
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

// Returns a reference, so keep the representation alive while using it. Without a polygon, at()
// throws.
const CDPoint2DArray& OutlineOf(const CCutPolygonRep& representation)
{
    return representation.Polygons.at(0).GetOuter().GetPoints();
}

// Measures the given points only, not the edges between them.
CRadialRange RadialRange(const CDPoint2DArray& points, const CDPoint2D& centre)
{
    CRadialRange range;
    for (const CDPoint2D& p : points) {
        const double d = p.GetDistance(centre);
        range.nearest = std::min(range.nearest, d);
        range.farthest = std::max(range.farthest, d);
    }
    return range;
}

// The box is centred on the origin with half sizes hx and hy; points inside give 0. For example,
// (5, 3) with 3 and 2 gives hypot(2, 1), about 2.236.
double DistanceFromBox(const CDPoint2D& p, double hx, double hy)
{
    const double dx = std::max(std::fabs(p.GetX()) - hx, 0.0);
    const double dy = std::max(std::fabs(p.GetY()) - hy, 0.0);
    return std::hypot(dx, dy);
}

}  // namespace shapecuttest
