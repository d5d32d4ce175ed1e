#include "ui/dialogs/cutalignselectdlg.h"

#include "ui/base/helpbutton.h"
#include "ui/base/uistrings.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include <cassert>
#include <utility>

CCutAlignSelectDlg::CCutAlignSelectDlg(CCutArray& cuts, QWidget* parent)
    : QDialog(parent),
      m_cuts(cuts)
{
    assert(cuts.size() >= 2 && "an alignment needs two cuts");
    setObjectName(QStringLiteral("cutAlignSelectDlg"));
    setWindowTitle(UiString(UI_STRING::kCutAlignmentSelection));
    auto* layout = new QVBoxLayout(this);
    auto* prompt = new QLabel(UiString(UI_STRING::kSelectAlignReference));
    layout->addWidget(prompt);
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("alignList"));
    // The prompt above the list names it for assistive technology.
    prompt->setBuddy(m_list);
    m_list->setAccessibleName(prompt->text());
    for (const CSharedPointerWContainer& cut : cuts)
        m_list->addItem(QString::fromStdString(cut->GetCut()->GetName(false)));
    m_list->setCurrentRow(0);
    layout->addWidget(m_list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    AddHelpButton(*buttons);
    layout->addWidget(buttons);
    m_list->setFocus();
}

void CCutAlignSelectDlg::accept()
{
    const QList<QListWidgetItem*> picked = m_list->selectedItems();
    if (picked.isEmpty()) {
        reject();
        return;
    }
    std::swap(m_cuts.front(), m_cuts[static_cast<std::size_t>(m_list->row(picked.front()))]);
    QDialog::accept();
}
