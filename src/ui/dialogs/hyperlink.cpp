#include "ui/dialogs/hyperlink.h"

#include <QDesktopServices>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QPainter>
#include <QUrl>

namespace {

// Links the desktop could not open are traced under this category.
Q_LOGGING_CATEGORY(lcUnopenedLinks, "mirvex.links.unopened")

// Room around the text that SizeToContent adds on every side, in pixels.
constexpr int kSizeMargin = 6;

}  // namespace

CHyperlink::CHyperlink(const QString& text, QWidget* parent) : QAbstractButton(parent)
{
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    const QFont base = font();
    SetLinkFont(base.family(), QFontMetrics(base).height(), base.italic(), base.bold());
    // The colours are taken once: a later change of style does not reach an existing link.
    m_normalColour = palette().color(QPalette::Link);
    m_visitedColour = palette().color(QPalette::LinkVisited);
    m_hoverColour = m_normalColour.lighter(140);
    connect(this, &QAbstractButton::clicked, this, &CHyperlink::OnMouseClick);
}

QString CHyperlink::GetTarget() const
{
    return m_prefix + (m_url.isEmpty() ? text() : m_url);
}

void CHyperlink::SetLinkFont(const QString& face, int pixelHeight, bool italic, bool bold)
{
    m_font = QFont(face);
    m_font.setPixelSize(std::max(1, pixelHeight));
    m_font.setItalic(italic);
    m_font.setWeight(bold ? QFont::Bold : QFont::Normal);
    m_underlineFont = m_font;
    m_underlineFont.setUnderline(true);
    if (m_fontInitialised) update();
}

void CHyperlink::SetLinkPointFont(const QString& face, int points, bool italic, bool bold)
{
    QFont pointFont(face, points);
    pointFont.setItalic(italic);
    pointFont.setWeight(bold ? QFont::Bold : QFont::Normal);
    m_font = pointFont;
    m_underlineFont = m_font;
    m_underlineFont.setUnderline(true);
    if (m_fontInitialised) update();
}

QSize CHyperlink::sizeHint() const
{
    const QRect text = QFontMetrics(m_font).boundingRect(this->text());
    return {text.width() + 2 * kSizeMargin, text.height() + 2 * kSizeMargin};
}

QSize CHyperlink::SizeToContent(bool verticalCentre, bool horizontalCentre)
{
    const QSize size = sizeHint();
    const QRect old = geometry();
    const int dx = horizontalCentre ? (old.width() - size.width()) / 2 : 0;
    const int dy = verticalCentre ? (old.height() - size.height()) / 2 : 0;
    setGeometry(old.left() + dx, old.top() + dy, size.width(), size.height());
    return size;
}

bool CHyperlink::OpenLink()
{
    const bool saved = m_defaultClick;
    m_defaultClick = false;
    const bool opened = ClickProcess();
    m_defaultClick = saved;
    return opened;
}

void CHyperlink::OnMouseClick()
{
    if (m_defaultClick) {
        update();
        emit LinkClicked();
        return;
    }
    ClickProcess();
}

bool CHyperlink::ClickProcess()
{
    if (m_defaultClick) {
        update();
        return false;
    }
    if (!isEnabled()) return false;
    // Percent-encodings in the URL (a mail's text) stay as they are.
    const QUrl target(GetTarget(), QUrl::TolerantMode);
    const bool opened = QDesktopServices::openUrl(target);
    if (!opened) qCWarning(lcUnopenedLinks) << target.toString();
    m_visited = true;
    m_hover = false;
    repaint();
    return opened;
}

void CHyperlink::paintEvent(QPaintEvent* /*event*/)
{
    if (!m_fontInitialised) {
        m_fontInitialised = true;
        if (m_useParentFont && parentWidget() != nullptr) {
            const QFont parentFont = parentWidget()->font();
            m_font = parentFont;
            m_font.setUnderline(false);
            m_underlineFont = m_font;
            m_underlineFont.setUnderline(true);
        }
    }
    QPainter painter(this);
    // Links are always underlined, as the platform's link buttons are.
    painter.setFont(m_underlineFont);
    painter.setPen(m_hover ? m_hoverColour : m_visited ? m_visitedColour : m_normalColour);
    const QString shown = painter.fontMetrics().elidedText(text(), Qt::ElideRight, width());
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Text), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void CHyperlink::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void CHyperlink::keyReleaseEvent(QKeyEvent* event)
{
    const int key = event->key();
    if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) &&
        !event->isAutoRepeat()) {
        event->accept();
        ClickProcess();
        return;
    }
    QAbstractButton::keyReleaseEvent(event);
}

void CHyperlink::enterEvent(QEnterEvent* event)
{
    m_hover = true;
    update();
    QAbstractButton::enterEvent(event);
}

void CHyperlink::leaveEvent(QEvent* event)
{
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(event);
}
