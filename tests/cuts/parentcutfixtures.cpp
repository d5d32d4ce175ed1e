/*
 * Builds cuts in containers for the group and combination tests and hands them back as their
 * concrete kinds. The Make helpers each wrap a cut in a container handle, and the matching Of
 * helpers cast the held cut, throwing std::bad_cast when it is of another kind. CTestPolygonCut
 * feeds its stored polygons to both its representation and its outline, so a test decides exactly
 * which shapes a parent cut sees. WriteCut and ReadCut both work inside a "Root" element. The
 * fixture fills the services first, because new cuts take their tool width from there.
 */
#include "cuts/parentcutfixtures.h"

#include "core/dynamic.h"
#include "core/xmlmarkup.h"
#include "cuts/circlecut.h"
#include "cuts/combinedcut.h"
#include "cuts/cutrepresentation.h"
#include "cuts/groupcut.h"
#include "cuts/rectanglecut.h"
#include "geometry/pointsequence.h"
#include "machine/toolgeometry.h"
#include "support/toolpathconfigsupport.h"

#include <memory>
#include <utility>

namespace PARENT_CUT_TEST {

CTestPolygonCut::CTestPolygonCut()
{
    SetName("");
}

CTestPolygonCut::CTestPolygonCut(CPolygonObjectsArray shapes) : polygons(std::move(shapes))
{
    SetName("");
}

// The base is default constructed and Copy then fills base and own fields alike, so copying has
// one implementation.
CTestPolygonCut::CTestPolygonCut(const CTestPolygonCut& other) : CBaseCut()
{
    Copy(other);
}

void CTestPolygonCut::Copy(const CBaseCut& source)
{
    // The cast comes first: a source of another kind throws before any field has changed.
    const auto& other = dynamic_cast<const CTestPolygonCut&>(source);
    if (&other == this) return;
    polygons = other.polygons;
    pointOnly = other.pointOnly;
    canBeFilled = other.canBeFilled;
    allowed = other.allowed;
    capabilities = other.capabilities;
    // Qualified, since a plain call would recurse into this override.
    CBaseCut::Copy(source);
}

std::unique_ptr<CBaseCut> CTestPolygonCut::Clone() const
{
    // Goes through the copy constructor and so through Copy; a field added to the class but not to
    // Copy would fall back to its default in clones.
    return std::make_unique<CTestPolygonCut>(*this);
}

// Appends to out without clearing it. The tolerance and raw arguments have no effect here.
void CTestPolygonCut::GetRepresentations(CCutRepresentationArray& out,
                                         EToleranceKind /*approximation*/, bool forceFilled,
                                         bool /*raw*/) const
{
    // Guards the front() call below; an undefined cut adds nothing.
    if (polygons.empty()) return;
    if (pointOnly) {
        auto point = std::make_shared<CCutSingularPointRep>(GetToolPathConfig(), GetName(false));
        // Needs at least one point in the first outer ring. Further polygons are ignored in this
        // mode.
        point->Points.push_back(polygons.front().GetOuter().GetPoints().front());
        out.push_back(point);
        return;
    }
    auto representation = std::make_shared<CCutPolygonRep>(GetToolPathConfig(), GetName(false));
    // The polygons are copied, so the flags set below do not reach the cut's own shapes.
    representation->Polygons = polygons;
    for (CDPolygonWithHoles& polygon : representation->Polygons)
        polygon.SetClosedFilled(true, forceFilled || IsFilled());
    out.push_back(representation);
}

// Refuses every request and leaves out untouched.
bool CTestPolygonCut::Offset(CCutArray& /*out*/, double /*distance*/, bool /*inward*/) const
{
    return false;
}

// The polygons stay where they are; only the valid flag is cleared, which lets a caller see that
// the call arrived. Mirror does the same.
void CTestPolygonCut::Transform(const CMatrix3DSlow& /*matrix*/)
{
    SetValid(false);
}

void CTestPolygonCut::Mirror(EMirrorAxis /*axis*/, const CDPoint2D& /*about*/)
{
    SetValid(false);
}

void CTestPolygonCut::Translate(const CDDelta2D& delta, bool forceRebuild)
{
    for (CDPolygonWithHoles& polygon : polygons) {
        for (CDPointSequence& sequence : polygon.GetSequences())
            sequence.Translate(delta);
    }
    // Runs after the points have moved, so an outline rebuilt from here on shows the new position.
    CBaseCut::Translate(delta, forceRebuild);
}

void CTestPolygonCut::RebuildOutline(CDOutline& outline) const
{
    for (const CDPolygonWithHoles& polygon : polygons) {
        // The outline receives clones, so later changes to the polygons reach it only through
        // another rebuild.
        outline.AddPrimitive(polygon.GetOuter().Clone());
        for (int i = 0; i < polygon.GetHoleCount(); ++i)
            outline.AddHole(polygon.GetHole(i).Clone());
    }
}

CDPointSequence Ring(const std::vector<CDPoint2D>& points)
{
    return CDPointSequence(points, true, true);
}

// Centre (0, 0) and side 2 give h = 1 and the corners (-1, -1), (1, -1), (1, 1), (-1, 1).
CDPointSequence SquareRing(const CDPoint2D& centre, double side, bool clockwise)
{
    const double h = side / 2.0;
    const double x = centre.GetX();
    const double y = centre.GetY();
    std::vector<CDPoint2D> points{{x - h, y - h}, {x + h, y - h}, {x + h, y + h}, {x - h, y + h}};
    // Keeps the first corner and reverses the rest. The list copies the corners before the
    // assignment overwrites them.
    if (clockwise) points = {points[0], points[3], points[2], points[1]};
    return Ring(points);
}

CDPolygonWithHoles PolygonOf(const CDPointSequence& outline,
                             const std::vector<CDPointSequence>& holes)
{
    CDPolygonWithHoles polygon;
    polygon.GetOuter() = outline;
    // AddHole returns the new hole by reference, which is filled at once. Ring directions are
    // taken as the caller gives them.
    for (const CDPointSequence& hole : holes)
        polygon.AddHole() = hole;
    return polygon;
}

CSharedPointerWContainer MakePolygonCut(CPolygonObjectsArray polygons)
{
    return CSharedPointerWContainer(std::make_unique<CTestPolygonCut>(std::move(polygons)));
}

CSharedPointerWContainer MakeSquareCut(const CDPoint2D& centre, double side)
{
    return MakePolygonCut(CPolygonObjectsArray{PolygonOf(SquareRing(centre, side))});
}

CTestPolygonCut& PolygonCutOf(const CSharedPointerWContainer& cut)
{
    return dynamic_cast<CTestPolygonCut&>(*cut->GetCut());
}

CSharedPointerWContainer MakeRectangle(const CDPoint2D& centre, double width, double height,
                                       const std::string& name)
{
    auto rectangle = std::make_unique<CRectangleCut>();
    rectangle->SetCenter(centre);
    rectangle->SetWidth(width);
    rectangle->SetHeight(height);
    // An empty name skips the call, so the shape keeps the name its constructor gave it.
    if (!name.empty()) rectangle->SetName(name);
    return CSharedPointerWContainer(std::move(rectangle));
}

CSharedPointerWContainer MakeCircle(const CDPoint2D& centre, double radius, const std::string& name)
{
    auto circle = std::make_unique<CCircleCut>();
    circle->SetCenter(centre);
    circle->SetRadius(radius);
    if (!name.empty()) circle->SetName(name);
    return CSharedPointerWContainer(std::move(circle));
}

CSharedPointerWContainer MakeGroupCut()
{
    return CSharedPointerWContainer(std::make_unique<CGroupCut>());
}

CGroupCut& GroupCutOf(const CSharedPointerWContainer& cut)
{
    return dynamic_cast<CGroupCut&>(*cut->GetCut());
}

CCombinedCut& CombinationOf(const CSharedPointerWContainer& cut)
{
    return dynamic_cast<CCombinedCut&>(*cut->GetCut());
}

// The container starts empty and CreateIn fills it; const covers the handle, not the content.
CSharedPointerWContainer MakeCombination(const CCutArray& targets, const CCutArray& clips, int type)
{
    const CSharedPointerWContainer holder;
    CCombinedCut::CreateIn(holder, targets, clips, type);
    return holder;
}

// Areas are simply added, so overlapping polygons count twice and an empty array gives 0.
double AreaOf(const CPolygonObjectsArray& polygons)
{
    double area = 0.0;
    for (const CDPolygonWithHoles& polygon : polygons)
        area += polygon.GetArea();
    return area;
}

// The text is returned even when result reports a failure, so callers must look at result.
std::string WriteCut(const CBaseCut& cut, CResultWMessages& result)
{
    CXmlMarkup markup;
    EXPECT_TRUE(markup.AddElement("Root") && markup.EnterElement());
    result = cut.WriteXML(markup);
    return markup.GetDocument();
}

CSharedPointerWContainer ReadCut(const std::string& text, CResultWMessages& result)
{
    CXmlMarkup markup;
    EXPECT_TRUE(markup.SetDocument(text)) << text;
    EXPECT_TRUE(markup.FindElement("Root") && markup.EnterElement());
    // On this path and for an unknown class, result keeps whatever the caller put in it.
    if (!markup.FindElement("NewCut")) return {};
    std::unique_ptr<CBaseCut> cut = DYNAMIC::CreateObject<CBaseCut>(markup.GetAttribute("Class"));
    if (cut == nullptr) return {};
    const CSharedPointerWContainer container(std::move(cut));
    // A failed read still returns the container with the cut in it, so a filled container alone
    // does not mean success.
    result = container->GetCut()->ReadXML(markup);
    return container;
}

// Counts without overlap: "aa" occurs twice in "aaaa", at 0 and 2. The text must not be empty, or
// the search would never advance.
int CountOf(const std::string& document, const std::string& text)
{
    int count = 0;
    for (auto at = document.find(text); at != std::string::npos;
         at = document.find(text, at + text.size()))
        ++count;
    return count;
}

CParentCutTest::CParentCutTest()
{
    m_services->toolLibrary = CMillToolLibrary();
    m_services->toolLibrary.AddTool(MakeTestTool("T", CMillToolGeometry::END_FLAT, 0.25));
    // The default tool ID must match the tool added above.
    m_services->partContainer = MakeTestPartContainer(ELengthUnit::Inches, 0, "T");
}

}  // namespace PARENT_CUT_TEST
