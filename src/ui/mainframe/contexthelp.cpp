/*
 * Turns F1, help requests and clicks in help mode into a help page and shows it. An event filter
 * on the application catches these events before the widgets do; the widget concerned is then
 * resolved to a page by its window, its command or the current page. Help mode is a flag paired
 * with an override cursor, and both change together on entering and leaving.
 */
#include "ui/mainframe/contexthelp.h"

#include "ui/base/helpbutton.h"
#include "ui/dialogs/helpwindow.h"
#include "ui/ribbon/ribbonbar.h"
#include "ui/taskdialog/xtaskdialog.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include <utility>

namespace {

// The ribbon category widget stands on (0: none), the application menu counting as one.
int CategoryOf(const QWidget& widget)
{
    // The walk starts at the widget itself and the nearest match on the way up wins.
    for (const QObject* at = &widget; at != nullptr; at = at->parent()) {
        if (const auto* category = qobject_cast<const CRibbonCategory*>(at))
            return category->GetDataId();
        if (at->objectName() == QStringLiteral("applicationMenu"))
            return RIBBON_TAB::kApplicationMenu;
    }
    return 0;
}

bool IsInRibbon(const QWidget& widget)
{
    for (const QObject* at = &widget; at != nullptr; at = at->parent())
        if (qobject_cast<const CRibbonBar*>(at) != nullptr) return true;
    return false;
}

}  // namespace

CContextHelp::CContextHelp(QWidget& mainWindow, std::filesystem::path installed,
                           std::function<unsigned()> currentPage)
    : m_mainWindow(mainWindow),
      m_installed(std::move(installed)),
      m_currentPage(std::move(currentPage))
{
    qApp->installEventFilter(this);
}

const CHelpContents& CContextHelp::GetContents() const
{
    // The contents are built on the first request and kept, so the returned reference stays valid
    // as long as this object.
    if (!m_contents) m_contents.emplace(m_installed);
    return *m_contents;
}

CContextHelp::~CContextHelp()
{
    // Leaving help mode first takes back the override cursor, which would otherwise outlive this
    // object.
    LeaveHelpMode();
    qApp->removeEventFilter(this);
}

void CContextHelp::ShowContents()
{
    CHelpWindow::ShowHelp(m_mainWindow, GetContents().GetTopics(), GetContents().GetStartPage());
}

// An empty result tells the caller to look elsewhere. A menu is asked for the entry under the
// point, or for its highlighted entry when point is null, as for a key press. From another widget
// the search climbs to the first parent with a nonzero commandId; an unset property counts as 0.
std::filesystem::path CContextHelp::CommandPageAt(QWidget& widget, const QPoint* point) const
{
    int command = 0;
    if (auto* menu = qobject_cast<QMenu*>(&widget)) {
        const QAction* entry = point != nullptr ? menu->actionAt(*point) : menu->activeAction();
        if (entry != nullptr) command = entry->property("commandId").toInt();
    } else {
        for (const QObject* at = &widget; at != nullptr && command == 0; at = at->parent())
            command = at->property("commandId").toInt();
    }
    // In the ribbon or a menu the lookup goes on even without a command, since the category and
    // the current page can still decide.
    if (command == 0 && !IsInRibbon(widget) && qobject_cast<QMenu*>(&widget) == nullptr) return {};
    return GetContents().GetCommandPage(command, CategoryOf(widget), m_currentPage());
}

std::filesystem::path CContextHelp::PageFor(QWidget& widget) const
{
    QWidget* window = widget.window();
    if (qobject_cast<CHelpWindow*>(window) != nullptr) return GetContents().GetStartPage();
    // A task dialog has no page of its own here: it takes that of the window it was opened over,
    // or the main window's.
    if (qobject_cast<CXTaskDialog*>(window) != nullptr)
        return PageFor(window->parentWidget() != nullptr ? *window->parentWidget() : m_mainWindow);
    if (const std::filesystem::path page = CommandPageAt(widget, nullptr); !page.empty())
        return page;
    // Other top-level windows count as dialogs: a page number set on the window goes before its
    // object name. The main window and popups fall through to the current page.
    if (window != &m_mainWindow && window->windowType() != Qt::Popup) {
        if (const unsigned toolPage = GetDialogHelpPage(*window); toolPage != 0)
            return GetContents().GetQuickHelpPage(toolPage);
        return GetContents().GetDialogPage(window->objectName().toStdString());
    }
    return GetContents().GetQuickHelpPage(m_currentPage());
}

void CContextHelp::ShowHelpFor(QWidget& widget)
{
    if (auto* task = qobject_cast<CXTaskDialog*>(widget.window())) task->NotifyHelp();
    // The page is found before the popups close, because a menu's highlighted entry is part of the
    // answer.
    const std::filesystem::path page = PageFor(widget);
    // The help stands beside a window the user can reach: an open menu closes first.
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    QWidget* over = widget.window();
    // The widget's window may be a popup that was just closed, so the active window and then the
    // main window stand in for it.
    if (over->windowType() == Qt::Popup || !over->isVisible()) over = QApplication::activeWindow();
    if (over == nullptr) over = &m_mainWindow;
    // Help asked for inside the help window turns that window to the page and opens nothing new.
    if (auto* help = qobject_cast<CHelpWindow*>(over)) {
        help->ShowPage(page);
        return;
    }
    CHelpWindow::ShowHelp(*over, GetContents().GetTopics(), page);
}

void CContextHelp::EnterHelpMode()
{
    // Override cursors stack, so entering twice would need two restores; the flag keeps it to one.
    if (m_helpMode) return;
    m_helpMode = true;
    QApplication::setOverrideCursor(Qt::WhatsThisCursor);
}

void CContextHelp::LeaveHelpMode()
{
    if (!m_helpMode) return;
    m_helpMode = false;
    QApplication::restoreOverrideCursor();
}

// Returning true consumes the event; false lets it go on to its receiver.
bool CContextHelp::eventFilter(QObject* watched, QEvent* event)
{
    // Events reach the platform window first and then the widget: the widget's turn decides.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr) return false;
    if (event->type() == CHelpRequestEvent::Type()) {
        LeaveHelpMode();
        ShowHelpFor(*widget);
        return true;
    }
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (m_helpMode && key->key() == Qt::Key_Escape) {
            LeaveHelpMode();
            return true;
        }
        if (key->key() != Qt::Key_F1) return false;
        // The modifiers are compared exactly, so Ctrl+Shift+F1 passes through to the widget.
        if (key->modifiers() == Qt::ShiftModifier) {
            EnterHelpMode();
            return true;
        }
        if (key->modifiers() != Qt::NoModifier) return false;
        LeaveHelpMode();
        ShowHelpFor(*widget);
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        if (!m_helpMode) return false;
        LeaveHelpMode();
        // The press never reaches the widget, so its release must not either.
        m_swallowRelease = true;
        const QPoint point = static_cast<QMouseEvent*>(event)->position().toPoint();
        // The clicked point is tried first because ShowHelpFor knows no position.
        if (const std::filesystem::path page = CommandPageAt(*widget, &point); !page.empty()) {
            while (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
            CHelpWindow::ShowHelp(m_mainWindow, GetContents().GetTopics(), page);
        } else {
            ShowHelpFor(*widget);
        }
        return true;
    }
    case QEvent::MouseButtonRelease:
        // Reads and clears the flag in one step, so one release is swallowed for each such click.
        return std::exchange(m_swallowRelease, false);
    default:
        return false;
    }
}
