#include "ui/base/helpbutton.h"

#include "ui/base/buttonpicture.h"
#include "ui/base/uistrings.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVariant>

namespace {

// The dynamic property that carries a dialog's tool page.
constexpr const char* kHelpPageProperty = "helpPage";

// Asks for the help of the dialog that holds widget.
void RequestDialogHelp(QWidget& widget)
{
    CHelpRequestEvent request;
    QCoreApplication::sendEvent(widget.window(), &request);
}

}  // namespace

QEvent::Type CHelpRequestEvent::Type()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

QPushButton* AddHelpButton(QDialogButtonBox& buttons, EHelpButtonLook look)
{
    QPushButton* help =
        buttons.addButton(UiString(UI_STRING::kHelpButton), QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("help"));
    if (look == EHelpButtonLook::TextAndPicture) ShowButtonPicture(*help, EButtonPicture::Help);
    QObject::connect(help, &QPushButton::clicked, help, [help] { RequestDialogHelp(*help); });
    return help;
}

void SetDialogHelpPage(QWidget& dialog, unsigned toolPage)
{
    dialog.setProperty(kHelpPageProperty, toolPage);
}

unsigned GetDialogHelpPage(const QWidget& dialog)
{
    return dialog.property(kHelpPageProperty).toUInt();
}
