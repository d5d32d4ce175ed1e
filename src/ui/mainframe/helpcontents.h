// CHelpContents: the program's help, from the pages installed with it: the topic pages of the
// "Help" folder (the first, "overview.htm", is the start page and lists the others) and the pages
// the Instructor pane shows about each tool (the "QuickHelp" folder, named by string number).
//
// It also answers which page a request for help opens:
// - a ribbon command: its tool's page when it has one (Zoom, Pan, Size, Rotate...); otherwise the
//   page of the category it stands on; in an editor's own categories, the page of what the user
//   is doing (the page the Instructor pane shows); the start page when nothing is known;
// - a dialog, by its object name: the page of what it sets; the start page for any other.
//
// Titles are the pages' own (their <title>); a page missing from the folder keeps its file name
// as title and shows as missing when opened. The topics are listed in their reading order (the
// start page's), the tool pages after them in the order of their titles. Paths are absolute. A
// plain value: copy it freely.
#pragma once

#include "ui/dialogs/helpwindow.h"

#include <filesystem>
#include <string_view>
#include <vector>

class CHelpContents
{
  public:
    // installed: the folder that holds the "Help" and "QuickHelp" folders.
    explicit CHelpContents(const std::filesystem::path& installed);

    // Every page, as the contents list them: the topics, then the tool pages by title.
    [[nodiscard]] const std::vector<CHelpTopic>& GetTopics() const { return m_topics; }
    [[nodiscard]] const std::filesystem::path& GetStartPage() const
    {
        return m_topics.front().file;
    }
    // The tool page of string number pageId (ui/panes/quickhelppane.h); the start page for 0.
    [[nodiscard]] std::filesystem::path GetQuickHelpPage(unsigned pageId) const;
    // categoryDataId: the data id of the ribbon category the command stands on (0: none or the
    // application menu); currentPage: the page the Instructor pane shows (0: none).
    [[nodiscard]] std::filesystem::path GetCommandPage(int commandId, int categoryDataId,
                                                       unsigned currentPage) const;
    [[nodiscard]] std::filesystem::path GetDialogPage(std::string_view objectName) const;
    // The topic page of that file name.
    [[nodiscard]] std::filesystem::path GetTopicPage(std::string_view fileName) const;

  private:
    std::filesystem::path m_helpFolder;
    std::filesystem::path m_quickHelpFolder;
    std::vector<CHelpTopic> m_topics;
};
