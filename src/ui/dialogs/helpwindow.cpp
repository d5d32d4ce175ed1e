#include "ui/dialogs/helpwindow.h"

#include "ui/base/dhtmlviewspec.h"
#include "ui/base/uistrings.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTextBrowser>
#include <QUrl>

namespace {

// The window's first size and the contents' share of its width, in pixels.
constexpr int kWidth = 820;
constexpr int kHeight = 560;
constexpr int kContentsWidth = 220;

bool IsPageFile(const QUrl& link)
{
    if (!link.isLocalFile()) return false;
    const QString suffix = QFileInfo(link.toLocalFile()).suffix().toLower();
    return suffix == QStringLiteral("htm") || suffix == QStringLiteral("html");
}

}  // namespace

CHelpWindow::CHelpWindow(std::vector<CHelpTopic> topics, QWidget* parent)
    : QDialog(parent),
      m_topics(std::move(topics)),
      m_contents(new QListWidget),
      m_view(new QTextBrowser)
{
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(UiString(UI_STRING::kHelpWindowTitle));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    m_contents->setObjectName(QStringLiteral("helpContents"));
    m_contents->setAccessibleName(UiString(UI_STRING::kHelpContents));
    m_view->setObjectName(QStringLiteral("helpView"));
    m_view->setAccessibleName(UiString(UI_STRING::kHelpWindowTitle));
    m_view->setOpenLinks(false);
    for (const CHelpTopic& topic : m_topics)
        m_contents->addItem(topic.title);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(m_contents);
    splitter->addWidget(m_view);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({kContentsWidth, kWidth - kContentsWidth});
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(splitter);
    resize(kWidth, kHeight);

    connect(m_contents, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row < static_cast<int>(m_topics.size()))
            ShowPage(m_topics[static_cast<std::size_t>(row)].file);
    });
    connect(m_view, &QTextBrowser::anchorClicked, this, &CHelpWindow::OnLink);
}

CHelpWindow* CHelpWindow::ShowHelp(QWidget& over, const std::vector<CHelpTopic>& topics,
                                   const std::filesystem::path& page)
{
    QWidget* window = over.window();
    auto* help = window->findChild<CHelpWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (help == nullptr) help = new CHelpWindow(topics, window);
    help->ShowPage(page);
    help->show();
    help->raise();
    help->activateWindow();
    return help;
}

void CHelpWindow::ShowPage(const std::filesystem::path& page)
{
    m_page = page;
    const QString file = QString::fromStdString(page.string());
    if (QFileInfo(file).isFile() && QFileInfo(file).isReadable())
        m_view->setSource(QUrl::fromLocalFile(file));
    else
        m_view->setSource(QUrl(QStringLiteral("qrc") + QString::fromUtf8(HELP_PAGE::kMissingFile)));
    int row = -1;
    for (std::size_t i = 0; i < m_topics.size(); ++i)
        if (m_topics[i].file == page) row = static_cast<int>(i);
    const QSignalBlocker quiet(m_contents);
    m_contents->setCurrentRow(row);
}

void CHelpWindow::OnLink(const QUrl& link)
{
    if (link.fragment() == QLatin1String(HELP_PAGE::kCloseQuickHelp) && link.path().isEmpty()) {
        close();
        return;
    }
    if (link.scheme() == QStringLiteral("https") || link.scheme() == QStringLiteral("mailto")) {
        QDesktopServices::openUrl(link);
        return;
    }
    const QUrl target = m_view->source().resolved(link);
    if (IsPageFile(target)) ShowPage(target.toLocalFile().toStdString());
}
