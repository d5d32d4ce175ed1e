#include "ui/dialogs/selecttargetdlg.h"

#include "ui/base/helpbutton.h"
#include "ui/base/labelbuddies.h"
#include "ui/base/uistrings.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include <cassert>

namespace {

// The names of the operations, by operation code.
constexpr unsigned kOperationNames[] = {884, 567, 398};  // "Subtract", "Intersection", "Add"

}  // namespace

CSelectTargetDlg::CSelectTargetDlg(std::vector<CCutWSelection>& cuts, int operation,
                                   QWidget* parent)
    : QDialog(parent),
      m_cuts(cuts)
{
    assert(cuts.size() >= 2 && "a combination needs two cuts");
    assert(operation >= 0 && operation <= 2 && "not a combination");
    setObjectName(QStringLiteral("selectTargetDlg"));
    setWindowTitle(UiString(UI_STRING::kSelectTarget));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(UiString(UI_STRING::kOperation));
    auto* inside = new QVBoxLayout(group);
    auto* name = new QLabel(UiString(kOperationNames[operation]));
    name->setObjectName(QStringLiteral("operationName"));
    inside->addWidget(name);
    layout->addWidget(group);
    layout->addWidget(new QLabel(UiString(UI_STRING::kTargets)));
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("targetList"));
    m_list->setSelectionMode(QAbstractItemView::MultiSelection);
    for (const CCutWSelection& entry : cuts)
        m_list->addItem(QString::fromStdString(entry.Cut->GetCut()->GetName(false)));
    m_list->clearSelection();
    layout->addWidget(m_list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    AddHelpButton(*buttons);
    layout->addWidget(buttons);
    m_list->setFocus();
    LinkLabelsToControls(*this);
}

void CSelectTargetDlg::accept()
{
    for (CCutWSelection& entry : m_cuts)
        entry.Selected = false;
    const QList<QListWidgetItem*> picked = m_list->selectedItems();
    if (picked.isEmpty()) {
        reject();
        return;
    }
    for (const QListWidgetItem* item : picked)
        m_cuts[static_cast<std::size_t>(m_list->row(item))].Selected = true;
    QDialog::accept();
}
