/*
 * Builds a dialog of option tabs around a private copy of a tool-path configuration and hands the
 * copy back when the user confirms. Both public constructors delegate to the private one for the
 * frame, then add pages that work on m_config. accept() has the pages save into m_config before
 * the dialog closes. Ask() wraps this for a single cut and returns the copy only if that cut is
 * still the current one.
 */
#include "ui/toolpathoptions/toolpathoptionssheet.h"

#include "cuts/basecut.h"
#include "ui/base/uistrings.h"
#include "ui/toolpathoptions/cuttoolpathcommands.h"
#include "ui/toolpathoptions/grouptoolpathoptionspage.h"
#include "ui/toolpathoptions/toolpathoptionpages.h"

#include <QDialogButtonBox>
#include <QTabWidget>
#include <QVBoxLayout>

CToolPathOptionsSheet::CToolPathOptionsSheet(const CCutToolPathConfig& config, QWidget* parent)
    : QDialog(parent),
      m_config(config)
{
    setObjectName(QStringLiteral("toolPathOptionsSheet"));
    setWindowTitle(UiString(UI_STRING::kOptions));
    m_pages = new QTabWidget;
    m_pages->setObjectName(QStringLiteral("pages"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CToolPathOptionsSheet::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CToolPathOptionsSheet::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addWidget(buttons);
}

std::optional<CCutToolPathConfig> CToolPathOptionsSheet::Ask(const CCutToolPathCommands& commands,
                                                             const CMillToolLibrary& library,
                                                             const CMirvexDoc& document,
                                                             QWidget* parent)
{
    const CSharedPointerWContainer cut = commands.GetCut();
    if (cut.IsNull()) return std::nullopt;
    const CBaseCut* each = cut->GetCut();
    CToolPathOptionsSheet sheet(each->GetToolPathConfig(), each->IsFilled(), library, document,
                                parent);
    // The modal loop keeps handling events, so the commands may act on another cut by the time it
    // ends; the options would then belong to the wrong cut, and the answer is dropped.
    if (sheet.exec() != QDialog::Accepted || commands.GetCut() != cut) return std::nullopt;
    return sheet.GetConfig();
}

CToolPathOptionsSheet::CToolPathOptionsSheet(const CCutToolPathConfig& config, bool filled,
                                             const CMillToolLibrary& library,
                                             const CMirvexDoc& document, QWidget* parent)
    : CToolPathOptionsSheet(config, parent)
{
    AddPage(new CToolPathToolPage(m_config, library), UI_STRING::kTool);
    AddPage(new CToolPathDepthPage(m_config), UI_STRING::kDepth);
    if (filled) {
        AddPage(new CToolPathPocketPage(m_config), UI_STRING::kPocketType);
        AddPage(new CZigZagOptionsPage(m_config, document), UI_STRING::kZigZagSettings);
        AddPage(new CToolPathSpecialOptionsPage(m_config), UI_STRING::kSpecial);
    }
}

CToolPathOptionsSheet::CToolPathOptionsSheet(const CCutToolPathConfig& config, CGroupChoice group,
                                             const CMillToolLibrary& library,
                                             const CMirvexDoc& document, QWidget* parent)
    : CToolPathOptionsSheet(config, parent)
{
    m_useMemberTools = group.useMemberTools;
    // The pages get the address of the flag, not its value, so they can follow the choice while
    // the sheet is open. The flag must hold the group's choice before the first page is built.
    const bool* locked = &m_useMemberTools;
    AddPage(new CGroupToolPathOptionsPage(m_useMemberTools), UI_STRING::kMembers);
    AddPage(new CToolPathToolPage(m_config, library, locked), UI_STRING::kTool);
    AddPage(new CToolPathDepthPage(m_config, locked), UI_STRING::kDepth);
    AddPage(new CToolPathPocketPage(m_config, locked), UI_STRING::kPocketType);
    AddPage(new CZigZagOptionsPage(m_config, document, locked), UI_STRING::kZigZagSettings);
    AddPage(new CToolPathSpecialOptionsPage(m_config, locked), UI_STRING::kSpecial);
}

void CToolPathOptionsSheet::AddPage(QWidget* page, unsigned title)
{
    m_pages->addTab(page, UiString(title));
}

void CToolPathOptionsSheet::AddPage(CToolPathOptionPage* page, unsigned title)
{
    // The cast selects the QWidget overload; without it this method would call itself without end.
    // The tab widget takes ownership of the page, and m_pageList only borrows it.
    AddPage(static_cast<QWidget*>(page), title);
    m_pageList.push_back(page);
}

void CToolPathOptionsSheet::accept()
{
    // Saving has to come before QDialog::accept(), which ends exec() and lets the caller read
    // m_config. Pages save in the order they were added, so a group's Members page comes first.
    for (CToolPathOptionPage* page : m_pageList)
        page->Save();
    QDialog::accept();
}
