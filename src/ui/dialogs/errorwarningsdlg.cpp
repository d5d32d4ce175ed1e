#include "ui/dialogs/errorwarningsdlg.h"

#include "ui/base/uistrings.h"
#include "ui/base/windowquestion.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <algorithm>
#include <cassert>

namespace {

// The browser page: as wide and tall as the list usually needs, in pixels.
constexpr int kPageWidth = 460;
constexpr int kPageHeight = 340;

QString Escaped(const std::string& text)
{
    QString escaped = QString::fromStdString(text).trimmed().toHtmlEscaped();
    escaped.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    escaped.replace(QLatin1Char('\n'), QStringLiteral("<br />"));
    return escaped;
}

// One section: a heading in its colour, then for each result with messages of this kind its
// title (when it has one) and the list of its messages.
void AppendSection(QString& page, const std::vector<CResultWMessages>& results,
                   const std::vector<std::string>& (CResultWMessages::*messages)() const,
                   unsigned heading, const char* colour)
{
    const bool any = std::any_of(results.begin(), results.end(), [&](const CResultWMessages& r) {
        return !(r.*messages)().empty();
    });
    if (!any) return;
    page += QStringLiteral("<h1 style=\"text-align: center; color: %1\">%2</h1>")
                .arg(QLatin1String(colour), UiString(heading).toHtmlEscaped());
    for (const CResultWMessages& result : results) {
        const std::vector<std::string>& list = (result.*messages)();
        if (list.empty()) continue;
        if (!result.GetTitle().empty())
            page += QStringLiteral("<h2 style=\"text-align: center; color: #000000\">%1</h2>")
                        .arg(Escaped(result.GetTitle()));
        page += QStringLiteral("<ul>");
        for (const std::string& message : list)
            page += QStringLiteral("<li>") + Escaped(message) + QStringLiteral("</li>");
        page += QStringLiteral("</ul><br />");
    }
}

}  // namespace

QString BuildErrorWarningsHtml(const std::vector<CResultWMessages>& results)
{
    QString page = QStringLiteral("<html><body>");
    AppendSection(page, results, &CResultWMessages::GetErrors, UI_STRING::kErrorsHeading,
                  "#FF0000");
    AppendSection(page, results, &CResultWMessages::GetWarnings, UI_STRING::kWarningsHeading,
                  "#0000FF");
    page += QStringLiteral("</body></html>");
    return page;
}

CErrorWarningsDlg::CErrorWarningsDlg(QWidget* parent, const QString& title, bool showHint,
                                     int buttons, const CResultWMessages& result)
    : CErrorWarningsDlg(parent, title, showHint, buttons, std::vector<CResultWMessages>{result})
{}

CErrorWarningsDlg::CErrorWarningsDlg(QWidget* parent, const QString& title, bool showHint,
                                     int buttons, std::vector<CResultWMessages> results)
    : QDialog(parent),
      m_results(std::move(results))
{
    assert((buttons == kShowOK || buttons == (kFixWarnings | kIgnoreWarnings)) &&
           "the buttons are OK alone or Fix and Ignore Warnings together");
    assert(std::any_of(m_results.begin(), m_results.end(),
                       [](const CResultWMessages& r) { return r.HasMessages(); }) &&
           "an error and warning dialog without a message");

    setWindowTitle(title);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_browser = new QTextBrowser;
    m_browser->setOpenLinks(false);
    m_browser->setOpenExternalLinks(false);
    m_browser->setMinimumSize(kPageWidth, kPageHeight);
    m_browser->setHtml(BuildErrorWarningsHtml(m_results));

    auto* hint = new QLabel(UiString(UI_STRING::kWarningsHint));
    hint->setObjectName(QStringLiteral("hint"));
    hint->setAlignment(Qt::AlignCenter);
    hint->setVisible(showHint);

    auto* fix = new QPushButton(UiString(UI_STRING::kFixWarnings));
    fix->setObjectName(QStringLiteral("fixWarnings"));
    auto* ok = new QPushButton(UiString(UI_STRING::kOk));
    ok->setObjectName(QStringLiteral("ok"));
    auto* ignore = new QPushButton(UiString(UI_STRING::kIgnoreWarnings));
    ignore->setObjectName(QStringLiteral("ignoreWarnings"));
    fix->setVisible((buttons & kFixWarnings) != 0);
    ok->setVisible((buttons & kShowOK) != 0);
    ignore->setVisible((buttons & kIgnoreWarnings) != 0);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { done(IDOK); });
    connect(fix, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
    connect(ignore, &QPushButton::clicked, this, [this] { done(IDRETRY); });

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(fix);
    row->addWidget(ok);
    row->addWidget(ignore);
    row->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_browser, 1);
    layout->addWidget(hint);
    layout->addLayout(row);
    m_browser->setFocus();
}

void CErrorWarningsDlg::reject()
{
    done(IDCANCEL);
}

bool AcceptValidation(QWidget* parent, const QString& title, const CResultWMessages& result)
{
    if (result.Failed()) {
        CErrorWarningsDlg errors(parent, title, true, CErrorWarningsDlg::kShowOK, result);
        [[maybe_unused]] const int answer = AskOver(errors);
        return false;
    }
    if (result == CResult::Warning && !result.GetWarnings().empty()) {
        CErrorWarningsDlg warnings(
            parent, title, true,
            CErrorWarningsDlg::kFixWarnings | CErrorWarningsDlg::kIgnoreWarnings, result);
        return AskOver(warnings) == CErrorWarningsDlg::IDRETRY;
    }
    return true;
}
