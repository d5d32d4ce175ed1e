/*
 * Implements three dialogs: one asks for a material's name, one picks a set of materials, and one
 * edits the whole materials library. The library dialog shows a table whose texts and check marks
 * are the working data, while m_rows holds each row's identifier and usage notes at the same
 * index. New, Edit and Delete change only these two, and the first opens the name dialog, as does
 * Edit. A change of selection runs UpdateControls, which sets the buttons and the list of users
 * for the selected row. On OK the table and m_rows are joined again into a library, so until then
 * nothing reaches the result.
 */
#include "ui/libraries/materialdlg.h"

#include "ui/base/buttonpicture.h"
#include "ui/base/helpbutton.h"
#include "ui/base/labelbuddies.h"
#include "ui/base/uistrings.h"
#include "ui/libraries/checkcelldelegate.h"

#include <QAbstractButton>
#include <QCheckBox>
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

#include <algorithm>
#include <cassert>

// Used for both a new material, with an empty name, and an existing one, with its current name. It
// changes no library itself: the caller reads GetName once exec has returned Accepted.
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

// selected and allSame set the initial state only; the user's choice goes to separate members in
// accept. An identifier in selected that is not offered has no row and so drops out: with 3 and 8
// selected and only 3 offered, OK gives back 3 alone.
CMaterialSelectionDlg::CMaterialSelectionDlg(const CMaterial& materials,
                                             const std::vector<CMaterial::TYPE>& selected,
                                             bool allSame, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("materialSelectionDlg"));
    setWindowTitle(UiString(UI_STRING::kMaterialSelection));
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("materials"));
    m_list->setAccessibleName(UiString(UI_STRING::kMaterials));
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // With sorting on, an item moves to its place by name when it is added, so its row says
    // nothing about its position in offered. That is why the identifier travels with the item.
    m_list->setSortingEnabled(true);
    std::vector<CMaterial::CMaterialDescription> offered;
    materials.GetDescriptions(offered, false, true);
    for (const CMaterial::CMaterialDescription& material : offered) {
        // Passing the list to the item's constructor adds it at once. This has to come before
        // setSelected, which has an effect only on an item that is in a list.
        auto* item = new QListWidgetItem(QString::fromStdString(material.name), m_list);
        item->setData(Qt::UserRole, material.id);
        item->setSelected(std::find(selected.begin(), selected.end(), material.id) !=
                          selected.end());
    }
    m_allSameBox = new QCheckBox(UiString(UI_STRING::kAllMaterialsSameSettings));
    m_allSameBox->setObjectName(QStringLiteral("allSame"));
    m_allSameBox->setAccessibleName(m_allSameBox->text());
    m_allSameBox->setChecked(allSame);
    m_selectAll = new QPushButton(UiString(UI_STRING::kSelectAll));
    m_selectAll->setObjectName(QStringLiteral("selectAll"));
    m_unselectAll = new QPushButton(UiString(UI_STRING::kUnselectAll));
    m_unselectAll->setObjectName(QStringLiteral("unselectAll"));
    // The two buttons act directly on the list's selection; no record of it is kept until OK.
    connect(m_selectAll, &QPushButton::clicked, m_list, &QListWidget::selectAll);
    connect(m_unselectAll, &QPushButton::clicked, m_list, &QListWidget::clearSelection);
    connect(m_allSameBox, &QCheckBox::toggled, this, &CMaterialSelectionDlg::UpdateControls);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CMaterialSelectionDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CMaterialSelectionDlg::reject);
    AddHelpButton(*buttons, EHelpButtonLook::TextAndPicture);
    auto* commands = new QHBoxLayout;
    commands->addWidget(m_selectAll);
    commands->addWidget(m_unselectAll);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(UiString(UI_STRING::kSelectToolMaterials)));
    layout->addWidget(m_list);
    layout->addWidget(new QLabel(UiString(UI_STRING::kUseCtrlToSelect)));
    layout->addLayout(commands);
    layout->addWidget(m_allSameBox);
    layout->addWidget(buttons);
    // The box was checked before its toggled signal was connected, so the first state of the
    // controls has to be set by hand.
    UpdateControls();
    LinkLabelsToControls(*this);
}

void CMaterialSelectionDlg::UpdateControls()
{
    // Disabling the list keeps its selection, so clearing the box again brings back the choice
    // made before.
    const bool choose = !m_allSameBox->isChecked();
    for (QWidget* control : {static_cast<QWidget*>(m_list), static_cast<QWidget*>(m_selectAll),
                             static_cast<QWidget*>(m_unselectAll)})
        control->setEnabled(choose);
}

// The selected identifiers are collected even when the box for all materials is checked; both
// results are stored side by side. The identifiers come in the order of the rows, by name, not in
// the order the constructor received them.
void CMaterialSelectionDlg::accept()
{
    m_selected.clear();
    for (int row = 0; row < m_list->count(); ++row)
        if (m_list->item(row)->isSelected())
            m_selected.push_back(m_list->item(row)->data(Qt::UserRole).toInt());
    m_allSame = m_allSameBox->isChecked();
    QDialog::accept();
}

// The next free identifier is copied into m_nextID, so new rows are numbered here without touching
// the library passed in.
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
    // Names cannot be typed into the table; they change through OnEdit. The check boxes still
    // react to a click, because the item flags govern them and not the edit triggers.
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->verticalHeader()->hide();
    // A view does not take ownership of a delegate, so the table is made its parent and deletes
    // it.
    m_list->setItemDelegateForColumn(kAvailableColumn, new CCheckCellDelegate(m_list));
    // The column headers sort nothing and the corner selects nothing a user needs here; both
    // carry the table's name for assistive technology.
    m_list->horizontalHeader()->setAccessibleName(UiString(UI_STRING::kMaterials));
    m_list->verticalHeader()->setAccessibleName(UiString(UI_STRING::kMaterials));
    m_list->setCornerButtonEnabled(false);
    // The corner button is an internal child of the table with no accessor of its own, so it is
    // found by its type.
    for (QAbstractButton* corner : m_list->findChildren<QAbstractButton*>())
        corner->setAccessibleName(UiString(UI_STRING::kMaterials));
    m_list->horizontalHeader()->setSectionResizeMode(kNameColumn, QHeaderView::Stretch);
    m_inUseBy = new QListWidget;
    m_inUseBy->setObjectName(QStringLiteral("inUseBy"));
    auto* inUseLabel = new QLabel(UiString(UI_STRING::kInUseBy));
    inUseLabel->setBuddy(m_inUseBy);
    // Enter presses the command that has the focus, as it always did here.
    const auto newCommand = [](unsigned text, EButtonPicture picture, const char* name) {
        auto* button = new CImageButton(UiString(text), picture, EEnterKey::PressesButton);
        button->setObjectName(QString::fromLatin1(name));
        button->setCursor(Qt::PointingHandCursor);
        return button;
    };
    m_new = newCommand(UI_STRING::kNew, EButtonPicture::New, "new");
    m_delete = newCommand(UI_STRING::kDelete, EButtonPicture::Delete, "delete");
    m_edit = newCommand(UI_STRING::kEdit, EButtonPicture::Edit, "edit");
    connect(m_new, &QToolButton::clicked, this, &CMaterialDlg::OnNew);
    connect(m_delete, &QToolButton::clicked, this, &CMaterialDlg::OnDelete);
    connect(m_edit, &QToolButton::clicked, this, &CMaterialDlg::OnEdit);
    connect(m_list, &QTableWidget::itemSelectionChanged, this, &CMaterialDlg::UpdateControls);

    std::vector<CMaterial::CMaterialDescription> descriptions;
    // Unlike the selection dialog's call, this one also brings the materials that are not
    // available, which the first column shows unchecked. Passing users fills the usage notes.
    materials.GetDescriptions(descriptions, false, false, users);
    // The loop variable is not const so that the notes can be moved into the row instead of
    // copied.
    for (CMaterial::CMaterialDescription& description : descriptions)
        AddRow(QString::fromStdString(description.name), description.available,
               {description.id, std::move(description.usageNotes)});
    // Done after the rows are in, since the width is taken from the contents.
    m_list->resizeColumnToContents(kAvailableColumn);
    m_list->resizeColumnToContents(kInUseColumn);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CMaterialDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CMaterialDlg::reject);
    AddHelpButton(*buttons, EHelpButtonLook::TextAndPicture);
    auto* commands = new QHBoxLayout;
    for (CImageButton* button : {m_new, m_delete, m_edit})
        commands->addWidget(button);
    commands->addStretch();
    auto* layout = new QGridLayout(this);
    layout->addLayout(commands, 0, 0);
    // The table spans grid rows 1 to 3 beside the label in row 1 and the list of users in row 2;
    // the buttons follow in row 4 across both columns.
    layout->addWidget(m_list, 1, 0, 3, 1);
    layout->addWidget(inUseLabel, 1, 1);
    layout->addWidget(m_inUseBy, 2, 1);
    layout->addWidget(buttons, 4, 0, 1, 2);
    m_list->setFocus();
    // No row has been selected so far, so this starts with Edit and Delete disabled and the list
    // of users empty.
    UpdateControls();
    LinkLabelsToControls(*this);
}

// Appends to the table and to m_rows together. Row i of the table must belong to m_rows[i], so the
// table must not be sorted and both have to grow in step.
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
    // Comes last because the move empties the notes, which the "in use" cell above still needs.
    m_rows.push_back(std::move(row));
}

// Whole rows are selected, one at a time, so the selected items all lie in one row and the first
// of them is enough. Gives -1 without a selection.
int CMaterialDlg::SelectedIndex() const
{
    const QList<QTableWidgetItem*> selected = m_list->selectedItems();
    return selected.isEmpty() ? -1 : selected.front()->row();
}

// The pointer leads into m_rows and is valid only until a row is added or erased; callers must not
// keep it across such a change.
const CMaterialDlg::CRow* CMaterialDlg::SelectedRow() const
{
    const int index = SelectedIndex();
    return index < 0 ? nullptr : &m_rows.at(static_cast<std::size_t>(index));
}

// Built-in materials have identifiers below kFirstUserMaterial and can be neither renamed nor
// deleted. A user material can be renamed while in use, but deleted only when its notes are empty.
void CMaterialDlg::UpdateControls()
{
    const CRow* row = SelectedRow();
    const bool userMaterial = row != nullptr && row->id >= CMaterial::kFirstUserMaterial;
    m_edit->setEnabled(userMaterial);
    m_delete->setEnabled(userMaterial && row->usageNotes.empty());
    // Cleared even without a selection, so the notes of the row selected before do not remain.
    m_inUseBy->clear();
    if (row != nullptr)
        for (const std::string& note : row->usageNotes)
            m_inUseBy->addItem(QString::fromStdString(note));
}

// An identifier is consumed only when the name is accepted: with m_nextID at 120, Cancel leaves
// 120, while OK gives the row 120 and leaves 121. The new material starts available and without
// users.
void CMaterialDlg::OnNew()
{
    CMaterialEditDlg edit(QString(), this);
    if (edit.exec() != QDialog::Accepted) return;
    AddRow(edit.GetName(), true, {m_nextID++, {}});
    // Selecting the row makes UpdateControls run, which looks it up in m_rows; AddRow must
    // therefore have finished.
    m_list->selectRow(m_list->rowCount() - 1);
}

void CMaterialDlg::OnEdit()
{
    const CRow* row = SelectedRow();
    if (row == nullptr) return;
    // Holds the rule here as well, so it does not depend on the button being disabled.
    if (row->id < CMaterial::kFirstUserMaterial) {
        QMessageBox::information(this, windowTitle(), UiString(UI_STRING::kBuiltInMaterials));
        return;
    }
    QTableWidgetItem* name = m_list->item(SelectedIndex(), kNameColumn);
    CMaterialEditDlg edit(name->text(), this);
    // Only the text changes. The identifier stays, so whatever refers to the material by it still
    // finds it under the new name.
    if (edit.exec() == QDialog::Accepted) name->setText(edit.GetName());
}

// A material in use is refused like a built-in one. For the others the user is asked first, with
// the name from the table in the question, and any answer but Yes leaves the row in place.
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

// Builds a library from the rows as they stand: names and check marks come from the table, where
// edits are made, and identifiers from m_rows. Deleted materials are simply not added. The usage
// notes stay empty, since they describe who uses a material and are not edited here.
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
