/*
 * Turns each drawing call into a CCanvasCall and appends it to calls, so the vector holds the
 * drawing in call order. The Draw and Fill methods build the record, partly through the two
 * helpers, and all end in Record, which gives the scripted answer. Nothing is rasterised or
 * checked.
 */
#include "support/recordingcanvas.h"

#include <utility>

namespace {

// Fields the kind does not use, such as the box and the brush, keep their defaults.
CCanvasCall PointsCall(CCanvasCall::EKind kind, const CCanvasPen& pen,
                       std::vector<CCanvasPoint> points)
{
    CCanvasCall call;
    call.kind = kind;
    call.pen = pen;
    call.points = std::move(points);
    return call;
}

// Sets neither pen nor brush; the caller adds the one its shape is drawn with.
CCanvasCall BoxCall(CCanvasCall::EKind kind, int left, int top, int width, int height)
{
    CCanvasCall call;
    call.kind = kind;
    call.left = left;
    call.top = top;
    call.width = width;
    call.height = height;
    return call;
}

}  // namespace

bool CRecordingCanvas::Record(CCanvasCall call)
{
    // Stored whatever answer says, so a call that reports failure is still recorded. Growing the
    // vector can invalidate references a test holds into calls.
    calls.push_back(std::move(call));
    return answer;
}

bool CRecordingCanvas::DrawLine(const CCanvasPen& pen, CCanvasPoint from, CCanvasPoint to)
{
    // The two ends become points[0] and points[1], in drawing order.
    return Record(PointsCall(CCanvasCall::EKind::Line, pen, {from, to}));
}

bool CRecordingCanvas::DrawLines(const CCanvasPen& pen, const std::vector<CCanvasPoint>& points)
{
    return Record(PointsCall(CCanvasCall::EKind::Lines, pen, points));
}

bool CRecordingCanvas::DrawBeziers(const CCanvasPen& pen, const std::vector<CCanvasPoint>& points)
{
    return Record(PointsCall(CCanvasCall::EKind::Beziers, pen, points));
}

bool CRecordingCanvas::DrawEllipse(const CCanvasPen& pen, int left, int top, int width, int height)
{
    CCanvasCall call = BoxCall(CCanvasCall::EKind::Ellipse, left, top, width, height);
    call.pen = pen;
    return Record(std::move(call));
}

bool CRecordingCanvas::FillRectangle(const CCanvasBrush& brush, int left, int top, int width,
                                     int height)
{
    CCanvasCall call = BoxCall(CCanvasCall::EKind::FillRectangle, left, top, width, height);
    call.brush = brush;
    return Record(std::move(call));
}

bool CRecordingCanvas::FillContours(const CCanvasBrush& brush,
                                    const std::vector<std::vector<CCanvasPoint>>& contours)
{
    CCanvasCall call;
    call.kind = CCanvasCall::EKind::FillContours;
    call.brush = brush;
    // A deep copy, so the record stays valid after the caller's contours are gone; points stays
    // empty.
    call.contours = contours;
    return Record(std::move(call));
}
