#include "ui/dialogs/aioptionsdlg.h"

#include "ui/base/helpbutton.h"
#include "ui/base/uistrings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

CAIOptionsDlg::CAIOptionsDlg(CImportOptions& options, QWidget* parent)
    : QDialog(parent),
      m_options(options)
{
    setObjectName(QStringLiteral("aiOptionsDlg"));
    setWindowTitle(UiString(UI_STRING::kAIImportOptions));
    auto* layout = new QVBoxLayout(this);
    auto* advice = new QLabel(UiString(UI_STRING::kSuggestAllOptions));
    advice->setAlignment(Qt::AlignCenter);
    layout->addWidget(advice);

    const auto box = [this, layout](const char* name, unsigned text, bool checked) {
        auto* check = new QCheckBox(UiString(text), this);
        check->setObjectName(QString::fromLatin1(name));
        check->setChecked(checked);
        layout->addWidget(check);
        return check;
    };
    m_whiteAsHoles = box("whiteAsHoles", UI_STRING::kWhiteAsHoles, options.bWhiteAsHoles);
    m_mergeTouching = box("mergeTouching", UI_STRING::kMergeTouching, options.bMergeTouching);
    m_removeBoundingRect =
        box("removeBoundingRect", UI_STRING::kRemoveBoundingRect, options.bRemoveBoundingRect);
    m_ignoreSmall = box("ignoreSmall", UI_STRING::kIgnoreSmall, options.bIgnoreSmall);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    AddHelpButton(*buttons);
    layout->addWidget(buttons);
}

void CAIOptionsDlg::accept()
{
    m_options.bWhiteAsHoles = m_whiteAsHoles->isChecked();
    m_options.bMergeTouching = m_mergeTouching->isChecked();
    m_options.bRemoveBoundingRect = m_removeBoundingRect->isChecked();
    m_options.bIgnoreSmall = m_ignoreSmall->isChecked();
    QDialog::accept();
}
