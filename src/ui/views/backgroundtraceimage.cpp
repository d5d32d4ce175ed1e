/*
 * Keeps the loaded picture unchanged beside an optional display copy that carries the rotation and
 * transparency. A change of either goes through RebuildDisplayImage, which starts from the loaded
 * picture each time, so rounding losses do not add up. Position, magnification and visibility are
 * only stored. GetImage picks the copy when there is one, and m_generation moves on when the
 * picture to draw may have changed.
 */
#include "ui/views/backgroundtraceimage.h"

#include <QImageReader>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDefaultMagnification = 100.0;

// Folds an angle into (-180, 180] by whole turns, so that the picture shows turned as asked.
double FoldRotation(double degrees)
{
    if (!std::isfinite(degrees)) return 0.0;
    // The remainder keeps its sign and is less than one turn, so one correction is enough: 270
    // gives -90, -180 gives 180 and 540 gives 180.
    double folded = std::fmod(degrees, 360.0);
    if (folded > 180.0) folded -= 360.0;
    if (folded <= -180.0) folded += 360.0;
    return folded;
}

}  // namespace

bool CBackgroundTraceImage::Load(const QString& path)
{
    m_fileName = path;
    m_displayImage = QImage();
    m_loadedImage = QImage();
    // Counted here because the display copy is already gone, so ResetSettings below does not count
    // this change.
    ++m_generation;
    QImageReader reader(path);
    // A photo from a camera shows the way it was held.
    reader.setAutoTransform(true);
    const QImage read = reader.read();
    ResetSettings();
    if (read.isNull()) {
        m_fileName.clear();
        return false;
    }
    m_loadedImage = read.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return true;
}

void CBackgroundTraceImage::ResetSettings()
{
    m_x = 0;
    m_y = 0;
    m_magnification = kDefaultMagnification;
    m_rotation = 0.0;
    m_transparency = kMaxTransparency;
    m_visible = true;
    if (!m_displayImage.isNull()) {
        m_displayImage = QImage();
        ++m_generation;
    }
}

const QImage& CBackgroundTraceImage::GetImage() const
{
    return m_displayImage.isNull() ? m_loadedImage : m_displayImage;
}

bool CBackgroundTraceImage::SetPosition(int x, int y)
{
    const bool changed = x != m_x || y != m_y;
    m_x = x;
    m_y = y;
    return changed;
}

bool CBackgroundTraceImage::SetMagnification(double magnification)
{
    // std::clamp would let a NaN through, as every comparison with it is false.
    if (std::isnan(magnification)) magnification = kMinMagnification;
    const double held = std::clamp(magnification, kMinMagnification, kMaxMagnification);
    // The held value is stored even when the step is too small to report: 100 to 100.05 answers
    // false and keeps 100.05.
    const bool changed = std::abs(held - m_magnification) > kChangeTolerance;
    m_magnification = held;
    return changed;
}

bool CBackgroundTraceImage::SetRotation(double degrees)
{
    const double folded = FoldRotation(degrees);
    if (std::abs(folded - m_rotation) <= kChangeTolerance) return false;
    m_rotation = folded;
    RebuildDisplayImage();
    return true;
}

bool CBackgroundTraceImage::SetTransparency(int transparency)
{
    const int held = std::clamp(transparency, kMinTransparency, kMaxTransparency);
    if (held == m_transparency) return false;
    m_transparency = held;
    RebuildDisplayImage();
    return true;
}

void CBackgroundTraceImage::SetVisible(bool visible)
{
    m_visible = visible;
}

void CBackgroundTraceImage::RebuildDisplayImage()
{
    m_displayImage = QImage();
    ++m_generation;
    if (m_loadedImage.isNull()) return;
    const bool turned = std::abs(m_rotation) > kChangeTolerance;
    if (!turned && m_transparency == kMaxTransparency) return;
    m_displayImage = turned ? RotatedImage() : m_loadedImage.copy();
    if (m_transparency == kMaxTransparency) return;
    // Premultiplied pixels: scaling every channel scales the opacity and keeps the colour.
    const int height = m_displayImage.height();
    const int width = m_displayImage.width();
    for (int y = 0; y < height; ++y) {
        auto* pixel = reinterpret_cast<QRgb*>(m_displayImage.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb p = pixel[x];
            // Integer division rounds down, so 255 at 50 gives 127; the same factor on all four
            // channels keeps each colour no larger than its alpha, as the premultiplied format
            // demands.
            pixel[x] = qRgba(qRed(p) * m_transparency / 100, qGreen(p) * m_transparency / 100,
                             qBlue(p) * m_transparency / 100, qAlpha(p) * m_transparency / 100);
        }
    }
}

QImage CBackgroundTraceImage::RotatedImage() const
{
    // Picture pixels run y down: turning by -rotation there turns the picture counter-clockwise
    // on screen, as the design's y-up angles do. The copy is the box around the turned corners.
    QTransform turn;
    turn.rotate(-m_rotation);
    const QRectF box = turn.mapRect(QRectF(m_loadedImage.rect()));
    QImage turned(std::max(1, static_cast<int>(std::abs(std::trunc(box.width())))),
                  std::max(1, static_cast<int>(std::abs(std::trunc(box.height())))),
                  QImage::Format_ARGB32_Premultiplied);
    // A new QImage starts with uninitialised pixels, and the corners outside the turned picture
    // are not painted over.
    turned.fill(Qt::transparent);
    QPainter painter(&turned);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The turn applies first, then the shift that brings the box to the origin: a 200 × 100
    // picture turned by 90 has its box from (0, -200) to (100, 0) and is shifted down by 200.
    painter.setTransform(turn * QTransform::fromTranslate(-box.left(), -box.top()));
    painter.drawImage(QPointF(0.0, 0.0), m_loadedImage);
    return turned;
}
