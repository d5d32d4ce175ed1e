// The measured walk must answer every distance exactly as the sequence's own walk does: the same
// edge, the same remainder and the same point, bit for bit, in both directions. The distances
// are chosen where the two could part: the ends and their tolerances, every vertex and the
// doubles on either side of it, the laps of a closed sequence and values that are not numbers.
#include "geometry/pointsequence.h"
#include "geometry/pointsequencewalk.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kEnd = CDPointSequence::END_TOLERANCE;

struct CWalkSequence
{
    std::string name;
    std::vector<CDPoint2D> points;
};

void PrintTo(const CWalkSequence& sequence, std::ostream* out)
{
    *out << sequence.name;
}

// Shapes whose walks have something to get wrong: zero-length edges (equal running lengths),
// a point within the point tolerance of the last (the neighbour found behind the walk), lengths
// that are not exact in binary, a loop shorter than the point tolerance, points that are not
// numbers, and too few points to walk.
const std::vector<CWalkSequence>& Sequences()
{
    static const std::vector<CWalkSequence> sequences = {
        {"Corner", {{0, 0}, {10, 0}, {10, 10}}},
        {"TwoPoints", {{1, 1}, {4, 5}}},
        {"RepeatedPoints", {{0, 0}, {0, 0}, {5, 0}, {5, 0}, {5, 5}, {0, 5}, {0, 5}}},
        {"ShortLastEdge", {{0, 0}, {10, 0}, {10, 0.0005}}},
        {"ThirdsAndRoots", {{0, 0}, {1.0 / 3.0, 0.1}, {0.7, std::sqrt(2.0)}, {-0.3, 2.2}}},
        {"TinyLoop", {{0, 0}, {0.0002, 0}, {0.0002, 0.0002}}},
        {"NotANumber", {{0, 0}, {2, 0}, {kNaN, 1}, {3, 3}, {0, 3}}},
        {"Infinite", {{0, 0}, {2, 0}, {kInf, 1}, {3, 3}}},
        {"OnePoint", {{3, 4}}},
        {"NoPoints", {}},
    };
    return sequences;
}

// The running lengths of both walks as a caller would add them up, to aim distances at the
// vertices; the answers themselves come from the sequence.
std::vector<double> VertexDistances(const CDPointSequence& sequence)
{
    const std::vector<CDPoint2D> points(sequence.GetPoints().begin(), sequence.GetPoints().end());
    const std::size_t count = points.size();
    std::vector<double> distances;
    if (count < 2) return distances;
    const std::size_t edges = sequence.IsClosed() ? count : count - 1;
    double forward = 0.0;
    double backward = 0.0;
    for (std::size_t n = 0; n < edges; ++n) {
        forward += points[n].GetDistance(points[(n + 1) % count]);
        const std::size_t j = edges - n;
        backward += points[j % count].GetDistance(points[j - 1]);
        distances.push_back(forward);
        distances.push_back(backward);
    }
    return distances;
}

// Every distance worth asking of a sequence: fixed ones, and each vertex distance with the
// doubles beside it, just inside and outside the end tolerance of it, and some laps further.
std::vector<double> DistancesFor(const CDPointSequence& sequence)
{
    std::vector<double> distances = {-1.0,
                                     -0.0,
                                     0.0,
                                     kEnd / 2,
                                     std::nextafter(kEnd, 0.0),
                                     kEnd,
                                     std::nextafter(kEnd, 1.0),
                                     0.5,
                                     3.0,
                                     1e15,
                                     1e300,
                                     kNaN,
                                     kInf,
                                     -kInf};
    for (const double vertex : VertexDistances(sequence)) {
        for (const double near :
             {vertex, std::nextafter(vertex, -kInf), std::nextafter(vertex, kInf),
              vertex - kEnd / 2, vertex + kEnd / 2, vertex - 1.5 * kEnd, vertex + 1.5 * kEnd,
              vertex * 3.0, vertex * 7.0 + 0.25})
            distances.push_back(near);
    }
    return distances;
}

std::uint64_t Bits(double value)
{
    return std::bit_cast<std::uint64_t>(value);
}

// The sequence's walk and the measured walk agree on distance, going forward or from the end.
void ExpectSameAnswers(const CDPointSequence& sequence, const CDPointSequenceWalk& walk,
                       double distance, bool fromEnd)
{
    SCOPED_TRACE(testing::Message() << "distance " << distance << (fromEnd ? " from the end" : ""));
    double walked = distance;
    double searched = distance;
    const int walkedEdge = sequence.GetSegmentAtDistance(walked, fromEnd);
    EXPECT_EQ(walk.GetSegmentAtDistance(searched, fromEnd), walkedEdge);
    EXPECT_EQ(Bits(searched), Bits(walked)) << searched << " vs " << walked;

    CDPoint2D walkedPoint(9, 9);
    CDPoint2D searchedPoint(7, 7);
    const bool walkedFound = sequence.GetPointAtDistance(distance, fromEnd, walkedPoint);
    EXPECT_EQ(walk.GetPointAtDistance(distance, fromEnd, searchedPoint), walkedFound);
    EXPECT_EQ(Bits(searchedPoint.x), Bits(walkedPoint.x));
    EXPECT_EQ(Bits(searchedPoint.y), Bits(walkedPoint.y));
}

class MeasuredWalk : public testing::TestWithParam<CWalkSequence>
{};

TEST_P(MeasuredWalk, AnswersAsTheSequenceDoes)
{
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "closed" : "open");
        const CDPointSequence sequence(GetParam().points, closed, false);
        const CDPointSequenceWalk walk(sequence);
        for (const double distance : DistancesFor(sequence))
            for (const bool fromEnd : {false, true})
                ExpectSameAnswers(sequence, walk, distance, fromEnd);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, MeasuredWalk, testing::ValuesIn(Sequences()),
                         [](const testing::TestParamInfo<CWalkSequence>& shape) {
                             return shape.param.name;
                         });

// Ends and vertices with known answers, so that agreeing with the sequence is agreeing with
// something: forward a vertex starts the next edge, backward it still belongs to the edge that
// reaches it, and a distance within the end tolerance past an open end is the end.
TEST(MeasuredWalkCases, FindsTheEdgeAndTheRemainder)
{
    struct CCase
    {
        const char* name;
        bool closed;
        double distance;
        bool fromEnd;
        int edge;
        double remainder;
    };
    const CCase cases[] = {
        {"StartForward", false, 0.0, false, 0, 0.0},
        {"StartBackwardOpen", false, kEnd / 2, true, 2, 0.0},
        {"StartBackwardClosed", true, kEnd / 2, true, 0, 0.0},
        {"VertexForward", false, 10.0, false, 1, 0.0},
        {"VertexBackward", false, 10.0, true, 2, 10.0},
        {"OpenEndWithinTolerance", false, 20.0 + kEnd / 2, false, 2, 0.0},
        {"OpenEndWithinToleranceBackward", false, 20.0 + kEnd / 2, true, 0, 0.0},
        {"OpenEndBeyondTolerance", false, 20.0 + 2 * kEnd, false, -1, 0.0},
        {"ClosingEdgeForward", true, 25.0, false, 2, 5.0},
        {"ClosingEdgeBackward", true, 3.0, true, 0, 3.0},
        {"SecondLap", true, 20.0 + 10.0 * std::sqrt(2.0) + 12.0, false, 1, 2.0},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CDPointSequence corner(std::vector<CDPoint2D>{{0, 0}, {10, 0}, {10, 10}}, c.closed,
                                     false);
        const CDPointSequenceWalk walk(corner);
        double distance = c.distance;
        EXPECT_EQ(walk.GetSegmentAtDistance(distance, c.fromEnd), c.edge);
        if (c.edge >= 0) {
            EXPECT_NEAR(distance, c.remainder, 1e-9);
        }
    }
}

// Seeded random polylines, some with repeated points, asked at random distances and at their
// vertices: the two walks never part.
TEST(MeasuredWalkCases, RandomSequencesAgree)
{
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> coordinate(-50.0, 50.0);
        std::uniform_int_distribution<int> size(2, 60);
        std::vector<CDPoint2D> points;
        const int count = size(random);
        for (int i = 0; i < count; ++i) {
            if (!points.empty() && random() % 5 == 0) {
                points.push_back(points.back());
                continue;
            }
            const double x = coordinate(random);
            const double y = coordinate(random);
            points.emplace_back(x, y);
        }
        for (const bool closed : {false, true}) {
            const CDPointSequence sequence(points, closed, false);
            const CDPointSequenceWalk walk(sequence);
            const double length = sequence.GetLength();
            std::uniform_real_distribution<double> along(-0.1 * length, 2.5 * length);
            std::vector<double> distances = VertexDistances(sequence);
            for (int i = 0; i < 100; ++i)
                distances.push_back(along(random));
            for (const double distance : distances)
                for (const bool fromEnd : {false, true})
                    ExpectSameAnswers(sequence, walk, distance, fromEnd);
            if (HasFailure()) return;
        }
    }
}

}  // namespace
