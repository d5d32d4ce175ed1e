// CDRectRounded: a rectangle whose four corners are rounded with one radius, the "Rounding"; the
// geometry of rounded-rectangle cuts.
//
// Contract:
// - The rectangle data (centre, width w, height h, rotation) of CDRect plus the rounding as the
//   user set it. Every geometric operation uses the effective rounding
//   min(rounding, w/2, h/2) (GetEffectiveRounding), so a large rounding makes the shape a
//   stadium (CDOval) or a circle, and a rounding that is negative or not a number is legal
//   data. Bounds, placement and the local frame are the sharp rectangle's; Transform scales the
//   sizes but not the rounding.
// - An effective rounding below MIN_ROUNDING makes every operation the sharp rectangle's.
// - Outlines run counter-clockwise from the lower end of the upper-right corner's arc
//   (w/2, h/2 − r) in the shape's own frame. Each quarter-circle corner is stepped by the
//   tolerance of the tolerance kind in the coordinates' unit (drawing by DRAW_STEP model units),
//   with at most MAX_OUTLINE_STEPS_PER_QUARTER steps (geometry/shapeoutline.h): k steps give
//   k + 1 points a corner and 4(k + 1) + 1 points in all, the last a copy of the first.
// - Copy and IsEqual accept only rounded rectangles; IsEqual compares the stored rounding.
// A plain value used by one thread at a time.
#pragma once

#include "geometry/rect.h"

#include <memory>
#include <vector>

class CDRectRounded final : public CDRect
{
  public:
    // The run-time class name and the XML element of a rounded rectangle.
    static constexpr const char* CLASS_NAME = "CDRectRounded";
    static constexpr const char* DATA_TAG = "CDRectRoundedData";
    // Its size field, which the cuts' readers also name in a warning about a size out of range.
    static constexpr const char* ROUNDING_TAG = "Rounding";

    // Effective roundings below this leave the corners sharp.
    static constexpr double MIN_ROUNDING = 0.01;
    // Shapes whose width and height exceed twice the rounding by less than this are circles;
    // when only one of them does, stadiums (spline form only).
    static constexpr double MIN_STRAIGHT_SIDE = 0.01;
    // Drawing steps the corner arcs this far (model units), whatever the zoom.
    static constexpr double DRAW_STEP = 0.05;

    // --- construction and access --------------------------------------------------------------
    // Centre (0, 0), all sizes, the rotation and the rounding 0.
    CDRectRounded() = default;
    // Negative sizes are programming errors and become 0; the rotation is folded as
    // CDRect::SetRotation; the rounding is stored as given.
    CDRectRounded(const CDPoint2D& origin, double width, double height, double rounding,
                  double rotation);
    CDRectRounded(const CDRectRounded&) = default;
    CDRectRounded& operator=(const CDRectRounded&) = default;
    ~CDRectRounded() override = default;

    [[nodiscard]] double GetRounding() const { return m_rounding; }
    // A negative value is a programming error; the stored rounding is the value when it is
    // greater than 0, else 0.
    CDRectRounded& SetRounding(double rounding);
    // The rounding held to half the width and then to half the height.
    [[nodiscard]] double GetEffectiveRounding() const;

    // --- the primitive interface --------------------------------------------------------------
    // Copies another rounded rectangle's rectangle data and rounding; any other kind changes
    // nothing.
    void Copy(const CDPrimative2D& other) override;
    [[nodiscard]] std::unique_ptr<CDPrimative2D> Clone() const override;
    // With effective rounding r: below MIN_ROUNDING the rectangle's four segments; when both
    // w − 2r and h − 2r are below MIN_STRAIGHT_SIDE the four quarters of the circle of radius r
    // (the rotation plays no part); when one of them is, the oval's six segments; otherwise eight
    // segments from (w/2, h/2 − r) counter-clockwise, corner arcs and straight sides alternating,
    // each control point 0.55228475 r from its end along the outline's tangent, every joint
    // smooth, turned about the centre. splines is expected to be empty (programming error
    // otherwise; the splines are appended all the same).
    void ToCubicSplines(std::vector<CDCubicSpline>& splines) const override;
    // The closed outline stepped by DRAW_STEP, turned and mapped through view, each coordinate
    // rounded half away from zero, as one polyline; the canvas's answer.
    bool Draw(CCanvas* canvas, const CCanvasPen& pen, const CMatrix3DSlow& view) const override;
    // The flattened outline, appended by the closed shapes' rule (geometry/shapeoutline.h).
    void GetPolygon(CDPoint2DArray& points, EToleranceKind toleranceKind, ELengthUnit units,
                    bool append) const override;
    // Inside or on the outline, in the local frame of ToLocal.
    [[nodiscard]] bool HitTest(const CDPoint2D& p) const override;
    // True for this object, or another rounded rectangle with exactly the same rectangle data
    // and stored rounding.
    [[nodiscard]] bool IsEqual(const CDPrimative2D& other) const override;

    // The element "CDRectRoundedData" with "Rounding" followed by the rectangle's element
    // "CDRectData". LoadXML looks for it after the navigator's current child and reads the
    // rounding as stored (no clamping); the rectangle element is looked for after "Rounding",
    // so it must follow it as the writer puts it. A missing field gives an error result without
    // a message and keeps its value.
    CResultWMessages LoadXML(CXmlMarkup& xml) override;
    CResultWMessages SaveXML(CXmlMarkup& xml) const override;
    [[nodiscard]] bool IsWithinFileLimits() const override;

    // With g = sharpOffset + roundOffset (neither negative: programming error, counted as 0),
    // negated when inward: the outline of a copy with both sizes grown by 2g (at least 0) and the
    // stored rounding grown by g (at least 0), so outward corners stay concentric and inward ones
    // sharpen until they are square; offsets that are not finite give nothing. Without rounding,
    // the rectangle's offset outline.
    void GetOffsetPolygon(CDPoint2DArray& points, EToleranceKind toleranceKind, ELengthUnit units,
                          bool inward, double sharpOffset, double roundOffset,
                          bool append) const override;

  private:
    // The closed outline (without its closing copy) in the shape's own frame, centre at the
    // origin and not turned, the corner arcs stepped by step.
    [[nodiscard]] CDPoint2DArray LocalOutline(double step) const;

    double m_rounding = 0.0;
};
