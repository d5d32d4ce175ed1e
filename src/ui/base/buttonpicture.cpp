#include "ui/base/buttonpicture.h"

#include "ui/base/drawingicon.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QString>

namespace {

// The side of a picture beside a text, in device-independent pixels: a small picture that sits
// on a button of the text's height.
constexpr int kSmallPictureSide = 16;

QString DrawingOf(EButtonPicture picture)
{
    switch (picture) {
    case EButtonPicture::New:
        return QStringLiteral(":/icons/new.svg");
    case EButtonPicture::Delete:
        return QStringLiteral(":/icons/delete.svg");
    case EButtonPicture::Edit:
        return QStringLiteral(":/icons/edit.svg");
    case EButtonPicture::Copy:
        return QStringLiteral(":/icons/copy.svg");
    case EButtonPicture::Calculator:
        return QStringLiteral(":/icons/calculator.svg");
    case EButtonPicture::Help:
        return QStringLiteral(":/icons/help.svg");
    }
    return {};
}

}  // namespace

void ShowButtonPicture(QAbstractButton& button, EButtonPicture picture)
{
    button.setIcon(DrawingIcon(DrawingOf(picture)));
    button.setIconSize(QSize(kSmallPictureSide, kSmallPictureSide));
}

CImageButton::CImageButton(const QString& text, EButtonPicture picture, EEnterKey enter,
                           QWidget* parent)
    : QToolButton(parent),
      m_enter(enter)
{
    setText(text);
    setIcon(DrawingIcon(DrawingOf(picture)));
    setIconSize(QSize(kPictureSide, kPictureSide));
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // A tool button takes the focus by Tab only; a dialog's command button by a click too.
    setFocusPolicy(Qt::StrongFocus);
}

void CImageButton::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && m_enter == EEnterKey::PressesButton) {
        click();
        return;
    }
    QToolButton::keyPressEvent(event);
}
