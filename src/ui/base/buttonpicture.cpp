#include "ui/base/buttonpicture.h"

#include "ui/base/drawingicon.h"

#include <QAbstractButton>
#include <QString>

namespace {

// The side of a button's picture, in device-independent pixels: a small picture that sits on a
// button of the text's height.
constexpr int kPictureSide = 16;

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
    button.setIconSize(QSize(kPictureSide, kPictureSide));
}
