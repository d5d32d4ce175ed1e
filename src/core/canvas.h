// The drawing surface of the core. Primitives and cuts draw their outlines on it in integer
// device pixels (x to the right, y down), after mapping model coordinates through the view
// transform themselves; each primitive decides whether it truncates or rounds. The user
// interface implements it on QPainter; tests record the calls.
#pragma once

#include <cstdint>
#include <vector>

// A device pixel position.
struct CCanvasPoint
{
    int x = 0;
    int y = 0;
    friend bool operator==(const CCanvasPoint&, const CCanvasPoint&) = default;
};

// How a pen's line is broken up.
enum class ECanvasDash
{
    Solid,
    Dash,
    Dot,
    DashDot
};

// A pen: colour as 0xAARRGGBB, width in pixels and dash style.
struct CCanvasPen
{
    std::uint32_t argb = 0xff000000;
    float width = 1.0f;
    ECanvasDash dash = ECanvasDash::Solid;
    friend bool operator==(const CCanvasPen&, const CCanvasPen&) = default;
};

// A solid brush of one colour (0xAARRGGBB).
struct CCanvasBrush
{
    std::uint32_t argb = 0xff000000;
    friend bool operator==(const CCanvasBrush&, const CCanvasBrush&) = default;
};

// An affine device transform applied after the primitive's own mapping: (x, y) becomes
// (m11 x + m21 y + dx, m12 x + m22 y + dy). The identity leaves pixels where they are.
struct CCanvasTransform
{
    double m11 = 1.0, m12 = 0.0, m21 = 0.0, m22 = 1.0, dx = 0.0, dy = 0.0;
    friend bool operator==(const CCanvasTransform&, const CCanvasTransform&) = default;
};

class CCanvas
{
  public:
    virtual ~CCanvas() = default;

    // Each operation answers true when the surface drew (or accepted) it.
    virtual bool DrawLine(const CCanvasPen& pen, CCanvasPoint from, CCanvasPoint to) = 0;
    // Connected lines through the points in order (an open polyline).
    virtual bool DrawLines(const CCanvasPen& pen, const std::vector<CCanvasPoint>& points) = 0;
    // Cubic Bezier curves: a start point, then three points (two controls and an end) per curve.
    virtual bool DrawBeziers(const CCanvasPen& pen, const std::vector<CCanvasPoint>& points) = 0;
    // The ellipse inscribed in the rectangle with top-left corner (left, top).
    virtual bool DrawEllipse(const CCanvasPen& pen, int left, int top, int width, int height) = 0;
    virtual bool DrawRectangle(const CCanvasPen& pen, int left, int top, int width, int height) = 0;
    // A closed polygon; the closing edge is implied.
    virtual bool DrawPolygon(const CCanvasPen& pen, const std::vector<CCanvasPoint>& points) = 0;
    virtual bool FillPolygon(const CCanvasBrush& brush,
                             const std::vector<CCanvasPoint>& points) = 0;
    virtual bool FillRectangle(const CCanvasBrush& brush, int left, int top, int width,
                               int height) = 0;

    virtual void SetTransform(const CCanvasTransform& transform) = 0;
    [[nodiscard]] virtual CCanvasTransform GetTransform() const = 0;
};
