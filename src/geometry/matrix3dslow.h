// The one affine transform of the system: a 4 × 4 matrix of doubles acting on row vectors.
//
// - A 2D point (x, y) is the row (x, y, 0, 1), a 3D point (x, y, z, 1); p' = p · M.
// - The translation is row 3 (m[3][0], m[3][1], m[3][2]); the linear part is the upper-left
//   3 × 3 block. Column 3 stays (0, 0, 0, 1) under every builder and is never read by the point
//   transforms: there is no perspective division.
// - A · B applies A first, then B. Multiply(B, 0) on A gives A · B (B after A); Multiply(B, 1)
//   gives B · A (B before A).
// - Angles are radians; a positive angle turns x toward y (counter-clockwise with y up).
// - 2D transforms ignore the z row and column: a 2D point moves as if its z were 0.
// A plain value: every builder overwrites all 16 elements, nothing is cached.
#pragma once

#include <span>

class CDDelta2D;
class CDDelta3D;
class CDPoint2D;
class CDPoint3D;
class CDScale2D;
class CDScale3D;

class CMatrix3DSlow
{
  public:
    // The identity.
    CMatrix3DSlow();

    CMatrix3DSlow& SetIdentity();

    // --- builders (each overwrites the whole matrix) ------------------------------------------
    // Rotation about the origin in the xy plane: (1, 0) goes to (cos, sin).
    CMatrix3DSlow& SetRotation(double angle);
    // Rotation about centre: T(−centre) · R(angle) · T(centre).
    CMatrix3DSlow& SetRotationAbout(double angle, const CDPoint2D& centre);
    CMatrix3DSlow& SetScale(double sx, double sy, double sz);
    // Scales x and y; z keeps factor 1.
    CMatrix3DSlow& SetScale2D(const CDScale2D& s);
    CMatrix3DSlow& SetScale3D(const CDScale3D& s);
    // T(−centre) · S(s.sx, s.sy, 1) · T(centre).
    CMatrix3DSlow& SetScaleAbout2D(const CDScale2D& s, const CDPoint2D& centre);
    // T(−centre) · S(s.sx, s.sy, s.sz) · T(centre), with all three coordinates of centre.
    CMatrix3DSlow& SetScaleAbout3D(const CDScale3D& s, const CDPoint3D& centre);
    CMatrix3DSlow& SetTranslation(double tx, double ty, double tz);
    CMatrix3DSlow& SetTranslation2D(const CDDelta2D& d);
    CMatrix3DSlow& SetTranslation3D(const CDDelta3D& d);

    // --- composition --------------------------------------------------------------------------
    // order 1: this = other · this (other applied first); any other order: this = this · other
    // (other applied after). other may be this matrix itself: the result is then its square.
    CMatrix3DSlow& Multiply(const CMatrix3DSlow& other, int order);

    // --- applying the transform (in place) ----------------------------------------------------
    CDPoint2D& TransformPoint(CDPoint2D& p) const;
    CDPoint3D& TransformPoint3D(CDPoint3D& p) const;
    // TransformPoint on each point; answers the number of points.
    int TransformPoints(std::span<CDPoint2D> points) const;
    int TransformPoints3D(std::span<CDPoint3D> points) const;
    // TransformPoint on the points referred to; a null pointer is a programming error and is
    // skipped. Answers the number of pointers.
    int TransformPointers(std::span<CDPoint2D* const> points) const;
    int TransformPointers3D(std::span<CDPoint3D* const> points) const;
    // TransformPoints on a whole array (any contiguous array of points).
    void TransformArray(std::span<CDPoint2D> points) const;

    // m[r][c] is row r, column c.
    double m[4][4];
};

// The builders above on a fresh matrix.
[[nodiscard]] CMatrix3DSlow RotationMatrix(double angle, const CDPoint2D& centre);
[[nodiscard]] CMatrix3DSlow ScaleMatrix2D(const CDScale2D& s, const CDPoint2D& centre);
[[nodiscard]] CMatrix3DSlow ScaleMatrix3D(const CDScale3D& s, const CDPoint3D& centre);
[[nodiscard]] CMatrix3DSlow TranslationMatrix2D(const CDDelta2D& d);
[[nodiscard]] CMatrix3DSlow TranslationMatrix3D(const CDDelta3D& d);
