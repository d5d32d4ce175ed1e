#include "geometry/cubicspline.h"

#include "core/applicationservices.h"
#include "core/canvas.h"
#include "core/xmlmarkup.h"
#include "geometry/matrix3dslow.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <utility>

namespace {

// ---------------------------------------------------------------------------------------------
// Nearest point: the published nearest-point-on-curve method of a 1990 graphics reference.
// The condition (B(t) − p)·B′(t) = 0 is a degree-5 polynomial, written in Bezier form with the
// parameter as x and the coefficient as y; its roots are isolated by recursive subdivision.

constexpr int kFormDegree = 5;
// Subdivision stops at this depth; an interval of 2^-64 is as good as a root.
constexpr int kMaxRootDepth = 64;
// A control polygon this close to its chord (in the method's own measure) is flat.
constexpr double kRootFlatness = 0x1p-65;
// A degree-5 polynomial has at most five real roots; the list leaves room for roots reported
// twice by neighbouring intervals and bounds the search if rounding noise fakes more.
constexpr int kMaxRoots = 16;

// A control point of the Bezier form: x is the parameter, y the coefficient.
struct CFormPoint
{
    double x = 0.0;
    double y = 0.0;
};

using CForm = std::array<CFormPoint, kFormDegree + 1>;

struct CRootList
{
    std::array<double, kMaxRoots> t{};
    int count = 0;

    [[nodiscard]] bool IsFull() const { return count >= kMaxRoots; }
    void Add(double root)
    {
        if (!IsFull()) t[static_cast<std::size_t>(count++)] = root;
    }
};

// Products of binomial coefficients C(2, j)·C(3, i) / C(5, i + j) that weight the dot products
// of the derivative's and the curve's control vectors.
constexpr double kFormWeights[3][4] = {
    {1.0, 0.6, 0.3, 0.1},
    {0.4, 0.6, 0.6, 0.4},
    {0.1, 0.3, 0.6, 1.0},
};

CForm ConvertToBezierForm(std::span<const CDPoint2D, 4> v, const CDPoint2D& p)
{
    CDPoint2D c[4];
    for (std::size_t i = 0; i < 4; ++i)
        c[i] = v[i] - p;
    CDPoint2D d[3];
    for (std::size_t i = 0; i < 3; ++i)
        d[i] = (v[i + 1] - v[i]) * 3.0;
    double cd[3][4];
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t column = 0; column < 4; ++column)
            cd[row][column] = d[row].DotProduct(c[column]);
    }

    CForm w;
    for (int k = 0; k <= kFormDegree; ++k)
        w[static_cast<std::size_t>(k)] = {static_cast<double>(k) / kFormDegree, 0.0};
    for (int k = 0; k <= kFormDegree; ++k) {
        const int lowest = std::max(0, k - 2);
        const int highest = std::min(k, 3);
        for (int i = lowest; i <= highest; ++i) {
            const auto j = static_cast<std::size_t>(k - i);
            const auto column = static_cast<std::size_t>(i);
            w[static_cast<std::size_t>(k)].y += cd[j][column] * kFormWeights[j][column];
        }
    }
    return w;
}

// Sign changes along the coefficients; zero counts as positive.
int CrossingCount(const CForm& w)
{
    int crossings = 0;
    bool positive = w[0].y >= 0.0;
    for (std::size_t i = 1; i < w.size(); ++i) {
        const bool nextPositive = w[i].y >= 0.0;
        if (nextPositive != positive) ++crossings;
        positive = nextPositive;
    }
    return crossings;
}

bool ControlPolygonFlatEnough(const CForm& w)
{
    const CFormPoint& first = w.front();
    const CFormPoint& last = w.back();
    const double a = first.y - last.y;
    const double b = last.x - first.x;
    const double c = first.x * last.y - last.x * first.y;
    const double abSquared = a * a + b * b;

    double above = 0.0;
    double below = 0.0;
    for (std::size_t i = 1; i + 1 < w.size(); ++i) {
        const double s = a * w[i].x + b * w[i].y + c;
        double distance = s * s / abSquared;
        if (s < 0.0) distance = -distance;
        if (distance > above) above = distance;
        if (distance < below) below = distance;
    }

    // Where the lines parallel to the chord through the farthest points meet y = 0.
    const double inverse = 1.0 / -a;
    const double intercept1 = (c + above) * inverse;
    const double intercept2 = (c + below) * inverse;
    const double error = 0.5 * std::fabs(intercept1 - intercept2);
    return error < kRootFlatness;
}

// The parameter where the chord of the form crosses y = 0.
double ComputeXIntercept(const CForm& w)
{
    const double xnm = w.back().x - w.front().x;
    const double ynm = w.back().y - w.front().y;
    const double det = -ynm;
    const double inverse = det == 0.0 ? 999999.0 : 1.0 / det;
    return (xnm * w.front().y - ynm * w.front().x) * inverse;
}

// de Casteljau's construction at t = 0.5: the forms of the two halves.
void SplitForm(const CForm& w, CForm& left, CForm& right)
{
    CForm row = w;
    left[0] = row[0];
    right[kFormDegree] = row[kFormDegree];
    for (int level = 1; level <= kFormDegree; ++level) {
        for (int i = 0; i + level <= kFormDegree; ++i) {
            auto& point = row[static_cast<std::size_t>(i)];
            const auto& next = row[static_cast<std::size_t>(i + 1)];
            point = {0.5 * point.x + 0.5 * next.x, 0.5 * point.y + 0.5 * next.y};
        }
        left[static_cast<std::size_t>(level)] = row[0];
        right[static_cast<std::size_t>(kFormDegree - level)] =
            row[static_cast<std::size_t>(kFormDegree - level)];
    }
}

// Appends the roots in increasing order of parameter. The depth limit bounds the recursion also
// where several roots crowd one interval.
void FindRoots(const CForm& w, int depth, CRootList& roots)
{
    if (roots.IsFull()) return;
    const int crossings = CrossingCount(w);
    if (crossings == 0) return;
    if (depth >= kMaxRootDepth) {
        roots.Add((w.front().x + w.back().x) / 2.0);
        return;
    }
    if (crossings == 1 && ControlPolygonFlatEnough(w)) {
        roots.Add(ComputeXIntercept(w));
        return;
    }
    CForm left;
    CForm right;
    SplitForm(w, left, right);
    FindRoots(left, depth + 1, roots);
    FindRoots(right, depth + 1, roots);
}

// The midpoint, computed so that it cannot overflow for any finite coordinates.
CDPoint2D Mid(const CDPoint2D& a, const CDPoint2D& b)
{
    return {0.5 * a.x + 0.5 * b.x, 0.5 * a.y + 0.5 * b.y};
}

// ---------------------------------------------------------------------------------------------
// Flattening: the adaptive recursive subdivision published with a well-known anti-aliasing
// rasteriser, without its angle and cusp criteria. A piece is flat when its control points lie
// within the tolerance of its chord; the point appended for it is the middle of the control
// polygon.

// Subdivision levels 0 to 32 split; deeper pieces end the recursion.
constexpr int kMaxFlattenLevel = 32;
// Control points farther from the chord than this (times the chord length) count as off it.
constexpr double kCollinearityEpsilon = 1e-30;
// A piece at the recursion limit whose ends lie this close adds no point.
constexpr double kLimitJoinDistance = 0.0001;
// Finite but enormous coordinates overflow the flatness measures and would make every piece
// split down to the level limit (2^33 pieces). No genuine outline needs more than a small
// fraction of this many subdivision steps, so the count bounds the work and the memory.
constexpr long kMaxFlattenSteps = 1L << 21;

double FlattenToleranceSquared(EToleranceKind toleranceKind)
{
    switch (toleranceKind) {
    case EToleranceKind::Fine:
        return 2.5e-05;
    case EToleranceKind::Machine:
        return 4e-06;
    default:
        assert(toleranceKind == EToleranceKind::Coarse && "unknown tolerance kind");
        return 0.0001;
    }
}

class CFlattener
{
  public:
    CFlattener(std::vector<CDPoint2D>& out, double toleranceSquared)
        : m_out(out),
          m_toleranceSquared(toleranceSquared)
    {}

    void Subdivide(const CDPoint2D& p1, const CDPoint2D& p2, const CDPoint2D& p3,
                   const CDPoint2D& p4, int level)
    {
        if (++m_steps > kMaxFlattenSteps) return;
        if (level > kMaxFlattenLevel) {
            if (!p1.IsNear(p4, kLimitJoinDistance)) m_out.push_back(Mid(p1, p4));
            return;
        }

        const CDPoint2D p12 = Mid(p1, p2);
        const CDPoint2D p23 = Mid(p2, p3);
        const CDPoint2D p34 = Mid(p3, p4);
        const CDPoint2D p123 = Mid(p12, p23);
        const CDPoint2D p234 = Mid(p23, p34);
        const CDPoint2D p1234 = Mid(p123, p234);

        if (IsFlat(p1, p2, p3, p4, p23)) return;

        Subdivide(p1, p12, p123, p1234, level + 1);
        Subdivide(p1234, p234, p34, p4, level + 1);
    }

  private:
    // True when the piece is flat enough; the point that stands for it is then appended.
    bool IsFlat(const CDPoint2D& p1, const CDPoint2D& p2, const CDPoint2D& p3, const CDPoint2D& p4,
                const CDPoint2D& p23)
    {
        const double dx = p4.x - p1.x;
        const double dy = p4.y - p1.y;
        double d2 = std::fabs((p2.x - p4.x) * dy - (p2.y - p4.y) * dx);
        double d3 = std::fabs((p3.x - p4.x) * dy - (p3.y - p4.y) * dx);
        const double chordSquared = dx * dx + dy * dy;

        const int collinearity = 2 * static_cast<int>(d2 > kCollinearityEpsilon) +
                                 static_cast<int>(d3 > kCollinearityEpsilon);
        switch (collinearity) {
        case 0: {
            // Both controls on the chord's line, or the ends coincide.
            if (chordSquared == 0.0) {
                d2 = p1.GetDistanceSquared(p2);
                d3 = p4.GetDistanceSquared(p3);
            } else {
                d2 = ((p2.x - p1.x) * dx + (p2.y - p1.y) * dy) / chordSquared;
                d3 = ((p3.x - p1.x) * dx + (p3.y - p1.y) * dy) / chordSquared;
                // Both controls inside the chord: the chord itself is the piece.
                if (d2 > 0.0 && d2 < 1.0 && d3 > 0.0 && d3 < 1.0) return true;
                d2 = DistanceAlongChordSquared(p2, p1, p4, dx, dy, d2);
                d3 = DistanceAlongChordSquared(p3, p1, p4, dx, dy, d3);
            }
            if (d2 > d3) {
                if (d2 < m_toleranceSquared) {
                    m_out.push_back(p2);
                    return true;
                }
            } else if (d3 < m_toleranceSquared) {
                m_out.push_back(p3);
                return true;
            }
            return false;
        }
        case 1:
            return AppendWhen(d3 * d3 <= m_toleranceSquared * chordSquared, p23);
        case 2:
            return AppendWhen(d2 * d2 <= m_toleranceSquared * chordSquared, p23);
        default:
            return AppendWhen((d2 + d3) * (d2 + d3) <= m_toleranceSquared * chordSquared, p23);
        }
    }

    // Squared distance of a control point on the chord's line from the chord, given its
    // position along the chord (0 at p1, 1 at p4).
    static double DistanceAlongChordSquared(const CDPoint2D& control, const CDPoint2D& p1,
                                            const CDPoint2D& p4, double dx, double dy, double along)
    {
        if (along <= 0.0) return control.GetDistanceSquared(p1);
        if (along >= 1.0) return control.GetDistanceSquared(p4);
        return control.GetDistanceSquared(CDPoint2D(p1.x + along * dx, p1.y + along * dy));
    }

    bool AppendWhen(bool flat, const CDPoint2D& p)
    {
        if (flat) m_out.push_back(p);
        return flat;
    }

    std::vector<CDPoint2D>& m_out;
    double m_toleranceSquared;
    long m_steps = 0;
};

// A spline's end points are joined only when they lie this close.
constexpr double kJoinDistance = 0.001;
// Distances below this at the ends of a path count as the end.
constexpr double kEndDistance = 0.00001;
// The tangent is measured over this much curve before and after the point.
constexpr double kTangentStep = 0.001;

const char* const kPointNames[4] = {"Start", "ControlOne", "ControlTwo", "End"};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction, points and flags

CDCubicSpline::CDCubicSpline(const CDPoint2D& start, const CDPoint2D& controlOne,
                             const CDPoint2D& controlTwo, const CDPoint2D& end, bool smoothStart,
                             bool smoothEnd)
    : m_points{start, controlOne, controlTwo, end},
      m_smoothStart(smoothStart),
      m_smoothEnd(smoothEnd)
{}

CDCubicSpline::CDCubicSpline(const CDPrimative2D& other)
{
    Copy(other);
}

void CDCubicSpline::SetPoints(const CDPoint2D& start, const CDPoint2D& controlOne,
                              const CDPoint2D& controlTwo, const CDPoint2D& end)
{
    m_points = {start, controlOne, controlTwo, end};
}

void CDCubicSpline::ClearSmooth()
{
    m_smoothStart = false;
    m_smoothEnd = false;
}

void CDCubicSpline::SetSmoothAt(int index, bool smooth)
{
    assert((index == 0 || index == 3) && "a spline's smooth flags sit at index 0 and 3");
    if (index == 0)
        m_smoothStart = smooth;
    else
        m_smoothEnd = smooth;
}

bool CDCubicSpline::IsSmoothAt(int index) const
{
    return index == 0 ? m_smoothStart : m_smoothEnd;
}

bool CDCubicSpline::HasFinitePoints() const
{
    for (const CDPoint2D& p : m_points) {
        if (!p.IsFinite()) return false;
    }
    return true;
}

CDPoint2D CDCubicSpline::PointAt(double t) const
{
    // de Casteljau's construction: exact at both ends.
    std::array<CDPoint2D, 4> row = m_points;
    const double s = 1.0 - t;
    for (std::size_t level = 1; level < 4; ++level) {
        for (std::size_t i = 0; i + level < 4; ++i)
            row[i] = CDPoint2D(s * row[i].x + t * row[i + 1].x, s * row[i].y + t * row[i + 1].y);
    }
    return row[0];
}

// ---------------------------------------------------------------------------------------------
// Editing the joints

void CDCubicSpline::MoveEndPoint(const CDPoint2D& to, bool atStart)
{
    if (atStart) {
        m_points[1] += to - m_points[0];
        m_points[0] = to;
    } else {
        m_points[2] += to - m_points[3];
        m_points[3] = to;
    }
}

void CDCubicSpline::AlignToNeighbour(const CDCubicSpline& other, bool atEnd)
{
    if (atEnd) {
        const double length = m_points[2].GetDistance(m_points[3]);
        CDPoint2D direction = other.m_points[0] - other.m_points[1];
        direction.Normalize();
        m_points[2] = m_points[3] + direction * length;
    } else {
        const double length = m_points[1].GetDistance(m_points[0]);
        CDPoint2D direction = other.m_points[3] - other.m_points[2];
        direction.Normalize();
        m_points[1] = m_points[0] + direction * length;
    }
}

void CDCubicSpline::SmoothJoin(CDCubicSpline& next, int mode)
{
    const CDPoint2D joint = Mid(m_points[3], next.m_points[0]);
    // Both handles point backward, against the direction of travel, when the joint is smooth.
    const CDPoint2D handleIn = m_points[2] - joint;
    const CDPoint2D handleOut = joint - next.m_points[1];
    const bool thisDegenerate = m_points[2].IsNear(joint, kJoinDistance);
    const bool nextDegenerate = next.m_points[1].IsNear(joint, kJoinDistance);
    if (thisDegenerate && nextDegenerate) return;

    const double inLength = std::sqrt(handleIn.DotProduct(handleIn));
    const double outLength = std::sqrt(handleOut.DotProduct(handleOut));
    switch (mode) {
    case 0: {
        if (thisDegenerate) return;
        CDPoint2D direction = handleIn;
        direction.Normalize();
        next.m_points[1] = joint - direction * outLength;
        break;
    }
    case 1: {
        if (nextDegenerate) return;
        CDPoint2D direction = handleOut;
        direction.Normalize();
        m_points[2] = joint + direction * inLength;
        break;
    }
    default: {
        assert(mode == 2 && "smooth join mode must be 0, 1 or 2");
        CDPoint2D direction = (handleIn + handleOut) * 0.5;
        if (direction == CDPoint2D(0.0, 0.0)) direction = handleIn;
        direction.Normalize();
        next.m_points[1] = joint - direction * outLength;
        m_points[2] = joint + direction * inLength;
        break;
    }
    }
}

// ---------------------------------------------------------------------------------------------
// Curve queries

double CDCubicSpline::GetClosestParameter(const CDPoint2D& p) const
{
    if (!HasFinitePoints() || !p.IsFinite()) return 0.0;

    CRootList roots;
    FindRoots(ConvertToBezierForm(m_points, p), 0, roots);

    double best = p.GetDistanceSquared(m_points[0]);
    double t = 0.0;
    for (int i = 0; i < roots.count; ++i) {
        const double root = roots.t[static_cast<std::size_t>(i)];
        const double distance = p.GetDistanceSquared(PointAt(root));
        if (distance < best) {
            best = distance;
            t = root;
        }
    }
    if (p.GetDistanceSquared(m_points[3]) < best) t = 1.0;
    return t;
}

void CDCubicSpline::FlattenInto(std::vector<CDPoint2D>& out, EToleranceKind toleranceKind) const
{
    const double toleranceSquared = FlattenToleranceSquared(toleranceKind);
    out.push_back(m_points[0]);
    // Comparisons with values that are not numbers all fail, which would split every piece to
    // the level limit: such a curve is only its two ends.
    if (HasFinitePoints()) {
        CFlattener flattener(out, toleranceSquared);
        flattener.Subdivide(m_points[0], m_points[1], m_points[2], m_points[3], 0);
    }
    out.push_back(m_points[3]);
}

void CDCubicSpline::Flatten(CDPoint2DArray& out, EToleranceKind toleranceKind) const
{
    FlattenInto(out, toleranceKind);
}

// ---------------------------------------------------------------------------------------------
// The primitive interface

void CDCubicSpline::Copy(const CDPrimative2D& other)
{
    if (&other == this) return;
    if (const auto* spline = dynamic_cast<const CDCubicSpline*>(&other)) {
        m_points = spline->m_points;
        m_smoothStart = spline->m_smoothStart;
        m_smoothEnd = spline->m_smoothEnd;
    }
}

std::unique_ptr<CDPrimative2D> CDCubicSpline::Clone() const
{
    return std::make_unique<CDCubicSpline>(*this);
}

void CDCubicSpline::ToCubicSplines(std::vector<CDCubicSpline>& splines) const
{
    // Appends like every other primitive, so contours of several segments collect into one array.
    splines.push_back(*this);
}

bool CDCubicSpline::Draw(CCanvas* canvas, const CCanvasPen& pen, const CMatrix3DSlow& view) const
{
    assert(canvas != nullptr && "drawing without a canvas");
    if (canvas == nullptr) return false;
    std::array<CDPoint2D, 4> device = m_points;
    view.TransformPoints(device);
    std::vector<CCanvasPoint> pixels;
    pixels.reserve(device.size());
    for (const CDPoint2D& p : device)
        pixels.push_back(TruncateToCanvasPoint(p));
    // What the surface answers does not matter to the caller.
    canvas->DrawBeziers(pen, pixels);
    return true;
}

void CDCubicSpline::Rotate(const CMatrix3DSlow& m)
{
    m.TransformPoints(m_points);
}

void CDCubicSpline::Transform(const CMatrix3DSlow& m)
{
    m.TransformPoints(m_points);
}

void CDCubicSpline::Mirror(EMirrorAxis axis, const CDPoint2D& about)
{
    assert(IsMirrorAxis(axis) && "unknown mirror axis");
    if (!IsMirrorAxis(axis)) return;
    for (CDPoint2D& p : m_points)
        p.Mirror(axis, about);
}

CDPrimative2D& CDCubicSpline::Translate(const CDDelta2D& d)
{
    for (CDPoint2D& p : m_points)
        p.Translate(d);
    return *this;
}

bool CDCubicSpline::IsEqual(const CDPrimative2D& other) const
{
    if (&other == this) return true;
    const auto* spline = dynamic_cast<const CDCubicSpline*>(&other);
    return spline != nullptr && spline->m_points == m_points;
}

void CDCubicSpline::GetPolygon(CDPoint2DArray& out, EToleranceKind toleranceKind, ELengthUnit units,
                               bool append) const
{
    if (!append) {
        assert(out.empty() && "a fresh outline goes into an empty array");
        out.clear();
        out.reserve(FLATTEN_GROW_STEP);
    }

    if (toleranceKind == EToleranceKind::Machine) {
        const double tolerance = GetLibraryServices().GetTolerance(EToleranceKind::Machine, units);
        std::vector<CDPoint2D> flattened;
        flattened.reserve(FLATTEN_GROW_STEP);
        FlattenInto(flattened, EToleranceKind::Machine);

        // Keep only points at least the machine's curve approximation apart; the ends stay.
        std::vector<CDPoint2D> thinned;
        thinned.reserve(flattened.size());
        thinned.push_back(flattened.front());
        const double toleranceSquared = tolerance * tolerance;
        for (std::size_t i = 1; i + 1 < flattened.size(); ++i) {
            if (flattened[i].GetDistanceSquared(thinned.back()) >= toleranceSquared)
                thinned.push_back(flattened[i]);
        }
        thinned.push_back(flattened.back());

        const bool skipFirst =
            append && !out.empty() && out.back().IsNear(thinned.front(), kJoinDistance);
        out.Append(thinned, skipFirst ? 1 : 0);
        return;
    }

    if (append && !out.empty() && out.back().IsNear(m_points[0], kJoinDistance)) {
        std::vector<CDPoint2D> flattened;
        flattened.reserve(FLATTEN_GROW_STEP);
        FlattenInto(flattened, toleranceKind);
        out.Append(flattened, 1);
        return;
    }
    FlattenInto(out, toleranceKind);
}

CDAxisAlignedRect CDCubicSpline::GetAxisAlignedRect() const
{
    return CDAxisAlignedRect(CDPoint2DArray(m_points.begin(), m_points.end()));
}

CDBoundingRect CDCubicSpline::GetBoundingRect() const
{
    return CDBoundingRect(CDPoint2DArray(m_points.begin(), m_points.end()));
}

CResultWMessages CDCubicSpline::LoadXML(CXmlMarkup& xml)
{
    // The search goes on after the previous hit, so the splines of a contour read in order.
    CResultWMessages result;
    CXmlClassReader reader(xml, result, DATA_TAG, CXmlMissing::Required);
    if (!reader.EnterClassElement(CXmlSearch::AfterCurrentChild)) return result;
    // An absent or unreadable flag reads as 0: not smooth.
    m_smoothStart = xml.GetAttributeInt("SmoothStart") != 0;
    m_smoothEnd = xml.GetAttributeInt("SmoothEnd") != 0;
    for (std::size_t i = 0; i < m_points.size(); ++i)
        reader.ReadObject(kPointNames[i],
                          [&](CXmlMarkup& markup) { return m_points[i].LoadXML(markup); });
    reader.LeaveClassElement();
    return result;
}

CResultWMessages CDCubicSpline::SaveXML(CXmlMarkup& xml) const
{
    CResultWMessages result;
    if (!xml.AddElement(DATA_TAG)) return CResultWMessages(false);
    result &= xml.SetAttribute(XML_NAME::VERSION, 1);
    result &= xml.SetAttribute("SmoothStart", m_smoothStart ? 1 : 0);
    result &= xml.SetAttribute("SmoothEnd", m_smoothEnd ? 1 : 0);
    if (!xml.EnterElement()) return CResultWMessages(false);
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        // A field that could not be added must not receive the point's element elsewhere.
        if (!xml.AddElement(kPointNames[i]) || !xml.EnterElement()) {
            result &= false;
            continue;
        }
        result &= m_points[i].SaveXML(xml);
        result &= xml.LeaveElement();
    }
    result &= xml.LeaveElement();
    return result;
}

bool CDCubicSpline::IsWithinFileLimits() const
{
    return std::all_of(m_points.begin(), m_points.end(),
                       [](const CDPoint2D& point) { return point.IsWithinFileLimits(); });
}

// ---------------------------------------------------------------------------------------------
// The path interface

bool CDCubicSpline::Split(const CDPoint2D& p, std::vector<std::shared_ptr<CDPath2D>>& pieces) const
{
    const double t = GetClosestParameter(p);
    if (t == 0.0 || t == 1.0) return false;

    // The control points of the curve on [u, v] are the blossom values f(u, u, u), f(u, u, v),
    // f(u, v, v) and f(v, v, v).
    const CDPoint2D& p0 = m_points[0];
    const CDPoint2D& p1 = m_points[1];
    const CDPoint2D& p2 = m_points[2];
    const CDPoint2D& p3 = m_points[3];
    const auto blossomUUV = [&](double u, double v) {
        return p0 * ((1 - u) * (1 - u) * (1 - v)) + p1 * ((2 * u + v - 3 * u * v) * (1 - u)) +
               p2 * (u * (2 * v + u - 3 * u * v)) + p3 * (u * u * v);
    };
    const auto blossomUVV = [&](double u, double v) {
        return p0 * ((1 - u) * (1 - v) * (1 - v)) + p1 * ((2 * v + u - 3 * u * v) * (1 - v)) +
               p2 * (v * (2 * u + v - 3 * u * v)) + p3 * (u * v * v);
    };
    const auto curvePoint = [&](double u) {
        const double s = 1 - u;
        return p0 * (s * s * s) + p1 * (3 * u * s * s) + p2 * (3 * u * u * s) + p3 * (u * u * u);
    };

    const CDPoint2D at = curvePoint(t);
    auto first = std::make_shared<CDCubicSpline>(curvePoint(0.0), blossomUUV(0.0, t),
                                                 blossomUVV(0.0, t), at, m_smoothStart, true);
    auto second = std::make_shared<CDCubicSpline>(at, blossomUUV(t, 1.0), blossomUVV(t, 1.0),
                                                  curvePoint(1.0), true, m_smoothEnd);
    pieces.push_back(std::move(first));
    pieces.push_back(std::move(second));
    return true;
}

bool CDCubicSpline::GetTangentAngle(double distance, bool fromEnd, double& angle) const
{
    CDPoint2D middle;
    CDPoint2D before;
    CDPoint2D after;
    if (!GetPointAtDistance(distance, fromEnd, middle)) return false;
    if (!GetPointAtDistance(distance <= kTangentStep ? 0.0 : distance - kTangentStep, fromEnd,
                            before))
        return false;
    if (!GetPointAtDistance(distance + kTangentStep, fromEnd, after)) return false;

    // The mean of the incoming and outgoing directions, taken as the sum of their unit vectors:
    // the mean of two atan2 angles would point backwards where they straddle ±π.
    const auto unit = [](const CDPoint2D& v) {
        const double length = std::sqrt(v.DotProduct(v));
        return length > 0.0 ? v * (1.0 / length) : CDPoint2D();
    };
    const CDPoint2D incoming = unit(middle - before);
    const CDPoint2D outgoing = unit(after - middle);
    CDPoint2D direction = incoming + outgoing;
    // A reversal at the point (a cusp) cancels the sum: the way on is the direction there.
    if (direction == CDPoint2D()) direction = outgoing == CDPoint2D() ? incoming : outgoing;
    if (direction == CDPoint2D()) return false;
    angle = std::atan2(direction.y, direction.x);
    return true;
}

double CDCubicSpline::GetDistanceSquared(const CDPoint2D& p) const
{
    return p.GetDistanceSquared(PointAt(GetClosestParameter(p)));
}

bool CDCubicSpline::IsWithinDistance(const CDPoint2D& p, double distance) const
{
    return GetDistanceSquared(p) <= distance * distance;
}

double CDCubicSpline::GetLength() const
{
    std::vector<CDPoint2D> flattened;
    flattened.reserve(FLATTEN_GROW_STEP);
    FlattenInto(flattened, EToleranceKind::Coarse);
    double length = 0.0;
    for (std::size_t i = 1; i < flattened.size(); ++i)
        length += flattened[i - 1].GetDistance(flattened[i]);
    return length;
}

void CDCubicSpline::Reverse()
{
    std::swap(m_points[0], m_points[3]);
    std::swap(m_points[1], m_points[2]);
    std::swap(m_smoothStart, m_smoothEnd);
}

bool CDCubicSpline::GetPointAtDistance(double distance, bool fromEnd, CDPoint2D& at) const
{
    if (distance < 0.0) return false;
    if (distance < kEndDistance) {
        at = fromEnd ? m_points[3] : m_points[0];
        return true;
    }

    std::vector<CDPoint2D> flattened;
    flattened.reserve(FLATTEN_GROW_STEP);
    FlattenInto(flattened, EToleranceKind::Coarse);
    if (fromEnd) std::reverse(flattened.begin(), flattened.end());

    double walked = 0.0;
    for (std::size_t i = 1; i < flattened.size(); ++i) {
        const CDPoint2D& a = flattened[i - 1];
        const CDPoint2D& b = flattened[i];
        const double next = walked + a.GetDistance(b);
        if (next > distance) {
            const double span = next - walked;
            const double ratio = span > 0.0 ? (distance - walked) / span : 0.5;
            at = a + (b - a) * ratio;
            return true;
        }
        walked = next;
    }
    at = fromEnd ? m_points[0] : m_points[3];
    return std::fabs(distance - walked) < kEndDistance;
}
