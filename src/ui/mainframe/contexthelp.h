// CContextHelp: F1 and Shift+F1 anywhere in the program, and the Help Topics command.
//
// F1 opens the help window (ui/dialogs/helpwindow.h) beside the active window, on the page of
// what has the keyboard focus (PageFor): in a dialog, the dialog's page (the tool page it names,
// else its page by object name), which its Help button (ui/base/helpbutton.h) opens too; in a
// question box, the page of the window it asks over (and the box's owner hears OnHelp); in the
// ribbon or one of its menus, the page of the command there; anywhere else in the main window,
// the page of what the user is doing, the one the Instructor pane shows (also while the pane is
// hidden). In the help window F1 goes back to the start page.
//
// Shift+F1 enters the help mode: the pointer turns into a question mark and the next click is
// not delivered: it opens the page of what it falls on, as F1 there would, a ribbon element or
// menu entry giving its command's page. Escape leaves the mode without help.
//
// The help's contents (the pages' titles, read from their files) are read the first time help is
// asked for, not when the window is made. It watches the whole application (an event filter)
// while it exists. User-interface thread only.
#pragma once

#include "ui/mainframe/helpcontents.h"

#include <QObject>

#include <filesystem>
#include <functional>
#include <optional>

class QWidget;

class CContextHelp final : public QObject
{
    Q_OBJECT

  public:
    // mainWindow must outlive the object; installed is the folder of the help pages
    // (CHelpContents); currentPage gives the string number of the page the Instructor pane shows.
    CContextHelp(QWidget& mainWindow, std::filesystem::path installed,
                 std::function<unsigned()> currentPage);
    ~CContextHelp() override;
    CContextHelp(const CContextHelp&) = delete;
    CContextHelp& operator=(const CContextHelp&) = delete;

    // Reads the contents on the first call.
    [[nodiscard]] const CHelpContents& GetContents() const;
    // Help Topics: the start page beside the main window.
    void ShowContents();
    // F1 on widget.
    void ShowHelpFor(QWidget& widget);
    // The page F1 on widget opens.
    [[nodiscard]] std::filesystem::path PageFor(QWidget& widget) const;

    void EnterHelpMode();
    void LeaveHelpMode();
    [[nodiscard]] bool IsInHelpMode() const { return m_helpMode; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The page of the ribbon command or menu entry at widget (at point, for a menu), or empty.
    [[nodiscard]] std::filesystem::path CommandPageAt(QWidget& widget, const QPoint* point) const;

    QWidget& m_mainWindow;
    std::filesystem::path m_installed;
    // Empty until help is first asked for.
    mutable std::optional<CHelpContents> m_contents;
    std::function<unsigned()> m_currentPage;
    bool m_helpMode = false;
    // The release of the click that asked for help in the help mode is not delivered either.
    bool m_swallowRelease = false;
};
