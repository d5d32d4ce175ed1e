// CDEllipse: the ellipse inscribed in a rotated rectangle (CDRect) — the geometry of ellipse
// cuts, which flatten it for their outline and offset it for their tool paths.
//
// Contract:
// - The rectangle's centre, width, height and rotation give the ellipse's centre, its
//   semi-axes a = width/2 along the rectangle's own x direction and b = height/2 along its y
//   direction, and its turn (applied when |rotation| > ROTATION_THRESHOLD, as the rectangle's).
//   The bounds are the rectangle's (for a turned ellipse larger than the curve's own extent).
// - Outlines run counter-clockwise from the end of the a axis and end with a copy of their
//   start (geometry/shapeoutline.h). A quarter is flattened in n equal parameter steps: 30 for
//   tolerance kind Coarse, 60 for Fine, and for Machine about one step per tolerance length along
//   the larger axis, at least 30 and at most MAX_OUTLINE_STEPS_PER_QUARTER.
// - Offsets are true parallel curves (rounded everywhere) at the summed distance, outward or,
//   with inward, toward the centre. An inward offset beyond the smallest radius of curvature
//   would fold over itself near the ends of the long axis; the outline is instead cut where its
//   two halves meet on that axis, so it stays simple and every point keeps the offset distance
//   from the ellipse. An offset that leaves a negative semi-axis, or both below MIN_SIDE, has
//   no outline.
// - A flat ellipse (a side 0) still flattens, along its axis; it is never drawn or hit.
// A plain value used by one thread at a time.
#pragma once

#include "geometry/rect.h"

#include <memory>
#include <vector>

class CDEllipse final : public CDRect
{
  public:
    // The run-time class name and the XML element of an ellipse.
    static constexpr const char* CLASS_NAME = "CDEllipse";
    static constexpr const char* DATA_TAG = "CDEllipseData";

    // Handle length of a Bezier quarter as a fraction of the semi-axis.
    static constexpr double QUARTER_HANDLE = 0.55228475;
    // Steps per quarter of tolerance kinds Coarse and Fine, and the fewest of Machine.
    static constexpr int COARSE_STEPS = 30;
    static constexpr int FINE_STEPS = 60;
    // Offsets up to this size leave the curve as it is.
    static constexpr double OFFSET_THRESHOLD = 1e-6;

    // --- construction -------------------------------------------------------------------------
    // All zero.
    CDEllipse() = default;
    // A copy of other when it is an ellipse; from any other kind all zero.
    explicit CDEllipse(const CDPrimative2D& other);
    // As the rectangle: negative sizes are programming errors and become 0, the rotation is
    // folded.
    CDEllipse(const CDPoint2D& origin, double width, double height, double rotation);
    CDEllipse(const CDEllipse&) = default;
    CDEllipse& operator=(const CDEllipse&) = default;
    ~CDEllipse() override = default;

    // The first quarter of the parallel curve at distance offset (≥ 0; toward the centre with
    // inward) about the origin and unturned, replacing out's content: n + 1 points from the
    // positive x axis to the positive y axis (n as in the contract, for the offset semi-axes).
    // out is untouched when the curve has no outline (see the contract).
    void GetPolygonOffset(CDPoint2DArray& out, EToleranceKind toleranceKind, ELengthUnit units,
                          bool inward, double offset) const;

    // --- the primitive interface --------------------------------------------------------------
    // Copies another ellipse; any other kind changes nothing.
    void Copy(const CDPrimative2D& other) override;
    [[nodiscard]] std::unique_ptr<CDPrimative2D> Clone() const override;
    // Four Bezier quarters counter-clockwise from (x + a, y), handles QUARTER_HANDLE times the
    // semi-axis, every joint smooth, turned about the centre. splines must be empty on entry
    // (programming error otherwise; the splines are appended all the same).
    void ToCubicSplines(std::vector<CDCubicSpline>& splines) const override;
    // A polyline of 4n + 1 points (n 90 when a side exceeds 3, 60 when one exceeds 1, else 30)
    // mapped through the turn and the view, each coordinate rounded half away from zero.
    // Nothing (answering true) when a side is below MIN_SIDE.
    bool Draw(CCanvas* canvas, const CCanvasPen& pen, const CMatrix3DSlow& view) const override;
    // 4n + 1 points counter-clockwise from (x + a, y) turned, the last an exact copy of the
    // first; nothing when both semi-axes are below MIN_SIDE.
    void GetPolygon(CDPoint2DArray& points, EToleranceKind toleranceKind, ELengthUnit units,
                    bool append) const override;
    // Inside or on the ellipse, in the local frame of ToLocal; a flat ellipse is never hit.
    [[nodiscard]] bool HitTest(const CDPoint2D& p) const override;
    // True for this object or an ellipse with exactly the same rectangle data.
    [[nodiscard]] bool IsEqual(const CDPrimative2D& other) const override;

    // The element "CDEllipseData" holding the rectangle's element "CDRectData" directly.
    // LoadXML looks for it after the navigator's current child; the rectangle's errors (missing
    // fields, without messages) are merged.
    CResultWMessages LoadXML(CXmlMarkup& xml) override;
    CResultWMessages SaveXML(CXmlMarkup& xml) const override;

    // The parallel curve at sharpOffset + roundOffset (both ≥ 0) as a whole outline, appended
    // by the rule of GetPolygon.
    void GetOffsetPolygon(CDPoint2DArray& points, EToleranceKind toleranceKind, ELengthUnit units,
                          bool inward, double sharpOffset, double roundOffset,
                          bool append) const override;

  private:
    // The whole outline from a first quarter: mirrored, turned, closed and placed.
    void AppendFromQuarter(CDPoint2DArray& points, const CDPoint2DArray& quarter,
                           bool append) const;
};
