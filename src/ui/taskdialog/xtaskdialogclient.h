// CXTaskDialogClient: the program's one message and question box. The caller makes one on the
// stack, fills it through the setters (texts by string number or as text), shows it with DoModal
// and reads which button closed it, which radio button was chosen and whether the verification
// box was ticked.
//
// The setters only record; nothing is checked before the run. The object may be shown any number
// of times: each run starts from the recorded configuration and overwrites the three results,
// which are 0, 0 and false before the first run. The help id (SetMainInstruction with -1 takes the
// string number) is kept for the help pane; the dialog itself does not use it.
//
// The client is the running dialog's owner (taskdialogobserver.h): a caller that wants to hear
// clicks, links and timer ticks, or keep the dialog open, derives from it and overrides those
// handlers; from them it sends its requests to GetRunningDialog().
#pragma once

#include "ui/taskdialog/taskdialogconfig.h"
#include "ui/taskdialog/taskdialogobserver.h"

#include <string>
#include <vector>

class QWidget;

class CXTaskDialogClient : public CTaskDialogObserver
{
  public:
    // parent null: the application's active window.
    explicit CXTaskDialogClient(QWidget* parent = nullptr) : m_parent(parent) {}

    void SetParent(QWidget* parent) { m_parent = parent; }
    void SetWindowTitle(unsigned id);
    void SetWindowTitle(std::string text) { m_config.windowTitle = std::move(text); }
    void SetMainInstruction(unsigned id, int helpID = -1);
    void SetMainInstruction(std::string text, int helpID = 0);
    void SetContent(unsigned id);
    void SetContent(std::string text) { m_config.content = std::move(text); }
    void SetVerificationText(unsigned id);
    void SetExpandedInformation(unsigned id);
    void SetExpandedInformation(std::string text)
    {
        m_config.expandedInformation = std::move(text);
    }
    void SetExpandedControlText(unsigned id);
    void SetCollapsedControlText(unsigned id);
    void SetFooter(unsigned id);
    void SetFooter(std::string text) { m_config.footer = std::move(text); }
    void SetMainIcon(TASK_DIALOG::EIcon icon) { m_config.mainIcon = icon; }
    void SetFooterIcon(TASK_DIALOG::EIcon icon) { m_config.footerIcon = icon; }
    // TASK_DIALOG::ECommonButton flags.
    void SetCommonButtons(unsigned buttons) { m_config.commonButtons = buttons; }
    // Custom buttons as (id, string number) pairs; defaultButton 0 keeps the default set before.
    void SetButtons(const std::vector<std::pair<int, unsigned>>& buttons, int defaultButton);
    void SetButtons(std::vector<TASK_DIALOG::CTaskDialogButton> buttons, int defaultButton);
    void SetDefaultButton(int id) { m_config.defaultButton = id; }
    void SetRadioButtons(std::vector<TASK_DIALOG::CTaskDialogButton> buttons, int defaultButton);
    void SetDefaultRadioButton(int id) { m_config.defaultRadioButton = id; }
    void SetHelpID(int helpID) { m_helpID = helpID; }
    // Clears the remove flags, then sets the add flags (TASK_DIALOG::EFlag); the new flags.
    unsigned ModifyFlags(unsigned remove, unsigned add);

    // Shows the dialog modally, then activates the window it was shown over again; the id of the
    // button that closed it.
    int DoModal();

    [[nodiscard]] int GetSelectedButton() const { return m_selectedButton; }
    [[nodiscard]] int GetSelectedRadioButton() const { return m_selectedRadioButton; }
    [[nodiscard]] bool IsVerificationChecked() const { return m_verificationChecked; }
    [[nodiscard]] int GetHelpID() const { return m_helpID; }
    [[nodiscard]] const TASK_DIALOG::CTaskDialogConfig& GetConfig() const { return m_config; }
    // The dialog DoModal shows, while it runs (null otherwise).
    [[nodiscard]] CXTaskDialog* GetRunningDialog() const { return m_running; }

  private:
    QWidget* m_parent;
    CXTaskDialog* m_running = nullptr;
    TASK_DIALOG::CTaskDialogConfig m_config;
    int m_helpID = 0;
    int m_selectedButton = 0;
    int m_selectedRadioButton = 0;
    bool m_verificationChecked = false;
};
