// The "Instructor" pane: a short help page about what the user is doing (drawing a circle, moving
// points, zooming...), shown beside the design.
//
// Pages are named by string number: each number of GetQuickHelpPages names a page file in the
// "QuickHelp" folder of the program's resources (string 703). Editors and views ask for a page
// through the design view (CDesignView::HelpTopicRequested), which the main window connects to
// ShowPage. A request for the page shown last is ignored, even when its file was missing; a
// missing or unreadable file shows the program's built-in "Missing File" page instead. The pane
// opens on "introduction.htm" (365).
//
// A page may hold a link to the element "CloseQuickHelp": clicking it asks the main window to
// hide the pane (ToggleRequested, delivered once the click has been handled).
//
// User-interface thread only.
#pragma once

#include "ui/base/dhtmlviewspec.h"

#include <QDockWidget>

#include <filesystem>
#include <span>

// The string numbers of every help page the program can ask for.
[[nodiscard]] std::span<const unsigned> GetQuickHelpPages();

// The HTML view filling the pane.
class CQuickHelpView final : public CDHtmlViewSpec
{
    Q_OBJECT

  public:
    explicit CQuickHelpView(QWidget* parent = nullptr);

  signals:
    // The page's "CloseQuickHelp" element was clicked.
    void CloseQuickHelp();
};

class CQuickHelpPane final : public QDockWidget
{
    Q_OBJECT

  public:
    // resources: the folder holding the "QuickHelp" folder.
    explicit CQuickHelpPane(std::filesystem::path resources, QWidget* parent = nullptr);

    // Shows the page whose file name is string pageId (see above).
    void ShowPage(unsigned pageId);
    // The page asked for last (0 before any).
    [[nodiscard]] unsigned GetCurrentPage() const { return m_currentPage; }
    [[nodiscard]] CQuickHelpView* GetView() const { return m_view; }
    // The file a page id stands for.
    [[nodiscard]] std::filesystem::path GetPagePath(unsigned pageId) const;

  signals:
    // The page asks for the pane to be hidden.
    void ToggleRequested();

  private:
    std::filesystem::path m_resources;
    CQuickHelpView* m_view;
    unsigned m_currentPage = 0;
};
