#include "ui/ribbon/ribbonradiocheckbox.h"

#include "ui/base/uistrings.h"

#include <QEnterEvent>
#include <QPainter>
#include <QStyleOptionButton>

#include <algorithm>

namespace {

// The mark counts at most this high in the element's height, so larger scales keep the rows of
// a panel from growing.
constexpr int kMaxMarkHeight = 18;
// The gap between the mark and the text.
constexpr int kTextGap = 4;

}  // namespace

CRibbonRadioCheckboxBase::CRibbonRadioCheckboxBase(const QString& text, EStyle style,
                                                   QWidget* parent)
    : QAbstractButton(parent),
      m_style(style)
{
    setText(text);
    setCheckable(true);
    setFocusPolicy(Qt::TabFocus);
}

int CRibbonRadioCheckboxBase::GetMarkSide(double imageScale)
{
    return imageScale == 1.0 ? 16 : 20;
}

QSize CRibbonRadioCheckboxBase::ComputeSize(QSize textSize, double imageScale)
{
    const int side = GetMarkSide(imageScale);
    const int width = side + textSize.width() + kMarginX + 10;
    const int height = std::max(std::min(side, kMaxMarkHeight), textSize.height()) + 2 * kMarginY;
    return {width, height};
}

int CRibbonRadioCheckboxBase::GetMarkImageIndex(bool checked, bool highlighted, bool pressed,
                                                bool disabled)
{
    int index = checked ? 4 : 0;
    if (disabled)
        index += 3;
    else if (highlighted)
        index += 1;
    else if (pressed)
        index += 2;
    return index;
}

QString CRibbonRadioCheckboxBase::GetDefaultAction() const
{
    return UiString(isChecked() ? UI_STRING::kUncheck : UI_STRING::kCheck);
}

QSize CRibbonRadioCheckboxBase::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    return ComputeSize({metrics.horizontalAdvance(text()), metrics.height()}, devicePixelRatioF());
}

void CRibbonRadioCheckboxBase::enterEvent(QEnterEvent* event)
{
    m_highlighted = true;
    update();
    QAbstractButton::enterEvent(event);
}

void CRibbonRadioCheckboxBase::leaveEvent(QEvent* event)
{
    m_highlighted = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void CRibbonRadioCheckboxBase::DrawRadioMark(QPainter& painter, const QRect& mark, int image) const
{
    const QPalette& colors = palette();
    const int state = image % 4;
    QColor ring = colors.color(QPalette::Mid);
    QColor face = colors.color(QPalette::Base);
    if (state == 1) ring = colors.color(QPalette::Highlight);
    if (state == 2) face = colors.color(QPalette::Midlight);
    QColor dot = colors.color(QPalette::Text);
    if (state == 3) {
        ring = colors.color(QPalette::Disabled, QPalette::Mid);
        face = colors.color(QPalette::Window);
        dot = colors.color(QPalette::Disabled, QPalette::Text);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ring, 1.5));
    painter.setBrush(face);
    const QRectF circle = QRectF(mark).adjusted(1.5, 1.5, -1.5, -1.5);
    painter.drawEllipse(circle);
    if (image >= 4) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(dot);
        const double inset = circle.width() * 0.3;
        painter.drawEllipse(circle.adjusted(inset, inset, -inset, -inset));
    }
}

void CRibbonRadioCheckboxBase::paintEvent(QPaintEvent* /*event*/)
{
    if (rect().isEmpty()) return;
    QPainter painter(this);
    const int side = GetMarkSide(devicePixelRatioF());
    const QRect inner = rect().adjusted(kMarginX, kMarginY, -kMarginX, -kMarginY);
    const int top = inner.center().y() - side / 2;
    const QRect mark(inner.left() + 1, top, side, side);
    const bool disabled = !isEnabled();
    const bool highlighted = (m_highlighted || hasFocus()) && !disabled;

    if (m_style == kCheckBox) {
        QStyleOptionButton option;
        option.initFrom(this);
        option.rect = mark;
        option.state |=
            (isChecked() || (isDown() && highlighted)) ? QStyle::State_On : QStyle::State_Off;
        if (highlighted) option.state |= QStyle::State_MouseOver;
        if (isDown() && highlighted) option.state |= QStyle::State_Sunken;
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, this);
    } else {
        DrawRadioMark(painter, mark,
                      GetMarkImageIndex(isChecked(), highlighted, isDown(), disabled));
    }

    painter.setPen(
        palette().color(disabled ? QPalette::Disabled : QPalette::Active, QPalette::WindowText));
    QRect textRect = rect();
    textRect.setLeft(mark.right() + 1 + kTextGap);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = textRect.translated(-2, 0).adjusted(0, 2, 0, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}
