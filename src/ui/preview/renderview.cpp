#include "ui/preview/renderview.h"

#include "simulation/renderscene.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// The smallest picture side, the grey of the empty picture and the side of its white squares.
constexpr int kMinSide = 10;
constexpr std::uint8_t kEmptyGrey = 96;
constexpr int kSquare = 25;
// Aspect ratios closer than this count as the same shape.
constexpr double kSameShape = 0.01;

}  // namespace

QRect GetRenderPictureRect(QSize clientSize, QSize pictureSize)
{
    const QRect client(QPoint(0, 0), clientSize);
    if (clientSize == pictureSize || pictureSize.isEmpty() || clientSize.isEmpty()) return client;
    const double picture = static_cast<double>(pictureSize.width()) / pictureSize.height();
    const double window = static_cast<double>(clientSize.width()) / clientSize.height();
    if (std::abs(picture - window) <= kSameShape) return client;
    if (window > picture) {
        const int margin =
            std::max(0, static_cast<int>((clientSize.width() - clientSize.height() * picture) / 2));
        return client.adjusted(margin, 0, -margin, 0);
    }
    const int margin =
        std::max(0, static_cast<int>((clientSize.height() - clientSize.width() / picture) / 2));
    return client.adjusted(0, margin, 0, -margin);
}

CRenderView::CRenderView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("renderView"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::WaitCursor);
}

bool CRenderView::OpenImage(int width, int height, int channels)
{
    m_channels = channels;
    m_picture = QImage();
    if (channels != 1 && channels != 3 && channels != 4) return false;
    if (width > CRenderScene::MAX_SIZE || height > CRenderScene::MAX_SIZE) return false;
    m_picture = QImage(std::max(width, kMinSide), std::max(height, kMinSide), QImage::Format_RGB32);
    if (m_picture.isNull()) return false;
    m_picture.fill(QColor(kEmptyGrey, kEmptyGrey, kEmptyGrey));
    for (int y = 0; y < m_picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(m_picture.scanLine(y));
        const int offset = (y / kSquare) % 2 == 0 ? 0 : kSquare;
        for (int x = 0; x < m_picture.width(); ++x)
            if (((x + 2 * kSquare - offset) / kSquare) % 2 == 0) line[x] = qRgb(255, 255, 255);
    }
    update();
    return true;
}

int CRenderView::WriteData(const CBlock& block)
{
    if (m_picture.isNull()) return -1;
    const int columns = block.xmax - block.xmin;
    const int rows = block.ymax - block.ymin;
    if (columns <= 0 || rows <= 0) return 0;
    const bool black = block.data.empty();
    if (!black) {
        if (block.bytesPerPixel < m_channels) return -1;
        const auto needed = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows) *
                            static_cast<std::size_t>(block.bytesPerPixel);
        if (block.data.size() < needed) return -1;
    }
    const int x0 = std::max(block.xmin, 0);
    const int x1 = std::min(block.xmax, m_picture.width());
    const int y0 = std::max(block.ymin, 0);
    const int y1 = std::min(block.ymax, m_picture.height());
    int count = 0;
    for (int y = y0; y < y1; ++y) {
        auto* line = reinterpret_cast<QRgb*>(m_picture.scanLine(y));
        for (int x = x0; x < x1; ++x) {
            QRgb colour = qRgb(0, 0, 0);
            if (!black) {
                const std::size_t at =
                    (static_cast<std::size_t>(y - block.ymin) * static_cast<std::size_t>(columns) +
                     static_cast<std::size_t>(x - block.xmin)) *
                    static_cast<std::size_t>(block.bytesPerPixel);
                const std::uint8_t* p = block.data.data() + at;
                if (m_channels == 1) {
                    colour = qRgb(p[0], p[0], p[0]);
                } else {
                    int r = p[0];
                    int g = p[1];
                    int b = p[2];
                    if (m_channels == 4 && p[3] < 255) {
                        r = r * p[3] / 255;
                        g = g * p[3] / 255;
                        b = b * p[3] / 255;
                    }
                    colour = qRgb(r, g, b);
                }
            }
            line[x] = colour;
            ++count;
        }
    }
    update();
    return count;
}

void CRenderView::MarkFinished()
{
    m_finished = true;
    unsetCursor();
}

void CRenderView::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (m_picture.isNull() || rect().isEmpty()) return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(GetRenderPictureRect(size(), m_picture.size()), m_picture);
}
