#include "ui/toolpathoptions/toolpathoptionssheet.h"

#include "ui/app/uistrings.h"
#include "ui/toolpathoptions/toolpathoptionpages.h"

#include <QDialogButtonBox>
#include <QTabWidget>
#include <QVBoxLayout>

CToolPathOptionsSheet::CToolPathOptionsSheet(const CCutToolPathConfig& config, bool filled,
                                             const CMillToolLibrary& library,
                                             const CMirvexDoc& document, QWidget* parent)
    : QDialog(parent),
      m_config(config)
{
    setObjectName(QStringLiteral("toolPathOptionsSheet"));
    setWindowTitle(UiString(UI_STRING::kOptions));
    m_pages = new QTabWidget;
    m_pages->setObjectName(QStringLiteral("pages"));
    AddPage(new CToolPathToolPage(m_config, library), UI_STRING::kTool);
    AddPage(new CToolPathDepthPage(m_config), UI_STRING::kDepth);
    if (filled) {
        AddPage(new CToolPathPocketPage(m_config), UI_STRING::kPocketType);
        AddPage(new CZigZagOptionsPage(m_config, document), UI_STRING::kZigZagSettings);
        AddPage(new CToolPathSpecialOptionsPage(m_config), UI_STRING::kSpecial);
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CToolPathOptionsSheet::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CToolPathOptionsSheet::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addWidget(buttons);
}

void CToolPathOptionsSheet::AddPage(CToolPathOptionPage* page, unsigned title)
{
    m_pages->addTab(page, UiString(title));
    m_pageList.push_back(page);
}

void CToolPathOptionsSheet::accept()
{
    for (CToolPathOptionPage* page : m_pageList)
        page->Save();
    QDialog::accept();
}
