// Fixtures of the group and combination tests: services with an inch part whose default tool is
// a flat 0.25 inch end mill, a small cut kind that hands out any polygons one chooses (or only a
// plunge point, as drill holes do) with chosen answers to the kind queries, real shape cuts in
// containers of their own, and the document's way of writing and reading a cut. The bodies live
// in parentcutfixtures.cpp, so the test files including this header stay light to compile.
#pragma once

#include "cuts/basecut.h"
#include "cuts/cutcontainer.h"
#include "geometry/point2d.h"
#include "geometry/polygonwithholes.h"
#include "support/testservices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class CCombinedCut;
class CGroupCut;

namespace PARENT_CUT_TEST {

// A cut made of the polygons it is given. pointOnly hands out a single plunge point at the first
// polygon's first point instead (the way drill holes are machined), while the outline still
// shows the polygons.
class CTestPolygonCut final : public CBaseCut
{
  public:
    static constexpr const char* CLASS_NAME = "CTestPolygonCut";

    CTestPolygonCut();
    explicit CTestPolygonCut(CPolygonObjectsArray shapes);
    CTestPolygonCut(const CTestPolygonCut& other);

    [[nodiscard]] const char* GetClassName() const override { return CLASS_NAME; }
    [[nodiscard]] std::string GetDefaultName() const override { return "Polygons"; }
    [[nodiscard]] bool IsDefined() const override { return !polygons.empty(); }
    [[nodiscard]] bool CanBeFilled() const override { return canBeFilled; }
    [[nodiscard]] int GetAllowedLocationTypes() const override { return allowed; }
    [[nodiscard]] int GetCapabilities() const override { return capabilities; }

    void Copy(const CBaseCut& source) override;
    [[nodiscard]] std::unique_ptr<CBaseCut> Clone() const override;
    void GetRepresentations(CCutRepresentationArray& out, EToleranceKind approximation,
                            bool forceFilled, bool raw) const override;
    bool Offset(CCutArray& out, double distance, bool inward) const override;
    void ConvertToLineCuts() override {}
    void Transform(const CMatrix3DSlow& matrix) override;
    void Mirror(EMirrorAxis axis, const CDPoint2D& about) override;
    void Translate(const CDDelta2D& delta, bool forceRebuild) override;

    CPolygonObjectsArray polygons;
    bool pointOnly = false;
    bool canBeFilled = true;
    int allowed = 7;
    int capabilities = 0x73;

  protected:
    void RebuildOutline(CDOutline& outline) const override;
};

// A closed ring through the points.
[[nodiscard]] CDPointSequence Ring(const std::vector<CDPoint2D>& points);
// An axis-aligned square ring, counter-clockwise (clockwise when asked), centred on centre.
[[nodiscard]] CDPointSequence SquareRing(const CDPoint2D& centre, double side,
                                         bool clockwise = false);
[[nodiscard]] CDPolygonWithHoles PolygonOf(const CDPointSequence& outline,
                                           const std::vector<CDPointSequence>& holes = {});

[[nodiscard]] CSharedPointerWContainer MakePolygonCut(CPolygonObjectsArray polygons);
[[nodiscard]] CSharedPointerWContainer MakeSquareCut(const CDPoint2D& centre, double side);
[[nodiscard]] CTestPolygonCut& PolygonCutOf(const CSharedPointerWContainer& cut);

// Real shape cuts, named as given.
[[nodiscard]] CSharedPointerWContainer MakeRectangle(const CDPoint2D& centre, double width,
                                                     double height, const std::string& name = {});
[[nodiscard]] CSharedPointerWContainer MakeCircle(const CDPoint2D& centre, double radius,
                                                  const std::string& name = {});

[[nodiscard]] CSharedPointerWContainer MakeGroupCut();
[[nodiscard]] CGroupCut& GroupCutOf(const CSharedPointerWContainer& cut);
[[nodiscard]] CCombinedCut& CombinationOf(const CSharedPointerWContainer& cut);
// A new combination of the cuts in a container of its own.
[[nodiscard]] CSharedPointerWContainer MakeCombination(const CCutArray& targets,
                                                       const CCutArray& clips, int type);

// The summed area of the combination's polygons.
[[nodiscard]] double AreaOf(const CPolygonObjectsArray& polygons);

// The cut's element as the document writes it, inside a root element.
[[nodiscard]] std::string WriteCut(const CBaseCut& cut, CResultWMessages& result);
// Reads the first "NewCut" under the root as the document does: creates the cut named by
// "Class", puts it into a container and lets it read itself. The container is empty when the
// class is unknown or there is no "NewCut".
CSharedPointerWContainer ReadCut(const std::string& text, CResultWMessages& result);

// How often text occurs in document.
[[nodiscard]] int CountOf(const std::string& document, const std::string& text);

// Services with an inch part whose default tool "T" is a flat end mill of 0.25 inch, so that
// new cuts have a cut width.
class CParentCutTest : public testing::Test
{
  protected:
    CParentCutTest();

    CScopedTestServices m_services;
};

}  // namespace PARENT_CUT_TEST
