// Memory running out inside the clipper, which catches std::bad_alloc itself and answers only
// that it failed, comes out of every operation built on it as std::bad_alloc: never as a false or
// an empty answer that a caller would take for a shape of which nothing remains.
#include "geometry/booleanops.h"
#include "geometry/polygonfixtures.h"
#include "toolpath/allocationcount.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <new>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace polygonfixtures;

enum class EAnswer
{
    Whole,
    Failed,
    OutOfMemory,
};

void PrintTo(EAnswer answer, std::ostream* os)
{
    *os << (answer == EAnswer::Whole    ? "its whole result"
            : answer == EAnswer::Failed ? "a failure"
                                        : "memory running out");
}

// The answer of an operation that says whether it gave its whole result.
EAnswer Answer(const std::function<bool()>& operation)
{
    try {
        return operation() ? EAnswer::Whole : EAnswer::Failed;
    } catch (const std::bad_alloc&) {
        return EAnswer::OutOfMemory;
    }
}

// A ring of count disks of radius 1 whose centres lie 0.2 apart: each overlaps nine others on
// either side, and the union is one band.
CPolygonObjectsArray DiskRing(int count)
{
    CPolygonObjectsArray disks;
    const double radius = 0.2 * count / (2.0 * std::numbers::pi);
    for (int i = 0; i < count; ++i) {
        const double angle = 2.0 * std::numbers::pi * i / count;
        disks.push_back(
            Polygon(Disk({radius * std::cos(angle), radius * std::sin(angle)}, 1.0, 48)));
    }
    return disks;
}

TEST(ClipperMemory, RunningOutInsideTheClipperIsThrown)
{
    const CPolygonObjectsArray disk = {Polygon(Disk({0, 0}, 5, 64))};
    const CPolygonObjectsArray shifted = {Polygon(Disk({3, 1}, 5, 64))};
    const CPolygonObjectsArray ring = DiskRing(80);
    const CDPolygonWithHoles figureEight =
        Polygon(CDPoint2DArray(std::vector<CDPoint2D>{{2, 1}, {2, -1}, {-2, 1}, {-2, -1}}));
    const CDPolygonWithHoles plate = Polygon(Square(0, 0, 10), {Reversed(Square(4, 4, 2))});
    const CDPoint2DArray star = Disk({0, 0}, 5, 12);
    const auto boolean = [](int operation, const CPolygonObjectsArray& first,
                            const CPolygonObjectsArray& second) {
        return [=] {
            CPolygonObjectsArray result;
            return CBooleanOps().Execute(operation, first, second, result, true) && !result.empty();
        };
    };
    const struct
    {
        std::string name;
        std::function<bool()> operation;
    } cases[] = {
        {"Add", boolean(CBooleanOps::OPERATION_ADD, disk, shifted)},
        {"Subtract", boolean(CBooleanOps::OPERATION_SUBTRACT, disk, shifted)},
        {"Intersect", boolean(CBooleanOps::OPERATION_INTERSECTION, disk, shifted)},
        {"AddManyOverlapping", boolean(CBooleanOps::OPERATION_ADD, ring, {})},
        {"SubtractManyOverlapping",
         boolean(CBooleanOps::OPERATION_SUBTRACT, {Polygon(Square(-20, -20, 40))}, ring)},
        {"MakeSimple",
         [&] {
             CPolygonObjectsArray pieces;
             return figureEight.MakeSimple(pieces, false) && pieces.size() == 2;
         }},
        {"OffsetPolygonWithHoles",
         [&] {
             CPolygonObjectsArray out;
             return plate.Offset(out, 0.5, false, 0.01, true);
         }},
        {"OffsetRing",
         [&] {
             std::vector<CDPoint2DArray> rings;
             return star.OffsetPolygon(rings, 0.5, true, 0.01);
         }},
        {"SplitSelfCrossingRing",
         [&] {
             std::vector<CDPoint2DArray> pieces;
             return figureEight.GetOuter().GetPoints().SplitIntoSimplePolygons(pieces, true, 1);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Answer(c.operation), EAnswer::Whole);
        // About two hundred failure points spread over what the operation holds at its peak.
        std::size_t peak = 0;
        {
            const CAllocationCount count;
            static_cast<void>(c.operation());
            peak = count.GetPeak();
        }
        const std::size_t shortages = RunOutAtEveryStep(
            peak / 200 + 1, 400, [&] { return Answer(c.operation); },
            [](EAnswer answer, bool failed) {
                EXPECT_EQ(answer, failed ? EAnswer::OutOfMemory : EAnswer::Whole);
            });
        EXPECT_GT(shortages, 0U);
        EXPECT_LT(shortages, 400U);
    }
}

}  // namespace
