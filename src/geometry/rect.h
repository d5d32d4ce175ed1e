// CDRect: the rotated rectangle — a centre, a width, a height and a rotation. It is the geometry
// of rectangle cuts and the base of the ellipse, the oval and the rounded rectangle, which keep
// its data and inherit its placement, bounds, comparison and local frame.
//
// Contract:
// - Coordinates in the part's length unit, y up; the rotation is in radians, counter-clockwise,
//   the angle of the rectangle's own x direction against the part's x axis, turning it about
//   its centre.
// - Width and height are never negative when set through the constructors and setters (a
//   negative value is a programming error and becomes 0); SetRotation folds the angle with
//   fmod(angle, kTwoPi), which keeps its sign. Transform and LoadXML store the angle unfolded.
// - The corners, relative to the centre before the turn, are TL (−w/2, +h/2), BL (−w/2, −h/2),
//   BR (+w/2, −h/2), TR (+w/2, +h/2); every list of corners runs TL, BL, BR, TR
//   (counter-clockwise from the top-left corner).
// - Outlines, splines and drawings are turned only when |rotation| > ROTATION_THRESHOLD
//   (0.001); the hit tests of the whole family use the local frame of ToLocal, which ignores
//   turns up to HIT_ROTATION_THRESHOLD (0.01).
// - A rectangle with a side below MIN_SIDE (0.01) draws nothing (answering true) and flattens
//   to nothing. Flattened outlines follow the closed shapes' rules (geometry/shapeoutline.h).
// - Copy and IsEqual of CDRect accept the derived shapes (their rectangle data is compared);
//   each derived shape accepts only its own kind.
// A plain value used by one thread at a time.
#pragma once

#include "geometry/axisalignedrect.h"
#include "geometry/boundingrect.h"
#include "geometry/point2d.h"
#include "geometry/point2darray.h"
#include "geometry/primative2d.h"

#include <array>
#include <memory>
#include <vector>

class CDRect : public CDPrimative2D
{
  public:
    // The run-time class name and the XML element of a rectangle.
    static constexpr const char* CLASS_NAME = "CDRect";
    static constexpr const char* DATA_TAG = "CDRectData";
    // Its size fields, which the cuts' readers also name in a warning about a size out of range.
    static constexpr const char* WIDTH_TAG = "Width";
    static constexpr const char* HEIGHT_TAG = "Height";

    // Sides below this are not drawn or flattened.
    static constexpr double MIN_SIDE = 0.01;
    // Outlines, splines and drawings are turned when |rotation| exceeds this.
    static constexpr double ROTATION_THRESHOLD = 0.001;
    // ToLocal (and so every hit test of the family) turns when |rotation| exceeds this.
    static constexpr double HIT_ROTATION_THRESHOLD = 0.01;

    // --- construction and access --------------------------------------------------------------
    // Centre (0, 0), all sizes and the rotation 0.
    CDRect() = default;
    // A copy of other's rectangle data when other is a rectangle or a shape derived from one;
    // from any other kind all zero.
    explicit CDRect(const CDPrimative2D& other);
    // Negative sizes are programming errors and become 0; the rotation is folded as SetRotation.
    CDRect(const CDPoint2D& origin, double width, double height, double rotation);
    CDRect(const CDRect&) = default;
    CDRect& operator=(const CDRect&) = default;
    ~CDRect() override = default;

    [[nodiscard]] CDPoint2D& GetOrigin() { return m_origin; }
    [[nodiscard]] const CDPoint2D& GetOrigin() const { return m_origin; }
    [[nodiscard]] double GetWidth() const { return m_width; }
    [[nodiscard]] double GetHeight() const { return m_height; }
    [[nodiscard]] double GetRotation() const { return m_rotation; }
    // Sizes as SetWidth and SetHeight, the rotation as SetRotation.
    void Set(const CDPoint2D& origin, double width, double height, double rotation);
    void SetOrigin(const CDPoint2D& origin) { m_origin = origin; }
    void SetOrigin(double x, double y) { m_origin.Set(x, y); }
    // A negative size is a programming error and becomes 0.
    void SetWidth(double width);
    void SetHeight(double height);
    // Stores fmod(radians, kTwoPi): strictly between −kTwoPi and kTwoPi, with the sign kept.
    void SetRotation(double radians);

    // The coordinates of p in the rectangle's own frame: p − origin, turned back by the rotation
    // when |rotation| > HIT_ROTATION_THRESHOLD.
    void ToLocal(double& x, double& y, const CDPoint2D& p) const;

    // --- the primitive interface --------------------------------------------------------------
    // Copies the rectangle data of a rectangle or a derived shape; any other kind changes
    // nothing.
    void Copy(const CDPrimative2D& other) override;
    [[nodiscard]] std::unique_ptr<CDPrimative2D> Clone() const override;
    // Four straight splines TL→BL, BL→BR, BR→TR, TR→TL with their control points at the thirds
    // and no smooth joints, turned about the centre. splines must be empty on entry
    // (programming error otherwise; the splines are appended all the same).
    void ToCubicSplines(std::vector<CDCubicSpline>& splines) const override;
    // The closed outline of the four turned corners mapped through view, each coordinate
    // rounded half away from zero, as one polyline of five points.
    bool Draw(CCanvas* canvas, const CCanvasPen& pen, const CMatrix3DSlow& view) const override;
    // A rigid placement: the centre goes through m and the rotation becomes the angle of the
    // mapped x direction (folded); width and height stay.
    void Rotate(const CMatrix3DSlow& m) override;
    // Mirrors the centre; Vertical then sets the rotation kPi − rotation, Horizontal −rotation
    // (both folded). Another axis is a programming error and keeps the rotation.
    void Mirror(EMirrorAxis axis, const CDPoint2D& about) override;
    // TL, BL, BR, TR and a copy of TL, turned about the centre; toleranceKind and units do not
    // matter.
    void GetPolygon(CDPoint2DArray& points, EToleranceKind toleranceKind, ELengthUnit units,
                    bool append) const override;
    // The box of the turned corners; for rotations of (about) 0, ±kHalfPi and ±kPi the box is
    // built from the centre and the sizes, so it holds no rounding noise.
    [[nodiscard]] CDAxisAlignedRect GetAxisAlignedRect() const override;
    // The rectangle itself as an oriented rectangle (corners TL, BL, BR, TR).
    [[nodiscard]] CDBoundingRect GetBoundingRect() const override;
    // A general transform through three corners: the centre, width and height are re-measured
    // and the rotation (unfolded) is the angle of the mapped bottom edge. A shear gives the
    // rectangle spanned by the mapped bottom and right edges.
    void Transform(const CMatrix3DSlow& m) override;
    CDPrimative2D& Translate(const CDDelta2D& d) override;
    // Inside or on the border, in the local frame of ToLocal.
    [[nodiscard]] bool HitTest(const CDPoint2D& p) const override;
    // True for this object, or a rectangle or derived shape with exactly the same centre, sizes
    // and rotation.
    [[nodiscard]] bool IsEqual(const CDPrimative2D& other) const override;

    // The element "CDRectData" with "Width", "Height", "Rotation" and "Origin" (the centre's
    // element). LoadXML looks for it after the navigator's current child; each missing or
    // unreadable field gives an error result without a message and keeps its value while the
    // other fields are still read. Values are stored as read (no clamping, no folding).
    CResultWMessages LoadXML(CXmlMarkup& xml) override;
    CResultWMessages SaveXML(CXmlMarkup& xml) const override;
    [[nodiscard]] bool IsWithinFileLimits() const override;

    // --- offsets and moves --------------------------------------------------------------------
    // The outline grown (or, inward, shrunk) first by sharpOffset with square corners, then by
    // roundOffset with corner arcs of radius roundOffset (outward only) flattened with the
    // tolerance of toleranceKind in units. Both offsets must be ≥ 0 (programming error
    // otherwise). Both 0: this object's own GetPolygon. Inward: the plain rectangle shrunk by
    // 2 · (sharpOffset + roundOffset) in each size (nothing once a side falls below MIN_SIDE).
    // Outward: a counter-clockwise outline from the upper end of the moved right edge, closed
    // with a copy of its start. Appended by the rule of GetPolygon.
    virtual void GetOffsetPolygon(CDPoint2DArray& points, EToleranceKind toleranceKind,
                                  ELengthUnit units, bool inward, double sharpOffset,
                                  double roundOffset, bool append) const;
    // Moves the centre back by d.
    virtual CDRect& operator-=(const CDDelta2D& d);

  protected:
    // Whether outlines, splines and drawings are turned (|rotation| > ROTATION_THRESHOLD).
    [[nodiscard]] bool IsTurned() const;
    // The turn about the centre: RotationMatrix(rotation, origin).
    [[nodiscard]] CMatrix3DSlow GetRotationMatrix() const;
    // The four corners TL, BL, BR, TR about the centre, not turned.
    [[nodiscard]] std::array<CDPoint2D, 4> GetCorners() const;
    // The four corners turned about the centre when IsTurned.
    [[nodiscard]] std::array<CDPoint2D, 4> GetTurnedCorners() const;
    // Whether the rectangle data of other equals this one's exactly.
    [[nodiscard]] bool IsEqualRect(const CDRect& other) const;
    // Whether other is this shape or a TShape with exactly this one's rectangle data: IsEqual of
    // the kinds that keep nothing but the rectangle.
    template <class TShape>
    [[nodiscard]] bool IsEqualKindAndRect(const CDPrimative2D& other) const
    {
        if (&other == this) return true;
        const auto* same = dynamic_cast<const TShape*>(&other);
        return same != nullptr && IsEqualRect(*same);
    }
    // The view drawings are seen through: the turn about the centre first when IsTurned, then
    // view.
    [[nodiscard]] CMatrix3DSlow GetDrawMatrix(const CMatrix3DSlow& view) const;
    // Draws an outline given about the origin and not turned as joined lines: moved to the
    // centre, then through GetDrawMatrix(view). The canvas's answer.
    bool DrawLocalOutline(CCanvas& canvas, const CCanvasPen& pen, const CMatrix3DSlow& view,
                          CDPoint2DArray outline) const;
    // The class element dataTag holding only the rectangle's element, as the kinds that keep
    // nothing but the rectangle store themselves. Loading looks for it after the navigator's
    // current child; the rectangle's errors come back.
    CResultWMessages LoadRectWithin(CXmlMarkup& xml, const char* dataTag);
    CResultWMessages SaveRectWithin(CXmlMarkup& xml, const char* dataTag) const;
    // Copies the rectangle data of other.
    void CopyRect(const CDRect& other);

  private:
    CDPoint2D m_origin;
    double m_width = 0.0;
    double m_height = 0.0;
    double m_rotation = 0.0;
};
