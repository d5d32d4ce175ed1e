/*
 * Draws one line of plain text cut to the label's width. The full message stays in the QLabel's
 * text, and the shortened form is computed afresh from the current font and text rectangle for
 * both painting and the tooltip. Message, width and font changes therefore each refresh the
 * tooltip.
 */
#include "ui/base/elidedlabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QSizePolicy>
#include <QStyle>

namespace {

// What a shortened message ends with.
const QChar kEllipsis(0x2026);

}  // namespace

CElidedLabel::CElidedLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    // It takes the width it is given, however long its message.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void CElidedLabel::SetMessage(const QString& message)
{
    // The text is set first because the tooltip is derived from it; updateGeometry then tells the
    // layout that the size hint changed.
    setText(message);
    UpdateToolTip();
    updateGeometry();
}

QString CElidedLabel::GetShownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, TextRect().width());
}

QSize CElidedLabel::sizeHint() const
{
    return LineSize(fontMetrics().horizontalAdvance(text()));
}

QSize CElidedLabel::minimumSizeHint() const
{
    return LineSize(fontMetrics().horizontalAdvance(kEllipsis));
}

void CElidedLabel::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    style()->drawItemText(&painter, TextRect(), Qt::AlignLeft | Qt::AlignVCenter, palette(),
                          isEnabled(), GetShownText(), foregroundRole());
}

void CElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    UpdateToolTip();
}

void CElidedLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) UpdateToolTip();
}

void CElidedLabel::UpdateToolTip()
{
    // Any difference between shown and full text means it was shortened.
    setToolTip(GetShownText() == text() ? QString() : text());
}

QSize CElidedLabel::LineSize(int width) const
{
    // With a margin of 2 and no contents margins, 100 pixels of text ask for 104; TextRect takes
    // the same insets off again.
    const QMargins margins = contentsMargins();
    return {width + margins.left() + margins.right() + 2 * margin(),
            fontMetrics().height() + margins.top() + margins.bottom() + 2 * margin()};
}

QRect CElidedLabel::TextRect() const
{
    const int inset = margin();
    return contentsRect().adjusted(inset, inset, -inset, -inset);
}
