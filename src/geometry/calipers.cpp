#include "geometry/calipers.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace {

// Points closer than this (after sorting) are one hull point.
constexpr double kDuplicateDistance = 0.001;
// Two points closer than this make the one-point square.
constexpr double kSinglePointDistance = 0.0001;
// The inverse length given to edges too short to measure: the largest single-precision value
// divided by 10^4, so a zero-length edge yields zero cosines instead of NaN.
constexpr double kInverseLengthCap = 3.4028235832468283e34;

bool IsUsable(const CDPoint2D* p)
{
    return p != nullptr && std::isfinite(p->x) && std::isfinite(p->y);
}

// The sort and near-duplicate removal, for arrays of pointers to changeable or to fixed points.
template <class TPointer>
void SortAndRemoveDuplicates(std::vector<TPointer>& points)
{
    std::erase_if(points, [](TPointer p) { return !IsUsable(p); });
    std::sort(points.begin(), points.end(),
              [](TPointer a, TPointer b) { return ComparePointsXY(*a, *b) < 0; });
    std::size_t kept = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (kept > 0 && points[i]->IsNear(*points[kept - 1], kDuplicateDistance)) continue;
        points[kept++] = points[i];
    }
    points.resize(kept);
}

// The monotone-chain hull of points, which it replaces.
template <class TPointer>
void MakeHull(std::vector<TPointer>& points)
{
    SortAndRemoveDuplicates(points);
    const std::vector<TPointer> p(std::move(points));
    points.clear();
    const std::size_t n = p.size();
    if (n <= 2) {
        points = p;
        return;
    }

    // The run of points on the smallest x (minmin to minmax) and on the largest (maxmin to
    // maxmax); within a run the points are sorted by y.
    const std::size_t minmin = 0;
    std::size_t minmax = 0;
    while (minmax + 1 < n && p[minmax + 1]->x == p[0]->x)
        ++minmax;
    if (minmax == n - 1) {
        points = {p[0], p[n - 1]};
        return;
    }
    const std::size_t maxmax = n - 1;
    std::size_t maxmin = n - 1;
    while (maxmin > 0 && p[maxmin - 1]->x == p[n - 1]->x)
        --maxmin;

    std::vector<TPointer>& stack = points;
    stack.reserve(n + 1);
    // Pops the top while it does not make a strict left turn towards q, keeping `floor` points.
    const auto pushTurningLeft = [&stack](TPointer q, std::size_t floor) {
        while (stack.size() > floor &&
               q->IsLeft(*stack[stack.size() - 2], *stack[stack.size() - 1]) <= 0)
            stack.pop_back();
        stack.push_back(q);
    };

    // Lower chain: only points strictly below the line from the lowest-left to the lowest-right
    // point can be on it.
    stack.push_back(p[minmin]);
    for (std::size_t i = minmax + 1; i < maxmin; ++i) {
        if (p[i]->IsLeft(*p[minmin], *p[maxmin]) >= 0) continue;
        pushTurningLeft(p[i], 1);
    }
    pushTurningLeft(p[maxmin], 1);
    if (maxmax != maxmin) stack.push_back(p[maxmax]);
    const std::size_t lowerCount = stack.size();

    // Upper chain, right to left: only points strictly above the line from the highest-right to
    // the highest-left point.
    for (std::size_t i = maxmin - 1; i > minmax; --i) {
        if (p[i]->IsLeft(*p[maxmax], *p[minmax]) >= 0) continue;
        pushTurningLeft(p[i], lowerCount);
    }
    pushTurningLeft(p[minmax], lowerCount);
    if (minmax != minmin) stack.push_back(p[minmin]);

    // The chain ends on the point it started from.
    assert(stack.back()->IsNear(*stack.front(), kDuplicateDistance) && "hull does not close");
    stack.pop_back();
}

// Caliper sweep over a counter-clockwise hull of at least two points: the corners of the
// rectangle of least area.
std::array<CDPoint2D, 4> SweepCalipers(const std::vector<const CDPoint2D*>& hull)
{
    const std::size_t n = hull.size();
    struct CEdge
    {
        double dx;
        double dy;
        double inverseLength;
    };
    std::vector<CEdge> edges(n);
    for (std::size_t i = 0; i < n; ++i) {
        const CDPoint2D& from = *hull[i];
        const CDPoint2D& to = *hull[(i + 1) % n];
        CEdge& e = edges[i];
        e.dx = to.x - from.x;
        e.dy = to.y - from.y;
        e.inverseLength = 1.0 / std::sqrt(e.dx * e.dx + e.dy * e.dy);
        if (!(e.inverseLength <= kInverseLengthCap)) e.inverseLength = kInverseLengthCap;
    }

    // Extreme vertices; on ties the lowest index.
    std::size_t minY = 0, maxX = 0, maxY = 0, minX = 0;
    for (std::size_t i = 1; i < n; ++i) {
        if (hull[i]->y < hull[minY]->y) minY = i;
        if (hull[i]->x > hull[maxX]->x) maxX = i;
        if (hull[i]->y > hull[maxY]->y) maxY = i;
        if (hull[i]->x < hull[minX]->x) minX = i;
    }
    // Caliper k points along the direction turned by k quarter turns from (cos, sin).
    std::array<std::size_t, 4> caliper = {minY, maxX, maxY, minX};
    double cosine = 1.0;
    double sine = 0.0;

    double bestArea = std::numeric_limits<double>::max();
    double bestCos = 1.0, bestSin = 0.0, bestWidth = 0.0, bestHeight = 0.0;
    std::size_t bestLeft = caliper[3], bestBottom = caliper[0];

    for (std::size_t step = 0; step < n; ++step) {
        const std::array<CDPoint2D, 4> directions = {
            CDPoint2D(cosine, sine), CDPoint2D(-sine, cosine), CDPoint2D(-cosine, -sine),
            CDPoint2D(sine, -cosine)};
        // The caliper whose next edge needs the smallest turn; ties go to the lower caliper.
        std::size_t picked = 0;
        double bestCosine = -std::numeric_limits<double>::infinity();
        for (std::size_t k = 0; k < 4; ++k) {
            const CEdge& e = edges[caliper[k]];
            const double c = (directions[k].x * e.dx + directions[k].y * e.dy) * e.inverseLength;
            if (c > bestCosine) {
                bestCosine = c;
                picked = k;
            }
        }
        const CEdge& e = edges[caliper[picked]];
        const double ux = e.dx * e.inverseLength;
        const double uy = e.dy * e.inverseLength;
        switch (picked) {
        case 0:
            cosine = ux;
            sine = uy;
            break;
        case 1:
            cosine = uy;
            sine = -ux;
            break;
        case 2:
            cosine = -ux;
            sine = -uy;
            break;
        default:
            cosine = -uy;
            sine = ux;
            break;
        }
        caliper[picked] = (caliper[picked] + 1) % n;

        const CDPoint2D across = *hull[caliper[1]] - *hull[caliper[3]];
        const CDPoint2D up = *hull[caliper[2]] - *hull[caliper[0]];
        const double width = across.x * cosine + across.y * sine;
        const double height = -up.x * sine + up.y * cosine;
        const double area = width * height;
        // A later equal area wins.
        if (area <= bestArea) {
            bestArea = area;
            bestCos = cosine;
            bestSin = sine;
            bestWidth = width;
            bestHeight = height;
            bestLeft = caliper[3];
            bestBottom = caliper[0];
        }
    }

    // The corner X on the left caliper's line (X·u = a) and the bottom caliper's line (X·v = b).
    const CDPoint2D u(bestCos, bestSin);
    const CDPoint2D v(-bestSin, bestCos);
    const double a = hull[bestLeft]->DotProduct(u);
    const double b = hull[bestBottom]->DotProduct(v);
    const double d = bestCos * bestCos + bestSin * bestSin;
    const CDPoint2D corner((bestCos * a - bestSin * b) / d, (bestCos * b + bestSin * a) / d);
    const CDPoint2D alongWidth = u * bestWidth;
    const CDPoint2D alongHeight = v * bestHeight;
    return {corner + alongWidth, corner, corner + alongHeight, corner + alongWidth + alongHeight};
}

// The square of half-size h around p, counter-clockwise from its top-left corner.
CDBoundingRect SquareAround(const CDPoint2D& p, double h)
{
    return {CDPoint2D(p.x - h, p.y + h), CDPoint2D(p.x - h, p.y - h), CDPoint2D(p.x + h, p.y - h),
            CDPoint2D(p.x + h, p.y + h)};
}

}  // namespace

int ComparePointsXY(const CDPoint2D& a, const CDPoint2D& b)
{
    if (a.x < b.x) return -1;
    if (a.x > b.x) return 1;
    if (a.y < b.y) return -1;
    if (a.y > b.y) return 1;
    return 0;
}

void SortPointsRemoveDuplicates(CADPoint2DPointers& points)
{
    SortAndRemoveDuplicates<CDPoint2D*>(points);
}

int ConvexHull(const CADPoint2DPointers& in, CADPoint2DPointers& out)
{
    std::vector<CDPoint2D*> hull(in.begin(), in.end());
    MakeHull(hull);
    out.assign(hull.begin(), hull.end());
    return static_cast<int>(out.size());
}

CDBoundingRect CRotatingCalipers::GetMinimumAreaRect(const CADPoint2DPointers& points, double h)
{
    return MinimumAreaRect(std::vector<const CDPoint2D*>(points.begin(), points.end()), h);
}

CDBoundingRect CRotatingCalipers::GetMinimumAreaRect(const CDPoint2DArray& points, double h)
{
    std::vector<const CDPoint2D*> pointers;
    pointers.reserve(points.size());
    for (const CDPoint2D& p : points)
        pointers.push_back(&p);
    return MinimumAreaRect(std::move(pointers), h);
}

void CRotatingCalipers::RunCalipers(const CADPoint2DPointers& hull, int mode, CDBoundingRect* out)
{
    assert(out != nullptr && "the sweep needs a rectangle to fill");
    assert(mode == MODE_MINIMUM_AREA && "unknown caliper mode");
    std::vector<const CDPoint2D*> usable;
    usable.reserve(hull.size());
    for (const CDPoint2D* p : hull)
        if (IsUsable(p)) usable.push_back(p);
    assert(usable.size() == hull.size() && usable.size() >= 2 && "the sweep needs a hull");
    if (out == nullptr || mode != MODE_MINIMUM_AREA || usable.size() < 2) return;
    out->m_corners = SweepCalipers(usable);
}

CDBoundingRect CRotatingCalipers::MinimumAreaRect(std::vector<const CDPoint2D*> points, double h)
{
    std::erase_if(points, [](const CDPoint2D* p) { return !IsUsable(p); });
    switch (points.size()) {
    case 0:
        return {};
    case 1:
        return SquareAround(*points[0], h);
    case 2: {
        const CDPoint2D& a = *points[0];
        const CDPoint2D& b = *points[1];
        if (a.IsNear(b, kSinglePointDistance)) return SquareAround(a, h);
        // Axis-aligned, reaching h/2 beyond the points on every side.
        return {(a + b) * 0.5, std::fabs(b.x - a.x) + h, std::fabs(b.y - a.y) + h};
    }
    default:
        break;
    }
    MakeHull(points);
    // Points that collapse onto one or two hull points take the small-set rules above.
    if (points.size() <= 2) return MinimumAreaRect(std::move(points), h);
    CDBoundingRect rect;
    rect.m_corners = SweepCalipers(points);
    return rect;
}
