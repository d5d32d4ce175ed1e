// Displacements and scale factors: the arguments of moves (cuts, primitives, undo commands) and
// of the transform builders of CMatrix3DSlow. Plain values in the part's length unit; the
// inverse of a move is its negation. Scale factors default to 0, not 1, so a default scale
// collapses everything onto its centre.
#pragma once

class CDPoint2D;
class CDPoint3D;

// A displacement in the plane.
class CDDelta2D
{
  public:
    constexpr CDDelta2D() = default;
    constexpr CDDelta2D(double deltaX, double deltaY) : dx(deltaX), dy(deltaY) {}
    // The displacement from the origin to p.
    explicit CDDelta2D(const CDPoint2D& p);
    // The displacement that moves `from` onto `to`.
    CDDelta2D(const CDPoint2D& to, const CDPoint2D& from);

    // --- access -------------------------------------------------------------------------------
    [[nodiscard]] double GetX() const { return dx; }
    [[nodiscard]] double GetY() const { return dy; }
    CDDelta2D& SetX(double deltaX)
    {
        dx = deltaX;
        return *this;
    }
    CDDelta2D& SetY(double deltaY)
    {
        dy = deltaY;
        return *this;
    }
    CDDelta2D& Set(double deltaX, double deltaY)
    {
        dx = deltaX;
        dy = deltaY;
        return *this;
    }
    CDDelta2D& Set(const CDPoint2D& p);
    CDDelta2D& Set(const CDPoint2D& to, const CDPoint2D& from);

    // --- comparison ---------------------------------------------------------------------------
    // Both components within tolerance (≥ 0; a negative tolerance is a programming error and
    // answers false).
    [[nodiscard]] bool IsEqual(const CDDelta2D& other, double tolerance) const;
    // Exact comparison of both components.
    [[nodiscard]] bool operator==(const CDDelta2D& other) const
    {
        return dx == other.dx && dy == other.dy;
    }

    // --- arithmetic (component-wise) ----------------------------------------------------------
    CDDelta2D& operator+=(const CDDelta2D& other)
    {
        dx += other.dx;
        dy += other.dy;
        return *this;
    }
    CDDelta2D& operator-=(const CDDelta2D& other)
    {
        dx -= other.dx;
        dy -= other.dy;
        return *this;
    }
    [[nodiscard]] CDDelta2D operator+(const CDDelta2D& other) const
    {
        return {dx + other.dx, dy + other.dy};
    }
    [[nodiscard]] CDDelta2D operator-(const CDDelta2D& other) const
    {
        return {dx - other.dx, dy - other.dy};
    }
    // The inverse move, used to undo a move.
    [[nodiscard]] CDDelta2D operator-() const { return {-dx, -dy}; }
    // Single-precision factors widen exactly to double, so one overload serves both.
    [[nodiscard]] CDDelta2D operator*(double k) const { return {k * dx, k * dy}; }

    double dx = 0.0;
    double dy = 0.0;
};

// A displacement in space.
class CDDelta3D : public CDDelta2D
{
  public:
    constexpr CDDelta3D() = default;
    constexpr CDDelta3D(double deltaX, double deltaY, double deltaZ)
        : CDDelta2D(deltaX, deltaY),
          dz(deltaZ)
    {}
    // The displacement that moves `from` onto `to`, in all three coordinates.
    CDDelta3D(const CDPoint3D& to, const CDPoint3D& from);

    [[nodiscard]] double GetZ() const { return dz; }
    CDDelta3D& SetZ(double deltaZ)
    {
        dz = deltaZ;
        return *this;
    }
    CDDelta3D& Set(double deltaX, double deltaY, double deltaZ)
    {
        dx = deltaX;
        dy = deltaY;
        dz = deltaZ;
        return *this;
    }
    CDDelta3D& Set(const CDPoint3D& to, const CDPoint3D& from);

    [[nodiscard]] bool operator==(const CDDelta3D& other) const
    {
        return dx == other.dx && dy == other.dy && dz == other.dz;
    }
    CDDelta3D& operator+=(const CDDelta3D& other)
    {
        dx += other.dx;
        dy += other.dy;
        dz += other.dz;
        return *this;
    }
    CDDelta3D& operator-=(const CDDelta3D& other)
    {
        dx -= other.dx;
        dy -= other.dy;
        dz -= other.dz;
        return *this;
    }
    [[nodiscard]] CDDelta3D operator+(const CDDelta3D& other) const
    {
        return {dx + other.dx, dy + other.dy, dz + other.dz};
    }
    [[nodiscard]] CDDelta3D operator-(const CDDelta3D& other) const
    {
        return {dx - other.dx, dy - other.dy, dz - other.dz};
    }
    [[nodiscard]] CDDelta3D operator-() const { return {-dx, -dy, -dz}; }

    double dz = 0.0;
};

// Scale factors along x and y (0 by default).
class CDScale2D
{
  public:
    constexpr CDScale2D() = default;
    constexpr CDScale2D(double scaleX, double scaleY) : sx(scaleX), sy(scaleY) {}

    [[nodiscard]] double GetX() const { return sx; }
    [[nodiscard]] double GetY() const { return sy; }
    CDScale2D& SetX(double scaleX)
    {
        sx = scaleX;
        return *this;
    }
    CDScale2D& SetY(double scaleY)
    {
        sy = scaleY;
        return *this;
    }
    CDScale2D& Set(double scaleX, double scaleY)
    {
        sx = scaleX;
        sy = scaleY;
        return *this;
    }

    double sx = 0.0;
    double sy = 0.0;
};

// Scale factors along x, y and z (0 by default).
class CDScale3D : public CDScale2D
{
  public:
    constexpr CDScale3D() = default;
    constexpr CDScale3D(double scaleX, double scaleY, double scaleZ)
        : CDScale2D(scaleX, scaleY),
          sz(scaleZ)
    {}

    [[nodiscard]] double GetZ() const { return sz; }
    CDScale3D& SetZ(double scaleZ)
    {
        sz = scaleZ;
        return *this;
    }
    CDScale3D& Set(double scaleX, double scaleY, double scaleZ)
    {
        sx = scaleX;
        sy = scaleY;
        sz = scaleZ;
        return *this;
    }

    double sz = 0.0;
};
