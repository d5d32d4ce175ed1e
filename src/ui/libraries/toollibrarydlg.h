// CToolLibraryDlg: "Tool Library", the modal dialog in which the user manages the tool library:
// the tools in library order with their availability (a check box) and description, and New,
// Edit, Delete and Copy (Edit, Delete and Copy need a selected tool), image buttons with the hand
// cursor; Enter goes to OK wherever the focus is.
//
// The dialog works on a copy of the library. New and Copy append a tool with the library's next
// tool ID, made available (Copy asks for the new description and opens the tool setup dialog on
// the copy at once; cancelling that keeps the copy). Delete asks first. When the open part's
// default tool is deleted, or its tool ID is changed, the user is told that the part's
// configuration needs a new default tool; the change goes ahead. OK takes the check boxes as the
// tools' availability and judges the copy with the library's validation under "Tool Errors and
// Warnings" (duplicate tool IDs, every tool's own checks); errors keep the dialog open, warnings
// may be fixed or ignored. Only then may the caller take the copy (GetLibrary). Cancel discards
// every change.
#pragma once

#include "machine/toollibrary.h"

#include <QDialog>

#include <optional>
#include <string>
#include <vector>

class CImageButton;
class CMaterial;
class QTableWidget;

class CToolLibraryDlg final : public QDialog
{
    Q_OBJECT

  public:
    static constexpr int kAvailableColumn = 0;
    static constexpr int kToolsColumn = 1;

    // partDefaultToolID: the default tool of the open part, when a part is defined. materials
    // must outlive the dialog.
    CToolLibraryDlg(const CMillToolLibrary& library, const CMaterial& materials,
                    std::optional<std::string> partDefaultToolID, QWidget* parent = nullptr);

    // The accepted library.
    [[nodiscard]] const CMillToolLibrary& GetLibrary() const { return m_working; }
    [[nodiscard]] QTableWidget* GetList() const { return m_list; }

    void OnNew();
    void OnEdit();
    void OnDelete();
    void OnCopy();
    void accept() override;

  private:
    void FillList();
    void AppendRow(const CMillToolConfiguration& tool);
    void SelectRow(int row);
    // The selected row (the tool's index); -1 without a selection.
    [[nodiscard]] int SelectedRow() const;
    // The tool IDs of the copy's tools but the one at index except (-1: all).
    [[nodiscard]] std::vector<std::string> ToolIDs(int except) const;
    // Tells the user that the part's default tool changed (instruction, content: string numbers).
    void WarnDefaultTool(unsigned title, unsigned instruction, unsigned content);
    void UpdateButtons();

    CMillToolLibrary m_working;
    const CMaterial& m_materials;
    std::optional<std::string> m_partDefaultToolID;
    QTableWidget* m_list = nullptr;
    CImageButton* m_delete = nullptr;
    CImageButton* m_edit = nullptr;
    CImageButton* m_copy = nullptr;
};
