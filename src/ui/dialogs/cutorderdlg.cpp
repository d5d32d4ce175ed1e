#include "ui/dialogs/cutorderdlg.h"

#include "ui/base/helpbutton.h"
#include "ui/base/labelbuddies.h"
#include "ui/base/uistrings.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <cassert>
#include <vector>

CCutOrderDlg::CCutOrderDlg(CCutList& cuts, QWidget* parent) : QDialog(parent), m_cuts(cuts)
{
    assert(cuts.size() >= 2 && "an order needs two cuts");
    setObjectName(QStringLiteral("cutOrderDlg"));
    setWindowTitle(UiString(UI_STRING::kCutOrder));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(UiString(UI_STRING::kCutOrder)), 0, 0);
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("cutOrderList"));
    // Each entry keeps the place its cut had when the dialog opened.
    int start = 0;
    for (const CSharedPointerWContainer& cut : cuts) {
        auto* entry = new QListWidgetItem(QString::fromStdString(cut->GetCut()->GetName(false)));
        entry->setData(Qt::UserRole, start++);
        m_list->addItem(entry);
    }
    m_list->setCurrentRow(0);
    layout->addWidget(m_list, 1, 0, 3, 1);

    auto* up = new QPushButton(UiString(UI_STRING::kUp));
    up->setObjectName(QStringLiteral("upButton"));
    auto* down = new QPushButton(UiString(UI_STRING::kDown));
    down->setObjectName(QStringLiteral("downButton"));
    connect(up, &QPushButton::clicked, this, [this] { Move(-1); });
    connect(down, &QPushButton::clicked, this, [this] { Move(1); });
    layout->addWidget(up, 1, 1);
    layout->addWidget(down, 2, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    AddHelpButton(*buttons);
    layout->addWidget(buttons, 4, 0, 1, 2);
    LinkLabelsToControls(*this);
}

void CCutOrderDlg::Move(int step)
{
    const int row = m_list->currentRow();
    const int other = row + step;
    if (row < 0 || other < 0 || other >= m_list->count()) return;
    QListWidgetItem* moved = m_list->takeItem(row);
    m_list->insertItem(other, moved);
    m_list->setCurrentRow(other);
}

void CCutOrderDlg::accept()
{
    bool changed = false;
    for (int row = 0; row < m_list->count(); ++row)
        changed = changed || m_list->item(row)->data(Qt::UserRole).toInt() != row;
    if (!changed) {
        reject();
        return;
    }
    const std::vector<CSharedPointerWContainer> before(m_cuts.begin(), m_cuts.end());
    m_cuts.clear();
    for (int row = 0; row < m_list->count(); ++row)
        m_cuts.push_back(
            before[static_cast<std::size_t>(m_list->item(row)->data(Qt::UserRole).toInt())]);
    QDialog::accept();
}
