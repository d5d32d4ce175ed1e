#include "ui/dialogs/cleancutsdlg.h"

#include "ui/base/helpbutton.h"
#include "ui/base/labelbuddies.h"
#include "ui/base/numberedit.h"
#include "ui/base/uistrings.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

CCleanCutsDlg::CCleanCutsDlg(double& area, QWidget* parent) : QDialog(parent), m_area(area)
{
    setObjectName(QStringLiteral("cleanCutsDlg"));
    setWindowTitle(UiString(UI_STRING::kCleanCuts));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(UiString(UI_STRING::kMinimumCutAreaGroup));
    auto* inside = new QVBoxLayout(group);
    m_edit = new CNumberEdit;
    m_edit->setObjectName(QStringLiteral("minimumArea"));
    m_edit->SetValue(area);
    inside->addWidget(new QLabel(UiString(UI_STRING::kMinimumCutArea)));
    inside->addWidget(m_edit);
    layout->addWidget(group);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    AddHelpButton(*buttons);
    layout->addWidget(buttons);
    LinkLabelsToControls(*this);
}

void CCleanCutsDlg::accept()
{
    const std::optional<double> typed = ReadNumberField(*m_edit);
    if (!typed) return;
    m_area = std::max(*typed, 0.0);
    QDialog::accept();
}
