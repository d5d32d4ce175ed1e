/*
 * Fills, chains and applies 4 × 4 matrices on row vectors. The basic builders start from the
 * identity and write the few elements they need, while those that work about a centre share a
 * helper that joins shift, linear part and shift back through Multiply. Points change in place,
 * and the loops over spans hand their elements to the single-point methods, so the arithmetic
 * stands once for 2D and once for 3D. The free functions at the end run a builder on a local
 * matrix and return it by value.
 */
#include "geometry/matrix3dslow.h"

#include "geometry/point2d.h"
#include "geometry/point3d.h"
#include "geometry/transforms.h"

#include <cassert>
#include <cmath>

namespace {

// matrix = T(−centre) · linear · T(centre): linear acting about centre, which stays where it is,
// instead of about the origin.
CMatrix3DSlow& SetAbout(CMatrix3DSlow& matrix, const CMatrix3DSlow& linear, const CDPoint3D& centre)
{
    // Scaling by 2 about x = 3 takes x = 5 to 2, then 4, then 7, while x = 3 itself goes to 0,
    // stays 0 and returns to 3.
    CMatrix3DSlow back;
    back.SetTranslation(centre.x, centre.y, centre.z);
    // This overwrites matrix before linear is read, so linear must be a different object; the
    // callers here pass a local.
    matrix.SetTranslation(-centre.x, -centre.y, -centre.z);
    matrix.Multiply(linear, 0);
    return matrix.Multiply(back, 0);
}

}  // namespace

CMatrix3DSlow::CMatrix3DSlow()
{
    SetIdentity();
}

CMatrix3DSlow& CMatrix3DSlow::SetIdentity()
{
    for (auto& row : m) {
        for (double& element : row)
            element = 0.0;
    }
    m[0][0] = m[1][1] = m[2][2] = m[3][3] = 1.0;
    return *this;
}

CMatrix3DSlow& CMatrix3DSlow::SetRotation(double angle)
{
    SetIdentity();
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // At a quarter turn c is 0 and s is 1 up to rounding: (1, 0) picks up row 0 and becomes (0,
    // 1), and (0, 1) picks up row 1 and becomes (−1, 0).
    m[0][0] = c;
    m[0][1] = s;
    m[1][0] = -s;
    m[1][1] = c;
    return *this;
}

CMatrix3DSlow& CMatrix3DSlow::SetRotationAbout(double angle, const CDPoint2D& centre)
{
    CMatrix3DSlow rotation;
    rotation.SetRotation(angle);
    return SetAbout(*this, rotation, CDPoint3D(centre.x, centre.y, 0.0));
}

CMatrix3DSlow& CMatrix3DSlow::SetScale(double sx, double sy, double sz)
{
    // Clears any rotation or translation left from earlier use, since the lines below write the
    // diagonal alone. A factor of 0 flattens its axis and a negative one mirrors it.
    SetIdentity();
    m[0][0] = sx;
    m[1][1] = sy;
    m[2][2] = sz;
    return *this;
}

CMatrix3DSlow& CMatrix3DSlow::SetScale2D(const CDScale2D& s)
{
    return SetScale(s.sx, s.sy, 1.0);
}

CMatrix3DSlow& CMatrix3DSlow::SetScale3D(const CDScale3D& s)
{
    return SetScale(s.sx, s.sy, s.sz);
}

CMatrix3DSlow& CMatrix3DSlow::SetScaleAbout2D(const CDScale2D& s, const CDPoint2D& centre)
{
    CMatrix3DSlow scale;
    scale.SetScale(s.sx, s.sy, 1.0);
    return SetAbout(*this, scale, CDPoint3D(centre.x, centre.y, 0.0));
}

CMatrix3DSlow& CMatrix3DSlow::SetScaleAbout3D(const CDScale3D& s, const CDPoint3D& centre)
{
    CMatrix3DSlow scale;
    scale.SetScale(s.sx, s.sy, s.sz);
    return SetAbout(*this, scale, centre);
}

CMatrix3DSlow& CMatrix3DSlow::SetTranslation(double tx, double ty, double tz)
{
    SetIdentity();
    m[3][0] = tx;
    m[3][1] = ty;
    m[3][2] = tz;
    return *this;
}

CMatrix3DSlow& CMatrix3DSlow::SetTranslation2D(const CDDelta2D& d)
{
    return SetTranslation(d.dx, d.dy, 0.0);
}

CMatrix3DSlow& CMatrix3DSlow::SetTranslation3D(const CDDelta3D& d)
{
    return SetTranslation(d.dx, d.dy, d.dz);
}

CMatrix3DSlow& CMatrix3DSlow::Multiply(const CMatrix3DSlow& other, int order)
{
    // Both factors are copied first, so multiplying a matrix by itself squares it instead of
    // reading elements that have already been overwritten.
    const CMatrix3DSlow self = *this;
    const CMatrix3DSlow otherCopy = other;
    // a is the left factor and so acts first. With this shifting x by 1 and other doubling it,
    // order 0 takes x = 1 to 2 and then 4; order 1 takes it to 2 and then 3.
    const CMatrix3DSlow& a = order == 1 ? otherCopy : self;
    const CMatrix3DSlow& b = order == 1 ? self : otherCopy;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            m[r][c] = a.m[r][0] * b.m[0][c] + a.m[r][1] * b.m[1][c] + a.m[r][2] * b.m[2][c] +
                      a.m[r][3] * b.m[3][c];
        }
    }
    return *this;
}

CDPoint2D& CMatrix3DSlow::TransformPoint(CDPoint2D& p) const
{
    // The old coordinates are kept because p.y still depends on x after p.x has been overwritten.
    const double x = p.x;
    const double y = p.y;
    p.x = x * m[0][0] + y * m[1][0] + m[3][0];
    p.y = x * m[0][1] + y * m[1][1] + m[3][1];
    return p;
}

CDPoint3D& CMatrix3DSlow::TransformPoint3D(CDPoint3D& p) const
{
    const double x = p.x;
    const double y = p.y;
    const double z = p.z;
    p.x = x * m[0][0] + y * m[1][0] + z * m[2][0] + m[3][0];
    p.y = x * m[0][1] + y * m[1][1] + z * m[2][1] + m[3][1];
    p.z = x * m[0][2] + y * m[1][2] + z * m[2][2] + m[3][2];
    return p;
}

int CMatrix3DSlow::TransformPoints(std::span<CDPoint2D> points) const
{
    for (CDPoint2D& p : points)
        TransformPoint(p);
    return static_cast<int>(points.size());
}

int CMatrix3DSlow::TransformPoints3D(std::span<CDPoint3D> points) const
{
    for (CDPoint3D& p : points)
        TransformPoint3D(p);
    return static_cast<int>(points.size());
}

int CMatrix3DSlow::TransformPointers(std::span<CDPoint2D* const> points) const
{
    for (CDPoint2D* p : points) {
        assert(p != nullptr && "null point in a transform");
        // With asserts compiled out a null entry is passed over, yet the returned count still
        // includes it. A point listed twice is transformed twice.
        if (p != nullptr) TransformPoint(*p);
    }
    return static_cast<int>(points.size());
}

int CMatrix3DSlow::TransformPointers3D(std::span<CDPoint3D* const> points) const
{
    for (CDPoint3D* p : points) {
        assert(p != nullptr && "null point in a transform");
        if (p != nullptr) TransformPoint3D(*p);
    }
    return static_cast<int>(points.size());
}

void CMatrix3DSlow::TransformArray(std::span<CDPoint2D> points) const
{
    TransformPoints(points);
}

CMatrix3DSlow RotationMatrix(double angle, const CDPoint2D& centre)
{
    CMatrix3DSlow matrix;
    matrix.SetRotationAbout(angle, centre);
    return matrix;
}

CMatrix3DSlow ScaleMatrix2D(const CDScale2D& s, const CDPoint2D& centre)
{
    CMatrix3DSlow matrix;
    matrix.SetScaleAbout2D(s, centre);
    return matrix;
}

CMatrix3DSlow ScaleMatrix3D(const CDScale3D& s, const CDPoint3D& centre)
{
    CMatrix3DSlow matrix;
    matrix.SetScaleAbout3D(s, centre);
    return matrix;
}

CMatrix3DSlow TranslationMatrix2D(const CDDelta2D& d)
{
    CMatrix3DSlow matrix;
    matrix.SetTranslation2D(d);
    return matrix;
}

CMatrix3DSlow TranslationMatrix3D(const CDDelta3D& d)
{
    CMatrix3DSlow matrix;
    matrix.SetTranslation3D(d);
    return matrix;
}
