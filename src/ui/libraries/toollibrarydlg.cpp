/*
 * Shows the tools of a library as table rows and applies the user's commands to m_working, a copy
 * made at construction. A row's number is also the tool's index in m_working.GetTools(), so a
 * change to the tools must be matched in the table at once. The handlers find their tool through
 * SelectedRow, let CToolSetupDlg edit it and then append a row, change its text or rebuild the
 * list. The check boxes take another path: their state stays in the table until accept writes it
 * into the tools.
 */
#include "ui/libraries/toollibrarydlg.h"

#include "ui/base/buttonpicture.h"
#include "ui/base/uistrings.h"
#include "ui/dialogs/errorwarningsdlg.h"
#include "ui/libraries/checkcelldelegate.h"
#include "ui/libraries/toolduplicatedlg.h"
#include "ui/libraries/toolsetupdlg.h"
#include "ui/taskdialog/xtaskdialogclient.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cassert>

CToolLibraryDlg::CToolLibraryDlg(const CMillToolLibrary& library, const CMaterial& materials,
                                 std::optional<std::string> partDefaultToolID, QWidget* parent)
    : QDialog(parent),
      m_working(library),
      m_materials(materials),
      m_partDefaultToolID(std::move(partDefaultToolID))
{
    setObjectName(QStringLiteral("toolLibraryDlg"));
    setWindowTitle(UiString(UI_STRING::kToolLibraryTitle));
    const QString listName = UiString(UI_STRING::kTools);
    m_list = new QTableWidget(0, 2);
    m_list->setObjectName(QStringLiteral("tools"));
    m_list->setAccessibleName(listName);
    m_list->setHorizontalHeaderLabels({UiString(UI_STRING::kAvailable), listName});
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->verticalHeader()->hide();
    // The delegate is given the list as its parent because the view does not take ownership of it.
    m_list->setItemDelegateForColumn(kAvailableColumn, new CCheckCellDelegate(m_list));
    // The headers sort nothing; they and the corner carry the list's name for assistive
    // technology.
    m_list->horizontalHeader()->setAccessibleName(listName);
    m_list->verticalHeader()->setAccessibleName(listName);
    m_list->setCornerButtonEnabled(false);
    // The corner button is an internal child of the table with no accessor of its own, so it is
    // looked up by type.
    for (QAbstractButton* corner : m_list->findChildren<QAbstractButton*>())
        corner->setAccessibleName(listName);
    m_list->horizontalHeader()->setSectionResizeMode(kToolsColumn, QHeaderView::Stretch);
    m_list->resizeColumnToContents(kAvailableColumn);

    auto* commands = new QHBoxLayout;
    const auto addCommand = [this, commands](unsigned text, unsigned tip, EButtonPicture picture,
                                             const char* name, void (CToolLibraryDlg::*handler)()) {
        // Enter goes to the dialog's OK, as it always did here.
        auto* button = new CImageButton(UiString(text), picture, EEnterKey::GoesToDialog);
        button->setObjectName(QString::fromLatin1(name));
        button->setToolTip(UiString(tip));
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QToolButton::clicked, this, handler);
        commands->addWidget(button);
        return button;
    };
    addCommand(UI_STRING::kNew, UI_STRING::kNewToolTip, EButtonPicture::New, "new",
               &CToolLibraryDlg::OnNew);
    m_delete = addCommand(UI_STRING::kDelete, UI_STRING::kDeleteToolTip, EButtonPicture::Delete,
                          "delete", &CToolLibraryDlg::OnDelete);
    m_edit = addCommand(UI_STRING::kEdit, UI_STRING::kEditToolTip, EButtonPicture::Edit, "edit",
                        &CToolLibraryDlg::OnEdit);
    m_copy = addCommand(UI_STRING::kCopy, UI_STRING::kCopyToolTip, EButtonPicture::Copy, "copy",
                        &CToolLibraryDlg::OnCopy);
    commands->addStretch();
    // Connected once the three buttons exist, since UpdateButtons uses all of them.
    connect(m_list, &QTableWidget::itemSelectionChanged, this, &CToolLibraryDlg::UpdateButtons);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CToolLibraryDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CToolLibraryDlg::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(commands);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    // Filling ends with a direct call of UpdateButtons. An empty library causes no selection
    // change, and without that call Edit, Delete and Copy would start enabled.
    FillList();
    m_list->setFocus();
}

// Rebuilds all rows from m_working. The old rows go with their selection, so the buttons are
// updated afterwards.
void CToolLibraryDlg::FillList()
{
    m_list->setRowCount(0);
    for (const CMillToolConfiguration& tool : m_working.GetTools())
        AppendRow(tool);
    UpdateButtons();
}

// Appends at the end of the table, so the tool must be the last one in m_working for row and index
// to agree. Availability and description are read here once; a later change of the tool does not
// reach the row by itself.
void CToolLibraryDlg::AppendRow(const CMillToolConfiguration& tool)
{
    const int row = m_list->rowCount();
    m_list->insertRow(row);
    auto* check = new QTableWidgetItem;
    check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    check->setCheckState(tool.GetGeneralInfo().GetAvailable() ? Qt::Checked : Qt::Unchecked);
    m_list->setItem(row, kAvailableColumn, check);
    m_list->setItem(
        row, kToolsColumn,
        new QTableWidgetItem(QString::fromStdString(tool.GetGeneralInfo().GetDescription())));
}

// Also makes the row's description the current cell, so that keyboard movement continues from this
// tool.
void CToolLibraryDlg::SelectRow(int row)
{
    m_list->selectRow(row);
    m_list->setCurrentCell(row, kToolsColumn);
}

// Selection is by whole rows and one at a time, so the selected items share one row and the first
// of them is enough.
int CToolLibraryDlg::SelectedRow() const
{
    const QList<QTableWidgetItem*> selected = m_list->selectedItems();
    return selected.isEmpty() ? -1 : selected.front()->row();
}

// The exclusion lets a tool under edit keep its own ID: with the IDs 1, 2 and 3, index 1 gives 1
// and 3, so 2 does not count as taken. OnNew passes -1, which no index equals, because its tool is
// not in the library yet.
std::vector<std::string> CToolLibraryDlg::ToolIDs(int except) const
{
    std::vector<std::string> ids;
    const std::vector<CMillToolConfiguration>& tools = m_working.GetTools();
    for (std::size_t index = 0; index < tools.size(); ++index)
        if (static_cast<int>(index) != except)
            ids.push_back(tools[index].GetGeneralInfo().GetToolID());
    return ids;
}

void CToolLibraryDlg::UpdateButtons()
{
    const bool selected = SelectedRow() >= 0;
    for (CImageButton* button : {m_delete, m_edit, m_copy})
        button->setEnabled(selected);
}

// Informs and nothing more: it offers only OK and returns no answer, so the caller carries on with
// its change.
void CToolLibraryDlg::WarnDefaultTool(unsigned title, unsigned instruction, unsigned content)
{
    CXTaskDialogClient dialog;
    dialog.SetParent(this);
    dialog.SetWindowTitle(title);
    dialog.SetMainInstruction(instruction);
    dialog.SetContent(content);
    dialog.SetMainIcon(TASK_DIALOG::EIcon::Information);
    dialog.SetCommonButtons(TASK_DIALOG::OkButton);
    dialog.SetDefaultButton(TASK_DIALOG::IDOK);
    dialog.ModifyFlags(0, TASK_DIALOG::AllowCancellation);
    dialog.DoModal();
}

void CToolLibraryDlg::OnNew()
{
    CMillToolConfiguration tool;
    // The ID is set before the setup dialog opens, so the dialog shows it as a proposal that the
    // user may change.
    tool.GetGeneralInfo().SetToolID(m_working.GetNextToolID());
    CToolSetupDlg setup(tool, ToolIDs(-1), m_materials, this);
    if (setup.exec() != QDialog::Accepted) return;
    // Set before AppendRow, which takes the check box's state from the tool.
    tool.GetGeneralInfo().SetAvailable(true);
    m_working.AddTool(tool);
    AppendRow(tool);
    SelectRow(m_list->rowCount() - 1);
}

void CToolLibraryDlg::OnEdit()
{
    const int row = SelectedRow();
    if (row < 0) return;
    // A reference into the library's own tools: the setup dialog writes to it when accepted. It
    // stays valid because no tool is added or erased while the modal dialog is open.
    CMillToolConfiguration& tool = m_working.GetTools().at(static_cast<std::size_t>(row));
    // Must be a copy taken before the dialog runs, as an accepted dialog overwrites the tool
    // together with its ID.
    const std::string oldID = tool.GetGeneralInfo().GetToolID();
    CToolSetupDlg setup(tool, ToolIDs(row), m_materials, this);
    if (setup.exec() != QDialog::Accepted) return;
    // Without an open part m_partDefaultToolID is empty, and an empty optional equals no ID, so no
    // message appears.
    if (tool.GetGeneralInfo().GetToolID() != oldID && m_partDefaultToolID == oldID)
        WarnDefaultTool(UI_STRING::kToolIDChangedTitle, UI_STRING::kToolIDChangedInstruction,
                        UI_STRING::kToolIDChangedContent);
    m_list->item(row, kToolsColumn)
        ->setText(QString::fromStdString(tool.GetGeneralInfo().GetDescription()));
}

void CToolLibraryDlg::OnDelete()
{
    const int row = SelectedRow();
    if (row < 0) return;
    auto& tools = m_working.GetTools();
    // This refers into the vector, so its last use, the comparison with the part's default tool,
    // has to come before erase.
    const CToolGeneralInfo& general = tools.at(static_cast<std::size_t>(row)).GetGeneralInfo();
    const QString question =
        UiString(UI_STRING::kDeleteTool).arg(QString::fromStdString(general.GetDescription()));
    if (QMessageBox::question(this, windowTitle(), question) != QMessageBox::Yes) return;
    if (m_partDefaultToolID == general.GetToolID())
        WarnDefaultTool(UI_STRING::kToolIDDeletedTitle, UI_STRING::kToolIDDeletedInstruction,
                        UI_STRING::kToolIDDeletedContent);
    tools.erase(tools.begin() + row);
    // The rows below the erased tool move up by one, so the list is built anew to keep rows and
    // indices equal.
    FillList();
}

void CToolLibraryDlg::OnCopy()
{
    const int row = SelectedRow();
    if (row < 0) return;
    // Taken by value: the changes below must not touch the original, and AddTool may move the
    // tools in memory.
    CMillToolConfiguration copy = m_working.GetTools().at(static_cast<std::size_t>(row));
    const QString description = QString::fromStdString(copy.GetGeneralInfo().GetDescription());
    CToolDuplicateDlg duplicate(description, description, this);
    if (duplicate.exec() != QDialog::Accepted) return;
    copy.GetGeneralInfo().SetDescription(duplicate.GetNewDescription().toStdString());
    copy.GetGeneralInfo().SetToolID(m_working.GetNextToolID());
    copy.GetGeneralInfo().SetAvailable(true);
    m_working.AddTool(copy);
    AppendRow(copy);
    // OnEdit works on the selected row, so the copy has to be selected first. The copy is already
    // in the library by then, under a fresh ID.
    SelectRow(m_list->rowCount() - 1);
    OnEdit();
}

// Availability goes into the tools before Validate, so the validation judges the library with the
// boxes as they now stand. When it refuses, the dialog stays open and the next OK writes the boxes
// again.
void CToolLibraryDlg::accept()
{
    auto& tools = m_working.GetTools();
    for (int row = 0; row < m_list->rowCount(); ++row)
        tools.at(static_cast<std::size_t>(row))
            .GetGeneralInfo()
            .SetAvailable(m_list->item(row, kAvailableColumn)->checkState() == Qt::Checked);
    if (!AcceptValidation(this, UiString(UI_STRING::kToolErrorsTitle), m_working.Validate()))
        return;
    QDialog::accept();
}
