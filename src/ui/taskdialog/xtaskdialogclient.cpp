/*
 * Each setter looks up its string number at once and stores the text in one configuration, which
 * DoModal hands to a dialog on its own stack. The client passes itself as the observer, so its
 * handlers run inside that call. The dialog takes the configuration by value, so a setter called
 * from a handler changes only the next run.
 */
#include "ui/taskdialog/xtaskdialogclient.h"

#include "core/stringtable.h"
#include "ui/taskdialog/xtaskdialog.h"

#include <QApplication>
#include <QPointer>

void CXTaskDialogClient::SetWindowTitle(unsigned id)
{
    m_config.windowTitle = GetResourceString(id);
}

void CXTaskDialogClient::SetMainInstruction(unsigned id, int helpID)
{
    m_config.mainInstruction = GetResourceString(id);
    // SetMainInstruction(500) records help id 500; SetMainInstruction(500, 7) records 7.
    m_helpID = helpID == -1 ? static_cast<int>(id) : helpID;
}

void CXTaskDialogClient::SetMainInstruction(std::string text, int helpID)
{
    m_config.mainInstruction = std::move(text);
    // With no string number to fall back on, the id is stored as given, and leaving it out resets
    // an earlier one to 0.
    m_helpID = helpID;
}

void CXTaskDialogClient::SetContent(unsigned id)
{
    m_config.content = GetResourceString(id);
}

void CXTaskDialogClient::SetVerificationText(unsigned id)
{
    m_config.verificationText = GetResourceString(id);
}

void CXTaskDialogClient::SetExpandedInformation(unsigned id)
{
    m_config.expandedInformation = GetResourceString(id);
}

void CXTaskDialogClient::SetExpandedControlText(unsigned id)
{
    m_config.expandedControlText = GetResourceString(id);
}

void CXTaskDialogClient::SetCollapsedControlText(unsigned id)
{
    m_config.collapsedControlText = GetResourceString(id);
}

void CXTaskDialogClient::SetFooter(unsigned id)
{
    m_config.footer = GetResourceString(id);
}

void CXTaskDialogClient::SetButtons(const std::vector<std::pair<int, unsigned>>& buttons,
                                    int defaultButton)
{
    std::vector<TASK_DIALOG::CTaskDialogButton> texts;
    texts.reserve(buttons.size());
    for (const auto& [id, text] : buttons)
        texts.push_back({id, GetResourceString(text)});
    SetButtons(std::move(texts), defaultButton);
}

void CXTaskDialogClient::SetButtons(std::vector<TASK_DIALOG::CTaskDialogButton> buttons,
                                    int defaultButton)
{
    m_config.buttons = std::move(buttons);
    // After SetDefaultButton(7), a new list passed with 0 still has 7 as its default.
    if (defaultButton != 0) m_config.defaultButton = defaultButton;
}

void CXTaskDialogClient::SetRadioButtons(std::vector<TASK_DIALOG::CTaskDialogButton> buttons,
                                         int defaultButton)
{
    m_config.radioButtons = std::move(buttons);
    if (defaultButton != 0) m_config.defaultRadioButton = defaultButton;
}

unsigned CXTaskDialogClient::ModifyFlags(unsigned remove, unsigned add)
{
    // Removal comes first, so a flag in both masks ends up set: 0110 with remove 0010 and add 1010
    // gives 1110.
    m_config.flags = (m_config.flags & ~remove) | add;
    return m_config.flags;
}

int CXTaskDialogClient::DoModal()
{
    QWidget* parent = m_parent != nullptr ? m_parent : QApplication::activeWindow();
    // The event loop may destroy this window; the QPointer then turns null and the activation
    // below is skipped.
    const QPointer<QWidget> over = parent != nullptr ? parent->window() : nullptr;
    CXTaskDialog dialog(m_config, parent, this);
    m_running = &dialog;
    dialog.exec();
    m_running = nullptr;
    // The window asked over takes the keys again: without a window manager to hand them back, the
    // next shortcut would reach no window.
    if (over != nullptr && over->isVisible()) over->activateWindow();
    m_selectedButton = dialog.GetSelectedButton();
    m_selectedRadioButton = dialog.GetSelectedRadioButton();
    m_verificationChecked = dialog.IsVerificationChecked();
    return m_selectedButton;
}
