// CQtCanvas: the core's drawing surface (core/canvas.h) on a QPainter. Points arrive in device
// pixels and are drawn under the painter's own transform. Pens map to QPen (colour, width times
// the pen scale, dash), brushes to solid colours; every call answers true, a painter draws or
// ignores. A view that draws the device pixels of a screen whose pixel ratio is above 1
// gives that ratio as the pen scale, so lines keep their width on screen.
#pragma once

#include "core/canvas.h"

#include <QPen>

#include <cstddef>
#include <cstdint>
#include <optional>

class QPainter;

class CQtCanvas final : public CCanvas
{
  public:
    // painter must stay active while the canvas is used.
    explicit CQtCanvas(QPainter& painter, double penScale = 1.0);

    bool DrawLine(const CCanvasPen& pen, CCanvasPoint from, CCanvasPoint to) override;
    bool DrawLines(const CCanvasPen& pen, const std::vector<CCanvasPoint>& points) override;
    bool DrawBeziers(const CCanvasPen& pen, const std::vector<CCanvasPoint>& points) override;
    bool DrawEllipse(const CCanvasPen& pen, int left, int top, int width, int height) override;
    bool FillRectangle(const CCanvasBrush& brush, int left, int top, int width,
                       int height) override;
    bool FillContours(const CCanvasBrush& brush,
                      const std::vector<std::vector<CCanvasPoint>>& contours) override;

    // The drawing calls made so far: what a render cost, told by the view that owns the canvas.
    [[nodiscard]] std::size_t GetCallCount() const { return m_calls; }

  private:
    void UsePen(const CCanvasPen& pen);

    QPainter& m_painter;
    double m_penScale;
    std::size_t m_calls = 0;
    // The pen set last, as asked and as made.
    std::optional<CCanvasPen> m_lastPen;
    QPen m_qpen;
};

// A layer or cut colour as the files keep it (0x00BBGGRR) as an opaque ARGB colour of the canvas.
[[nodiscard]] std::uint32_t LayerColorToArgb(std::uint32_t colorReference);
