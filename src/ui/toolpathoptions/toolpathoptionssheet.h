// CToolPathOptionsSheet: "Options", the modal sheet of tool-path option pages for one cut. It
// works on a copy of the cut's configuration: the pages Tool and Depth, and for a filled cut also
// Pocket Type, Zig Zag Settings and Special. OK writes every page that was shown into the copy;
// the caller then reads it (GetConfig) and applies it to the cut as one undoable change. Cancel
// leaves the copy of no interest and the cut untouched.
//
// A group's sheet starts with the page Members, where the user chooses whether the members keep
// their own tools (GetUseMemberTools, a copy of the group's choice as well), and always holds all
// five other pages, which show their values disabled while the members keep their own tools.
#pragma once

#include "cuts/cuttoolpathconfig.h"

#include <QDialog>

#include <optional>
#include <vector>

class CCutToolPathCommands;
class CMillToolLibrary;
class CMirvexDoc;
class CToolPathOptionPage;
class QTabWidget;

class CToolPathOptionsSheet final : public QDialog
{
    Q_OBJECT

  public:
    // filled: whether the cut is filled (it gets the pocket pages). library and document must
    // outlive the sheet.
    CToolPathOptionsSheet(const CCutToolPathConfig& config, bool filled,
                          const CMillToolLibrary& library, const CMirvexDoc& document,
                          QWidget* parent = nullptr);

    // A group's sheet; useMemberTools is the group's present choice.
    struct CGroupChoice
    {
        bool useMemberTools = true;
    };
    CToolPathOptionsSheet(const CCutToolPathConfig& config, CGroupChoice group,
                          const CMillToolLibrary& library, const CMirvexDoc& document,
                          QWidget* parent = nullptr);

    // Runs the sheet modally on the cut commands act on (its pocket pages when the cut is
    // filled) and answers the configuration OK gave; nothing on Cancel, without a cut, or when
    // the commands act on another cut once the sheet is closed.
    [[nodiscard]] static std::optional<CCutToolPathConfig> Ask(const CCutToolPathCommands& commands,
                                                               const CMillToolLibrary& library,
                                                               const CMirvexDoc& document,
                                                               QWidget* parent);

    [[nodiscard]] const CCutToolPathConfig& GetConfig() const { return m_config; }
    [[nodiscard]] bool GetUseMemberTools() const { return m_useMemberTools; }
    [[nodiscard]] QTabWidget* GetPages() const { return m_pages; }

    void accept() override;

  private:
    // The caption, the page list and the buttons.
    explicit CToolPathOptionsSheet(const CCutToolPathConfig& config, QWidget* parent);
    void AddPage(QWidget* page, unsigned title);
    void AddPage(CToolPathOptionPage* page, unsigned title);

    CCutToolPathConfig m_config;
    bool m_useMemberTools = false;
    QTabWidget* m_pages = nullptr;
    std::vector<CToolPathOptionPage*> m_pageList;
};
