// CXTaskDialog: the modal task dialog built from a CTaskDialogConfig on Qt widgets.
//
// Layout, top to bottom: a white main area (icon, main instruction in a larger blue font,
// content, the details when they belong to the content area, radio buttons, command links); a
// grey button area below a divider (the expando button on the left, the custom buttons and then
// the common buttons right-aligned, the verification box below them); and a grey footer (icon,
// text, and the details when they belong to the footer). A configuration without any button gets
// a single OK button.
//
// Answers: the id of the button that closed the dialog; Escape and the close box close it with
// IDCANCEL only when AllowCancellation is set or a Cancel button exists, and do nothing
// otherwise. When it closes on a button, the checked radio button (-1 when none) and the state of
// the verification box are recorded; before that they are 0 and false.
//
// Each button carries the object name "button-<id>" and each radio button "radio-<id>", so tests
// and callers can reach them.
#pragma once

#include "ui/taskdialog/taskdialogconfig.h"

#include <QDialog>

#include <vector>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

class CXTaskDialog final : public QDialog
{
    Q_OBJECT

  public:
    explicit CXTaskDialog(TASK_DIALOG::CTaskDialogConfig config, QWidget* parent = nullptr);

    [[nodiscard]] int GetSelectedButton() const { return m_selectedButton; }
    [[nodiscard]] int GetSelectedRadioButton() const { return m_selectedRadioButton; }
    [[nodiscard]] bool IsVerificationChecked() const { return m_verificationChecked; }

    // The push button or command link that answers id, or null.
    [[nodiscard]] QAbstractButton* FindButton(int id) const;
    // The button that Enter presses, or null.
    [[nodiscard]] QPushButton* GetDefaultButton() const { return m_defaultButton; }
    [[nodiscard]] QPushButton* GetExpandoButton() const { return m_expandoButton; }
    [[nodiscard]] QLabel* GetExpandedInformation() const { return m_expandedInformation; }
    [[nodiscard]] bool IsExpanded() const { return m_expanded; }
    // Whether Escape and the close box may close the dialog.
    [[nodiscard]] bool IsCancellable() const;

    // Closes the dialog as a click on the button id does.
    void ClickButton(int id);
    // Escape and the close box.
    void reject() override;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    [[nodiscard]] QString DisplayText(const std::string& text) const;
    [[nodiscard]] QWidget* BuildMainArea();
    [[nodiscard]] QWidget* BuildButtonArea();
    [[nodiscard]] QWidget* BuildFooterArea();
    QPushButton* AddPushButton(QPushButton* button, int id);
    void ToggleExpando();

    TASK_DIALOG::CTaskDialogConfig m_config;
    std::vector<std::pair<int, QAbstractButton*>> m_buttons;
    std::vector<std::pair<int, QRadioButton*>> m_radioButtons;
    QPushButton* m_firstPushButton = nullptr;
    QPushButton* m_defaultButton = nullptr;
    QPushButton* m_expandoButton = nullptr;
    QLabel* m_expandedInformation = nullptr;
    QCheckBox* m_verification = nullptr;
    bool m_expanded = false;
    int m_selectedButton = 0;
    int m_selectedRadioButton = 0;
    bool m_verificationChecked = false;
};
