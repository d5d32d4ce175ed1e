// CDOval: the stadium shape the program calls an oval — the rectangle of CDRect with its two
// short ends replaced by half circles whose diameter is the shorter side. It is the geometry of
// oval cuts and of the outline of round parts; a rounded rectangle whose rounding reaches half
// its shorter side converts itself through it.
//
// Contract:
// - The rectangle data (centre, width w, height h, rotation) of CDRect is the enclosing
//   rectangle; the oval has no data of its own. Bounds, placement, comparison of the rectangle
//   data and the local frame are the rectangle's.
// - A horizontal oval (h ≤ w) has cap radius r = h/2 and straight sides along y = ±r of its own
//   frame between the cap centres (±s, 0), s = (w − h)/2; a vertical one (h > w) has r = w/2 and
//   sides along x = ±r between (0, ±s), s = (h − w)/2. w = h is a circle.
// - Outlines run counter-clockwise from the right end of the long axis (s + r, 0) of a
//   horizontal oval, or from its top (0, s + r) of a vertical one. Each quarter of a cap is
//   flattened in n equal angular steps: 30 for tolerance kind Coarse, 60 for Fine, and for Machine
//   as many as make steps of the machine's curve approximation along the cap (at least 30, at
//   most MAX_OUTLINE_STEPS_PER_QUARTER of geometry/shapeoutline.h); the flattened outline has
//   4n + 3 points, the last a copy of the first. Drawing takes 30, 60 or 90 steps a quarter by
//   the oval's size in model units.
// - There is no minimum size: an oval without extent flattens to points at its centre.
// - Copy and IsEqual accept only ovals.
// A plain value used by one thread at a time.
#pragma once

#include "geometry/rect.h"

#include <memory>
#include <vector>

class CDOval final : public CDRect
{
  public:
    // The run-time class name and the XML element of an oval.
    static constexpr const char* CLASS_NAME = "CDOval";
    static constexpr const char* DATA_TAG = "CDOvalData";

    // --- construction -------------------------------------------------------------------------
    // Centre (0, 0), all sizes and the rotation 0.
    CDOval() = default;
    // The rectangle data of other when it is a rectangle or a shape derived from one; from any
    // other kind all zero.
    explicit CDOval(const CDPrimative2D& other) : CDRect(other) {}
    // Negative sizes are programming errors and become 0; the rotation is folded as
    // CDRect::SetRotation.
    CDOval(const CDPoint2D& origin, double width, double height, double rotation)
        : CDRect(origin, width, height, rotation)
    {}
    CDOval(const CDOval&) = default;
    CDOval& operator=(const CDOval&) = default;
    ~CDOval() override = default;

    // --- the primitive interface --------------------------------------------------------------
    // Copies another oval's rectangle data; any other kind changes nothing.
    void Copy(const CDPrimative2D& other) override;
    [[nodiscard]] std::unique_ptr<CDPrimative2D> Clone() const override;
    // Six segments counter-clockwise, every joint smooth: a horizontal oval starts with its top
    // side from (s, r) to (−s, r) (control points at the thirds), then the two quarters of the
    // left cap, the bottom side and the two quarters of the right cap; a vertical one starts
    // with its left side from (−r, s) downwards. Quarter arcs carry their control points on the
    // tangents at 0.55228475 r. Turned about the centre. splines is expected to be empty
    // (programming error otherwise; the splines are appended all the same).
    void ToCubicSplines(std::vector<CDCubicSpline>& splines) const override;
    // The closed outline (4n + 3 points) turned and mapped through view, each coordinate
    // rounded half away from zero, as one polyline; the canvas's answer.
    bool Draw(CCanvas* canvas, const CCanvasPen& pen, const CMatrix3DSlow& view) const override;
    // The flattened outline, appended by the closed shapes' rule (geometry/shapeoutline.h).
    void GetPolygon(CDPoint2DArray& points, EToleranceKind toleranceKind, ELengthUnit units,
                    bool append) const override;
    // Inside or on the outline, in the local frame of ToLocal.
    [[nodiscard]] bool HitTest(const CDPoint2D& p) const override;
    // True for this object, or another oval with exactly the same rectangle data.
    [[nodiscard]] bool IsEqual(const CDPrimative2D& other) const override;

    // The element "CDOvalData" holding only the rectangle's element "CDRectData". LoadXML looks
    // for it after the navigator's current child; when it is missing the result is an error
    // without a message and the oval keeps its values.
    CResultWMessages LoadXML(CXmlMarkup& xml) override;
    CResultWMessages SaveXML(CXmlMarkup& xml) const override;

    // The offset of a stadium is a stadium: the outline of the oval with both sizes grown by
    // 2g, g = sharpOffset + roundOffset (neither negative: programming error, counted as 0), or
    // shrunk when inward. Nothing when a half size would become negative, when both would fall
    // below MIN_SIDE, or when an offset is not finite.
    void GetOffsetPolygon(CDPoint2DArray& points, EToleranceKind toleranceKind, ELengthUnit units,
                          bool inward, double sharpOffset, double roundOffset,
                          bool append) const override;

  private:
    // The closed outline in the oval's own frame (centre at the origin, not turned) with n steps
    // a quarter: 4n + 2 points; withClosingMirror adds the mirror image of the first point.
    [[nodiscard]] CDPoint2DArray LocalOutline(int n, bool withClosingMirror) const;
};
