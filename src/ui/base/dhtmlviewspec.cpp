/*
 * Filters what the user does to an HTML page before QTextBrowser acts on it. Clicked links arrive
 * through anchorClicked and are sorted in a fixed order: element of the page, desktop link,
 * neighbouring page file, and otherwise nothing. Keys are judged by one predicate at the shortcut
 * override, the press and the release, so the three stages agree. Mouse presses are caught on the
 * viewport, the child widget that receives them in a scroll area.
 */
#include "ui/base/dhtmlviewspec.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>

#include <cassert>

CDHtmlViewSpec::CDHtmlViewSpec(QWidget* parent) : QTextBrowser(parent)
{
    // Links are judged here, never followed by the browser itself.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setContextMenuPolicy(Qt::PreventContextMenu);
    viewport()->installEventFilter(this);
    connect(this, &QTextBrowser::anchorClicked, this, &CDHtmlViewSpec::OnAnchorClicked);
}

void CDHtmlViewSpec::Navigate(const QString& path)
{
    setSource(QUrl::fromLocalFile(path));
}

void CDHtmlViewSpec::LoadFromResource(const QString& resource)
{
    QFile page(resource);
    [[maybe_unused]] const bool opened = page.open(QIODevice::ReadOnly);
    assert(opened && "a built-in page the program does not hold");
    setHtml(QString::fromUtf8(page.readAll()));
}

void CDHtmlViewSpec::BindElementClick(const std::string& id, std::function<void()> handler)
{
    // A second binding for the same id replaces the first. The handler must be callable, since a
    // click invokes it untested.
    m_clickHandlers[id] = std::move(handler);
}

void CDHtmlViewSpec::OnAnchorClicked(const QUrl& link)
{
    // The browser resolves a link to an element of the page against the page's own address.
    const QUrl page = source().adjusted(QUrl::RemoveFragment);
    // On a page without an address, "#CloseQuickHelp" minus its fragment is empty; on a page file
    // the resolved link minus its fragment equals the page.
    const bool inPage = link.hasFragment() && (link.adjusted(QUrl::RemoveFragment).isEmpty() ||
                                               link.adjusted(QUrl::RemoveFragment) == page);
    if (inPage) {
        const auto handler = m_clickHandlers.find(link.fragment().toStdString());
        if (handler != m_clickHandlers.end()) handler->second();
        return;
    }
    if (link.scheme() == QStringLiteral("https") || link.scheme() == QStringLiteral("mailto")) {
        QDesktopServices::openUrl(link);
        return;
    }
    // A link such as "other.html#part" gets here despite its fragment, because its address differs
    // from the page's.
    if (IsSisterPage(page, source().resolved(link))) setSource(source().resolved(link));
}

bool CDHtmlViewSpec::IsSisterPage(const QUrl& page, const QUrl& target)
{
    if (!page.isLocalFile() || !target.isLocalFile()) return false;
    const QFileInfo from(page.toLocalFile());
    const QFileInfo to(target.toLocalFile());
    const QString suffix = to.suffix().toLower();
    // From /help/a.html, /help/b.HTML passes but /help/sub/b.html does not; isFile also refuses
    // missing files and folders.
    return to.isFile() && to.absolutePath() == from.absolutePath() &&
           (suffix == QStringLiteral("htm") || suffix == QStringLiteral("html"));
}

bool CDHtmlViewSpec::IsSwallowedKey(int key, Qt::KeyboardModifiers modifiers)
{
    if ((key >= Qt::Key_F1 && key <= Qt::Key_F12) || key == Qt::Key_Help || key == Qt::Key_Escape)
        return true;
    // Only the presence of Ctrl is tested, so Ctrl+Shift+N is swallowed too.
    if (modifiers.testFlag(Qt::ControlModifier) &&
        (key == Qt::Key_N || key == Qt::Key_P || key == Qt::Key_D))
        return true;
    return modifiers.testFlag(Qt::AltModifier) && (key == Qt::Key_Left || key == Qt::Key_Right);
}

bool CDHtmlViewSpec::event(QEvent* event)
{
    // Claiming the shortcut keeps the window's own shortcuts from acting on the key; the key
    // press that follows is then swallowed below.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (IsSwallowedKey(key->key(), key->modifiers())) {
            event->accept();
            return true;
        }
    }
    return QTextBrowser::event(event);
}

void CDHtmlViewSpec::keyPressEvent(QKeyEvent* event)
{
    if (IsSwallowedKey(event->key(), event->modifiers())) {
        event->accept();
        return;
    }
    QTextBrowser::keyPressEvent(event);
}

void CDHtmlViewSpec::keyReleaseEvent(QKeyEvent* event)
{
    if (IsSwallowedKey(event->key(), event->modifiers())) {
        event->accept();
        return;
    }
    QTextBrowser::keyReleaseEvent(event);
}

bool CDHtmlViewSpec::eventFilter(QObject* watched, QEvent* event)
{
    // The event type must be tested before the cast, which is valid only for mouse events.
    if (watched == viewport() &&
        (event->type() == QEvent::MouseButtonPress ||
         event->type() == QEvent::MouseButtonDblClick) &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        event->accept();
        return true;
    }
    return QTextBrowser::eventFilter(watched, event);
}
