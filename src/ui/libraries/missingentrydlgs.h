// The two questions a part asks when it is opened and names what the libraries no longer offer:
//   CMaterialMissingDlg     "Material Missing": pick one of the available materials;
//   CDefaultToolMissingDlg  "Tool Missing": pick one of the available tools for the part's
//                           material.
// Each shows its explanation, a list (in library order, the first entry selected) and OK; there
// is no Cancel button and no close box, so the user answers, and only Escape ends the question
// without a choice (the caller then keeps what the part had). OK with an empty list does nothing:
// the dialog stays open. A double click on an entry chooses it as OK does.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class CMaterial;
class CMillToolLibrary;
class QListWidget;

// What the two share: the explanation, the list and OK.
class CMissingEntryDlg : public QDialog
{
    Q_OBJECT

  public:
    // The list, for tests and accessibility.
    [[nodiscard]] QListWidget* GetList() const { return m_list; }

    void accept() override;

  protected:
    CMissingEntryDlg(unsigned title, unsigned text, QWidget* parent);

    // Takes the choice of row (a valid row).
    virtual void Choose(int row) = 0;

  private:
    QListWidget* m_list = nullptr;
};

class CMaterialMissingDlg final : public CMissingEntryDlg
{
    Q_OBJECT

  public:
    // Offers the available materials of materials (without "Default").
    CMaterialMissingDlg(const CMaterial& materials, QWidget* parent = nullptr);

    // The material chosen; valid after OK.
    [[nodiscard]] int GetMaterial() const { return m_chosen; }

  protected:
    void Choose(int row) override;

  private:
    std::vector<int> m_ids;
    int m_chosen = 0;
};

class CDefaultToolMissingDlg final : public CMissingEntryDlg
{
    Q_OBJECT

  public:
    // Offers the available tools of library that support material.
    CDefaultToolMissingDlg(const CMillToolLibrary& library, int material,
                           QWidget* parent = nullptr);

    // The ToolID chosen; valid after OK.
    [[nodiscard]] const std::string& GetToolID() const { return m_chosen; }

  protected:
    void Choose(int row) override;

  private:
    std::vector<std::string> m_toolIDs;
    std::string m_chosen;
};
