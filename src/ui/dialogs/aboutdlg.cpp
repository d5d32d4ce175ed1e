#include "ui/dialogs/aboutdlg.h"

#include "ui/base/productinfo.h"
#include "ui/base/uistrings.h"
#include "ui/dialogs/hyperlink.h"
#include "ui/dialogs/weblinks.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent),
      m_product(new QLabel(GetProductName())),
      m_version(new QLabel(VersionLine())),
      m_legal(new QLabel(GetLegalCopyright())),
      m_link(new CHyperlink(UiString(UI_STRING::kVisitWebsite)))
{
    setObjectName(QStringLiteral("aboutDlg"));
    setWindowTitle(UiString(UI_STRING::kAbout) + QLatin1Char(' ') + GetProductName());

    QFont bold = m_product->font();
    bold.setBold(true);
    m_product->setFont(bold);
    for (QLabel* label : {m_product, m_version, m_legal})
        label->setAlignment(Qt::AlignHCenter);

    auto* linkBox = new QGroupBox;
    auto* linkLayout = new QVBoxLayout(linkBox);
    m_link->setObjectName(QStringLiteral("websiteLink"));
    m_link->SetURLPrefix(kSecureWebPrefix);
    m_link->SetURL(UiString(UI_STRING::kWebHost));
    FitLink(*m_link);
    linkLayout->addWidget(m_link, 0, Qt::AlignHCenter);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_product);
    layout->addWidget(m_version);
    layout->addWidget(m_legal);
    layout->addWidget(linkBox);
    layout->addWidget(buttons);
}
