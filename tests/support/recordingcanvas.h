// A canvas that records every call, so tests can check what a primitive or cut drew.
#pragma once

#include "core/canvas.h"

#include <vector>

struct CCanvasCall
{
    enum class EKind
    {
        Line,
        Lines,
        Beziers,
        Ellipse,
        FillRectangle,
        FillContours
    };

    EKind kind = EKind::Line;
    CCanvasPen pen;
    CCanvasBrush brush;
    std::vector<CCanvasPoint> points;                 // the line's two ends, or the points drawn
    int left = 0, top = 0, width = 0, height = 0;     // ellipses and rectangles
    std::vector<std::vector<CCanvasPoint>> contours;  // the contours filled
};

class CRecordingCanvas : public CCanvas
{
  public:
    bool DrawLine(const CCanvasPen& pen, CCanvasPoint from, CCanvasPoint to) override;
    bool DrawLines(const CCanvasPen& pen, const std::vector<CCanvasPoint>& points) override;
    bool DrawBeziers(const CCanvasPen& pen, const std::vector<CCanvasPoint>& points) override;
    bool DrawEllipse(const CCanvasPen& pen, int left, int top, int width, int height) override;
    bool FillRectangle(const CCanvasBrush& brush, int left, int top, int width,
                       int height) override;
    bool FillContours(const CCanvasBrush& brush,
                      const std::vector<std::vector<CCanvasPoint>>& contours) override;

    std::vector<CCanvasCall> calls;
    // What every drawing call answers; a test sets it false to see failures passed on.
    bool answer = true;

  private:
    bool Record(CCanvasCall call);
};
