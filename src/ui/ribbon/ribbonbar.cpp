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
    layout->addStretch(1);
}

const std::vector<CRibbonPanel*>& CRibbonCategory::GetPanels() const
{
    Build();
    return m_panels;
}

void CRibbonCategory::Build() const
{
    if (!m_built) CRibbonBuilder(*m_bar).BuildCategory(m_dataId);
}

bool CRibbonCategory::Holds(int id) const
{
    return std::binary_search(m_elementIds.begin(), m_elementIds.end(), id);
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
    QMetaObject::invokeMethod(
        command, [command, choose = std::move(choose)] { PassGate(command, choose); },
        Qt::QueuedConnection);
}

CRibbonBar::CRibbonBar(QWidget* parent) : QWidget(parent)
{
    InstallRibbonAccessibility();
    setObjectName(QStringLiteral("ribbon"));
    CRibbonBuilder(*this).Build();
    ShowDefaultCategories();
}

QAction* CRibbonBar::GetCommand(int id) const
{
    const auto found = m_commands.find(id);
    return found == m_commands.end() ? nullptr : found->second;
}

void CRibbonBar::FileElement(QWidget& element, int id, std::size_t order)
{
    assert(isAncestorOf(&element) && "a ribbon element stands in the ribbon");
    std::vector<CFiledElement>& filed = m_elements[id];
    const auto behind = std::upper_bound(
        filed.begin(), filed.end(), order,
        [](std::size_t place, const CFiledElement& other) { return place < other.order; });
    filed.insert(behind, CFiledElement{order, &element});
    if (const auto visible = m_elementsVisible.find(id); visible != m_elementsVisible.end())
        element.setVisible(visible->second);
}

void CRibbonBar::SetElementsVisible(int id, bool visible)
{
    m_elementsVisible[id] = visible;
    for (QWidget* element : FiledElements(id))
        element->setVisible(visible);
}

void CRibbonBar::OpenApplicationMenu(bool withKeyTips)
{
    if (m_applicationMenu->isVisible()) return;
    m_applicationMenu->popup(
        m_applicationButton->mapToGlobal(QPoint(0, m_applicationButton->height())));
    if (withKeyTips) m_keyTips->ShowMenuLevel(m_applicationMenu);
}

CRibbonCategory* CRibbonBar::FindCategoryByData(int dataId) const
{
    const auto found = std::find_if(m_categories.begin(), m_categories.end(),
                                    [dataId](const auto* c) { return c->GetDataId() == dataId; });
    return found == m_categories.end() ? nullptr : *found;
}

std::vector<int> CRibbonBar::ContextIdsToDataIds(std::span<const int> contextIds) const
{
    std::vector<int> dataIds;
    for (int contextId : contextIds)
        for (const CRibbonCategory* category : m_categories)
            if (contextId != 0 && category->GetContextId() == contextId)
                dataIds.push_back(category->GetDataId());
    return dataIds;
}

void CRibbonBar::ShowCategories(std::span<const int> dataIds, int activeId)
{
    m_visibleIds.assign(dataIds.begin(), dataIds.end());
    RefreshTabs(activeId);
}

void CRibbonBar::ShowDefaultCategories()
{
    ShowCategories(GetDefaultTabIds(), kDefaultActiveTab);
}

void CRibbonBar::ShowTab(int tab)
{
    if (tab < 0) return;
    CRibbonCategory* category =
        m_categories[static_cast<std::size_t>(m_tabs->tabData(tab).toInt())];
    category->Build();
    m_pages->setCurrentWidget(category);
    emit CategoryActivated(category->GetDataId());
}

void CRibbonBar::RefreshTabs(int activeId)
{
    const CRibbonCategory* previous = GetActiveCategory();
    const QSignalBlocker blocker(m_tabs);
    while (m_tabs->count() > 0)
        m_tabs->removeTab(0);
    int activeTab = -1;
    int previousTab = -1;
    for (std::size_t index = 0; index < m_categories.size(); ++index) {
        const CRibbonCategory* category = m_categories[index];
        if (std::find(m_visibleIds.begin(), m_visibleIds.end(), category->GetDataId()) ==
            m_visibleIds.end())
            continue;
        QString name = category->GetName();
        const int tab = m_tabs->addTab(name.replace(QLatin1Char('&'), QStringLiteral("&&")));
        m_tabs->setTabData(tab, static_cast<int>(index));
        if (category->GetContextId() != 0) m_tabs->setTabTextColor(tab, kContextColor.darker());
        if (category->GetDataId() == activeId) activeTab = tab;
        if (category == previous) previousTab = tab;
    }
    int current = previousTab >= 0 ? previousTab : 0;
    if (activeTab >= 0 && !m_minimized) current = activeTab;
    if (m_tabs->count() > 0) {
        m_tabs->setCurrentIndex(current);
        CRibbonCategory* shown =
            m_categories[static_cast<std::size_t>(m_tabs->tabData(current).toInt())];
        shown->Build();
        m_pages->setCurrentWidget(shown);
    }
    m_contextStrip->update();
}

std::vector<CRibbonCategory*> CRibbonBar::GetVisibleCategories() const
{
    std::vector<CRibbonCategory*> visible;
    for (int tab = 0; tab < m_tabs->count(); ++tab)
        visible.push_back(m_categories[static_cast<std::size_t>(m_tabs->tabData(tab).toInt())]);
    return visible;
}

CRibbonCategory* CRibbonBar::GetActiveCategory() const
{
    if (m_tabs == nullptr || m_tabs->currentIndex() < 0) return nullptr;
    return m_categories[static_cast<std::size_t>(m_tabs->tabData(m_tabs->currentIndex()).toInt())];
}

void CRibbonBar::SetMinimized(bool minimized)
{
    m_minimized = minimized;
    m_pages->setVisible(!minimized);
}

CRibbonUndoButton* CRibbonBar::GetUndoButton(bool undo) const
{
    for (QWidget* element : m_quickAccess)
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
            if (number != 0 && (count == 0 || number > count)) count = number;
        }
    return count;
}

std::vector<QWidget*> CRibbonBar::FindElements(int id) const
{
    for (const CRibbonCategory* category : m_categories)
        if (!category->m_built && category->Holds(id)) category->Build();
    return FiledElements(id);
}

std::vector<QWidget*> CRibbonBar::FiledElements(int id) const
{
    std::vector<QWidget*> elements;
    const auto filed = m_elements.find(id);
    if (filed == m_elements.end()) return elements;
    for (const CFiledElement& element : filed->second)
        if (!element.element.isNull()) elements.push_back(element.element.data());
    return elements;
}

QWidget* CRibbonBar::FindControlIn(QWidget& element, const QMetaObject& kind)
{
    if (kind.cast(&element) != nullptr) return &element;
    for (QWidget* inside : element.findChildren<QWidget*>())
        if (kind.cast(inside) != nullptr) return inside;
    return nullptr;
}

QWidget* CRibbonBar::FindControl(int id, const QMetaObject& kind,
                                 const CRibbonCategory* category) const
{
    // Inside a category only that category's page is made, not every other page with the id.
    if (category != nullptr) category->Build();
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
    return std::exchange(found->second, -1);
}
