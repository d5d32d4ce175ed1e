// Fixtures of the shape cut tests (circle, rectangle, rounded rectangle, regular polygon, oval,
// ellipse, parallel lines): services holding a part whose default tool is a flat end mill of a
// chosen diameter (so new cuts have a tool cut width), writing a cut as the document does and
// reading it back through the factory, golden files, and measures of a polygon representation's
// outline. The bodies live in shapecuttestsupport.cpp so that the many test files including this
// header stay light to compile.
#pragma once

#include "cuts/cutcontainer.h"
#include "cuts/cutrepresentation.h"
#include "geometry/point2darray.h"
#include "support/testservices.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

class CBaseCut;

class CShapeCutTest : public testing::Test
{
  protected:
    // An inch part whose default tool is a flat end mill 0.25 inch across.
    CShapeCutTest();

    // A new part (units 0 inches, 1 millimetres) whose default tool is a flat end mill of
    // toolDiameter inches; cuts made afterwards are linked to it.
    void UsePart(ELengthUnit units, double toolDiameter);

    CScopedTestServices m_services;
};

namespace shapecuttest {

// The cut written as the document writes it, inside a root element; written receives the
// writer's answer.
[[nodiscard]] std::string WriteText(const CBaseCut& cut, CResultWMessages& written);
// As above, expecting the writer to answer OK.
[[nodiscard]] std::string WriteText(const CBaseCut& cut);

// Reads the first "NewCut" under the root as the document does: creates the cut its "Class"
// names through the factory and lets it read itself; null when the class is unknown.
[[nodiscard]] std::unique_ptr<CBaseCut> ReadText(const std::string& text, CResultWMessages& result);
// Reads text into an existing cut (the reader's own behaviour on broken files).
CResultWMessages ReadTextInto(CBaseCut& cut, const std::string& text);

// text with its first from replaced by to (from must occur).
[[nodiscard]] std::string Replace(std::string text, const std::string& from, const std::string& to);
// text with every from replaced by to (from must occur).
[[nodiscard]] std::string ReplaceAll(std::string text, const std::string& from,
                                     const std::string& to);

// The text of the golden file name in tests/data/cuts. With the environment variable
// MIRVEX_UPDATE_GOLDEN set, the file is first rewritten with actual: run the test program so
// once after a deliberate change of the writer, review the difference and commit it.
[[nodiscard]] std::string GoldenText(const std::string& name, const std::string& actual);

// Checks the element layout of a shape cut: "NewCut" (Class = className) holding the data
// element (Version 1), which holds shapeElement with the primitive's element primitiveTag inside
// and, after it, the base cut's element.
void ExpectShapeLayout(const std::string& text, const std::string& className,
                       const char* shapeElement, const char* primitiveTag);

// The cut a container holds, as its kind (another kind fails the test with std::bad_cast).
template <class TCut>
[[nodiscard]] const TCut& CutAs(const CSharedPointerWContainer& holder)
{
    return dynamic_cast<const TCut&>(*holder->GetCut());
}

// The single polygon representation of out, or null (with a failure) when out holds anything
// else.
[[nodiscard]] std::shared_ptr<const CCutPolygonRep>
SinglePolygon(const CCutRepresentationArray& out);
// The outline points of a polygon representation's first polygon.
[[nodiscard]] const CDPoint2DArray& OutlineOf(const CCutPolygonRep& representation);

// The smallest and the largest distance of the points from centre.
struct CRadialRange
{
    double nearest = std::numeric_limits<double>::max();
    double farthest = 0.0;
};
[[nodiscard]] CRadialRange RadialRange(const CDPoint2DArray& points, const CDPoint2D& centre);

// The distance of p from the axis-parallel rectangle of half sizes (hx, hy) centred on the
// origin (0 inside it).
[[nodiscard]] double DistanceFromBox(const CDPoint2D& p, double hx, double hy);

}  // namespace shapecuttest
