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
    virtual bool FillRectangle(const CCanvasBrush& brush, int left, int top, int width,
                               int height) = 0;
    // The area the closed contours bound (each runs back to its first point), by the even-odd
    // rule: a contour inside another is a hole in it, so an annulus is its two circles.
    virtual bool FillContours(const CCanvasBrush& brush,
                              const std::vector<std::vector<CCanvasPoint>>& contours) = 0;
};
