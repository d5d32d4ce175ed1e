#include "ui/dialogs/gridoptionsdlg.h"

#include "ui/base/helpbutton.h"
#include "ui/base/uistrings.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QSpinBox>
#include <QVBoxLayout>

CGridOptionsDlg::CGridOptionsDlg(const CGridOptions& options, QWidget* parent)
    : QDialog(parent),
      m_options(options)
{
    setObjectName(QStringLiteral("gridOptionsDlg"));
    setWindowTitle(UiString(UI_STRING::kGridOptions));

    auto* group = new QGroupBox(UiString(UI_STRING::kTickMarks));
    m_tickCount = new QSpinBox;
    m_tickCount->setObjectName(QStringLiteral("tickCount"));
    // The field is the group's only content: the group's title says what it sets.
    m_tickCount->setAccessibleName(group->title());
    m_tickCount->setRange(CGridOptions::kMinTickCount, CGridOptions::kMaxTickCount);
    m_tickCount->setValue(m_options.GetTickCount());
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_tickCount);

    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical);
    connect(buttons, &QDialogButtonBox::accepted, this, &CGridOptionsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CGridOptionsDlg::reject);
    AddHelpButton(*buttons);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
}

void CGridOptionsDlg::accept()
{
    m_tickCount->interpretText();
    m_options.SetTickCount(m_tickCount->value());
    m_options.ValidateTickCount();
    QDialog::accept();
}
