#include "ui/dialogs/bugreportdlg.h"

#include "ui/base/labelbuddies.h"
#include "ui/base/productinfo.h"
#include "ui/base/uistrings.h"
#include "ui/dialogs/hyperlink.h"
#include "ui/dialogs/weblinks.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QSysInfo>
#include <QVBoxLayout>

#include <unistd.h>

namespace {

const QString kLineEnd = QStringLiteral("\r\n");
// The memory reported when the system does not tell, in MiB.
constexpr long long kUnknownMemoryMB = 1024;

long long TotalPhysicalMemoryMB()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return kUnknownMemoryMB;
    return static_cast<long long>(pages) * pageSize / (1024 * 1024);
}

// A text's lines as its edit holds them: a text without a line break is one line.
QStringList EditLines(const QString& text)
{
    return text.split(QLatin1Char('\n'));
}

void AppendSection(QString& report, unsigned header, const QString& text, bool emptyLineAfter)
{
    report += UiString(header) + kLineEnd;
    for (const QString& line : EditLines(text))
        report += line + kLineEnd;
    if (emptyLineAfter) report += kLineEnd;
}

QPlainTextEdit* MakeEdit(const QString& objectName)
{
    auto* edit = new QPlainTextEdit;
    edit->setObjectName(objectName);
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit->setTabChangesFocus(true);
    return edit;
}

}  // namespace

QString BuildBugReport(const QString& description, const QString& steps, const QString& systemInfo)
{
    QString report;
    AppendSection(report, UI_STRING::kBugInfoHeader, description, true);
    AppendSection(report, UI_STRING::kRepeatStepsHeader, steps, true);
    AppendSection(report, UI_STRING::kSystemInfoHeader, systemInfo, false);
    return report;
}

QUrl BuildBugReportMail(const QString& address, const QString& report)
{
    QUrl mail;
    mail.setScheme(QStringLiteral("mailto"));
    mail.setPath(address);
    // Every character of the values is encoded, so none of them ('&', '#', '%', '+') can end
    // or change the query.
    const auto field = [](const QString& name, const QString& value) {
        return name + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(value));
    };
    const QString query = field(QStringLiteral("subject"), UiString(UI_STRING::kBugSubmission)) +
                          QLatin1Char('&') + field(QStringLiteral("body"), report);
    mail.setQuery(query, QUrl::StrictMode);
    return mail;
}

QString BuildSystemInfo()
{
    QString info = UiString(UI_STRING::kProductLine) + GetProductName() + kLineEnd;
    info += VersionLine() + kLineEnd;
    info += UiString(UI_STRING::kMemoryLine)
                .replace(QStringLiteral("%d"), QString::number(TotalPhysicalMemoryMB())) +
            kLineEnd;
    info += UiString(UI_STRING::kOperatingSystemLine).arg(QSysInfo::prettyProductName()) + kLineEnd;
    info +=
        UiString(QSysInfo::WordSize == 64 ? UI_STRING::kSystemType64 : UI_STRING::kSystemType32) +
        kLineEnd;
    return info;
}

CBugReportDlg::CBugReportDlg(QWidget* parent)
    : QDialog(parent),
      m_systemInfo(MakeEdit(QStringLiteral("systemInfo"))),
      m_description(MakeEdit(QStringLiteral("description"))),
      m_steps(MakeEdit(QStringLiteral("steps"))),
      m_copy(new QPushButton(UiString(UI_STRING::kCopy))),
      m_address(new QLineEdit(UiString(UI_STRING::kBugReportAddress))),
      m_mailLink(new CHyperlink(UiString(UI_STRING::kEmailBugReport)))
{
    setObjectName(QStringLiteral("bugReportDlg"));
    setWindowTitle(UiString(UI_STRING::kBugReport));

    // The edit shows the lines without their CR: the report puts the line ends back.
    m_systemInfo->setPlainText(BuildSystemInfo().remove(QLatin1Char('\r')).chopped(1));
    m_description->setPlainText(UiString(UI_STRING::kDescribeBugHere));
    m_steps->setPlainText(UiString(UI_STRING::kDescribeStepsHere));
    m_copy->setObjectName(QStringLiteral("copyButton"));
    m_address->setObjectName(QStringLiteral("address"));
    m_address->setReadOnly(true);

    auto* webBox = new QGroupBox(UiString(UI_STRING::kWebEmail));
    auto* webLayout = new QGridLayout(webBox);
    auto* instruction = new QLabel(UiString(UI_STRING::kCopyInstruction));
    instruction->setWordWrap(true);
    webLayout->addWidget(instruction, 0, 0, 1, 2);
    instruction->setBuddy(m_address);
    webLayout->addWidget(m_copy, 1, 0);
    webLayout->addWidget(m_address, 1, 1);

    auto* mailBox = new QGroupBox(UiString(UI_STRING::kPcBasedEmail));
    auto* mailLayout = new QVBoxLayout(mailBox);
    m_mailLink->setObjectName(QStringLiteral("mailLink"));
    m_mailLink->SetURLPrefix(kMailPrefix);
    m_mailLink->SetDefaultClickProcess(true);
    FitLink(*m_mailLink);
    mailLayout->addWidget(m_mailLink, 0, Qt::AlignHCenter);

    auto* note = new QLabel(UiString(UI_STRING::kBugReportNote));
    note->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(UiString(UI_STRING::kSystemInfo)));
    layout->addWidget(m_systemInfo);
    layout->addWidget(new QLabel(UiString(UI_STRING::kDescribeProblem)));
    layout->addWidget(m_description);
    layout->addWidget(new QLabel(UiString(UI_STRING::kStepsToCause)));
    layout->addWidget(m_steps);
    layout->addWidget(webBox);
    layout->addWidget(mailBox);
    layout->addWidget(note);

    LinkLabelsToControls(*this);
    connect(m_copy, &QPushButton::clicked, this, &CBugReportDlg::OnCopy);
    connect(m_mailLink, &CHyperlink::LinkClicked, this, &CBugReportDlg::OnEmailLink);
}

QString CBugReportDlg::GetReport() const
{
    return BuildBugReport(m_description->toPlainText(), m_steps->toPlainText(),
                          m_systemInfo->toPlainText());
}

void CBugReportDlg::OnCopy()
{
    QApplication::clipboard()->setText(GetReport());
}

void CBugReportDlg::OnEmailLink()
{
    const QUrl mail = BuildBugReportMail(m_address->text(), GetReport());
    m_mailLink->SetURL(mail.toString(QUrl::FullyEncoded).mid(m_mailLink->GetURLPrefix().size()));
    m_mailLink->OpenLink();
}
