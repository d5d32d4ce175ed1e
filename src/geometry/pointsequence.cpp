#include "geometry/pointsequence.h"

#include "core/xmlmarkup.h"
#include "geometry/cubicspline.h"
#include "geometry/line2d.h"
#include "geometry/matrix3dslow.h"
#include "geometry/transforms.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <limits>

namespace {

std::size_t Index(int i)
{
    return static_cast<std::size_t>(i);
}

}  // namespace

// ---- construction and access --------------------------------------------------------------

CDPointSequence::CDPointSequence(const CADPoint2DPointers& newPoints, bool closed, bool filled)
{
    Set(newPoints, closed, filled);
}

CDPointSequence::CDPointSequence(const std::vector<CDPoint2D>& newPoints, bool closed, bool filled)
{
    Set(newPoints, closed, filled);
}

CDPointSequence::CDPointSequence(const CDPrimative2D& other)
{
    Copy(other);
}

void CDPointSequence::SetClosedFilled(bool closed, bool filled)
{
    assert((closed || !filled) && "a filled sequence must be closed");
    Closed = closed;
    Filled = filled;
}

void CDPointSequence::Set(const CADPoint2DPointers& newPoints, bool closed, bool filled)
{
    points.clear();
    points.reserve(newPoints.size());
    for (const CDPoint2D* point : newPoints) {
        assert(point != nullptr && "a null point in a point list");
        if (point != nullptr) points.push_back(*point);
    }
    SetClosedFilled(closed, filled);
}

void CDPointSequence::Set(const std::vector<CDPoint2D>& newPoints, bool closed, bool filled)
{
    if (&newPoints != &points) points.assign(newPoints.begin(), newPoints.end());
    SetClosedFilled(closed, filled);
}

void CDPointSequence::Append(const std::vector<CDPoint2D>& more)
{
    if (more.empty()) return;
    // Appending a sequence's own points to it works on a copy of them.
    if (&more == &points) {
        const std::vector<CDPoint2D> copy(more);
        Append(copy);
        return;
    }
    if (!points.empty() && points.back().IsNear(more.front(), POINT_TOLERANCE)) {
        if (more.size() > 1) points.Append(more, 1);
        return;
    }
    points.Append(more);
}

// ---- edges --------------------------------------------------------------------------------

int CDPointSequence::GetEdgeCount() const
{
    const int count = static_cast<int>(points.size());
    if (count == 0) return 0;
    return Closed ? count : count - 1;
}

double CDPointSequence::GetEdgeLength(int i) const
{
    const int count = static_cast<int>(points.size());
    return points[Index(i)].GetDistance(points[Index((i + 1) % count)]);
}

int CDPointSequence::FindClosestEdge(const CDPoint2D& p, CDPoint2D& closest) const
{
    const int count = static_cast<int>(points.size());
    // A single point of an open sequence is the zero-length edge from it to itself.
    const int edges = std::max(GetEdgeCount(), 1);
    int best = 0;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (int i = 0; i < edges; ++i) {
        const CDLine2D edge(points[Index(i)], points[Index((i + 1) % count)]);
        const double d = edge.GetDistanceSquared(p);
        // Strictly smaller only, so the first of equally near edges wins.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }

    const CDPoint2D& s = points[Index(best)];
    const CDPoint2D& e = points[Index((best + 1) % count)];
    const double length = s.GetDistance(e);
    if (!(length >= POINT_TOLERANCE)) {
        closest = s;
        return best;
    }
    const double t = (p - s).DotProduct(e - s) / (length * length);
    if (t < 0.0)
        closest = s;
    else if (t > 1.0)
        closest = e;
    else
        closest = s + (e - s) * t;
    return best;
}

// ---- measuring along the sequence ---------------------------------------------------------

CDPoint2D CDPointSequence::GetClosestPoint(const CDPoint2D& p) const
{
    assert(!points.empty() && "the closest point of an empty sequence");
    if (points.empty()) return {};
    CDPoint2D closest;
    (void)FindClosestEdge(p, closest);
    return closest;
}

double CDPointSequence::GetDistanceAlong(const CDPoint2D& p, bool fromEnd) const
{
    assert(!points.empty() && "the distance along an empty sequence");
    if (points.empty()) return 0.0;
    const int count = static_cast<int>(points.size());
    CDPoint2D closest;
    const int k = FindClosestEdge(p, closest);
    double along = 0.0;
    if (!fromEnd) {
        for (int i = 0; i < k; ++i)
            along += GetEdgeLength(i);
        return along + points[Index(k)].GetDistance(closest);
    }
    // Summed in the order the backward walk meets the edges, so that walking this distance
    // back lands on the same point.
    for (int i = GetEdgeCount() - 1; i > k; --i)
        along += GetEdgeLength(i);
    return along + points[Index((k + 1) % count)].GetDistance(closest);
}

int CDPointSequence::GetSegmentAtDistance(double& distance, bool fromEnd) const
{
    const int count = static_cast<int>(points.size());
    const int edges = GetEdgeCount();
    // One pass along the walk. Forward an edge holds the distance when its end lies strictly
    // beyond it; backward when its end reaches it.
    const auto walk = [&](double& remaining, double& total) {
        double sum = 0.0;
        if (!fromEnd) {
            for (int i = 0; i < edges; ++i) {
                const double next = sum + GetEdgeLength(i);
                if (next > remaining) {
                    remaining -= sum;
                    return i;
                }
                sum = next;
            }
        } else {
            for (int j = edges; j >= 1; --j) {
                const double next =
                    sum + points[Index(j % count)].GetDistance(points[Index(j - 1)]);
                if (next >= remaining) {
                    remaining -= sum;
                    return j % count;
                }
                sum = next;
            }
        }
        total = sum;
        return -1;
    };
    return PlaceOnWalk(distance, fromEnd, walk);
}

int CDPointSequence::GetNeighbourIndex(int index, bool backward, bool& swapped) const
{
    swapped = false;
    const int count = static_cast<int>(points.size());
    assert(index >= 0 && index < count && "neighbour of an index outside the sequence");
    if (index < 0 || index >= count) return -1;

    const CDPoint2D& from = points[Index(index)];
    const int step = backward ? -1 : 1;
    if (Closed) {
        for (int n = 1; n < count; ++n) {
            const int i = ((index + step * n) % count + count) % count;
            if (!points[Index(i)].IsNear(from, POINT_TOLERANCE)) return i;
        }
        return -1;
    }
    for (int i = index + step; i >= 0 && i < count; i += step)
        if (!points[Index(i)].IsNear(from, POINT_TOLERANCE)) return i;
    // Nothing ahead on an open sequence: the direction is taken from behind.
    swapped = true;
    for (int i = index - step; i >= 0 && i < count; i -= step)
        if (!points[Index(i)].IsNear(from, POINT_TOLERANCE)) return i;
    return -1;
}

bool CDPointSequence::GetPointAtDistance(double distance, bool fromEnd, CDPoint2D& at) const
{
    at = CDPoint2D();
    double remaining = distance;
    const int i = GetSegmentAtDistance(remaining, fromEnd);
    return i >= 0 && PointOnEdge(i, remaining, fromEnd, at);
}

bool CDPointSequence::PointOnEdge(int i, double remaining, bool fromEnd, CDPoint2D& at) const
{
    if (remaining < END_TOLERANCE) {
        at = points[Index(i)];
        return true;
    }
    bool swapped = false;
    const int j = GetNeighbourIndex(i, fromEnd, swapped);
    if (j < 0) return false;
    if (swapped) {
        // Every point after points[i] lies within POINT_TOLERANCE of it, so the remainder lies
        // on the short edge that leaves points[i] in the walking direction: measure along that
        // edge itself (the neighbour found behind would put the point back along the walk).
        const int next = fromEnd ? i - 1 : i + 1;
        const CDPoint2D& s = points[Index(i)];
        const CDPoint2D& e = points[Index(next)];
        at = s + (e - s) * (remaining / s.GetDistance(e));
        return true;
    }
    const CDPoint2D& s = points[Index(i)];
    const CDPoint2D& e = points[Index(j)];
    at = s + (e - s) * (remaining / s.GetDistance(e));
    return true;
}

void CDPointSequence::GetPointAtDistanceOrStart(double distance, bool fromEnd, CDPoint2D& at) const
{
    at = CDPoint2D();
    if (points.empty()) return;
    if (GetPointAtDistance(distance, fromEnd, at)) return;
    at = fromEnd ? points.back() : points.front();
}

// ---- the primitive interface --------------------------------------------------------------

void CDPointSequence::Copy(const CDPrimative2D& other)
{
    const auto* sequence = dynamic_cast<const CDPointSequence*>(&other);
    assert(sequence != nullptr && "a point sequence can only copy another point sequence");
    if (sequence == nullptr || sequence == this) return;
    points = sequence->points;
    Closed = sequence->Closed;
    Filled = sequence->Filled;
}

std::unique_ptr<CDPrimative2D> CDPointSequence::Clone() const
{
    return std::make_unique<CDPointSequence>(*this);
}

void CDPointSequence::ToCubicSplines(std::vector<CDCubicSpline>& /*splines*/) const
{
    assert(false && "a point sequence has no direct cubic spline form");
}

bool CDPointSequence::Draw(CCanvas* canvas, const CCanvasPen& pen, const CMatrix3DSlow& view) const
{
    assert(canvas != nullptr && "drawing without a canvas");
    if (canvas == nullptr) return false;
    if (points.empty()) return true;

    std::vector<CDPoint2D> device;
    device.reserve(points.size() + 1);
    device.assign(points.begin(), points.end());
    if (Closed) device.push_back(points.front());
    view.TransformArray(device);

    std::vector<CCanvasPoint> pixels;
    pixels.reserve(device.size());
    for (const CDPoint2D& p : device)
        pixels.push_back(p.ToCPoint());
    return canvas->DrawLines(pen, pixels);
}

void CDPointSequence::Rotate(const CMatrix3DSlow& m)
{
    m.TransformPoints(points);
}

void CDPointSequence::Mirror(EMirrorAxis axis, const CDPoint2D& about)
{
    assert(IsMirrorAxis(axis) && "unknown mirror axis");
    if (!IsMirrorAxis(axis)) return;
    for (CDPoint2D& p : points)
        p.Mirror(axis, about);
}

void CDPointSequence::GetPolygon(CDPoint2DArray& out, EToleranceKind /*toleranceKind*/,
                                 ELengthUnit /*units*/, bool append) const
{
    if (points.empty()) return;
    if (&out == &points) {
        // Flattening a sequence into its own points works from a copy of them.
        const CDPointSequence copy(*this);
        copy.GetPolygon(out, EToleranceKind::Coarse, ELengthUnit::Inches, append);
        return;
    }
    if (!append)
        out.assign(points.begin(), points.end());
    else if (!out.empty() && out.back().IsNear(points.front(), POINT_TOLERANCE))
        out.Append(points, 1);
    else
        out.Append(points);
    if (Closed && !(points.front() == points.back())) out.push_back(points.front());
}

CDAxisAlignedRect CDPointSequence::GetAxisAlignedRect() const
{
    return CDAxisAlignedRect(points);
}

CDBoundingRect CDPointSequence::GetBoundingRect() const
{
    return CDBoundingRect(points);
}

void CDPointSequence::Transform(const CMatrix3DSlow& m)
{
    if (points.empty()) return;
    m.TransformPoints(points);
}

bool CDPointSequence::IsNearEdges(const CDPoint2D& p, double within, ELengthUnit units) const
{
    return IsNearFlattenedLine(p, within, units, Closed);
}

bool CDPointSequence::IsEqual(const CDPrimative2D& other) const
{
    if (&other == this) return true;
    const auto* sequence = dynamic_cast<const CDPointSequence*>(&other);
    if (sequence == nullptr) return false;
    return sequence->Closed == Closed && sequence->Filled == Filled &&
           sequence->points.size() == points.size() &&
           std::equal(points.begin(), points.end(), sequence->points.begin());
}

CDPointSequence& CDPointSequence::Translate(const CDDelta2D& d)
{
    for (CDPoint2D& p : points)
        p.Translate(d);
    return *this;
}

// ---- XML ----------------------------------------------------------------------------------

CResultWMessages CDPointSequence::SaveXML(CXmlMarkup& xml) const
{
    CResultWMessages result;
    result &= xml.AddElement(DATA_TAG);
    result &= xml.SetAttribute(XML_NAME::VERSION, 1);
    if (result.Failed()) return result;
    const int count = static_cast<int>(points.size());
    result &= xml.SetAttribute("Closed", Closed ? 1 : 0);
    result &= xml.SetAttribute("Filled", Filled ? 1 : 0);
    result &= xml.SetAttribute("Count", count);
    if (!xml.EnterElement()) {
        result &= false;
        return result;
    }
    result &= xml.AddElement("Points");
    result &= xml.SetAttribute("Count", count);
    if (xml.EnterElement()) {
        for (const CDPoint2D& p : points)
            result &= p.SaveXML(xml);
        result &= xml.LeaveElement();
    } else {
        result &= false;
    }
    result &= xml.LeaveElement();
    return result;
}

bool CDPointSequence::IsWithinFileLimits() const
{
    return std::all_of(points.begin(), points.end(),
                       [](const CDPoint2D& point) { return point.IsWithinFileLimits(); });
}

CResultWMessages CDPointSequence::LoadXML(CXmlMarkup& xml)
{
    CResultWMessages result;
    points.clear();
    // No rewind first: successive sequences of a list read in file order.
    if (!xml.FindChildElement(DATA_TAG)) {
        result &= false;
        return result;
    }

    // Each flag is taken from its attribute, so an open sequence read into a default (closed)
    // object comes back open. An absent attribute keeps the flag; one that is not a number
    // keeps it and makes the result an error.
    const auto readFlag = [&](const char* name, bool& flag) {
        if (xml.GetChildAttribute(name).empty()) return;
        int value = 0;
        if (xml.ReadChildAttributeInt(name, value))
            flag = value != 0;
        else
            result &= false;
    };
    bool closed = Closed;
    bool filled = Filled;
    readFlag("Closed", closed);
    readFlag("Filled", filled);
    if (filled && !closed) {
        // A filled area needs a closed boundary: the pair from the file cannot be taken as it
        // is, so the sequence is read as an open line.
        filled = false;
        result &= false;
    }
    Closed = closed;
    Filled = filled;
    // The outer "Count" only repeats the inner one; nothing depends on it.

    if (!xml.EnterElement()) {
        result &= false;
        return result;
    }
    if (xml.FindChildElement("Points") && xml.EnterElement()) {
        // The count in the file says how many points to expect, but never sizes anything:
        // the points are read while elements are there, so a huge or negative count costs
        // nothing and a short list is an error.
        int expected = 0;
        if (!xml.ReadAttributeInt("Count", expected) || expected < 0) {
            // Without a count that can be taken there is nothing to check the list against.
            expected = 0;
            result &= false;
        }
        xml.ResetChildPosition();
        int read = 0;
        while (read < expected) {
            CDPoint2D p;
            const CResultWMessages pointResult = p.LoadXML(xml);
            result &= pointResult;
            if (pointResult.Failed()) break;
            points.push_back(p);
            ++read;
        }
        if (read < expected) result &= false;
        result &= xml.LeaveElement();
    } else {
        result &= false;
    }
    result &= xml.LeaveElement();
    return result;
}

// ---- the path interface -------------------------------------------------------------------

bool CDPointSequence::Split(const CDPoint2D& /*at*/,
                            std::vector<std::shared_ptr<CDPath2D>>& /*pieces*/) const
{
    assert(false && "a point sequence cannot be split");
    return false;
}

bool CDPointSequence::GetTangentAngle(double distance, bool fromEnd, double& angle) const
{
    double remaining = distance;
    int i = GetSegmentAtDistance(remaining, fromEnd);
    if (i < 0) return false;
    bool swapped = false;
    int j = GetNeighbourIndex(i, fromEnd, swapped);
    if (j < 0) return false;
    // A neighbour found behind the walk points backwards: turn the pair round so the angle
    // still follows the walk.
    if (swapped) std::swap(i, j);
    const CDPoint2D& a = points[Index(i)];
    const CDPoint2D& b = points[Index(j)];
    angle = std::atan2(b.y - a.y, b.x - a.x);
    return true;
}

double CDPointSequence::GetDistanceSquared(const CDPoint2D& p) const
{
    if (points.empty()) return std::numeric_limits<double>::max();
    if (points.size() == 1) return p.GetDistanceSquared(points.front());
    const int count = static_cast<int>(points.size());
    const int edges = GetEdgeCount();
    double best = std::numeric_limits<double>::infinity();
    for (int i = 0; i < edges; ++i) {
        const CDLine2D edge(points[Index(i)], points[Index((i + 1) % count)]);
        best = std::min(best, edge.GetDistanceSquared(p));
    }
    return best;
}

bool CDPointSequence::IsWithinDistance(const CDPoint2D& p, double distance) const
{
    if (points.empty()) return false;
    if (points.size() == 1) return p == points.front();

    int count = static_cast<int>(points.size());
    if (Filled) {
        assert(Closed && "a filled sequence must be closed");
        // Even-odd crossings of a ray toward +x; a closing duplicate is left out so it does not
        // add an edge of zero length.
        if (points.front().IsNear(points.back(), CLOSING_DUPLICATE_TOLERANCE)) --count;
        bool inside = false;
        for (int j = 0; j < count; ++j) {
            const CDPoint2D& a = points[Index(j)];
            const CDPoint2D& b = points[Index((j + 1) % count)];
            if ((a.y <= p.y && b.y > p.y) || (b.y <= p.y && a.y > p.y)) {
                const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
                if (x > p.x) inside = !inside;
            }
        }
        return inside;
    }

    const double limit = distance * distance;
    const int edges = GetEdgeCount();
    for (int i = 0; i < edges; ++i) {
        const CDLine2D edge(points[Index(i)], points[Index((i + 1) % count)]);
        if (edge.GetDistanceSquared(p) < limit) return true;
    }
    return false;
}

double CDPointSequence::GetLength() const
{
    if (points.size() < 2) return 0.0;
    double length = 0.0;
    const int edges = GetEdgeCount();
    for (int i = 0; i < edges; ++i)
        length += GetEdgeLength(i);
    return length;
}

void CDPointSequence::Reverse()
{
    std::reverse(points.begin(), points.end());
}
