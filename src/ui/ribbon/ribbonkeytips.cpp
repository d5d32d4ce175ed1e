/*
 * Turns letters typed after Alt into actions on the ribbon. An event filter on the whole
 * application follows the Alt key and, while tips are shown, hands key presses to OnKey, which
 * feeds them to the matcher and runs the action of the tip typed whole. A level gathers its tips
 * in a list and gives it to Show, which replaces the level before it, builds a matcher over the
 * same order and lays one label per tip. The list, the matcher's indices and the labels therefore
 * run parallel and must change together. End drops this shared state; the actions that click or
 * trigger something call it first.
 */
#include "ui/ribbon/ribbonkeytips.h"

#include "ui/ribbon/ribbonapplicationmenu.h"
#include "ui/ribbon/ribbonbar.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>
#include <utility>

namespace {

// The room between a tip's text and its frame, in pixels.
constexpr int kTipMargin = 2;

bool IsTipCharacter(QChar letter)
{
    return letter.isLetterOrNumber();
}

// The first control of a page that the Tab key would reach.
QWidget* FirstFocusable(QWidget* page)
{
    // The search follows the object tree, so "first" is first among the children as they were
    // added. A widget with a focus proxy is passed over, since focus set on it would land on
    // another widget.
    for (QWidget* widget : page->findChildren<QWidget*>())
        if ((widget->focusPolicy() & Qt::TabFocus) != 0 && widget->isVisible() &&
            widget->isEnabled() && widget->focusProxy() == nullptr)
            return widget;
    return nullptr;
}

// An object without the property yields an empty string, which the callers read as "no tip".
QString KeyTipOf(const QObject* object, const char* property = "keyTip")
{
    return object->property(property).toString();
}

}  // namespace

CKeyTipMatcher::CKeyTipMatcher(QStringList tips) : m_tips(std::move(tips)) {}

// With the tips "AB", "AC" and "B", typing "a" narrows to the first two and "c" then completes
// index 1. A tip typed whole wins at once, even when a longer tip begins with it, so such a longer
// tip could not be reached.
CKeyTipMatcher::EResult CKeyTipMatcher::Type(QChar letter)
{
    const QString typed = m_typed + letter.toLower();
    bool begins = false;
    for (int index = 0; index < m_tips.size(); ++index) {
        const QString tip = m_tips[index].toLower();
        if (tip.isEmpty() || !tip.startsWith(typed)) continue;
        if (tip == typed) {
            m_typed = typed;
            m_completed = index;
            return EResult::Complete;
        }
        begins = true;
    }
    // The letters typed before are kept, so a stray letter can be followed by the right one: after
    // "a", "x" changes nothing and "b" still completes "AB".
    if (!begins) return EResult::NoMatch;
    m_typed = typed;
    return EResult::Narrowed;
}

// Before the first letter the typed text is empty, which begins any string, so the tips that are
// not empty are all candidates. The index must lie within the list.
bool CKeyTipMatcher::IsCandidate(int index) const
{
    const QString& tip = m_tips[index];
    return !tip.isEmpty() && tip.toLower().startsWith(m_typed);
}

// With "F" and "1" taken, the names Home, View and Help get "h", "v" and "e": the H of Help is
// used by then, so its second letter is tried.
QStringList AssignKeyTips(const QStringList& names, const QStringList& taken)
{
    QStringList used;
    for (const QString& tip : taken)
        used.append(tip.toLower());
    // Both directions count: a tip that begins another would complete first and hide the longer
    // one. For the same reason taken must hold no empty string, with which any tip begins, leaving
    // none free.
    const auto isFree = [&used](const QString& tip) {
        return std::none_of(used.begin(), used.end(), [&tip](const QString& other) {
            return other.startsWith(tip) || tip.startsWith(other);
        });
    };
    QStringList tips;
    for (const QString& name : names) {
        QString chosen;
        for (const QChar letter : name) {
            const QString tip = QString(letter.toLower());
            if (letter.isLetter() && isFree(tip)) {
                chosen = tip;
                break;
            }
        }
        // Runs only for a name without a free letter and stops at the first free digit; with 1 to
        // 3 taken it gives "4".
        for (char digit = '1'; chosen.isEmpty() && digit <= '9'; ++digit)
            if (isFree(QString(QLatin1Char(digit)))) chosen = QString(QLatin1Char(digit));
        if (!chosen.isEmpty()) used.append(chosen);
        // An empty result is appended too, so that the answer has one entry per name and the
        // caller can index it by tab.
        tips.append(chosen);
    }
    return tips;
}

CRibbonKeyTips::CRibbonKeyTips(CRibbonBar& ribbon) : QObject(&ribbon), m_ribbon(ribbon)
{
    // Key events go to whichever widget has the focus, so the filter sits on the application,
    // where it sees them before that widget does.
    qApp->installEventFilter(this);
}

CRibbonKeyTips::~CRibbonKeyTips()
{
    qApp->removeEventFilter(this);
}

void CRibbonKeyTips::ShowFirstLevel()
{
    std::vector<CTip> tips;
    QToolButton* application = m_ribbon.GetApplicationButton();
    tips.push_back({KeyTipOf(application), application, application->rect(),
                    [this] { m_ribbon.OpenApplicationMenu(true); }});
    QStringList taken = {tips.front().keys};
    int number = 1;
    for (QWidget* element : m_ribbon.GetQuickAccessElements()) {
        // The number is used up before the element is checked, so a disabled second element leaves
        // the tips 1 and 3, and the others keep their numbers. The skipped number also stays
        // taken, which keeps a tab from getting it.
        const QString keys = QString::number(number++);
        taken.append(keys);
        auto* button = qobject_cast<QAbstractButton*>(element);
        if (button == nullptr || !button->isEnabled()) continue;
        tips.push_back({keys, button, button->rect(), [this, button] {
                            End();
                            button->click();
                        }});
    }
    QTabBar* tabs = m_ribbon.m_parts.tabs;
    QStringList names;
    for (int tab = 0; tab < tabs->count(); ++tab)
        names.append(tabs->tabText(tab).remove(QLatin1Char('&')));
    const QStringList tabTips = AssignKeyTips(names, taken);
    // These tips share the tab bar as their anchor and differ only in their area, by which
    // GetTipOfTab tells them apart. Show drops a tab whose tip is empty.
    for (int tab = 0; tab < tabs->count(); ++tab)
        tips.push_back({tabTips[tab], tabs, tabs->tabRect(tab), [this, tabs, tab] {
                            // The tab is switched first, because ShowPageLevel reads the current
                            // page of the stack.
                            tabs->setCurrentIndex(tab);
                            ShowPageLevel();
                        }});
    Show(ELevel::First, std::move(tips));
}

void CRibbonKeyTips::ShowPageLevel()
{
    QWidget* page = m_ribbon.m_parts.pages->currentWidget();
    // A minimized ribbon has no page on view for tips to stand on, so the mode ends after the tab
    // was chosen.
    if (m_ribbon.IsMinimized() || page == nullptr) {
        End();
        return;
    }
    std::vector<CTip> tips;
    for (QWidget* element : page->findChildren<QWidget*>()) {
        const QString keys = KeyTipOf(element);
        if (keys.isEmpty() || !element->isVisible() || !element->isEnabled()) continue;
        auto* button = qobject_cast<QToolButton*>(element);
        if (button == nullptr) continue;
        tips.push_back({keys, button, button->rect(), [this, button] {
                            // A button that does nothing but drop down its menu has the menu
                            // opened here, so that its entries get tips. Other buttons, also those
                            // with a menu behind a separate arrow, are clicked.
                            if (button->menu() != nullptr &&
                                button->popupMode() == QToolButton::InstantPopup) {
                                OpenDropDown(button->menu(), button);
                                return;
                            }
                            End();
                            button->click();
                        }});
    }
    if (QWidget* first = FirstFocusable(page)) first->setFocus(Qt::ShortcutFocusReason);
    Show(ELevel::Page, std::move(tips));
}

// The menu must be on screen already, since the tips are placed by the geometry of its entries. If
// no entry yields a tip, Show leaves the mode ended and the keys go to the menu.
void CRibbonKeyTips::ShowMenuLevel(QMenu* menu)
{
    std::vector<CTip> tips;
    auto* split = qobject_cast<CRibbonApplicationMenu*>(menu);
    for (QAction* entry : menu->actions()) {
        if (!entry->isVisible() || !entry->isEnabled()) continue;
        const QString keys = KeyTipOf(entry);
        const QString arrowKeys = KeyTipOf(entry, "menuKeyTip");
        const QRect area = menu->actionGeometry(entry);
        // Making the entry active opens its submenu. The tips end first, so that the keys reach
        // the menu again.
        const auto openList = [this, menu, entry] {
            End();
            menu->setActiveAction(entry);
        };
        // Null in a plain menu; an entry with a submenu then opens it on its own tip.
        QAction* face = split != nullptr ? split->GetFaceCommand(*entry) : nullptr;
        if (!keys.isEmpty()) {
            if (entry->menu() == nullptr) {
                // The menu is closed before the command is sent, so the command does not run under
                // an open popup.
                tips.push_back({keys, menu, area, [this, menu, entry] {
                                    End();
                                    menu->close();
                                    entry->trigger();
                                }});
            } else if (face != nullptr) {
                // A split entry: its own tip sends its command, as its face does.
                if (face->isEnabled())
                    tips.push_back({keys, menu, area, [this, split, entry] {
                                        End();
                                        split->PressFace(*entry);
                                    }});
            } else {
                tips.push_back({keys, menu, area, openList});
            }
        }
        // This tip does not depend on the face being enabled: the list of a split entry stays
        // within reach while its command is disabled.
        if (!arrowKeys.isEmpty() && face != nullptr)
            tips.push_back({arrowKeys, menu, CRibbonApplicationMenu::GetArrowArea(area), openList});
    }
    Show(ELevel::Menu, std::move(tips), menu);
}

void CRibbonKeyTips::OpenDropDown(QMenu* menu, QWidget* below)
{
    End();
    // Unlike exec, popup returns at once with the menu shown, so the tips can be laid on it in the
    // next step.
    menu->popup(below->mapToGlobal(QPoint(0, below->height())));
    ShowMenuLevel(menu);
}

// May be called when nothing is shown. The level keeps its last value, so it means something only
// while m_active is set.
void CRibbonKeyTips::End()
{
    m_active = false;
    ClearLabels();
    m_tips.clear();
    m_matcher = {};
    // Without this, the hiding of an earlier menu would end a level shown later.
    if (m_menu != nullptr) disconnect(m_menu, nullptr, this, nullptr);
    m_menu = nullptr;
}

QStringList CRibbonKeyTips::GetShownTips() const
{
    QStringList shown;
    for (std::size_t index = 0; index < m_tips.size(); ++index)
        if (m_matcher.IsCandidate(static_cast<int>(index)))
            shown.append(m_tips[index].keys.toUpper());
    return shown;
}

// A null area matches the first candidate on the anchor. A tip hidden by the letters typed so far
// is not found.
QString CRibbonKeyTips::GetTipOf(const QWidget* anchor, const QRect& area) const
{
    for (std::size_t index = 0; index < m_tips.size(); ++index) {
        const CTip& tip = m_tips[index];
        if (tip.anchor == anchor && (area.isNull() || tip.area == area) &&
            m_matcher.IsCandidate(static_cast<int>(index)))
            return tip.keys.toUpper();
    }
    return {};
}

QString CRibbonKeyTips::GetTipOfTab(int tab) const
{
    return GetTipOf(m_ribbon.m_parts.tabs, m_ribbon.m_parts.tabs->tabRect(tab));
}

void CRibbonKeyTips::Show(ELevel level, std::vector<CTip> tips, QMenu* menu)
{
    End();
    // Empty tips go before the matcher and the labels are built, so that one index fits all three
    // lists.
    tips.erase(std::remove_if(tips.begin(), tips.end(),
                              [](const CTip& tip) { return tip.keys.isEmpty(); }),
               tips.end());
    // A page without tips still takes its level, so that Escape leads back to the tabs.
    if (tips.empty() && level != ELevel::Page) return;
    m_active = true;
    m_level = level;
    m_tips = std::move(tips);
    QStringList keys;
    for (const CTip& tip : m_tips)
        keys.append(tip.keys);
    m_matcher = CKeyTipMatcher(keys);
    m_menu = menu;
    // However the menu closes, by a click or by its own keys, the tips go with it.
    if (menu != nullptr) connect(menu, &QMenu::aboutToHide, this, &CRibbonKeyTips::End);
    for (const CTip& tip : m_tips) {
        QWidget* host = menu != nullptr ? static_cast<QWidget*>(menu) : &m_ribbon;
        auto* label = new QLabel(tip.keys.toUpper(), host);
        label->setObjectName(QStringLiteral("keyTip"));
        // The label covers part of its control and must let clicks through to it.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setAutoFillBackground(true);
        label->setBackgroundRole(QPalette::ToolTipBase);
        label->setForegroundRole(QPalette::ToolTipText);
        label->setFrameShape(QFrame::Box);
        label->setMargin(kTipMargin);
        label->adjustSize();
        // The position is taken through the window both share, because mapTo needs an ancestor and
        // the host need not be one of the anchor.
        const QRect area(tip.anchor->mapTo(host->window(), tip.area.topLeft()), tip.area.size());
        const QPoint origin = host->mapFrom(host->window(), area.topLeft());
        // Centred on the bottom edge of its control (on the left of a menu entry), kept inside.
        QPoint place = menu != nullptr
                           ? origin + QPoint(kTipMargin, (area.height() - label->height()) / 2)
                           : origin + QPoint((area.width() - label->width()) / 2,
                                             area.height() - label->height() / 2);
        // The inner max keeps the upper bound from falling below 0, which std::clamp does not
        // allow, when a label is wider than its host. A label 20 wide at 190 in a host of 200
        // moves to 180.
        place.setX(std::clamp(place.x(), 0, std::max(0, host->width() - label->width())));
        place.setY(std::clamp(place.y(), 0, std::max(0, host->height() - label->height())));
        label->move(place);
        label->raise();
        label->show();
        m_labels.push_back(label);
    }
}

void CRibbonKeyTips::ClearLabels()
{
    for (QLabel* label : m_labels) {
        label->hide();
        // The label vanishes at once but is deleted later from the event loop, as End can run in
        // the middle of an event.
        label->deleteLater();
    }
    m_labels.clear();
}

void CRibbonKeyTips::UpdateLabels()
{
    for (std::size_t index = 0; index < m_labels.size(); ++index)
        m_labels[index]->setVisible(m_matcher.IsCandidate(static_cast<int>(index)));
}

bool CRibbonKeyTips::IsOurs(QObject* watched) const
{
    auto* widget = qobject_cast<QWidget*>(watched);
    // The application filter also sees events of objects that are no widgets, such as native
    // window objects; these are ignored, or one key would be handled twice.
    if (widget == nullptr) return false;
    // An open menu is a window of its own, so comparing with the ribbon's window would miss it.
    if (m_menu != nullptr && widget->window() == m_menu) return true;
    return widget->window() == m_ribbon.window();
}

bool CRibbonKeyTips::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // A shortcut takes its key before any key press is sent (Alt+F): Alt was not alone.
        if (static_cast<const QKeyEvent&>(*event).key() != Qt::Key_Alt) m_altAlone = false;
        return false;
    case QEvent::KeyPress: {
        if (!IsOurs(watched)) return false;
        auto& key = static_cast<QKeyEvent&>(*event);
        if (m_active) {
            // The Alt press that ends the mode passes here, so its release does not show the tips
            // anew.
            m_altAlone = false;
            return OnKey(key);
        }
        // Judged afresh at each press: a letter, Alt with Shift or the repeats of a held Alt clear
        // it. Alt itself is masked out of the modifiers, since its own press may report it.
        m_altAlone = key.key() == Qt::Key_Alt && !key.isAutoRepeat() &&
                     (key.modifiers() & ~Qt::AltModifier) == 0;
        return false;
    }
    case QEvent::KeyRelease: {
        if (!IsOurs(watched)) return false;
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (key.key() == Qt::Key_Alt && m_altAlone && !key.isAutoRepeat()) {
            m_altAlone = false;
            ShowFirstLevel();
            return true;
        }
        return false;
    }
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress:
        m_altAlone = false;
        if (m_active) End();
        return false;
    case QEvent::WindowDeactivate:
        // Opening a menu can deactivate the ribbon's window, so the menu level is left to the
        // menu's own hiding.
        if (watched == m_ribbon.window() && m_level != ELevel::Menu) End();
        return false;
    default:
        return false;
    }
}

bool CRibbonKeyTips::OnKey(QKeyEvent& key)
{
    if (key.key() == Qt::Key_Alt) {
        End();
        return true;
    }
    if (key.key() == Qt::Key_Escape) {
        if (m_level == ELevel::Menu) {
            End();
            return false;  // the menu closes itself
        }
        if (m_level == ELevel::Page)
            ShowFirstLevel();
        else
            End();
        return true;
    }
    // Arrows and the like have no text. Shift and the keypad are allowed, so a capital "F" or a
    // keypad 1 counts, while Ctrl+F ends the mode.
    const QString text = key.text();
    if (text.size() != 1 || !IsTipCharacter(text.front()) ||
        (key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) != 0) {
        // Any other key (arrows, Tab, Enter, a shortcut) leaves the tips and does its own work.
        End();
        return false;
    }
    switch (m_matcher.Type(text.front())) {
    case CKeyTipMatcher::EResult::NoMatch:
        // Inside a menu the entries' own letters still work; on the ribbon a stray letter is
        // swallowed so that it reaches no field.
        return m_level != ELevel::Menu;
    case CKeyTipMatcher::EResult::Narrowed:
        UpdateLabels();
        return true;
    case CKeyTipMatcher::EResult::Complete: {
        // A copy, because the action ends or replaces the level, which destroys the stored
        // function while it would still be running.
        const std::function<void()> act =
            m_tips[static_cast<std::size_t>(m_matcher.GetCompleted())].act;
        act();
        return true;
    }
    }
    return true;
}
