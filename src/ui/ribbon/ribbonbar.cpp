/*
 * Runs the ribbon's tabs, pages and commands on top of the parts that the builder makes. A command
 * sent by an element goes through the command gate, at once or from the event loop, and is
 * triggered only if the gate lets it. Pages can be made late: a page's maker runs when its tab is
 * shown or when a search needs an element the page will hold. Elements are filed by command id as
 * they are made, and visibility set earlier is applied to them then. The tab bar holds the visible
 * categories only, each tab carrying its category's index, and is rebuilt whenever that set
 * changes.
 */
#include "ui/ribbon/ribbonbar.h"

#include "ui/base/commandgate.h"
#include "ui/base/commandids.h"
#include "ui/ribbon/ribbonaccessible.h"
#include "ui/ribbon/ribbonbuilder.h"
#include "ui/ribbon/ribbonkeytips.h"
#include "ui/ribbon/ribbonlayercombobox.h"
#include "ui/ribbon/ribbonundobutton.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>
#include <cassert>
#include <functional>
#include <utility>

CRibbonPanel::CRibbonPanel(const QString& caption, QWidget* parent)
    : QFrame(parent),
      m_caption(caption)
{
    setFrameShape(QFrame::StyledPanel);
    setObjectName(QStringLiteral("panel"));
}

CRibbonCategory::CRibbonCategory(const CRibbonRow& row, QWidget* parent)
    : QWidget(parent),
      m_name(QString::fromUtf8(row.label)),
      m_dataId(row.id),
      m_contextId(row.value),
      m_contextCaption(QString::fromUtf8(row.caption))
{
    setObjectName(QStringLiteral("category%1").arg(row.id));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    // This stretch must stay the layout's last item, as AddPanel inserts in front of it.
    layout->addStretch(1);
}

const std::vector<CRibbonPanel*>& CRibbonCategory::GetPanels() const
{
    MakePage();
    return m_panels;
}

void CRibbonCategory::AddPanel(CRibbonPanel& panel)
{
    // Before the stretch that keeps the panels to the left.
    auto& row = static_cast<QHBoxLayout&>(*layout());
    // With two panels and the stretch the count is 3, so the new panel goes in at 2 and the
    // stretch moves to 3.
    row.insertWidget(row.count() - 1, &panel);
    m_panels.push_back(&panel);
}

void CRibbonCategory::MakePageLater(std::vector<int> elementIds, std::function<void()> make)
{
    assert(make && "a page made later has its maker");
    // WillHold searches by halves and needs the ids sorted; {7, 3, 7} is kept as {3, 7}.
    std::sort(elementIds.begin(), elementIds.end());
    elementIds.erase(std::unique(elementIds.begin(), elementIds.end()), elementIds.end());
    m_elementIds = std::move(elementIds);
    m_makePage = std::move(make);
}

// Does nothing for a page without a maker or one already made, so callers may ask freely. A nested
// call during the making returns at once and sees the panels added so far.
void CRibbonCategory::MakePage() const
{
    // Taken first: the maker asks for the page's panels as it makes them.
    if (const std::function<void()> make = std::exchange(m_makePage, {})) make();
}

bool CRibbonCategory::WillHold(int id) const
{
    // False once the making has begun, as the page's elements are then found through the ribbon's
    // filed lists instead.
    return m_makePage && std::binary_search(m_elementIds.begin(), m_elementIds.end(), id);
}

bool CRibbonBar::PassGate(QAction* command, const std::function<void()>& choose)
{
    const auto* ribbon = qobject_cast<const QWidget*>(command->parent());
    assert(ribbon != nullptr && "a command of a ribbon");
    // Cancel gives up the editor's work, what a box holds typed with it. Undo and Redo give the
    // typing up too, so that they step through the history as it stood: applied first, the typing
    // would be a new step, which Undo would take back and after which nothing is left to redo.
    const int id = command->data().toInt();
    const ETypedText typed =
        id == RIBBON_COMMAND::kCancel || id == RIBBON_COMMAND::kUndo || id == RIBBON_COMMAND::kRedo
            ? ETypedText::GiveUp
            : ETypedText::Apply;
    // The choice is made inside the gated call, just ahead of the trigger: a command that is
    // turned away leaves it unmade, and one that runs finds it in place.
    const bool taken = CCommandGate(*ribbon).Run(
        [command, &choose] {
            if (choose) choose();
            command->trigger();
        },
        command, typed);
    // The element that asked may have ticked itself: it follows the command's state.
    if (!taken) emit command->changed();
    return taken;
}

bool CRibbonBar::Send(QAction* command)
{
    return PassGate(command, {});
}

void CRibbonBar::SendLater(QAction* command, std::function<void()> choose)
{
    // The command is the context of the queued call, so Qt drops the call if the command is
    // destroyed first. The choice is moved into the call because the caller's own is gone by the
    // time it runs.
    QMetaObject::invokeMethod(
        command, [command, choose = std::move(choose)] { PassGate(command, choose); },
        Qt::QueuedConnection);
}

CRibbonBar::CRibbonBar(QWidget* parent) : QWidget(parent)
{
    // Installed before the builder makes any element, so that the interface factory is in place
    // when one is first asked for.
    InstallRibbonAccessibility();
    setObjectName(QStringLiteral("ribbon"));
    m_parts = CRibbonBuilder(*this).Build();
    // Set only after the build, since AddCommand asserts that it is still false.
    m_commandsMade = true;
    m_keyTips = new CRibbonKeyTips(*this);
    connect(m_parts.tabs, &QTabBar::currentChanged, this, &CRibbonBar::ShowTab);
    ShowDefaultCategories();
}

QAction* CRibbonBar::GetCommand(int id) const
{
    const auto found = m_commands.find(id);
    return found == m_commands.end() ? nullptr : found->second;
}

void CRibbonBar::AddCommand(int id, QAction& command)
{
    assert(!m_commandsMade && "a page made late makes no command the table walk did not");
    assert(GetCommand(id) == nullptr && "one action per command id");
    // Qt lets an action's shortcut work only once the action belongs to a widget, here the ribbon.
    addAction(&command);
    m_commands.emplace(id, &command);
}

void CRibbonBar::FileElement(QWidget& element, int id, std::size_t order)
{
    assert(isAncestorOf(&element) && "a ribbon element stands in the ribbon");
    std::vector<CFiledElement>& filed = m_elements[id];
    // The list stays sorted by order however late a page is made, and equals keep their order of
    // arrival: with 10 and 20 filed, 15 goes between them and another 20 goes last.
    const auto behind = std::upper_bound(
        filed.begin(), filed.end(), order,
        [](std::size_t place, const CFiledElement& other) { return place < other.order; });
    filed.insert(behind, CFiledElement{order, &element});
    if (const auto visible = m_elementsVisible.find(id); visible != m_elementsVisible.end())
        element.setVisible(visible->second);
}

void CRibbonBar::SetElementsVisible(int id, bool visible)
{
    // Remembered for elements not made yet, which FileElement sets as they arrive. Only filed
    // elements are visited, so hiding an id makes no page.
    m_elementsVisible[id] = visible;
    for (QWidget* element : FiledElements(id))
        element->setVisible(visible);
}

void CRibbonBar::OpenApplicationMenu(bool withKeyTips)
{
    if (m_parts.applicationMenu->isVisible()) return;
    QToolButton* button = m_parts.applicationButton;
    // popup returns at once, unlike exec, so the key tips can be shown over the open menu.
    m_parts.applicationMenu->popup(button->mapToGlobal(QPoint(0, button->height())));
    if (withKeyTips) m_keyTips->ShowMenuLevel(m_parts.applicationMenu);
}

CRibbonCategory* CRibbonBar::FindCategoryByData(int dataId) const
{
    const std::vector<CRibbonCategory*>& categories = m_parts.categories;
    const auto found = std::find_if(categories.begin(), categories.end(),
                                    [dataId](const auto* c) { return c->GetDataId() == dataId; });
    return found == categories.end() ? nullptr : *found;
}

std::vector<int> CRibbonBar::ContextIdsToDataIds(std::span<const int> contextIds) const
{
    std::vector<int> dataIds;
    // The result follows the order of the context ids, then that of the categories. Zero marks a
    // category without a context and matches nothing: {0, 5} gives just the data ids of the
    // categories under context 5.
    for (int contextId : contextIds)
        for (const CRibbonCategory* category : m_parts.categories)
            if (contextId != 0 && category->GetContextId() == contextId)
                dataIds.push_back(category->GetDataId());
    return dataIds;
}

void CRibbonBar::ShowCategories(std::span<const int> dataIds, int activeId)
{
    // Only membership counts here: the tabs stand in the order of the categories, and an id
    // without a category gets no tab.
    m_visibleIds.assign(dataIds.begin(), dataIds.end());
    RefreshTabs(activeId);
}

void CRibbonBar::ShowDefaultCategories()
{
    ShowCategories(GetDefaultTabIds(), kDefaultActiveTab);
}

void CRibbonBar::ShowTab(int tab)
{
    // QTabBar reports -1 when no tab is current.
    if (tab < 0) return;
    CRibbonCategory* category = CategoryOfTab(tab);
    category->MakePage();
    m_parts.pages->setCurrentWidget(category);
    emit CategoryActivated(category->GetDataId());
}

void CRibbonBar::RefreshTabs(int activeId)
{
    // Read before the tabs are removed, as the active category is known only through the current
    // tab.
    const CRibbonCategory* previous = GetActiveCategory();
    QTabBar& tabs = *m_parts.tabs;
    // Removing and adding tabs changes the current one, and each change would otherwise run
    // ShowTab, making pages and announcing categories that are only passed through.
    const QSignalBlocker blocker(tabs);
    while (tabs.count() > 0)
        tabs.removeTab(0);
    int activeTab = -1;
    int previousTab = -1;
    for (std::size_t index = 0; index < m_parts.categories.size(); ++index) {
        const CRibbonCategory* category = m_parts.categories[index];
        if (std::find(m_visibleIds.begin(), m_visibleIds.end(), category->GetDataId()) ==
            m_visibleIds.end())
            continue;
        QString name = category->GetName();
        // A single ampersand in a tab's text marks a mnemonic, so "A&B" is given as "A&&B" to be
        // shown as written.
        const int tab = tabs.addTab(name.replace(QLatin1Char('&'), QStringLiteral("&&")));
        // Tab and category numbers differ once a category is hidden: if only categories 1 and 3
        // are visible, tabs 0 and 1 carry 1 and 3.
        tabs.setTabData(tab, static_cast<int>(index));
        if (category->GetContextId() != 0) tabs.setTabTextColor(tab, kContextColor.darker());
        if (category->GetDataId() == activeId) activeTab = tab;
        if (category == previous) previousTab = tab;
    }
    // The requested category wins unless the ribbon is minimized, then the one active before, then
    // the first tab.
    int current = previousTab >= 0 ? previousTab : 0;
    if (activeTab >= 0 && !m_minimized) current = activeTab;
    if (tabs.count() > 0) {
        // With signals blocked ShowTab does not run, so its steps are done here, without
        // CategoryActivated. With no tabs at all the page stays as it was.
        tabs.setCurrentIndex(current);
        CRibbonCategory* shown = CategoryOfTab(current);
        shown->MakePage();
        m_parts.pages->setCurrentWidget(shown);
    }
    m_parts.contextStrip->update();
}

CRibbonCategory* CRibbonBar::CategoryOfTab(int tab) const
{
    // The tab must exist: one out of range has no data, which reads as 0 and would name the first
    // category.
    return m_parts.categories[static_cast<std::size_t>(m_parts.tabs->tabData(tab).toInt())];
}

std::vector<CRibbonCategory*> CRibbonBar::GetVisibleCategories() const
{
    std::vector<CRibbonCategory*> visible;
    for (int tab = 0; tab < m_parts.tabs->count(); ++tab)
        visible.push_back(CategoryOfTab(tab));
    return visible;
}

CRibbonCategory* CRibbonBar::GetActiveCategory() const
{
    if (m_parts.tabs == nullptr || m_parts.tabs->currentIndex() < 0) return nullptr;
    return CategoryOfTab(m_parts.tabs->currentIndex());
}

void CRibbonBar::SetMinimized(bool minimized)
{
    m_minimized = minimized;
    // Only the pages are hidden; the tabs stay, and RefreshTabs then keeps the previous tab in
    // preference to the requested one.
    m_parts.pages->setVisible(!minimized);
}

CRibbonUndoButton* CRibbonBar::GetUndoButton(bool undo) const
{
    for (QWidget* element : m_parts.quickAccess)
        if (element->property("commandId").toInt() ==
            (undo ? RIBBON_COMMAND::kUndo : RIBBON_COMMAND::kRedo))
            return qobject_cast<CRibbonUndoButton*>(element);
    return nullptr;
}

int CRibbonBar::GetUndoRedoActionCount(int id) const
{
    if (id != RIBBON_COMMAND::kUndo && id != RIBBON_COMMAND::kRedo) return 0;
    int count = 0;
    for (QWidget* element : FindElements(id))
        if (auto* button = qobject_cast<CRibbonUndoButton*>(element)) {
            const int number = button->GetActionNumber();
            // Zero is skipped and the largest of the rest wins. The test for a count of 0 lets a
            // negative number in as well, until a larger one follows: 0, -1, 3 gives 3, and 0, -1
            // gives -1.
            if (number != 0 && (count == 0 || number > count)) count = number;
        }
    return count;
}

std::vector<QWidget*> CRibbonBar::FindElements(int id) const
{
    // Every page that will hold the id is made first, so the answer is complete, at the cost of
    // building pages not shown yet.
    for (const CRibbonCategory* category : m_parts.categories)
        if (category->WillHold(id)) category->MakePage();
    return FiledElements(id);
}

std::vector<QWidget*> CRibbonBar::FiledElements(int id) const
{
    std::vector<QWidget*> elements;
    const auto filed = m_elements.find(id);
    if (filed == m_elements.end()) return elements;
    // Elements destroyed since they were filed leave null pointers behind, which are passed over.
    for (const CFiledElement& element : filed->second)
        if (!element.element.isNull()) elements.push_back(element.element.data());
    return elements;
}

QWidget* CRibbonBar::FindControlIn(QWidget& element, const QMetaObject& kind)
{
    // The element itself comes before its descendants, so a bare control and one wrapped in a
    // container are both found.
    if (kind.cast(&element) != nullptr) return &element;
    for (QWidget* inside : element.findChildren<QWidget*>())
        if (kind.cast(inside) != nullptr) return inside;
    return nullptr;
}

QWidget* CRibbonBar::FindControl(int id, const QMetaObject& kind,
                                 const CRibbonCategory* category) const
{
    // Inside a category only that category's page is made, not every other page with the id.
    if (category != nullptr) category->MakePage();
    // The filed list spans the whole ribbon even when a category is given, so elements outside
    // that category are skipped.
    for (QWidget* element : category != nullptr ? FiledElements(id) : FindElements(id)) {
        if (category != nullptr && !category->isAncestorOf(element)) continue;
        if (QWidget* found = FindControlIn(*element, kind)) return found;
    }
    return nullptr;
}

CRibbonLayerComboBox* CRibbonBar::GetLayerComboBox(int id) const
{
    return FindControl<CRibbonLayerComboBox>(id);
}

int CRibbonBar::TakeGallerySelection(int id)
{
    const auto found = m_gallerySelection.find(id);
    if (found == m_gallerySelection.end()) return -1;
    // A selection is handed out once: a stored 4 is returned and replaced by -1, which the next
    // call gets, as does an id with no entry.
    return std::exchange(found->second, -1);
}
