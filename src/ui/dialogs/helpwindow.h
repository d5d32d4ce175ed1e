// CHelpWindow: the program's help in a window of its own, beside the window it was asked from:
// the contents at the left (every page by its title), the page at the right.
//
// Links: a link to another page file opens it here; https and mail links go to the desktop's
// programs for them; a page's "CloseQuickHelp" link (the Instructor pages' "Hide these
// instructions") closes the window; every other link is refused. A page file that cannot be read
// shows the program's "Missing File" page. Escape and the close box close the window; it goes
// with the window it stands beside.
//
// One help window per window: ShowHelp reuses the one standing beside the window asked from, so
// F1 pressed again turns its page instead of opening another. A window asked from inside a modal
// dialog stands beside that dialog, where the user can reach it.
//
// User-interface thread only.
#pragma once

#include <QDialog>
#include <QString>

#include <filesystem>
#include <vector>

class QListWidget;
class QTextBrowser;
class QUrl;

// A page of the help: its file and its title.
struct CHelpTopic
{
    std::filesystem::path file;
    QString title;
};

class CHelpWindow final : public QDialog
{
    Q_OBJECT

  public:
    CHelpWindow(std::vector<CHelpTopic> topics, QWidget* parent);

    // The help window beside over's window (made when there is none), shown on page and brought
    // to the front.
    static CHelpWindow* ShowHelp(QWidget& over, const std::vector<CHelpTopic>& topics,
                                 const std::filesystem::path& page);

    void ShowPage(const std::filesystem::path& page);
    // The page asked for last.
    [[nodiscard]] const std::filesystem::path& GetPage() const { return m_page; }
    [[nodiscard]] QListWidget* GetContents() const { return m_contents; }
    [[nodiscard]] QTextBrowser* GetView() const { return m_view; }

  private:
    void OnLink(const QUrl& link);

    std::vector<CHelpTopic> m_topics;
    QListWidget* m_contents;
    QTextBrowser* m_view;
    std::filesystem::path m_page;
};
