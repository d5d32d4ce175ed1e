// CDHtmlViewSpec: a view that shows an HTML page (the program's help pages) and lets a derived
// view react to clicks on named elements of the page.
//
// Elements: a page names an element the view reacts to with a link to its id ("#CloseQuickHelp");
// a click on it calls the handler bound to that id (BindElementClick), and an id without a
// handler does nothing. Other links: a link to another page file in the same folder as the page
// shown (".htm" or ".html") opens that page in the view; https and mailto links are handed to the
// desktop (QDesktopServices); every other link is refused, so a page can never lead the view, or
// the desktop, anywhere else.
//
// Keys and mouse: while the view has the focus, F1 to F12, Help and Escape, Ctrl+N, Ctrl+P and
// Ctrl+D, and Alt+Left and Alt+Right are swallowed: they reach neither the view nor the window's
// shortcuts. A right press and a right double-click are swallowed too (no context menu); a right
// release is not.
//
// User-interface thread only.
#pragma once

#include <QTextBrowser>

#include <functional>
#include <map>
#include <string>

// What every window that shows the help pages (this view, the help window) reads them by: the id
// the Instructor pages' "Hide these instructions" link names, and the program's own page shown
// where a page file cannot be read.
namespace HELP_PAGE {
inline constexpr const char* kCloseQuickHelp = "CloseQuickHelp";
inline constexpr const char* kMissingFile = ":/builtin/missingfile.html";
}  // namespace HELP_PAGE

class CDHtmlViewSpec : public QTextBrowser
{
    Q_OBJECT

  public:
    explicit CDHtmlViewSpec(QWidget* parent = nullptr);

    // Shows the page file at path; its relative links resolve against its folder.
    void Navigate(const QString& path);
    // Shows a page from the program's own resources (":/..." paths).
    void LoadFromResource(const QString& resource);

    // Whether a key press (with its modifiers) is one the view swallows.
    [[nodiscard]] static bool IsSwallowedKey(int key, Qt::KeyboardModifiers modifiers);

  protected:
    // A click on the element with that id calls handler.
    void BindElementClick(const std::string& id, std::function<void()> handler);

    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void OnAnchorClicked(const QUrl& link);
    // Whether target is a page file beside the page file shown.
    [[nodiscard]] static bool IsSisterPage(const QUrl& page, const QUrl& target);

    std::map<std::string, std::function<void()>> m_clickHandlers;
};
