#include "ui/dialogs/partoriginpicture.h"

#include "ui/base/uistrings.h"

#include <QButtonGroup>
#include <QPainter>
#include <QPainterPath>
#include <QRadioButton>

#include <array>

namespace {

// The size of the stock's picture (device-independent pixels).
constexpr QSize kPictureSize(150, 100);

struct CChoice
{
    int code;
    unsigned name;
    const char* objectName;
};

// Each origin with its anchor's name ("Top left" ... "Bottom right", "Centre").
constexpr std::array<CChoice, 5> kChoices{{
    {CPartOriginPicture::kTopLeft, UI_STRING::kAnchorTopLeft, "topLeft"},
    {CPartOriginPicture::kTopRight, UI_STRING::kAnchorTopLeft + 2, "topRight"},
    {CPartOriginPicture::kBottomLeft, UI_STRING::kAnchorTopLeft + 6, "bottomLeft"},
    {CPartOriginPicture::kBottomRight, UI_STRING::kAnchorTopLeft + 8, "bottomRight"},
    {CPartOriginPicture::kCentre, UI_STRING::kAnchorTopLeft + 4, "centre"},
}};

}  // namespace

CPartOriginPicture::CPartOriginPicture(QButtonGroup& group, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("originPicture"));
    for (const CChoice& choice : kChoices) {
        auto* button = new QRadioButton(this);
        button->setObjectName(QString::fromLatin1(choice.objectName));
        button->setAccessibleName(UiString(choice.name));
        button->setToolTip(button->accessibleName());
        group.addButton(button, choice.code);
        m_buttons[choice.code] = button;
    }
    PlaceButtons();
}

void CPartOriginPicture::SetRound(bool round)
{
    if (round == m_round) return;
    m_round = round;
    update();
}

QSize CPartOriginPicture::sizeHint() const
{
    return kPictureSize;
}

QSize CPartOriginPicture::minimumSizeHint() const
{
    return kPictureSize;
}

QRect CPartOriginPicture::StockBox() const
{
    const QSize button = m_buttons[kCentre]->sizeHint();
    const int marginX = button.width() / 2 + 1;
    const int marginY = button.height() / 2 + 1;
    return rect().adjusted(marginX, marginY, -marginX, -marginY);
}

void CPartOriginPicture::PlaceButtons()
{
    const QRect box = StockBox();
    const QPoint places[] = {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight(),
                             box.center()};
    for (int code = kTopLeft; code <= kCentre; ++code) {
        QRadioButton* button = m_buttons[code];
        const QSize size = button->sizeHint();
        button->setGeometry(
            QRect(places[code] - QPoint(size.width() / 2, size.height() / 2), size));
    }
}

void CPartOriginPicture::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlaceButtons();
}

void CPartOriginPicture::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(StockBox()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor outline = palette().color(QPalette::WindowText);
    const QColor stock = palette().color(QPalette::Midlight);
    if (m_round) {
        // The oval is the stock; its box, where the corner origins lie, is dashed around it.
        painter.setPen(QPen(palette().color(QPalette::Mid), 1.0, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box);
        painter.setPen(QPen(outline, 1.5));
        painter.setBrush(stock);
        painter.drawEllipse(box);
    } else {
        painter.setPen(QPen(outline, 1.5));
        painter.setBrush(stock);
        painter.drawRect(box);
    }
}
