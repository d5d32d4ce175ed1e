/*
 * Checks with GoogleTest how a contour built from path parts behaves when it is flattened, drawn,
 * hit-tested, copied, moved and compared. The contour holds the parts and also a point sequence
 * flattened from them at construction, and many tests look at both to see that they stay in step.
 * Corner supplies a small right-angled contour whose expected values can be worked out by hand,
 * ExpectPoints compares point lists, and a recording canvas captures what is drawn. Programming
 * errors run under EXPECT_DEBUG_DEATH, which expects the process to die in a debug build but
 * simply runs the statement under NDEBUG, where further checks pin down the result.
 */
#include "core/xmlmarkup.h"
#include "geometry/cubicspline.h"
#include "geometry/line2d.h"
#include "geometry/matrix3dslow.h"
#include "geometry/pathsequence.h"
#include "support/recordingcanvas.h"
#include "support/testservices.h"

#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using PathParts = std::vector<std::shared_ptr<CDPath2D>>;

std::shared_ptr<CDPath2D> Line(const CDPoint2D& a, const CDPoint2D& b)
{
    return std::make_shared<CDLine2D>(a, b);
}

void ExpectPoints(const std::vector<CDPoint2D>& points, const std::vector<CDPoint2D>& expected)
{
    // The size check has to come first, because the loop indexes both vectors by the size of the
    // first. A failed ASSERT leaves only this helper, so the calling test carries on with its next
    // statement.
    ASSERT_EQ(points.size(), expected.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(points[i], expected[i]);
    }
}

// Two lines from (0, 0) over (1, 0) to (1, 1); the closing line runs from (1, 1) to (0, 0).
CDPathSequence Corner(bool closed, bool filled)
{
    return CDPathSequence(PathParts{Line({0, 0}, {1, 0}), Line({1, 0}, {1, 1})},
                          EToleranceKind::Coarse, ELengthUnit::Inches, closed, filled);
}

// The lines a recording canvas saw, as pairs of pixels.
std::vector<std::vector<CCanvasPoint>> DrawnLines(const CRecordingCanvas& canvas)
{
    // One entry per canvas call, in call order. The kind of each call is dropped, so a test that
    // cares about it must look at the canvas itself.
    std::vector<std::vector<CCanvasPoint>> lines;
    for (const CCanvasCall& call : canvas.calls)
        lines.push_back(call.points);
    return lines;
}

CMatrix3DSlow Scale(double s)
{
    // Scales x and y about the origin and leaves z alone, so Scale(100) puts the model point (1,
    // 1) on pixel (100, 100).
    CMatrix3DSlow m;
    m.SetScale(s, s, 1);
    return m;
}

// ---- construction ---------------------------------------------------------------------------

TEST(PathSequence, FlattensThePartsOnceWithSharedJointsOnce)
{
    const CDPathSequence path = Corner(true, false);
    // The two lines bring four end points, and the joint (1, 0) is kept once. The start is not
    // repeated at the end although the path is closed: the closed flag carries that here, while
    // GetPolygon writes the start out again.
    ExpectPoints(path.GetSequence().GetPoints(), {{0, 0}, {1, 0}, {1, 1}});
    EXPECT_TRUE(path.GetSequence().IsClosed());
    EXPECT_FALSE(path.GetSequence().IsFilled());
    EXPECT_TRUE(path.IsClosed());
    EXPECT_FALSE(path.IsFilled());
}

TEST(PathSequence, PartsArePrivateClones)
{
    const auto line = std::make_shared<CDLine2D>(CDPoint2D(0, 0), CDPoint2D(1, 0));
    const CDPathSequence path(PathParts{line, Line({1, 0}, {1, 1})}, EToleranceKind::Coarse,
                              ELengthUnit::Inches, false, false);
    // Moves the caller's line after the path was built. GetPolygon flattens from the parts, so a
    // path that had kept the caller's pointer would now yield (5, 5) instead of (1, 0).
    line->SetEnd({5, 5});
    CDPoint2DArray out;
    path.GetPolygon(out, EToleranceKind::Coarse, ELengthUnit::Inches, false);
    ExpectPoints(out, {{0, 0}, {1, 0}, {1, 1}});
}

TEST(PathSequence, BuiltFromNoParts)
{
    // Asks for a filled path on purpose: the sequence still reports unfilled below, which shows
    // that the flags are not passed on to it when there is nothing to flatten.
    const CDPathSequence empty(PathParts{}, EToleranceKind::Coarse, ELengthUnit::Inches, true,
                               true);
    EXPECT_TRUE(empty.GetSequence().GetPoints().empty());
    EXPECT_TRUE(empty.GetSequence().IsClosed());  // the sequence keeps its defaults
    EXPECT_FALSE(empty.GetSequence().IsFilled());

    CRecordingCanvas canvas;
    EXPECT_TRUE(empty.Draw(&canvas, CCanvasPen(), CMatrix3DSlow()));
    EXPECT_TRUE(canvas.calls.empty());
    // The array starts with a point of its own to show that an empty path neither clears it nor
    // adds to it.
    CDPoint2DArray out{{7, 7}};
    empty.GetPolygon(out, EToleranceKind::Coarse, ELengthUnit::Inches, true);
    ExpectPoints(out, {{7, 7}});
    EXPECT_FALSE(empty.HitTest({0, 0}));

    // Moving a path without parts must be harmless, and the result still equals the untouched one.
    CDPathSequence moved = empty;
    moved.Translate(CDDelta2D(1, 1));
    moved.Transform(Scale(2));
    EXPECT_TRUE(moved.GetSequence().GetPoints().empty());
    EXPECT_TRUE(moved.IsEqual(empty));
}

// However many parts a contour is given, its flattening stops at the budget: the parts from the
// one that would overrun it on are left out, and the sequence says so.
TEST(PathSequence, FlatteningStopsAtItsBudget)
{
    // Three lines (0, 0) - (1, 0) - (1, 1) - (0, 1): four points, each line bringing two.
    const PathParts parts{Line({0, 0}, {1, 0}), Line({1, 0}, {1, 1}), Line({1, 1}, {0, 1})};
    // The budget is weighed against a part's own points before the shared joint is merged. After
    // two lines the sequence holds 3 points and the third line brings 2, so 3 + 2 = 5 fits a
    // budget of 5 but overruns 4, even though only 4 points would remain. With a budget of 1 the
    // first line's 2 points are already too many and nothing is kept.
    struct CBudgetCase
    {
        std::size_t maxPoints;
        bool truncated;
        std::vector<CDPoint2D> points;
    } const cases[] = {
        {CDPathSequence::MAX_POINTS, false, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {5, false, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {4, true, {{0, 0}, {1, 0}, {1, 1}}},
        {1, true, {}},
    };
    for (const CBudgetCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "budget " << c.maxPoints);
        const CDPathSequence path(parts, EToleranceKind::Coarse, ELengthUnit::Inches, true, true,
                                  c.maxPoints);
        EXPECT_EQ(path.IsTruncated(), c.truncated);
        ExpectPoints(path.GetSequence().GetPoints(), c.points);
        // Drawing, flattening again and copies follow the parts that were flattened.
        CDPoint2DArray out;
        path.GetPolygon(out, EToleranceKind::Coarse, ELengthUnit::Inches, false);
        // The extra point is the start, which a closed path repeats at the end of its polygon.
        // Flattening a truncated path again must not bring back the parts that were left out.
        EXPECT_LE(out.size(), c.points.size() + 1);
        const CDPathSequence copy(path);
        EXPECT_EQ(copy.IsTruncated(), c.truncated);
        EXPECT_TRUE(copy.IsEqual(path));
    }
}

TEST(PathSequence, NullPartIsAProgrammingError)
{
    // In a debug build the statement runs in a child process, so its death does not end the test
    // run.
    EXPECT_DEBUG_DEATH(CDPathSequence(PathParts{nullptr}, EToleranceKind::Coarse,
                                      ELengthUnit::Inches, false, false),
                       "null part");
#ifdef NDEBUG
    // Without the debug check the null part is skipped, and the path equals one built from the
    // remaining line alone.
    const CDPathSequence path(PathParts{Line({0, 0}, {1, 0}), nullptr}, EToleranceKind::Coarse,
                              ELengthUnit::Inches, false, false);
    EXPECT_TRUE(path.IsEqual(CDPathSequence(PathParts{Line({0, 0}, {1, 0})}, EToleranceKind::Coarse,
                                            ELengthUnit::Inches, false, false)));
#endif
}

// ---- flattening and drawing -----------------------------------------------------------------

TEST(PathSequence, PolygonComesBackToItsStartWhenClosed)
{
    CDPoint2DArray out;
    Corner(true, false).GetPolygon(out, EToleranceKind::Coarse, ELengthUnit::Inches, false);
    ExpectPoints(out, {{0, 0}, {1, 0}, {1, 1}, {0, 0}});

    // GetPolygon adds to the array it is given, so the points of the closed contour must go first.
    out.clear();
    Corner(false, false).GetPolygon(out, EToleranceKind::Coarse, ELengthUnit::Inches, false);
    ExpectPoints(out, {{0, 0}, {1, 0}, {1, 1}});

    // Parts always append: a first point near the array's end is left out.
    CDPoint2DArray appended{{-1, 0}, {0, 0.0005}};
    // The path starts at (0, 0), only 0.0005 from the array's last point, so that start is dropped
    // and the existing point stays as it is.
    Corner(false, false).GetPolygon(appended, EToleranceKind::Coarse, ELengthUnit::Inches, true);
    ExpectPoints(appended, {{-1, 0}, {0, 0.0005}, {1, 0}, {1, 1}});
}

TEST(PathSequence, DrawsThePartsAndTheClosingLine)
{
    CRecordingCanvas canvas;
    EXPECT_TRUE(Corner(true, false).Draw(&canvas, CCanvasPen(), Scale(100)));
    const std::vector<std::vector<CCanvasPoint>> expected{
        {{0, 0}, {100, 0}}, {{100, 0}, {100, 100}}, {{100, 100}, {0, 0}}};
    EXPECT_EQ(DrawnLines(canvas), expected);
    ASSERT_EQ(canvas.calls.size(), 3u);
    // DrawnLines leaves out the call kind, so the kind of the closing line is checked separately.
    EXPECT_EQ(canvas.calls[2].kind, CCanvasCall::EKind::Lines);

    // Calls pile up on the canvas, so the count of 2 for the open path needs an empty list.
    canvas.calls.clear();
    EXPECT_TRUE(Corner(false, false).Draw(&canvas, CCanvasPen(), Scale(100)));
    EXPECT_EQ(canvas.calls.size(), 2u);

    // Answers true whatever the canvas says.
    canvas.answer = false;
    EXPECT_TRUE(Corner(true, false).Draw(&canvas, CCanvasPen(), Scale(100)));
}

TEST(PathSequence, ClosingLineIsTruncatedTowardZero)
{
    // The negative end point tells truncation from its alternatives: (-1.37, -2.78) becomes (-1,
    // -2), where rounding down would give (-2, -3) and rounding to nearest (-1, -3).
    const CDPathSequence path(PathParts{Line({0, 0}, {1, 0}), Line({1, 0}, {-1.37, -2.78})},
                              EToleranceKind::Coarse, ELengthUnit::Inches, true, false);
    CRecordingCanvas canvas;
    EXPECT_TRUE(path.Draw(&canvas, CCanvasPen(), CMatrix3DSlow()));
    ASSERT_EQ(canvas.calls.size(), 3u);
    const std::vector<CCanvasPoint> closing{{-1, -2}, {0, 0}};
    EXPECT_EQ(canvas.calls[2].points, closing);
}

TEST(PathSequence, ContourEndingAtItsStartHasNoClosingLine)
{
    // The third line already returns to (0, 0), so a closed path has no gap to bridge: the canvas
    // sees three lines, not four, and the polygon holds the start twice, not three times.
    const CDPathSequence triangle(
        PathParts{Line({0, 0}, {1, 0}), Line({1, 0}, {1, 1}), Line({1, 1}, {0, 0})},
        EToleranceKind::Coarse, ELengthUnit::Inches, true, false);
    CRecordingCanvas canvas;
    EXPECT_TRUE(triangle.Draw(&canvas, CCanvasPen(), CMatrix3DSlow()));
    EXPECT_EQ(canvas.calls.size(), 3u);
    CDPoint2DArray out;
    triangle.GetPolygon(out, EToleranceKind::Coarse, ELengthUnit::Inches, false);
    ExpectPoints(out, {{0, 0}, {1, 0}, {1, 1}, {0, 0}});
    // Nothing but the parts is tested: 0.05 off the last part is a hit, 0.2 off it is not.
    EXPECT_TRUE(triangle.HitTest({0.5, 0.45}));
    EXPECT_FALSE(triangle.HitTest({0.5, 0.3}));
}

// ---- hit tests ------------------------------------------------------------------------------

struct CHitCase
{
    // Becomes the last part of the test's name, so it must be unique within the suite and made of
    // letters and digits.
    std::string name;
    bool filled;
    CDPoint2D p;
    bool hit;
};

// Runs one point per case against the closed Corner contour, with only the fill flag varying, so a
// failure names the rule that broke.
class PathSequenceHit : public testing::TestWithParam<CHitCase>
{};

TEST_P(PathSequenceHit, HitTest)
{
    const CHitCase& c = GetParam();
    EXPECT_EQ(Corner(true, c.filled).HitTest(c.p), c.hit);
}

// The closing line is the diagonal y = x and has a much tighter tolerance than the parts. The
// point (0.5, 0.505) is about 0.0035 from it and hits, (0.5, 0.52) is about 0.014 away and misses,
// yet (0.5, 0.09) still hits the bottom part from 0.09. A filled contour tests its inside instead:
// (0.5, -0.05) misses although it is only 0.05 from that same part.
INSTANTIATE_TEST_SUITE_P(
    Corner, PathSequenceHit,
    testing::Values(CHitCase{"ClosingLineWithinItsTolerance", false, {0.5, 0.505}, true},
                    CHitCase{"ClosingLineBeyondItsTolerance", false, {0.5, 0.52}, false},
                    CHitCase{"NearAPart", false, {0.5, 0.09}, true},
                    CHitCase{"UnfilledInsideMisses", false, {0.8, 0.3}, false},
                    CHitCase{"FilledInside", true, {0.9, 0.2}, true},
                    CHitCase{"FilledOutside", true, {0.2, 0.9}, false},
                    CHitCase{"FilledNearTheOutsideOfAPartMisses", true, {0.5, -0.05}, false}),
    [](const testing::TestParamInfo<CHitCase>& testCase) { return testCase.param.name; });

// ---- identity and copies --------------------------------------------------------------------

// A pick near the drawn lines finds the closing line of a closed path only; an open one ends
// where its last part ends.
TEST(PathSequence, OnlyAClosedPathIsNearItsClosingLine)
{
    CScopedTestServices services;
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "closed" : "open");
        const CDPathSequence path = Corner(closed, false);
        const CDPrimative2D& shape = path;
        EXPECT_TRUE(shape.IsNearEdges({1.02, 0.5}, 0.05, ELengthUnit::Inches));
        // The point is about 0.014 from the diagonal, inside the 0.05 passed in, but some 0.5 from
        // both parts, so only the closing line can make it near. HitTest misses this same point
        // because it applies its own tolerance.
        EXPECT_EQ(shape.IsNearEdges({0.5, 0.52}, 0.05, ELengthUnit::Inches), closed);
        EXPECT_FALSE(shape.IsNearEdges({0.5, 0.3}, 0.05, ELengthUnit::Inches));
    }
}

TEST(PathSequence, EqualityComparesThePartsNotTheFlattening)
{
    // A curve that the coarse and the fine tolerance flatten differently.
    const PathParts parts{std::make_shared<CDCubicSpline>(CDPoint2D(0, 0), CDPoint2D(0, 1),
                                                          CDPoint2D(2, 1), CDPoint2D(2, 0)),
                          Line({2, 0}, {0, 0})};
    const CDPathSequence coarse(parts, EToleranceKind::Coarse, ELengthUnit::Inches, true, false);
    const CDPathSequence fine(parts, EToleranceKind::Fine, ELengthUnit::Inches, true, false);
    // Guards the premise: if both tolerances gave equally many points, the equality check after it
    // would prove little.
    EXPECT_NE(coarse.GetSequence().GetPoints().size(), fine.GetSequence().GetPoints().size());
    EXPECT_TRUE(coarse.IsEqual(fine));

    // From here one thing differs at a time: the fill flag, the closed flag, the number of parts,
    // their order, and finally the kind of shape.
    EXPECT_FALSE(coarse.IsEqual(
        CDPathSequence(parts, EToleranceKind::Coarse, ELengthUnit::Inches, true, true)));
    EXPECT_FALSE(coarse.IsEqual(
        CDPathSequence(parts, EToleranceKind::Coarse, ELengthUnit::Inches, false, false)));
    EXPECT_FALSE(coarse.IsEqual(CDPathSequence(PathParts{parts[0]}, EToleranceKind::Coarse,
                                               ELengthUnit::Inches, true, false)));
    EXPECT_FALSE(coarse.IsEqual(CDPathSequence(
        PathParts{parts[1], parts[0]}, EToleranceKind::Coarse, ELengthUnit::Inches, true, false)));
    EXPECT_FALSE(coarse.IsEqual(coarse.GetSequence()));
}

TEST(PathSequence, CopiesOwnTheirParts)
{
    const CDPathSequence original = Corner(true, false);
    CDPathSequence copy(original);
    EXPECT_TRUE(copy.IsEqual(original));
    copy.Translate(CDDelta2D(1, 0));
    EXPECT_FALSE(copy.IsEqual(original));
    CDPoint2DArray out;
    original.GetPolygon(out, EToleranceKind::Coarse, ELengthUnit::Inches, false);
    ExpectPoints(out, {{0, 0}, {1, 0}, {1, 1}, {0, 0}});

    CDPathSequence assigned;
    assigned = original;
    // Had the assignment shared its parts, mirroring would have carried the original's line away
    // from (1, 0.5), and the two hit tests below would fail.
    assigned.Mirror(EMirrorAxis::Horizontal, {0, 0});
    EXPECT_TRUE(original.HitTest({1, 0.5}));
    EXPECT_FALSE(original.HitTest({1, -0.5}));

    const std::unique_ptr<CDPrimative2D> clone = original.Clone();
    EXPECT_TRUE(clone->IsEqual(original));
    clone->Translate(CDDelta2D(0, 5));
    // The clone's bottom line now runs from (0, 5) to (1, 5), while the original must stay where
    // it was.
    EXPECT_TRUE(clone->HitTest({0.5, 5}));
    EXPECT_FALSE(original.HitTest({0.5, 5}));

    CDPathSequence viaCopy;
    viaCopy.Copy(original);
    EXPECT_TRUE(viaCopy.IsEqual(original));
    // Equality of paths looks at the parts, so the flattened sequence needs a check of its own to
    // show that Copy carried it over.
    EXPECT_TRUE(viaCopy.GetSequence().IsEqual(original.GetSequence()));
}

TEST(PathSequence, CopyOfAnotherKindIsAProgrammingError)
{
    CDPathSequence path = Corner(true, false);
    EXPECT_DEBUG_DEATH(path.Copy(CDLine2D({0, 0}, {1, 1})), "only copy another path sequence");
#ifdef NDEBUG
    // A refused copy leaves the target's parts and flags as they were.
    EXPECT_TRUE(path.IsEqual(Corner(true, false)));
#endif
}

// ---- placement and bounds -------------------------------------------------------------------

TEST(PathSequence, TransformsMoveThePartsAndTheContourTogether)
{
    CDPathSequence path = Corner(true, true);
    path.Translate(CDDelta2D(10, 20));
    ExpectPoints(path.GetSequence().GetPoints(), {{10, 20}, {11, 20}, {11, 21}});
    EXPECT_TRUE(path.HitTest({10.9, 20.2}));
    CDPoint2DArray out;
    path.GetPolygon(out, EToleranceKind::Coarse, ELengthUnit::Inches, false);
    ExpectPoints(out, {{10, 20}, {11, 20}, {11, 21}, {10, 20}});

    // Scaling works about the origin, so it doubles the position along with the size: (11, 21)
    // becomes (22, 42). The polygon is flattened anew from the parts, and its agreement with the
    // stored sequence shows that both were moved.
    path.Transform(Scale(2));
    ExpectPoints(path.GetSequence().GetPoints(), {{20, 40}, {22, 40}, {22, 42}});
    out.clear();
    path.GetPolygon(out, EToleranceKind::Coarse, ELengthUnit::Inches, false);
    ExpectPoints(out, {{20, 40}, {22, 40}, {22, 42}, {20, 40}});

    CDPathSequence turned = Corner(false, false);
    turned.Rotate(RotationMatrix(std::numbers::pi, {0, 0}));
    const CDAxisAlignedRect box = turned.GetAxisAlignedRect();
    // Half a turn takes the corner to (0, 0), (-1, 0), (-1, -1). The sine of the floating-point pi
    // is not exactly zero, hence the small margin.
    EXPECT_NEAR(box.GetCenter().x, -0.5, 1e-12);
    EXPECT_NEAR(box.GetCenter().y, -0.5, 1e-12);
    EXPECT_TRUE(turned.HitTest({-1, -0.5}));
}

TEST(PathSequence, BoundsComeFromTheFlattenedContour)
{
    // An arch 0.75 high whose control points reach 1: the bounds follow the curve's points.
    const CDPathSequence path(
        PathParts{std::make_shared<CDCubicSpline>(CDPoint2D(0, 0), CDPoint2D(0, 1), CDPoint2D(2, 1),
                                                  CDPoint2D(2, 0))},
        EToleranceKind::Fine, ELengthUnit::Inches, true, true);
    const CDPoint2DArray& points = path.GetSequence().GetPoints();
    const CDAxisAlignedRect box = path.GetAxisAlignedRect();
    EXPECT_EQ(box, CDAxisAlignedRect(points));
    EXPECT_EQ(box.GetWidth(), 2.0);
    // Halfway along the curve y is (3 * 1 + 3 * 1) / 8 = 0.75. The margin allows for flattened
    // points that do not land exactly on the top, whereas the width comes from the end points and
    // is exact.
    EXPECT_NEAR(box.GetHeight(), 0.75, 0.001);

    CDPoint2DArray corners, expected;
    path.GetBoundingRect().GetCorners(corners);
    CDBoundingRect(points).GetCorners(expected);
    ExpectPoints(corners, expected);
}

// ---- unsupported operations -----------------------------------------------------------------

TEST(PathSequence, IsNotStoredAsXml)
{
    CDPathSequence path = Corner(true, false);
    CXmlMarkup xml;
    ASSERT_TRUE(xml.SetDocument("<Root><CDPathSequenceData/></Root>"));
    ASSERT_TRUE(xml.FindElement("Root"));
    EXPECT_DEBUG_DEATH((void)path.LoadXML(xml), "not stored as XML");
    EXPECT_DEBUG_DEATH((void)path.SaveXML(xml), "not stored as XML");
#ifdef NDEBUG
    // Under NDEBUG both calls report a plain error, without messages, and must leave the document
    // and the position in it untouched.
    const CResultWMessages loaded = path.LoadXML(xml);
    EXPECT_EQ(loaded, CResult::Error);
    EXPECT_FALSE(loaded.HasMessages());
    EXPECT_EQ(path.SaveXML(xml), CResult::Error);
    // The navigator was not moved: the child is still found from the start.
    EXPECT_TRUE(xml.FindChildElement("CDPathSequenceData"));
    EXPECT_EQ(xml.GetDocument(), "<Root>\n\t<CDPathSequenceData />\n</Root>\n");
#endif
    std::vector<CDCubicSpline> splines;
    EXPECT_DEBUG_DEATH(path.ToCubicSplines(splines), "no cubic spline form");
    // Under NDEBUG the call really ran on this vector, so this shows that it added nothing.
    EXPECT_TRUE(splines.empty());
}

}  // namespace
