// CToolPathOptionsSheet: "Options", the modal sheet of tool-path option pages for one cut. It
// works on a copy of the cut's configuration: the pages Tool and Depth, and for a filled cut also
// Pocket Type, Zig Zag Settings and Special. OK writes every page that was shown into the copy;
// the caller then reads it (GetConfig) and applies it to the cut as one undoable change. Cancel
// leaves the copy of no interest and the cut untouched.
#pragma once

#include "cuts/cuttoolpathconfig.h"

#include <QDialog>

#include <vector>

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

    [[nodiscard]] const CCutToolPathConfig& GetConfig() const { return m_config; }
    [[nodiscard]] QTabWidget* GetPages() const { return m_pages; }

    void accept() override;

  private:
    void AddPage(CToolPathOptionPage* page, unsigned title);

    CCutToolPathConfig m_config;
    QTabWidget* m_pages = nullptr;
    std::vector<CToolPathOptionPage*> m_pageList;
};
