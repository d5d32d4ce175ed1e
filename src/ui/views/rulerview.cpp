#include "ui/views/rulerview.h"

#include "cuts/parts/basepart.h"
#include "document/mirvexdoc.h"
#include "ui/base/gridoptions.h"
#include "ui/views/roundstep.h"

#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

const QColor kPlainRuler(255, 255, 255);
// A turned display shows on the rulers, so a reader does not take x for y.
const QColor kTurnedRuler(0xff, 0xb6, 0xc1);
const QColor kTracker(0, 0, 255);
constexpr int kLabelPixels = 12;
// Below this many pixels between minor ticks they would blur into one another.
constexpr int kMinTickSpacing = 6;
// Divisions of a unit when the grid's ticks are hidden: quarters.
constexpr int kDefaultDivisions = 4;
// Pixels on each side of the tracker's old and new place that a move repaints.
constexpr int kTrackerMargin = 3;

QFont RulerFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(kLabelPixels);
    return font;
}

// Truncated toward zero and held to the int range.
int TruncateToInt(double value)
{
    if (std::isnan(value)) return 0;
    return static_cast<int>(std::clamp(value, -2147483647.0, 2147483647.0));
}

// The larger of the horizontal and vertical pixel distances between two model points in origin
// coordinates: their distance along whichever screen axis the ruler runs.
int PixelSpan(const CRulerView& view, double from, double to)
{
    const QPoint a = view.ModelToScreen(CDPoint2D(from, 0.0), true);
    const QPoint b = view.ModelToScreen(CDPoint2D(to, 0.0), true);
    return std::max(std::abs(b.x() - a.x()), std::abs(b.y() - a.y()));
}

// Which origin coordinate a ruler reads and its values at the ruler's start and end: a quarter
// turn swaps the axes.
struct CRulerReading
{
    bool readsY = false;
    double startValue = 0.0;
    double endValue = 0.0;
};

CRulerReading ReadRuler(const CRulerView& view, bool horizontal, int length)
{
    const CDPoint2D a = view.ScreenToModel(QPoint(0, 0), true);
    const CDPoint2D b = view.ScreenToModel(QPoint(length - 4, 0), true);
    const bool turned = std::fabs(b.y - a.y) > std::fabs(b.x - a.x);
    const CDPoint2D s = view.ScreenToModel(horizontal ? QPoint(0, 0) : QPoint(0, length - 4), true);
    const CDPoint2D e = view.ScreenToModel(horizontal ? QPoint(length - 4, 0) : QPoint(0, 0), true);
    const bool readsY = horizontal == turned;
    return {readsY, readsY ? s.y : s.x, readsY ? e.y : e.x};
}

// The bar's sunken frame, in bar pixels.
void DrawFrame(QPainter& painter, const QSize& size, const QPalette& colours)
{
    const int w = size.width();
    const int h = size.height();
    painter.fillRect(w - 2, 1, 1, h - 2, colours.light());
    painter.fillRect(1, h - 2, w - 2, 1, colours.light());
    painter.fillRect(0, 0, 1, h - 1, colours.mid());
    painter.fillRect(0, 0, w - 1, 1, colours.mid());
    painter.fillRect(1, 1, 1, h - 3, colours.shadow());
    painter.fillRect(1, 1, w - 3, 1, colours.shadow());
}

long long FloorToStep(long long value, long long step)
{
    return (value >= 0 ? value / step : -((-value + step - 1) / step)) * step;
}

}  // namespace

// The labelled values of a ruler, from the first drawn to the last, and its minor ticks.
struct CRulerView::CRulerBar::CLabelRun
{
    bool readsY = false;
    bool ascending = true;
    long long first = 0;
    long long last = 0;
    long long signedStep = 1;
    bool minorTicks = false;
    int unitLength = 0;
    int divisions = 1;
};

CRulerView::CRulerBar::CRulerBar(bool horizontal, CRulerView& view)
    : QWidget(&view),
      m_view(view),
      m_horizontal(horizontal)
{
    setObjectName(horizontal ? QStringLiteral("horizontalRuler") : QStringLiteral("verticalRuler"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

int CRulerView::CRulerBar::GetLength() const
{
    return m_horizontal ? width() : height();
}

void CRulerView::CRulerBar::Invalidate()
{
    m_invalid = true;
}

const QImage& CRulerView::CRulerBar::GetPicture() const
{
    RenderIfInvalid();
    return m_picture;
}

QSize CRulerView::CRulerBar::GetPictureSize() const
{
    RenderIfInvalid();
    return m_pictureSize;
}

const std::vector<CRulerView::CLabel>& CRulerView::CRulerBar::GetLabels() const
{
    RenderIfInvalid();
    return m_labels;
}

const std::vector<CRulerView::CTick>& CRulerView::CRulerBar::GetTicks() const
{
    RenderIfInvalid();
    return m_ticks;
}

void CRulerView::CRulerBar::RenderIfInvalid() const
{
    if (!m_invalid) return;
    m_invalid = false;
    Render();
}

void CRulerView::CRulerBar::Render() const
{
    m_labels.clear();
    m_ticks.clear();
    const int length = GetLength();
    if (m_view.GetDocument().GetPart() == nullptr || length < 10) {
        m_picture = QImage();
        m_pictureSize = QSize();
        return;
    }
    const QSize size =
        m_horizontal ? QSize(length, kRulerThickness) : QSize(kRulerThickness, length);
    const qreal ratio = devicePixelRatioF();
    PreparePicture(size, ratio);

    QPainter painter(&m_picture);
    const QTransform toPixels = QTransform::fromScale(ratio, ratio);
    painter.setTransform(toPixels);
    DrawFrame(painter, size, palette());
    // The left ruler is drawn as a horizontal one turned a quarter counter-clockwise: position 0
    // at the bottom, growing upwards, text reading from bottom to top.
    if (!m_horizontal)
        painter.setTransform(QTransform(0.0, -1.0, 1.0, 0.0, 0.0, size.height()) * toPixels);
    const QRect layout(2, 2, length - 4, kRulerThickness - 4);
    painter.setClipRect(layout);
    painter.setPen(QPen(Qt::black, 1.0));
    const QFont font = RulerFont();
    painter.setFont(font);
    const QFontMetrics metrics(font);
    DrawLabels(painter, layout, metrics, PlanLabels(metrics));
}

void CRulerView::CRulerBar::PreparePicture(const QSize& size, qreal ratio) const
{
    // The picture holds the device's pixels and is drawn scaled to the bar, so labels stay sharp
    // on a screen whose pixel ratio is above 1; everything on it is drawn in bar pixels.
    const QSize pixels(static_cast<int>(std::ceil(size.width() * ratio)),
                       static_cast<int>(std::ceil(size.height() * ratio)));
    if (m_picture.size() != pixels) m_picture = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    m_picture.fill(m_view.GetDisplayRotation() == EDisplayRotation::Normal ? kPlainRuler
                                                                           : kTurnedRuler);
    m_pictureSize = size;
}

CRulerView::CRulerBar::CLabelRun
CRulerView::CRulerBar::PlanLabels(const QFontMetrics& metrics) const
{
    const CGridOptions& grid = m_view.GetGridOptions();
    const bool gridTicks = grid.IsGridShown() && grid.AreTicksShown();
    const int divisions = gridTicks ? grid.GetTickCount() + 1 : kDefaultDivisions;
    const CRulerReading reading = ReadRuler(m_view, m_horizontal, GetLength());
    const int start = TruncateToInt(reading.startValue);
    const int end = TruncateToInt(reading.endValue);
    const bool ascending = reading.endValue > reading.startValue;

    // Labels every step units, the smallest round step (1, 2, 5, 10 ...) at which the widest
    // label fits between its neighbours, on the multiples of the step so that 0 is among them;
    // they run one step past each end of the ruler, so that they reach over both of its edges.
    const int unitLength = PixelSpan(m_view, 0.0, 1.0);
    const long long units = std::llabs(static_cast<long long>(start) - end);
    // Measured over the whole ruler, where one unit may be far less than a pixel.
    const double unitPixels =
        units > 0 ? static_cast<double>(PixelSpan(m_view, start, end)) / static_cast<double>(units)
                  : static_cast<double>(unitLength);
    const long long lowest = std::min(start, end);
    const long long highest = std::max(start, end);
    const auto lowLabel = [&](long long step) { return FloorToStep(lowest, step) - step; };
    const auto highLabel = [&](long long step) { return -FloorToStep(-highest, step) + step; };
    const auto stepFor = [&](long long widest) {
        const QRect box = metrics.boundingRect(QString::number(widest == 0 ? -1 : -widest));
        const long long labelSpace = box.height() + 1 + box.width();
        return unitPixels > 0.0 ? RoundStepAtLeast(static_cast<double>(labelSpace) / unitPixels)
                                : kMaxRoundStep;
    };
    // The outermost labels may have more digits than the ruler's ends: measure again with them.
    long long step = stepFor(std::max(std::llabs(lowest), std::llabs(highest)));
    step =
        std::max(step, stepFor(std::max(std::llabs(lowLabel(step)), std::llabs(highLabel(step)))));
    const long long low = lowLabel(step);
    const long long high = highLabel(step);
    return {reading.readsY,
            ascending,
            ascending ? low : high,
            ascending ? high : low,
            ascending ? step : -step,
            step == 1 && unitLength / divisions >= kMinTickSpacing,
            unitLength,
            divisions};
}

void CRulerView::CRulerBar::DrawLabels(QPainter& painter, const QRect& layout,
                                       const QFontMetrics& metrics, const CLabelRun& run) const
{
    const int length = GetLength();
    const int divisions = run.divisions;
    // Where the text drawn last ends along the layout: the next may not reach back over it.
    int drawnUpTo = layout.left() - 1;
    for (long long v = run.first; run.ascending ? v <= run.last : v >= run.last;
         v += run.signedStep) {
        const QString text = QString::number(v);
        const QRect box = metrics.boundingRect(text);
        const QPoint p = m_view.ModelToScreen(
            run.readsY ? CDPoint2D(0.0, double(v)) : CDPoint2D(double(v), 0.0), true);
        const int centre = m_horizontal ? layout.x() + p.x() : layout.x() + layout.width() - p.y();
        if (run.minorTicks) {
            for (int j = 1; j < divisions; ++j)
                DrawTick(painter, layout,
                         (centre - layout.x()) + double(j * run.unitLength) / divisions,
                         divisions % 2 == 0 && j == divisions / 2);
        }
        CLabel label{static_cast<int>(v), m_horizontal ? centre : length - centre};
        // Whole or not at all: a text near an end moves inwards; one beyond the end is left out.
        const int left = std::clamp(centre - box.width() / 2, layout.left(),
                                    std::max(layout.left(), layout.right() + 1 - box.width()));
        const bool onRuler = centre >= layout.left() && centre <= layout.right();
        if (onRuler && left > drawnUpTo && left + box.width() <= layout.right() + 1) {
            painter.drawText(QRect(left, layout.y() + (layout.height() - box.height()) / 2,
                                   box.width(), box.height()),
                             Qt::AlignCenter, text);
            drawnUpTo = left + box.width();
            label.textFrom = m_horizontal ? left : length - (left + box.width());
            label.textTo = m_horizontal ? left + box.width() : length - left;
        }
        m_labels.push_back(label);
    }
}

void CRulerView::CRulerBar::DrawTick(QPainter& painter, const QRect& layout, double position,
                                     bool half) const
{
    if (position < 0.0) return;
    const int length = half ? layout.height() / 2 : layout.height() / 4;
    const int x = TruncateToInt(position + layout.x());
    const int y = (layout.height() - length + 1) / 2 + layout.y();
    if (!layout.contains(x, y) || !layout.contains(x, y + length)) return;
    painter.drawLine(x, y, x, y + length);
    m_ticks.push_back({position, half});
}

void CRulerView::CRulerBar::MoveTracker(int clientPosition)
{
    const int position = clientPosition + 2;
    if (position == m_tracker) return;
    const int from = std::min(position, m_tracker) - kTrackerMargin;
    const int to = std::max(position, m_tracker) + kTrackerMargin;
    m_tracker = position;
    update(m_horizontal ? QRect(from, 0, to - from + 1, height())
                        : QRect(0, from, width(), to - from + 1));
}

void CRulerView::CRulerBar::paintEvent(QPaintEvent* /*event*/)
{
    RenderIfInvalid();
    QPainter painter(this);
    painter.fillRect(rect(), palette().mid());
    painter.drawImage(QRectF(QPointF(0.0, 0.0), QSizeF(m_pictureSize)), m_picture);
    if (m_picture.isNull()) return;
    painter.setPen(QPen(kTracker, 2.0));
    if (m_horizontal) {
        if (QRect(QPoint(0, 0), m_pictureSize).contains(m_tracker, 1))
            painter.drawLine(m_tracker, 2, m_tracker, kRulerThickness - 2);
    } else if (QRect(QPoint(0, 0), m_pictureSize).contains(1, m_tracker)) {
        painter.drawLine(2, m_tracker, kRulerThickness - 2, m_tracker);
    }
}

CRulerView::CRulerView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_corner = new QWidget(this);
    m_corner->setAutoFillBackground(true);
    m_corner->setBackgroundRole(QPalette::Button);
    m_horizontalBar = new CRulerBar(true, *this);
    m_verticalBar = new CRulerBar(false, *this);
    m_corner->hide();
    m_horizontalBar->hide();
    m_verticalBar->hide();
}

void CRulerView::ShowRulers(bool show)
{
    if (m_rulersShown == show) return;
    m_rulersShown = show;
    setViewportMargins(show ? kRulerSpace : 0, show ? kRulerSpace : 0, 0, 0);
    m_corner->setVisible(show);
    m_horizontalBar->setVisible(show);
    m_verticalBar->setVisible(show);
    RecalcRulers(false);
}

void CRulerView::RecalcRulers(bool redraw)
{
    if (m_rulersShown) {
        m_corner->setGeometry(0, 0, kRulerThickness, kRulerThickness);
        m_horizontalBar->setGeometry(kRulerThickness, 0, std::max(0, width() - kRulerThickness),
                                     kRulerSpace);
        m_verticalBar->setGeometry(0, kRulerThickness, kRulerSpace,
                                   std::max(0, height() - kRulerThickness));
    }
    m_horizontalBar->Invalidate();
    m_verticalBar->Invalidate();
    if (redraw) RedrawRulers();
}

void CRulerView::RedrawRulers()
{
    m_horizontalBar->update();
    m_verticalBar->update();
}

void CRulerView::UpdateRulerTrackers(QPoint client)
{
    if (!m_rulersShown) return;
    m_horizontalBar->MoveTracker(client.x());
    m_verticalBar->MoveTracker(client.y());
}

void CRulerView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (m_rulersShown && width() > 14 && height() > 14) RecalcRulers(true);
}
