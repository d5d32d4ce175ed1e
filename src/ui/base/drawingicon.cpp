#include "ui/base/drawingicon.h"

#include <QApplication>
#include <QFile>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

#include <map>
#include <memory>
#include <tuple>
#include <utility>

namespace {

// Holds the file name, reads the drawing once, on the first request, and draws it at each size
// and mode asked for as Qt's own engine for drawings does: scaled into the size keeping its
// proportions, and for a mode other than Normal changed as the style changes pictures (greyed
// when disabled). What it drew is kept by size, mode and state, and by the palette, from which
// the style takes the colours of the other modes.
class CDrawingIconEngine final : public QIconEngine
{
  public:
    explicit CDrawingIconEngine(QString file) : m_file(std::move(file)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        QSize pixels = rect.size();
        if (painter->device() != nullptr) pixels *= painter->device()->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(pixels, mode, state));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        const CKey key{size.width(), size.height(), mode, state,
                       QGuiApplication::palette().cacheKey()};
        const auto kept = m_drawn.find(key);
        if (kept != m_drawn.end()) return kept->second;
        QPixmap drawn = Draw(size, mode);
        m_drawn.emplace(key, drawn);
        return drawn;
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        const QPixmap drawn = pixmap(size, mode, state);
        return drawn.isNull() ? QSize() : drawn.size();
    }

    bool isNull() override { return !QFile::exists(m_file); }

    QString key() const override { return QStringLiteral("drawingIcon"); }

    QIconEngine* clone() const override { return new CDrawingIconEngine(m_file); }

  private:
    using CKey = std::tuple<int, int, QIcon::Mode, QIcon::State, qint64>;

    QPixmap Draw(const QSize& size, QIcon::Mode mode)
    {
        if (!m_renderer) m_renderer = std::make_unique<QSvgRenderer>(m_file);
        if (!m_renderer->isValid()) return {};
        QSize fitted = m_renderer->defaultSize();
        if (!fitted.isNull()) fitted.scale(size, Qt::KeepAspectRatio);
        if (fitted.isEmpty()) return {};
        QImage image(fitted, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        m_renderer->render(&painter);
        painter.end();
        QPixmap drawn = QPixmap::fromImage(image);
        if (mode == QIcon::Normal || QApplication::style() == nullptr) return drawn;
        QStyleOption option(0);
        option.palette = QGuiApplication::palette();
        const QPixmap changed = QApplication::style()->generatedIconPixmap(mode, drawn, &option);
        return changed.isNull() ? drawn : changed;
    }

    QString m_file;
    std::unique_ptr<QSvgRenderer> m_renderer;
    std::map<CKey, QPixmap> m_drawn;
};

}  // namespace

QIcon DrawingIcon(const QString& file)
{
    return QIcon(new CDrawingIconEngine(file));
}
