// The 2D point of all geometry: at once a coordinate pair, a vector and a zero-length path
// primitive. Coordinates are doubles in the part's length unit (the point does not know which);
// the y axis points up and angles are radians, counter-clockwise positive. Points compare
// exactly with operator== and IsEqual (no tolerance); "the same point within d" is IsNear.
// Copies are cheap: the accessors and arithmetic are inline and the class is final, so calls on
// a point itself never go through the virtual table.
#pragma once

#include "core/canvas.h"
#include "geometry/primative2d.h"
#include "geometry/transforms.h"

#include <cmath>

// A plain coordinate pair, first base of CDPoint2D and CDPoint3D.
class CDPoint2DBase
{
  public:
    constexpr CDPoint2DBase() = default;
    constexpr CDPoint2DBase(double xValue, double yValue) : x(xValue), y(yValue) {}

    [[nodiscard]] double GetX() const { return x; }
    [[nodiscard]] double GetY() const { return y; }
    CDPoint2DBase& SetX(double xValue)
    {
        x = xValue;
        return *this;
    }
    CDPoint2DBase& SetY(double yValue)
    {
        y = yValue;
        return *this;
    }
    CDPoint2DBase& Set(double xValue, double yValue)
    {
        x = xValue;
        y = yValue;
        return *this;
    }

    double x = 0.0;
    double y = 0.0;
};

class CDPoint2D final : public CDPoint2DBase, public CDPath2D
{
  public:
    // The XML element of a point.
    static constexpr const char* DATA_TAG = "CDPoint2DData";
    // Width and height of the box a point reports as its extent: 0.01 in single precision.
    static constexpr double BOX_SIZE = static_cast<double>(0.01F);
    // Vectors no longer than this (1e-5 in single precision) normalise to (0, 0).
    static constexpr double NORMALIZE_THRESHOLD = static_cast<double>(1e-5F);
    // SetLength turns vectors no longer than this into (0, 0).
    static constexpr double SET_LENGTH_THRESHOLD = 1e-6;
    // A point at a distance below this along itself is the point.
    static constexpr double AT_DISTANCE_TOLERANCE = 1e-6;

    CDPoint2D() = default;
    CDPoint2D(double xValue, double yValue) : CDPoint2DBase(xValue, yValue) {}
    CDPoint2D(const CDPoint2D&) = default;
    CDPoint2D& operator=(const CDPoint2D&) = default;
    ~CDPoint2D() override = default;

    // --- comparison and arithmetic (component-wise on x and y) ------------------------------
    [[nodiscard]] bool operator==(const CDPoint2D& p) const { return x == p.x && y == p.y; }

    CDPoint2D& operator+=(const CDPoint2D& p)
    {
        x += p.x;
        y += p.y;
        return *this;
    }
    CDPoint2D& operator-=(const CDPoint2D& p)
    {
        x -= p.x;
        y -= p.y;
        return *this;
    }
    CDPoint2D& operator-=(const CDDelta2D& d)
    {
        x -= d.dx;
        y -= d.dy;
        return *this;
    }
    CDPoint2D& operator*=(double k)
    {
        x *= k;
        y *= k;
        return *this;
    }
    [[nodiscard]] CDPoint2D operator+(const CDPoint2D& p) const { return {x + p.x, y + p.y}; }
    // The vector from p to this point: the usual way a direction is formed.
    [[nodiscard]] CDPoint2D operator-(const CDPoint2D& p) const { return {x - p.x, y - p.y}; }
    [[nodiscard]] CDPoint2D operator+(const CDDelta2D& d) const { return {x + d.dx, y + d.dy}; }
    [[nodiscard]] CDPoint2D operator-(const CDDelta2D& d) const { return {x - d.dx, y - d.dy}; }
    [[nodiscard]] CDPoint2D operator-() const { return {-x, -y}; }
    [[nodiscard]] CDPoint2D operator*(double k) const { return {k * x, k * y}; }

    // --- measures and tests -----------------------------------------------------------------
    [[nodiscard]] double GetDistance(const CDPoint2D& p) const;
    [[nodiscard]] double GetDistanceSquared(const CDPoint2D& p) const override
    {
        const double vx = x - p.x;
        const double vy = y - p.y;
        return vx * vx + vy * vy;
    }
    [[nodiscard]] bool IsWithinDistance(const CDPoint2D& p, double distance) const override
    {
        return GetDistanceSquared(p) <= distance * distance;
    }
    // Both coordinates finite (neither infinite nor NaN).
    [[nodiscard]] bool IsFinite() const { return std::isfinite(x) && std::isfinite(y); }
    // The same point within distance (squared distance ≤ distance²); most callers pass 0.001.
    [[nodiscard]] bool IsNear(const CDPoint2D& p, double distance) const
    {
        return IsWithinDistance(p, distance);
    }
    [[nodiscard]] double DotProduct(const CDPoint2D& v) const { return x * v.x + y * v.y; }
    // The z component of the cross product: positive when v lies counter-clockwise of this.
    [[nodiscard]] double CrossProduct(const CDPoint2D& v) const { return x * v.y - y * v.x; }

    // Makes this vector unit length and returns the length it had; a vector no longer than
    // NORMALIZE_THRESHOLD becomes (0, 0).
    double Normalize();
    // Scales this vector to the given length; one no longer than SET_LENGTH_THRESHOLD becomes
    // (0, 0).
    CDPoint2D& SetLength(double length);
    // Side of this point relative to the directed line a → b: 1 left, −1 right, 0 on the line
    // (also when a and b coincide). Inline: the sweeps and hit tests ask it in their inner loops.
    [[nodiscard]] int IsLeft(const CDPoint2D& a, const CDPoint2D& b) const
    {
        const double c = (b.x - a.x) * (y - a.y) - (x - a.x) * (b.y - a.y);
        if (c > 0.0) return 1;
        if (c < 0.0) return -1;
        return 0;
    }
    // Whether this point C lies on the line through b and a, seen from b: true when a and b
    // coincide, when C coincides with a or b (squared distance below toleranceSquared), or when
    // the cosine of the angle between a − b and C − b is at least cosineLimit in magnitude
    // (0 < cosineLimit ≤ 1). sameSideAsA tells whether C lies on a's side of b. Callers drop
    // points that continue a straight run with the limit 0.9998.
    [[nodiscard]] bool IsCollinear(const CDPoint2D& a, const CDPoint2D& b, bool& sameSideAsA,
                                   double toleranceSquared, double cosineLimit) const;
    // The nearest device pixel: each coordinate rounded half away from zero, clamped to the
    // int range (NaN gives 0).
    [[nodiscard]] CCanvasPoint ToCPoint() const;

    // --- the point as a path primitive ------------------------------------------------------
    // Copies another point; any other kind is a programming error and leaves this unchanged.
    void Copy(const CDPrimative2D& other) override;
    [[nodiscard]] std::unique_ptr<CDPrimative2D> Clone() const override;
    // A point has no spline form: programming error, splines unchanged.
    void ToCubicSplines(std::vector<CDCubicSpline>& splines) const override;
    // One pixel at the truncated device position of the point; answers true.
    bool Draw(CCanvas* canvas, const CCanvasPen& pen, const CMatrix3DSlow& view) const override;
    void Rotate(const CMatrix3DSlow& m) override;
    void Transform(const CMatrix3DSlow& m) override;
    // Reflects in the vertical or horizontal line through about; an axis outside the
    // enumeration is a programming error and changes nothing.
    void Mirror(EMirrorAxis axis, const CDPoint2D& about) override;
    // The point itself: with append it is added unless points already ends within 0.001 of it;
    // without append points must be empty (programming error otherwise) and it is added.
    void GetPolygon(CDPoint2DArray& points, EToleranceKind toleranceKind, ELengthUnit units,
                    bool append) const override;
    // The box of side BOX_SIZE centred on the point.
    [[nodiscard]] CDAxisAlignedRect GetAxisAlignedRect() const override;
    // The axis-aligned square of side BOX_SIZE centred on the point.
    [[nodiscard]] CDBoundingRect GetBoundingRect() const override;
    // True for this very object or another point equal by operator==.
    [[nodiscard]] bool IsEqual(const CDPrimative2D& other) const override;
    CDPoint2D& Translate(const CDDelta2D& d) override
    {
        x += d.dx;
        y += d.dy;
        return *this;
    }

    // The element "CDPoint2DData" with the children "X" and "Y". LoadXML looks for it after the
    // navigator's current child, so consecutive points of a list read in order; a missing or
    // unreadable coordinate keeps its value and gives an error result without a message.
    CResultWMessages LoadXML(CXmlMarkup& xml) override;
    // Fails only when a coordinate is not a finite number.
    CResultWMessages SaveXML(CXmlMarkup& xml) const override;
    [[nodiscard]] bool IsWithinFileLimits() const override;

    // --- the point as a path ------------------------------------------------------------------
    // A point cannot be split or give a tangent: programming errors, false, outputs unchanged.
    bool Split(const CDPoint2D& at, std::vector<std::shared_ptr<CDPath2D>>& pieces) const override;
    bool GetTangentAngle(double distance, bool fromEnd, double& angle) const override;
    [[nodiscard]] double GetLength() const override { return 0.0; }
    void Reverse() override {}
    // at becomes this point in every case; true when 0 ≤ distance < AT_DISTANCE_TOLERANCE.
    bool GetPointAtDistance(double distance, bool fromEnd, CDPoint2D& at) const override;
};

// The device pixel of a point mapped to device coordinates, each coordinate truncated toward
// zero (the rule of points, segments and splines when they draw), clamped to the int range (NaN
// gives 0).
[[nodiscard]] CCanvasPoint TruncateToCanvasPoint(const CDPoint2D& p);
