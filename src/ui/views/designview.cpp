#include "ui/views/designview.h"

#include "core/applicationservices.h"
#include "core/outofmemorytexts.h"
#include "core/stringtable.h"
#include "cuts/basecut.h"
#include "cuts/parts/basepart.h"
#include "document/mirvexdoc.h"
#include "geometry/axisalignedrect.h"
#include "geometry/boundingrectselftest.h"
#include "geometry/matrix3dslow.h"
#include "ui/base/commandids.h"
#include "ui/base/qtcanvas.h"
#include "ui/base/uistrings.h"
#include "ui/editors/editors.h"
#include "ui/views/designviewframe.h"
#include "ui/views/ribbonbarvalues.h"
#include "ui/views/roundstep.h"

#include <QLocale>
#include <QPaintEvent>
#include <QPainter>
#include <QPrinter>
#include <QWheelEvent>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <new>
#include <unordered_set>

namespace {

// Pixels kept free around the part on each side.
constexpr int kMargin = 10;
// Below this base scale the client area is too small to draw anything.
constexpr double kMinBaseScale = static_cast<double>(0.01f);
// One zoom step changes the zoom factor by this fraction.
constexpr double kZoomStep = static_cast<double>(0.06f);
constexpr double kMinZoomFactor = static_cast<double>(0.05f);
// Up to this zoom factor the part fits the client area and the model origin sits at its centre.
constexpr double kFittedZoom = static_cast<double>(1.001f);
// The display bounds reach this far past the area drawn, in model units, so that outlines on its
// very edge are not skipped.
constexpr double kBoundsSlack = static_cast<double>(0.1f);

const QColor kBackground(240, 240, 240);
const QColor kGridLine(205, 205, 205);
const QColor kTickLine(215, 215, 215);
const QColor kXAxis(0, 255, 0);
const QColor kYAxis(255, 0, 0);
const CCanvasPen kSelectionPen{0xffff0000U, 2.0f, ECanvasDash::Dot};
// Everything drawn on the picture is opaque, so it holds no alpha: shown in the window it is
// copied, not blended.
constexpr QImage::Format kPictureFormat = QImage::Format_RGB32;
// "No Part Defined" is drawn this tall, in pixels.
constexpr int kNoPartTextHeight = 40;
// Whole-unit grid lines stand at least this many pixels apart: where units are denser the lines
// thin out to every 2, 5, 10 ... units, so the grid never paints the view grey.
constexpr double kMinGridSpacing = 8.0;
// Tick lines between whole units are left out when they would stand closer than this.
constexpr double kMinTickSpacing = 4.0;

bool IsQuarterTurn(EDisplayRotation rotation)
{
    return rotation == EDisplayRotation::Clockwise90 ||
           rotation == EDisplayRotation::CounterClockwise90;
}

// A quarter turn held exactly: counter-clockwise (x, y) becomes (−y, x), clockwise (y, −x).
CMatrix3DSlow QuarterTurn(bool counterClockwise)
{
    CMatrix3DSlow turn;
    const double sine = counterClockwise ? 1.0 : -1.0;
    turn.m[0][0] = 0.0;
    turn.m[0][1] = sine;
    turn.m[1][0] = -sine;
    turn.m[1][1] = 0.0;
    return turn;
}

// Truncated toward zero and held to the int range, as pixel positions are drawn.
int ToPixel(double value)
{
    if (std::isnan(value)) return 0;
    return static_cast<int>(std::clamp(value, -2147483647.0, 2147483647.0));
}

QPoint ToPixel(const CDPoint2D& point)
{
    return {ToPixel(point.x), ToPixel(point.y)};
}

}  // namespace

CDesignView::CDesignView(CMirvexDoc& document, QWidget* parent)
    : CRulerView(parent),
      m_document(document),
      m_clientToModel(std::make_shared<CMatrix3DSlow>()),
      m_modelToClient(std::make_shared<CMatrix3DSlow>())
{
    setObjectName(QStringLiteral("designView"));
    viewport()->setObjectName(QStringLiteral("designClient"));
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    m_grid.SetTransforms(m_document.GetModelToOriginTransform(),
                         m_document.GetOriginToModelTransform(), m_clientToModel, m_modelToClient);
    m_document.AddObserver(this);
    RegisterEditors(m_editors);
    if (HasPart()) ShowRulers(true);
}

CDesignView::~CDesignView()
{
    // Each run is asked to stop and joined before the members it reports to go.
    m_selfTests.clear();
    m_document.RemoveObserver(this);
}

void CDesignView::OnRunTest(CTestingThread::COptions options)
{
    std::erase_if(m_selfTests, [](const auto& run) { return run->IsFinished(); });
    m_selfTests.push_back(std::make_unique<CTestingThread>(
        std::make_unique<CBoundingRectSelfTest>(), *this, viewport()->size(), options,
        [this](const QImage& picture) {
            m_testPicture = picture;
            viewport()->update();
            emit TestPictureShown();
        },
        [this] { emit SelfTestFinished(); }));
}

// ---------------------------------------------------------------------------------------------
// Conversions

bool CDesignView::HasPart() const
{
    const CBasePart* part = m_document.GetPart();
    return part != nullptr && part->GetWidth() > 0.0 && part->GetHeight() > 0.0;
}

QSize CDesignView::ClientSize() const
{
    return viewport()->size().expandedTo(QSize(1, 1));
}

CDPoint2D CDesignView::ScreenToModel(QPoint client, bool toOrigin) const
{
    CDPoint2D point(client.x(), client.y());
    m_clientToModel->TransformPoint(point);
    if (toOrigin) {
        if (!HasPart()) return {0.0, 0.0};
        m_document.ConvertOrigin(point, true);
    }
    return point;
}

QPoint CDesignView::ModelToScreen(const CDPoint2D& point, bool fromOrigin) const
{
    CDPoint2D client = point;
    if (fromOrigin) {
        if (!HasPart()) return {0, 0};
        m_document.ConvertOrigin(client, false);
    }
    m_modelToClient->TransformPoint(client);
    const CCanvasPoint pixel = client.ToCPoint();
    return {pixel.x, pixel.y};
}

CDAxisAlignedRect CDesignView::GetDisplayBounds(const QRect& client) const
{
    const double s = m_baseScale * m_zoomFactor;
    const QRect r = client.normalized();
    const double cx = r.x() + r.width() / 2.0 - (m_panOffset.x() + m_halfTotalSize.width());
    const double cy = r.y() + r.height() / 2.0 - (m_panOffset.y() + m_halfTotalSize.height());
    const double across = r.width() / s + kBoundsSlack;
    const double down = r.height() / s + kBoundsSlack;
    switch (m_displayRotation) {
    case EDisplayRotation::Rotate180:
        return {CDPoint2D(-cx / s, cy / s), across, down};
    case EDisplayRotation::Clockwise90:
        return {CDPoint2D(cy / s, cx / s), down, across};
    case EDisplayRotation::CounterClockwise90:
        return {CDPoint2D(-cy / s, -cx / s), down, across};
    case EDisplayRotation::Normal:
        break;
    }
    return {CDPoint2D(cx / s, -cy / s), across, down};
}

// ---------------------------------------------------------------------------------------------
// Scale, zoom, pan, rotation

double CDesignView::ComputeBaseScale(int clientWidth, int clientHeight) const
{
    if (!HasPart()) return 0.0;
    const CBasePart& part = *m_document.GetPart();
    const double across = IsQuarterTurn(m_displayRotation) ? part.GetHeight() : part.GetWidth();
    const double down = IsQuarterTurn(m_displayRotation) ? part.GetWidth() : part.GetHeight();
    return std::min((clientHeight - 2.0 * kMargin) / down, (clientWidth - 2.0 * kMargin) / across);
}

double CDesignView::GetMaxZoomFactor() const
{
    const CBasePart* part = m_document.GetPart();
    const double longest = part != nullptr ? std::max(part->GetWidth(), part->GetHeight()) : 0.0;
    if (!(m_baseScale * longest > 0.0)) return kMinZoomFactor;
    return std::max(kMinZoomFactor,
                    (kMaxTotalPixels - 2.0 * kMargin - 1.0) / (m_baseScale * longest));
}

QSize CDesignView::ComputeTotalSize(int clientWidth, int clientHeight)
{
    const QSize client(std::max(clientWidth, 1), std::max(clientHeight, 1));
    QSize total = client;
    if (HasPart()) {
        const CBasePart& part = *m_document.GetPart();
        const double s = m_baseScale * m_zoomFactor;
        const bool turned = IsQuarterTurn(m_displayRotation);
        total = QSize(ToPixel((turned ? part.GetHeight() : part.GetWidth()) * s + 2 * kMargin),
                      ToPixel((turned ? part.GetWidth() : part.GetHeight()) * s + 2 * kMargin));
    }
    total = m_zoomFactor < kFittedZoom ? client : total.expandedTo(client);
    m_halfTotalSize = QSize(total.width() / 2, total.height() / 2);
    return total;
}

void CDesignView::UpdateTransforms()
{
    const double s = m_baseScale * m_zoomFactor;
    const double shiftX = m_panOffset.x() + m_halfTotalSize.width();
    const double shiftY = m_panOffset.y() + m_halfTotalSize.height();
    const bool upsideDown = m_displayRotation == EDisplayRotation::Rotate180;
    const bool turned = IsQuarterTurn(m_displayRotation);
    const bool clockwise = m_displayRotation == EDisplayRotation::Clockwise90;

    // The scale flips y (model y up, client y down); a clockwise display turns the model a
    // quarter counter-clockwise in y-up terms before the flip shows it turned clockwise.
    CMatrix3DSlow toClient;
    toClient.SetScale(upsideDown ? -s : s, upsideDown ? s : -s, 1.0);
    if (turned) toClient.Multiply(QuarterTurn(clockwise), 0);
    toClient.Multiply(CMatrix3DSlow().SetTranslation(shiftX, shiftY, 0.0), 0);
    *m_modelToClient = toClient;

    CMatrix3DSlow toModel;
    toModel.SetTranslation(-shiftX, -shiftY, 0.0);
    toModel.Multiply(CMatrix3DSlow().SetScale(upsideDown ? -1.0 / s : 1.0 / s,
                                              upsideDown ? 1.0 / s : -1.0 / s, 1.0),
                     0);
    if (turned) toModel.Multiply(QuarterTurn(clockwise), 0);
    *m_clientToModel = toModel;
}

void CDesignView::Zoom(bool zoomIn)
{
    if (!HasPart()) return;
    const QSize client = ClientSize();
    const QPoint centre(client.width() / 2, client.height() / 2);
    const CDPoint2D model = ScreenToModel(centre, false);
    const QPoint before = ModelToScreen(model, false);

    m_zoomFactor *= zoomIn ? 1.0 + kZoomStep : 1.0 - kZoomStep;
    m_zoomFactor = std::clamp(m_zoomFactor, kMinZoomFactor, GetMaxZoomFactor());
    ComputeTotalSize(client.width(), client.height());
    UpdateTransforms();
    // Keep the model point that was under the centre under it.
    m_panOffset += before - ModelToScreen(model, false);
    UpdateTransforms();
    Refresh();
}

void CDesignView::Pan(int dx, int dy)
{
    if (!HasPart() || (dx == 0 && dy == 0)) return;
    m_panOffset += QPoint(dx, dy);
    UpdateTransforms();
    Refresh();
}

void CDesignView::SetDisplayRotation(EDisplayRotation rotation)
{
    m_displayRotation = rotation;
    // A quarter turn swaps the part's width and height on the screen: the part is fitted again,
    // as a size change fits it, or its ends could fall out of sight.
    if (HasPart()) FitToClient();
    UpdateTransforms();
    Refresh();
}

void CDesignView::ShowCursorPosition(QPoint client)
{
    const CDPoint2D p = ScreenToModel(client, true);
    QString text = UiString(UI_STRING::kPositionFormat);
    const QString field = QStringLiteral("%.2f");
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    text.replace(text.indexOf(field), field.size(), locale.toString(p.x, 'f', 2));
    text.replace(text.indexOf(field), field.size(), locale.toString(p.y, 'f', 2));
    ShowPositionText(text);
}

void CDesignView::ShowPositionText(const QString& text)
{
    if (m_frame != nullptr) m_frame->SetPositionText(text);
}

void CDesignView::SetGridSettings(const CGridOptions& options)
{
    m_grid.SetTickCount(options.GetTickCount());
    m_grid.ValidateTickCount();
    m_grid.SetGridShown(options.IsGridShown());
    m_grid.SetTicksShown(options.AreTicksShown());
    m_grid.SetSnap(options.IsSnapOn());
    Refresh();
}

// ---------------------------------------------------------------------------------------------
// Rendering

bool CDesignView::FitToClient()
{
    const QSize client = ClientSize();
    m_fittedSize = client;
    m_baseScale = ComputeBaseScale(client.width(), client.height());
    if (m_baseScale < kMinBaseScale) {
        m_baseScale = kMinBaseScale;
        m_cachedPicture = QImage();
        return false;
    }
    // The picture holds the device's pixels, so that a screen with a pixel ratio above 1 shows
    // it sharp.
    m_pictureRatio = viewport()->devicePixelRatioF();
    const QSize pixels(static_cast<int>(std::ceil(client.width() * m_pictureRatio)),
                       static_cast<int>(std::ceil(client.height() * m_pictureRatio)));
    if (m_cachedPicture.size() != pixels) m_cachedPicture = QImage(pixels, kPictureFormat);
    ComputeTotalSize(client.width(), client.height());
    UpdateTransforms();
    return true;
}

QSize CDesignView::PictureClientSize() const
{
    return m_fittedSize;
}

CMatrix3DSlow CDesignView::ModelToPicture() const
{
    CMatrix3DSlow toPicture = *m_modelToClient;
    toPicture.Multiply(CMatrix3DSlow().SetScale(m_pictureRatio, m_pictureRatio, 1.0), 0);
    return toPicture;
}

void CDesignView::Refresh()
{
    RecalcRulers(true);
    Render();
    viewport()->update();
}

void CDesignView::Render()
{
    m_renderPending = false;
    m_testPicture = QImage();
    // The window may have moved to a screen of another pixel ratio since the picture was made.
    if (!m_cachedPicture.isNull() && m_pictureRatio != viewport()->devicePixelRatioF() && HasPart())
        FitToClient();
    try {
        RenderBackground();
        RenderCuts();
    } catch (const std::bad_alloc&) {
        TellDrawingOutOfMemory();
    }
}

void CDesignView::RenderBackground()
{
    if (m_cachedPicture.isNull()) return;
    m_cachedPicture.fill(kBackground);
    if (!HasPart()) return;
    if (m_traceImage.IsShown()) {
        QPainter painter(&m_cachedPicture);
        DrawTraceImage(painter);
    } else {
        m_traceLayer = QImage();
    }

    CMatrix3DSlow originToPicture = *m_document.GetOriginToModelTransform();
    originToPicture.Multiply(ModelToPicture(), 0);
    if (m_grid.IsGridShown()) DrawGrid(originToPicture);

    QPainter painter(&m_cachedPicture);

    // The axes from the part's origin to the picture's edges: solid towards the top and the right
    // of the screen, dotted towards the bottom and the left, whatever the display rotation.
    CDPoint2D originPoint(0.0, 0.0);
    const QPoint origin = ToPixel(originToPicture.TransformPoint(originPoint));
    const int w = m_cachedPicture.width();
    const int h = m_cachedPicture.height();
    const double lineWidth = m_pictureRatio;
    painter.setPen(QPen(kYAxis, lineWidth));
    painter.drawLine(origin, QPoint(origin.x(), 0));
    painter.setPen(QPen(kXAxis, lineWidth));
    painter.drawLine(origin, QPoint(w, origin.y()));
    painter.setPen(QPen(kYAxis, lineWidth, Qt::DotLine));
    painter.drawLine(origin, QPoint(origin.x(), h));
    painter.setPen(QPen(kXAxis, lineWidth, Qt::DotLine));
    painter.drawLine(origin, QPoint(0, origin.y()));

    const CLayerArray& layers = m_document.GetLayers();
    if (!layers.empty() && layers[0].Visible) {
        CQtCanvas canvas(painter, m_pictureRatio);
        m_document.GetPart()->Draw(
            &canvas, CCanvasPen{LayerColorToArgb(layers[0].Color), 1.0f, ECanvasDash::Solid},
            ModelToPicture());
    }
}

void CDesignView::DrawGrid(const CMatrix3DSlow& originToPicture)
{
    // The whole units of origin coordinates the picture shows, one more on each side.
    const QSize client = PictureClientSize();
    const CDPoint2D a = ScreenToModel(QPoint(0, 0), true);
    const CDPoint2D b = ScreenToModel(QPoint(client.width(), client.height()), true);
    const double unit = m_baseScale * m_zoomFactor;
    // Lines on the multiples of a round step, so that 0 stays among them as they thin out.
    const long long step = RoundStepAtLeast(kMinGridSpacing / unit);
    const auto first = [step](double low) {
        return static_cast<long long>(std::floor(low / static_cast<double>(step)) - 1) * step;
    };
    const auto last = [step](double high) {
        return static_cast<long long>(std::ceil(high / static_cast<double>(step)) + 1) * step;
    };
    const long long x0 = first(std::min(a.x, b.x));
    const long long x1 = last(std::max(a.x, b.x));
    const long long y0 = first(std::min(a.y, b.y));
    const long long y1 = last(std::max(a.y, b.y));

    QRgb colour = kTickLine.rgb();
    bool dotted = true;
    const auto line = [this, &originToPicture, &colour, &dotted](double ax, double ay, double bx,
                                                                 double by) {
        CDPoint2D from(ax, ay);
        CDPoint2D to(bx, by);
        DrawGridLine(ToPixel(originToPicture.TransformPoint(from)),
                     ToPixel(originToPicture.TransformPoint(to)), colour, dotted);
    };
    const int ticks = m_grid.GetTickCount();
    const double divisions = ticks + 1.0;
    if (step == 1 && m_grid.AreTicksShown() && unit / divisions >= kMinTickSpacing) {
        for (long long i = x0; i <= x1; ++i)
            for (int j = 1; j <= ticks; ++j)
                line(i + j / divisions, y0, i + j / divisions, y1);
        for (long long k = y0; k <= y1; ++k)
            for (int j = 1; j <= ticks; ++j)
                line(x0, k + j / divisions, x1, k + j / divisions);
    }
    colour = kGridLine.rgb();
    dotted = false;
    for (long long i = x0; i <= x1; i += step)
        line(i, y0, i, y1);
    for (long long k = y0; k <= y1; k += step)
        line(x0, k, x1, k);
}

void CDesignView::DrawGridLine(QPoint from, QPoint to, QRgb colour, bool dotted)
{
    // Grid lines always run along a pixel row or column (the display turns by quarter turns
    // only), so they are set pixel by pixel: far quicker than a painter's dotted lines, which
    // would dominate the render of a fine grid. A line is as many pixels thick as one screen
    // pixel holds; dots and gaps are as long, on even multiples, so neighbouring lines line up.
    const int thickness = std::max(1, static_cast<int>(std::lround(m_pictureRatio)));
    const int step = dotted ? 2 * thickness : 1;
    const int w = m_cachedPicture.width();
    const int h = m_cachedPicture.height();
    // The pixels are reached through one pointer: the picture's own row access checks its
    // sharing on every call, and a fine grid sets a good part of the picture.
    uchar* const bits = m_cachedPicture.bits();
    const qsizetype stride = m_cachedPicture.bytesPerLine();
    const auto set = [bits, stride, colour](int x, int y) {
        reinterpret_cast<QRgb*>(bits + y * stride)[x] = colour;
    };
    if (from.x() == to.x()) {
        const int first = std::max(0, std::min(from.y(), to.y()));
        const int last = std::min(h - 1, std::max(from.y(), to.y()));
        for (int x = std::max(0, from.x()); x < std::min(w, from.x() + thickness); ++x)
            for (int y = first - first % step; y <= last; y += step)
                for (int dot = 0; dot < (dotted ? thickness : 1); ++dot)
                    if (y + dot >= first && y + dot <= last) set(x, y + dot);
    } else if (from.y() == to.y()) {
        const int first = std::max(0, std::min(from.x(), to.x()));
        const int last = std::min(w - 1, std::max(from.x(), to.x()));
        for (int y = std::max(0, from.y()); y < std::min(h, from.y() + thickness); ++y)
            for (int x = first - first % step; x <= last; x += step)
                for (int dot = 0; dot < (dotted ? thickness : 1); ++dot)
                    if (x + dot >= first && x + dot <= last) set(x + dot, y);
    }
}

void CDesignView::DrawCut(CQtCanvas& canvas, const CSharedPointerWContainer& cut,
                          const CMatrix3DSlow& modelToPicture, const CDAxisAlignedRect& visible,
                          const std::unordered_set<const CBaseCut*>& selected) const
{
    // The open editor draws the cuts it edits, and those that hang on them, itself.
    if (m_document.IsCutBeingEdited(cut) || m_document.IsDependentOfEditedCut(cut)) return;
    const CBaseCut* each = cut->GetCut();
    if (selected.contains(each)) {
        each->Draw(&canvas, kSelectionPen, modelToPicture, visible);
        return;
    }
    const CLayerArray& layers = m_document.GetLayers();
    const int layer = each->GetLayer();
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return;
    const CLayer& onLayer = layers[static_cast<std::size_t>(layer)];
    if (!onLayer.Visible) return;
    each->Draw(&canvas, CCanvasPen{LayerColorToArgb(onLayer.Color), 1.0f, ECanvasDash::Solid},
               modelToPicture, visible);
}

void CDesignView::RenderCuts(const CSharedPointerWContainer& cut)
{
    if (m_cachedPicture.isNull() || !HasPart()) return;
    QPainter painter(&m_cachedPicture);
    CQtCanvas canvas(painter, m_pictureRatio);
    const CMatrix3DSlow modelToPicture = ModelToPicture();
    const CDAxisAlignedRect visible = GetDisplayBounds(QRect(QPoint(0, 0), PictureClientSize()));
    // Looked up once per cut: a long selection must not make the render quadratic.
    std::unordered_set<const CBaseCut*> selected;
    try {
        for (const CSharedPointerWContainer& each : m_document.GetSelectedCuts())
            selected.insert(each->GetCut());
        if (!cut.IsNull()) {
            DrawCut(canvas, cut, modelToPicture, visible, selected);
            m_cutDrawingCalls = canvas.GetCallCount();
            return;
        }
        for (const CSharedPointerWContainer& each : m_document.GetCutList())
            DrawCut(canvas, each, modelToPicture, visible, selected);
        // Selected members of groups and combinations show over their parent's drawing.
        for (const CSharedPointerWContainer& member : m_document.GetSelectedCuts())
            if (!member->GetCut()->GetParent().IsNull() && !m_document.IsEditedCut(member))
                member->GetCut()->Draw(&canvas, kSelectionPen, modelToPicture, visible);
        m_cutDrawingCalls = canvas.GetCallCount();
    } catch (const std::bad_alloc&) {
        TellDrawingOutOfMemory();
    }
}

void CDesignView::TellDrawingOutOfMemory()
{
    if (m_outOfMemoryToTell) return;
    m_outOfMemoryToTell = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_outOfMemoryToTell = false;
            GetUserQuestionServices().ShowError(GetResourceString(OUT_OF_MEMORY_TEXT::kTitle),
                                                GetResourceString(OUT_OF_MEMORY_TEXT::kDrawing), {},
                                                {});
        },
        Qt::QueuedConnection);
}

// ---------------------------------------------------------------------------------------------
// Events

void CDesignView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    try {
        PaintView(painter, *event);
    } catch (const std::bad_alloc&) {
        TellDrawingOutOfMemory();
    }
}

void CDesignView::PaintView(QPainter& painter, const QPaintEvent& event)
{
    if (!HasPart()) {
        painter.fillRect(viewport()->rect(), Qt::white);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(kNoPartTextHeight);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(viewport()->rect(), Qt::AlignCenter | Qt::TextSingleLine,
                         UiString(UI_STRING::kNoPartDefined));
        if (!m_testPicture.isNull()) painter.drawImage(QPoint(0, 0), m_testPicture);
        return;
    }
    // A message shown while renders are held (a load problem, a tool the library lacks) shows
    // the view as it is now behind it.
    if (m_renderPending && m_renderHolds > 0) Render();
    const QRect damaged = event.rect() & viewport()->rect();
    // The overlay learns what it repaints from the clip (the paint engine's own clip is in the
    // window's device pixels, not the client's).
    painter.setClipRegion(event.region() & viewport()->rect());
    if (m_cachedPicture.isNull()) {
        painter.fillRect(damaged, Qt::white);
        DrawOverlay(painter);
        return;
    }
    // The picture holds device pixels: the damaged client rectangle scaled by their ratio.
    const QRectF source(QPointF(damaged.topLeft()) * m_pictureRatio,
                        QSizeF(damaged.size()) * m_pictureRatio);
    painter.drawImage(QRectF(damaged), m_cachedPicture, source);
    if (!m_testPicture.isNull()) painter.drawImage(QPoint(0, 0), m_testPicture);
    DrawOverlay(painter);
}

void CDesignView::resizeEvent(QResizeEvent* event)
{
    for (const std::unique_ptr<CTestingThread>& run : m_selfTests)
        run->SetClientSize(viewport()->size());
    // Both the view and its client area report their size here; act once per client size.
    if (HasPart() && ClientSize() != m_fittedSize && !window()->isMinimized()) {
        const bool usable = FitToClient();
        CRulerView::resizeEvent(event);
        if (usable && !m_inDocumentUpdate) RenderOrHold();
        viewport()->update();
        return;
    }
    CRulerView::resizeEvent(event);
}

void CDesignView::showEvent(QShowEvent* event)
{
    CRulerView::showEvent(event);
    // Updates that arrived while the view was hidden are drawn once it shows again.
    OnIdle();
}

bool CDesignView::OnIdle()
{
    if (!m_renderPending || !HasPart()) return false;
    UpdateTransforms();
    RecalcRulers(true);
    Render();
    viewport()->update();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Document

void CDesignView::OnInitialUpdate()
{
    m_displayRotation = EDisplayRotation::Normal;
    m_zoomFactor = 1.0;
    m_panOffset = QPoint(0, 0);
    CloseEditor();
    SetCurrentTool(RIBBON_COMMAND::kSelect);
    if (HasPart()) m_document.SetSelectMode(true);
    ResetContextTabs(true);
    OnDocumentUpdate(EViewHint::Full, nullptr);
    // Drawn now even while renders are held: this is the render they waited for.
    RenderIfPending();
}

CDesignView::CRenderHold::CRenderHold(CDesignView& view) : m_view(view)
{
    ++m_view.m_renderHolds;
}

CDesignView::CRenderHold::~CRenderHold()
{
    if (--m_view.m_renderHolds == 0) m_view.RenderIfPending();
}

void CDesignView::RenderIfPending()
{
    // A hidden view renders when it is shown again.
    if (!m_renderPending || !isVisible() || !HasPart()) return;
    Render();
    viewport()->update();
}

void CDesignView::RenderOrHold()
{
    if (m_renderHolds > 0)
        m_renderPending = true;
    else
        Render();
}

void CDesignView::OnDocumentUpdate(EViewHint hint, const CCutArray* cuts)
{
    if (!HasPart()) {
        CloseEditor();
        ShowRulers(false);
        m_cachedPicture = QImage();
        m_fittedSize = QSize();
        viewport()->update();
        return;
    }
    if (hint == EViewHint::Order) return;
    // Another selection ends the edit: the editor's cut is no longer the one the user works on.
    if (hint == EViewHint::Selection) CloseEditor();
    if (CEditors* editor = GetActiveEditor(); editor != nullptr && hint != EViewHint::CutsAdded) {
        editor->Refresh();
        // The editor redraws its own cut while the user drags or types.
        if (hint == EViewHint::EditorGeometry) return;
    }
    switch (hint) {
    case EViewHint::ToolPathSettings:
        return;
    case EViewHint::Full:
    case EViewHint::Part:
        // The part may have changed size: its scale is fitted again under the user's zoom and
        // pan, which only a new or opened document resets (OnInitialUpdate).
        m_inDocumentUpdate = true;
        ShowRulers(true);
        m_inDocumentUpdate = false;
        if (!FitToClient()) return;
        RecalcRulers(true);
        break;
    default:
        break;
    }
    if (!isVisible()) {
        m_renderPending = true;
        return;
    }
    if (hint == EViewHint::CutsAdded && m_renderHolds == 0) {
        assert(cuts != nullptr);
        if (cuts != nullptr)
            for (const CSharedPointerWContainer& cut : *cuts)
                RenderCuts(cut);
        m_renderPending = false;
    } else {
        RenderOrHold();
    }
    viewport()->update();
}
