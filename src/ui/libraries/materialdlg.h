// The materials dialogs:
//   CMaterialDlg      "Materials": every material but "Default" with its availability (a check
//                     box), its name and whether anything uses it, and the list of what uses the
//                     selected one ("In use by"). New adds a user material, Edit renames one,
//                     Delete removes one that nothing uses; built-in materials can only be made
//                     available or unavailable (Edit and Delete refuse them with a message).
//                     New, Delete and Edit are image buttons (picture above caption, hand
//                     cursor); Enter presses the one that has the focus.
//   CMaterialEditDlg  "New and Edit": asks for a material's name.
//   CMaterialSelectionDlg  "Material Selection": the available materials (sorted by name) a tool
//                     has settings for, several selected at once, or "All materials available
//                     and all have same settings." (which disables the list and its buttons and
//                     keeps the selection as it was). OK gives the selected identifiers in list
//                     order and the flag.
//
// CMaterialDlg works on rows only; OK builds the new library from them (in row order, "Default"
// put first) for the caller to take (GetMaterials); Cancel changes nothing. New materials get
// identifiers from the library's next user identifier upwards, so an identifier once given out
// is never given to another material (saved parts that are not open may still name it).
#pragma once

#include "machine/materials.h"

#include <QDialog>

#include <string>
#include <vector>

class CImageButton;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

class CMaterialEditDlg final : public QDialog
{
    Q_OBJECT

  public:
    // The edit starts with name.
    explicit CMaterialEditDlg(const QString& name, QWidget* parent = nullptr);

    [[nodiscard]] QString GetName() const;

  private:
    QLineEdit* m_name = nullptr;
};

class CMaterialSelectionDlg final : public QDialog
{
    Q_OBJECT

  public:
    // materials offers its available materials; selected are the identifiers selected at first.
    CMaterialSelectionDlg(const CMaterial& materials, const std::vector<CMaterial::TYPE>& selected,
                          bool allSame, QWidget* parent = nullptr);

    // The accepted answer: the selected identifiers in list order, and the flag.
    [[nodiscard]] const std::vector<CMaterial::TYPE>& GetSelected() const { return m_selected; }
    [[nodiscard]] bool GetAllSame() const { return m_allSame; }

    void accept() override;

  private:
    void UpdateControls();

    QListWidget* m_list = nullptr;
    QCheckBox* m_allSameBox = nullptr;
    QPushButton* m_selectAll = nullptr;
    QPushButton* m_unselectAll = nullptr;
    std::vector<CMaterial::TYPE> m_selected;
    bool m_allSame = false;
};

class CMaterialDlg final : public QDialog
{
    Q_OBJECT

  public:
    // Columns of the list.
    static constexpr int kAvailableColumn = 0;
    static constexpr int kNameColumn = 1;
    static constexpr int kInUseColumn = 2;

    // materials: the library edited; users: what can refer to a material, for the usage notes.
    CMaterialDlg(const CMaterial& materials, const CMaterial::CMaterialUsers& users,
                 QWidget* parent = nullptr);

    // The library the rows give; valid after OK.
    [[nodiscard]] const CMaterial& GetMaterials() const { return m_result; }
    [[nodiscard]] QTableWidget* GetList() const { return m_list; }

    void OnNew();
    void OnEdit();
    void OnDelete();
    void accept() override;

  private:
    struct CRow
    {
        CMaterial::TYPE id;
        std::vector<std::string> usageNotes;
    };

    void AddRow(const QString& name, bool available, CRow row);
    // The selected row; -1 without a selection.
    [[nodiscard]] int SelectedIndex() const;
    // The data of the selected row; null without a selection.
    [[nodiscard]] const CRow* SelectedRow() const;
    // Edit and Delete follow the selection; "In use by" shows its usage notes.
    void UpdateControls();

    CMaterial m_original;
    CMaterial m_result;
    // Per table row, in row order.
    std::vector<CRow> m_rows;
    CMaterial::TYPE m_nextID;
    QTableWidget* m_list = nullptr;
    QListWidget* m_inUseBy = nullptr;
    CImageButton* m_new = nullptr;
    CImageButton* m_delete = nullptr;
    CImageButton* m_edit = nullptr;
};
