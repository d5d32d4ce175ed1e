#include "ui/base/windowtabbar.h"

#include "ui/base/accessibleleaf.h"
#include "ui/base/windowquestion.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>

#include <map>

namespace {

QString TabName(const QTabBar& bar, int index)
{
    const QString name = bar.accessibleTabName(index);
    return name.isEmpty() ? WithoutMnemonic(bar.tabText(index)) : name;
}

// One tab of the row: pressed as a click makes it current, unless a question holds the window.
class CTabAccessible final : public CAccessibleLeaf
{
  public:
    CTabAccessible(QTabBar& bar, int index) : m_bar(&bar), m_index(index) {}

    [[nodiscard]] bool isValid() const override
    {
        return m_bar != nullptr && m_index < m_bar->count();
    }
    [[nodiscard]] QObject* object() const override { return nullptr; }
    [[nodiscard]] QWindow* window() const override
    {
        QAccessibleInterface* row = parent();
        return row != nullptr ? row->window() : nullptr;
    }
    [[nodiscard]] QAccessibleInterface* parent() const override
    {
        return m_bar != nullptr ? QAccessible::queryAccessibleInterface(m_bar) : nullptr;
    }
    [[nodiscard]] QString text(QAccessible::Text kind) const override
    {
        if (!isValid()) return {};
        if (kind == QAccessible::Name) return TabName(*m_bar, m_index);
        if (kind == QAccessible::Description) return m_bar->tabToolTip(m_index);
        return {};
    }
    [[nodiscard]] QRect rect() const override
    {
        if (!isValid()) return {};
        const QRect area = m_bar->tabRect(m_index);
        return {m_bar->mapToGlobal(area.topLeft()), area.size()};
    }
    [[nodiscard]] QAccessible::Role role() const override { return QAccessible::PageTab; }
    [[nodiscard]] QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.selectable = true;
        state.selected = m_bar->currentIndex() == m_index;
        state.focusable = m_bar->focusPolicy() != Qt::NoFocus;
        state.focused = state.selected && m_bar->hasFocus();
        state.disabled = !m_bar->isEnabled() || !m_bar->isTabEnabled(m_index);
        state.invisible = !m_bar->isVisible() || !m_bar->isTabVisible(m_index);
        state.offscreen = !m_bar->rect().intersects(m_bar->tabRect(m_index));
        return state;
    }
    [[nodiscard]] QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        if (!isValid() || name != pressAction() || !m_bar->isTabEnabled(m_index) ||
            IsHeldByQuestion(*m_bar))
            return;
        m_bar->setCurrentIndex(m_index);
    }

  private:
    QPointer<QTabBar> m_bar;
    int m_index;
};

// The row: a page tab list whose children are its tabs, in order.
class CTabBarAccessible final : public QAccessibleWidget
{
  public:
    explicit CTabBarAccessible(QTabBar& bar) : QAccessibleWidget(&bar, QAccessible::PageTabList) {}
    CTabBarAccessible(const CTabBarAccessible&) = delete;
    CTabBarAccessible& operator=(const CTabBarAccessible&) = delete;
    ~CTabBarAccessible() override
    {
        for (const auto& [index, id] : m_tabs)
            QAccessible::deleteAccessibleInterface(id);
    }

    [[nodiscard]] int childCount() const override { return Bar().count(); }
    [[nodiscard]] QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= Bar().count()) return nullptr;
        if (const auto made = m_tabs.find(index); made != m_tabs.end())
            return QAccessible::accessibleInterface(made->second);
        auto* tab = new CTabAccessible(Bar(), index);
        m_tabs.emplace(index, QAccessible::registerAccessibleInterface(tab));
        return tab;
    }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (const auto& [index, id] : m_tabs)
            if (index < Bar().count() && QAccessible::accessibleInterface(id) == child)
                return index;
        return -1;
    }
    [[nodiscard]] QAccessibleInterface* childAt(int x, int y) const override
    {
        const int tab = Bar().tabAt(Bar().mapFromGlobal(QPoint(x, y)));
        return tab >= 0 ? child(tab) : nullptr;
    }
    [[nodiscard]] QAccessibleInterface* focusChild() const override
    {
        const int current = Bar().currentIndex();
        return Bar().hasFocus() && current >= 0 ? child(current) : nullptr;
    }
    // The row is read by the name of its current tab, as the platform's row is.
    [[nodiscard]] QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name || !Bar().accessibleName().isEmpty())
            return QAccessibleWidget::text(kind);
        const int current = Bar().currentIndex();
        return current >= 0 ? TabName(Bar(), current) : QString();
    }

  private:
    [[nodiscard]] QTabBar& Bar() const { return *static_cast<QTabBar*>(widget()); }

    // The tabs' interfaces by place, made when first asked for; the accessibility cache owns them
    // until the row's interface goes.
    mutable std::map<int, QAccessible::Id> m_tabs;
};

QAccessibleInterface* WindowTabBarAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String(CWindowTabBar::staticMetaObject.className()))
        return new CTabBarAccessible(*static_cast<QTabBar*>(object));
    return nullptr;
}

}  // namespace

CWindowTabBar::CWindowTabBar(QWidget* parent) : QTabBar(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(&WindowTabBarAccessible);
        return true;
    }();
    static_cast<void>(installed);
    // Qt makes and keeps an object's interface at its first accessibility event, which may come
    // while the base class is made and takes the platform's row: that one is dropped.
    if (QAccessibleInterface* earlier = QAccessible::queryAccessibleInterface(this);
        earlier != nullptr && dynamic_cast<CTabBarAccessible*>(earlier) == nullptr)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(earlier));
}
