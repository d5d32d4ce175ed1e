// Shared helpers of the line-cut tests: contours built from points, the segments of a cut as
// readable records, and point comparisons with a tolerance.
#pragma once

#include "cuts/linecut.h"
#include "geometry/arc2d.h"
#include "geometry/cubicspline.h"
#include "geometry/line2d.h"
#include "support/testservices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace LINE_CUT_TEST {

// A contour of straight lines through the points, in order; closed with SetClosed when asked.
inline std::unique_ptr<CLineCut> MakePolyline(std::initializer_list<CDPoint2D> points,
                                              bool closed = false)
{
    auto cut = std::make_unique<CLineCut>();
    const std::vector<CDPoint2D> corners(points);
    for (std::size_t i = 1; i < corners.size(); ++i)
        EXPECT_TRUE(cut->AddSegment(CDLine2D(corners[i - 1], corners[i]), false, false));
    if (closed) cut->SetClosed(true);
    return cut;
}

// A straight spline from a to b (handles at the thirds) with both smooth flags as given.
inline CDCubicSpline StraightSpline(const CDPoint2D& a, const CDPoint2D& b, bool smoothStart,
                                    bool smoothEnd)
{
    const CDPoint2D step = (b - a) * (1.0 / 3.0);
    return {a, a + step, a + step * 2.0, b, smoothStart, smoothEnd};
}

// One segment as the tests compare it: kind letter ('L' line, 'A' arc, 'S' spline) and ends.
struct CSegmentRecord
{
    char kind = '?';
    CDPoint2D start;
    CDPoint2D end;
};

inline std::ostream& operator<<(std::ostream& out, const CSegmentRecord& record)
{
    return out << record.kind << "(" << record.start.GetX() << ", " << record.start.GetY() << ")-("
               << record.end.GetX() << ", " << record.end.GetY() << ")";
}

inline std::vector<CSegmentRecord> Records(const CLineCut& cut)
{
    std::vector<CSegmentRecord> records;
    for (const auto& segment : cut.GetSegments()) {
        CSegmentRecord record;
        if (dynamic_cast<const CDLine2D*>(segment.get()) != nullptr)
            record.kind = 'L';
        else if (dynamic_cast<const CDArc2D*>(segment.get()) != nullptr)
            record.kind = 'A';
        else if (dynamic_cast<const CDCubicSpline*>(segment.get()) != nullptr)
            record.kind = 'S';
        CLineCut::GetSegmentStartPoint(record.start, segment.get());
        CLineCut::GetSegmentEndPoint(record.end, segment.get());
        records.push_back(record);
    }
    return records;
}

inline bool Near(const CDPoint2D& a, const CDPoint2D& b, double tolerance = 1e-9)
{
    return a.IsNear(b, tolerance);
}

// The segments of the cut are of the kinds and run between the points given, in order.
inline void ExpectRecords(const CLineCut& cut, const std::vector<CSegmentRecord>& expected,
                          double tolerance = 1e-9)
{
    const std::vector<CSegmentRecord> actual = Records(cut);
    ASSERT_EQ(actual.size(), expected.size()) << testing::PrintToString(actual);
    for (std::size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE("segment " + std::to_string(i));
        EXPECT_EQ(actual[i].kind, expected[i].kind);
        EXPECT_TRUE(Near(actual[i].start, expected[i].start, tolerance)) << actual[i];
        EXPECT_TRUE(Near(actual[i].end, expected[i].end, tolerance)) << actual[i];
    }
}

// Every segment starts exactly where the one before it ends.
inline void ExpectConnected(const CLineCut& cut)
{
    const std::vector<CSegmentRecord> records = Records(cut);
    for (std::size_t i = 1; i < records.size(); ++i)
        EXPECT_TRUE(records[i].start == records[i - 1].end) << "joint " << i;
}

// Whether the handles on both sides of a joint lie on one line through it, pointing apart.
inline bool IsSmoothJoint(const CDPoint2D& incomingHandle, const CDPoint2D& joint,
                          const CDPoint2D& outgoingHandle)
{
    const CDPoint2D in = incomingHandle - joint;
    const CDPoint2D out = outgoingHandle - joint;
    return std::fabs(in.CrossProduct(out)) < 1e-9 && in.DotProduct(out) < 0.0;
}

// A fixture that gives each test the default services back afterwards.
class CLineCutTest : public testing::Test
{
  protected:
    CScopedTestServices m_services;
};

}  // namespace LINE_CUT_TEST
