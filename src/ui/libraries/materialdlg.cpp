#include "ui/libraries/materialdlg.h"

#include "ui/app/uistrings.h"
#include "ui/dialogs/labelbuddies.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cassert>

CMaterialEditDlg::CMaterialEditDlg(const QString& name, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("materialEditDlg"));
    setWindowTitle(UiString(UI_STRING::kNewAndEdit));
    m_name = new QLineEdit(name);
    m_name->setObjectName(QStringLiteral("materialName"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CMaterialEditDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CMaterialEditDlg::reject);
    auto* layout = new QFormLayout(this);
    layout->addRow(UiString(UI_STRING::kMaterialName), m_name);
    layout->addRow(buttons);
}

QString CMaterialEditDlg::GetName() const
{
    return m_name->text();
}

CMaterialDlg::CMaterialDlg(const CMaterial& materials, const CMaterial::CMaterialUsers& users,
                           QWidget* parent)
    : QDialog(parent),
      m_original(materials),
      m_nextID(materials.GetNextUserMaterialID())
{
    setObjectName(QStringLiteral("materialDlg"));
    setWindowTitle(UiString(UI_STRING::kMaterials));
    m_list = new QTableWidget(0, 3);
    m_list->setObjectName(QStringLiteral("materials"));
    m_list->setAccessibleName(UiString(UI_STRING::kMaterials));
    m_list->setHorizontalHeaderLabels({UiString(UI_STRING::kAvailable),
                                       UiString(UI_STRING::kMaterials),
                                       UiString(UI_STRING::kInUse)});
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->verticalHeader()->hide();
    // The column headers sort nothing and the corner selects nothing a user needs here; both
    // carry the table's name for assistive technology.
    m_list->horizontalHeader()->setAccessibleName(UiString(UI_STRING::kMaterials));
    m_list->verticalHeader()->setAccessibleName(UiString(UI_STRING::kMaterials));
    m_list->setCornerButtonEnabled(false);
    for (QAbstractButton* corner : m_list->findChildren<QAbstractButton*>())
        corner->setAccessibleName(UiString(UI_STRING::kMaterials));
    m_list->horizontalHeader()->setSectionResizeMode(kNameColumn, QHeaderView::Stretch);
    m_inUseBy = new QListWidget;
    m_inUseBy->setObjectName(QStringLiteral("inUseBy"));
    auto* inUseLabel = new QLabel(UiString(UI_STRING::kInUseBy));
    inUseLabel->setBuddy(m_inUseBy);
    m_new = new QPushButton(UiString(UI_STRING::kNew));
    m_new->setObjectName(QStringLiteral("new"));
    m_delete = new QPushButton(UiString(UI_STRING::kDelete));
    m_delete->setObjectName(QStringLiteral("delete"));
    m_edit = new QPushButton(UiString(UI_STRING::kEdit));
    m_edit->setObjectName(QStringLiteral("edit"));
    connect(m_new, &QPushButton::clicked, this, &CMaterialDlg::OnNew);
    connect(m_delete, &QPushButton::clicked, this, &CMaterialDlg::OnDelete);
    connect(m_edit, &QPushButton::clicked, this, &CMaterialDlg::OnEdit);
    connect(m_list, &QTableWidget::itemSelectionChanged, this, &CMaterialDlg::UpdateControls);

    std::vector<CMaterial::CMaterialDescription> descriptions;
    materials.GetDescriptions(descriptions, false, false, users);
    for (CMaterial::CMaterialDescription& description : descriptions)
        AddRow(QString::fromStdString(description.name), description.available,
               {description.id, std::move(description.usageNotes)});
    m_list->resizeColumnToContents(kAvailableColumn);
    m_list->resizeColumnToContents(kInUseColumn);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CMaterialDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CMaterialDlg::reject);
    auto* commands = new QHBoxLayout;
    for (QPushButton* button : {m_new, m_delete, m_edit})
        commands->addWidget(button);
    auto* layout = new QGridLayout(this);
    layout->addLayout(commands, 0, 0);
    layout->addWidget(m_list, 1, 0, 3, 1);
    layout->addWidget(inUseLabel, 1, 1);
    layout->addWidget(m_inUseBy, 2, 1);
    layout->addWidget(buttons, 4, 0, 1, 2);
    m_list->setFocus();
    UpdateControls();
    LinkLabelsToControls(*this);
}

void CMaterialDlg::AddRow(const QString& name, bool available, CRow row)
{
    const int index = m_list->rowCount();
    m_list->insertRow(index);
    auto* check = new QTableWidgetItem;
    check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    check->setCheckState(available ? Qt::Checked : Qt::Unchecked);
    m_list->setItem(index, kAvailableColumn, check);
    m_list->setItem(index, kNameColumn, new QTableWidgetItem(name));
    m_list->setItem(
        index, kInUseColumn,
        new QTableWidgetItem(UiString(row.usageNotes.empty() ? UI_STRING::kNo : UI_STRING::kYes)));
    m_rows.push_back(std::move(row));
}

int CMaterialDlg::SelectedIndex() const
{
    const QList<QTableWidgetItem*> selected = m_list->selectedItems();
    return selected.isEmpty() ? -1 : selected.front()->row();
}

const CMaterialDlg::CRow* CMaterialDlg::SelectedRow() const
{
    const int index = SelectedIndex();
    return index < 0 ? nullptr : &m_rows.at(static_cast<std::size_t>(index));
}

void CMaterialDlg::UpdateControls()
{
    const CRow* row = SelectedRow();
    const bool userMaterial = row != nullptr && row->id >= CMaterial::kFirstUserMaterial;
    m_edit->setEnabled(userMaterial);
    m_delete->setEnabled(userMaterial && row->usageNotes.empty());
    m_inUseBy->clear();
    if (row != nullptr)
        for (const std::string& note : row->usageNotes)
            m_inUseBy->addItem(QString::fromStdString(note));
}

void CMaterialDlg::OnNew()
{
    CMaterialEditDlg edit(QString(), this);
    if (edit.exec() != QDialog::Accepted) return;
    AddRow(edit.GetName(), true, {m_nextID++, {}});
    m_list->selectRow(m_list->rowCount() - 1);
}

void CMaterialDlg::OnEdit()
{
    const CRow* row = SelectedRow();
    if (row == nullptr) return;
    if (row->id < CMaterial::kFirstUserMaterial) {
        QMessageBox::information(this, windowTitle(), UiString(UI_STRING::kBuiltInMaterials));
        return;
    }
    QTableWidgetItem* name = m_list->item(SelectedIndex(), kNameColumn);
    CMaterialEditDlg edit(name->text(), this);
    if (edit.exec() == QDialog::Accepted) name->setText(edit.GetName());
}

void CMaterialDlg::OnDelete()
{
    const CRow* row = SelectedRow();
    if (row == nullptr) return;
    if (row->id < CMaterial::kFirstUserMaterial || !row->usageNotes.empty()) {
        QMessageBox::information(this, windowTitle(), UiString(UI_STRING::kBuiltInMaterials));
        return;
    }
    const int index = SelectedIndex();
    const QString question =
        UiString(UI_STRING::kDeleteMaterial).arg(m_list->item(index, kNameColumn)->text());
    if (QMessageBox::question(this, windowTitle(), question) != QMessageBox::Yes) return;
    m_rows.erase(m_rows.begin() + index);
    m_list->removeRow(index);
    UpdateControls();
}

void CMaterialDlg::accept()
{
    CMaterial edited;
    for (int index = 0; index < m_list->rowCount(); ++index)
        edited.Add({m_list->item(index, kNameColumn)->text().toStdString(),
                    m_rows[static_cast<std::size_t>(index)].id,
                    m_list->item(index, kAvailableColumn)->checkState() == Qt::Checked,
                    {}});
    // Starting from the original keeps its next user identifier, so identifiers of deleted
    // materials are not given out again.
    m_result = m_original;
    m_result.AssignWithDefault(edited);
    QDialog::accept();
}
