#include "ui/panes/quickhelppane.h"

#include "ui/base/uistrings.h"
#include "ui/panes/paneframe.h"

#include <QFileInfo>

#include <array>

namespace {

// The page the pane opens on ("introduction.htm").
constexpr unsigned kIntroductionPage = 365;

constexpr std::array<unsigned, 28> kPages = {
    360, 362, 363, 364, 365, 366, 367, 368, 370, 371, 372, 373, 374, 375,
    376, 377, 378, 379, 380, 381, 382, 383, 384, 385, 386, 387, 388, 756,
};

}  // namespace

std::span<const unsigned> GetQuickHelpPages()
{
    return kPages;
}

CQuickHelpView::CQuickHelpView(QWidget* parent) : CDHtmlViewSpec(parent)
{
    setObjectName(QStringLiteral("quickHelpView"));
    BindElementClick(HELP_PAGE::kCloseQuickHelp, [this] { emit CloseQuickHelp(); });
}

CQuickHelpPane::CQuickHelpPane(std::filesystem::path resources, QWidget* parent)
    : QDockWidget(UiString(UI_STRING::kInstructorPane), parent),
      m_resources(std::move(resources)),
      m_view(new CQuickHelpView)
{
    setObjectName(QStringLiteral("instructorPane"));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    setWidget(new CPaneFrame(m_view));
    setFocusProxy(m_view);
    // Hiding the pane from inside a click on its own page must wait until the click is over.
    connect(m_view, &CQuickHelpView::CloseQuickHelp, this, &CQuickHelpPane::ToggleRequested,
            Qt::QueuedConnection);
    ShowPage(kIntroductionPage);
}

std::filesystem::path CQuickHelpPane::GetPagePath(unsigned pageId) const
{
    return m_resources / UiString(UI_STRING::kQuickHelpFolder).toStdString() /
           UiString(pageId).toStdString();
}

void CQuickHelpPane::ShowPage(unsigned pageId)
{
    if (pageId == m_currentPage) return;
    m_currentPage = pageId;
    const std::filesystem::path path = GetPagePath(pageId);
    std::error_code error;
    const QString file = QString::fromStdString(path.string());
    if (std::filesystem::is_regular_file(path, error) && QFileInfo(file).isReadable())
        m_view->Navigate(file);
    else
        m_view->LoadFromResource(QString::fromUtf8(HELP_PAGE::kMissingFile));
}
