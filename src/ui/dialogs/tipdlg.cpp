#include "ui/dialogs/tipdlg.h"

#include "ui/base/dhtmlviewspec.h"
#include "ui/base/uistrings.h"

#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSettings>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

namespace {

// The page area's least size, and the room kept around a larger page, in pixels.
constexpr int kMinimumWidth = 700;
constexpr int kMinimumHeight = 450;
constexpr int kPageMargin = 20;
// The last tip; the one after it is tip 0.
constexpr int kLastTip = 2;
// Shown when a tip's page is missing.
const QString kMissingTipPage = QStringLiteral(":/builtin/tipmissing.html");

QString SettingsKey(unsigned value)
{
    return UiString(UI_STRING::kTipSection) + QLatin1Char('/') + UiString(value);
}

}  // namespace

CTipDlg::CTipDlg(QSettings& settings, const std::filesystem::path& installed, QWidget* parent)
    : QDialog(parent),
      m_settings(settings),
      m_installed(installed),
      m_view(new CDHtmlViewSpec),
      m_show(new QCheckBox(UiString(UI_STRING::kShowTipsAtStartup))),
      m_next(new QPushButton(UiString(UI_STRING::kNextTip))),
      m_close(new QPushButton(UiString(UI_STRING::kCloseButton)))
{
    setObjectName(QStringLiteral("tipDlg"));
    setWindowTitle(UiString(UI_STRING::kTipOfTheDay));
    m_view->setObjectName(QStringLiteral("tipView"));
    // The page would keep Escape from the window.
    m_view->setFocusPolicy(Qt::NoFocus);
    m_show->setObjectName(QStringLiteral("checkStartup"));
    m_show->setChecked(IsShownAtStartup(m_settings));
    m_next->setObjectName(QStringLiteral("nextTip"));
    m_next->setAutoDefault(false);
    m_close->setObjectName(QStringLiteral("closeTips"));
    m_close->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_view);
    auto* row = new QHBoxLayout;
    row->addWidget(m_show);
    row->addStretch(1);
    row->addWidget(m_next);
    row->addWidget(m_close);
    layout->addLayout(row);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_view->setFixedSize(kMinimumWidth, kMinimumHeight);

    connect(m_show, &QCheckBox::toggled, this, &CTipDlg::OnCheckStartup);
    connect(m_next, &QPushButton::clicked, this, &CTipDlg::ShowNextTip);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    ShowNextTip();
    m_close->setFocus();
}

bool CTipDlg::IsShownAtStartup(QSettings& settings)
{
    const QString key = SettingsKey(UI_STRING::kTipShowValue);
    bool read = false;
    const int show = settings.value(key).toInt(&read);
    if (!read) {
        settings.setValue(key, 1);
        return true;
    }
    return show != 0;
}

std::filesystem::path CTipDlg::GetTipPath(const std::filesystem::path& installed, int n)
{
    std::array<char, 16> number{};
    std::snprintf(number.data(), number.size(), "%03i", n);
    QString relative = UiString(UI_STRING::kTipFile);
    relative.replace(QStringLiteral("%03i"), QString::fromLatin1(number.data()));
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return installed / relative.toStdString();
}

void CTipDlg::ShowNextTip()
{
    const QString currentKey = SettingsKey(UI_STRING::kTipCurrentValue);
    const int n = m_settings.value(currentKey, 0).toInt();
    const std::filesystem::path page = GetTipPath(m_installed, n);
    std::error_code error;
    m_showingFile = std::filesystem::is_regular_file(page, error);
    if (m_showingFile) {
        m_view->Navigate(QString::fromStdString(page.string()));
        FitToPage();
    } else {
        m_view->LoadFromResource(kMissingTipPage);
    }
    m_settings.setValue(currentKey, n + 1 > kLastTip ? 0 : n + 1);
}

void CTipDlg::FitToPage()
{
    if (std::exchange(m_fitted, true)) return;
    QTextDocument* page = m_view->document();
    page->setTextWidth(-1);
    const qreal margin = 2 * page->documentMargin();
    const int width = static_cast<int>(page->idealWidth() - margin) + kPageMargin;
    const int height =
        static_cast<int>(page->documentLayout()->documentSize().height() - margin) + kPageMargin;
    m_view->setFixedSize(std::max(width, kMinimumWidth), std::max(height, kMinimumHeight));
}

void CTipDlg::OnCheckStartup(bool checked)
{
    m_settings.setValue(SettingsKey(UI_STRING::kTipShowValue), checked ? 1 : 0);
}
