#include "ui/ribbon/ribbonbuilder.h"

#include "ui/base/commandids.h"
#include "ui/base/windowtabbar.h"
#include "ui/ribbon/ribbonaccessible.h"
#include "ui/ribbon/ribbonapplicationmenu.h"
#include "ui/ribbon/ribboncommandtexts.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cassert>
#include <functional>
#include <span>
#include <utility>
#include <vector>

namespace {

using namespace RIBBON_FLAG;

// The most small elements one column of a panel holds.
constexpr int kRowsPerColumn = 3;
// The commands of the quick access bar at start, in order.
constexpr int kQuickAccess[] = {RIBBON_COMMAND::kUndo, RIBBON_COMMAND::kRedo,
                                RIBBON_COMMAND::kFileSave};

// Draws the captions of context categories in a strip above their tabs.
class CContextStrip final : public QWidget
{
  public:
    using CaptionOf = std::function<QString(int tab)>;

    CContextStrip(QTabBar& tabs, CaptionOf captionOf, QWidget* parent)
        : QWidget(parent),
          m_tabs(tabs),
          m_captionOf(std::move(captionOf))
    {
        setFixedHeight(fontMetrics().height() + 4);
    }

  protected:
    void paintEvent(QPaintEvent* /*event*/) override
    {
        QPainter painter(this);
        const QPoint offset = m_tabs.mapTo(window(), QPoint()) - mapTo(window(), QPoint());
        for (int tab = 0; tab < m_tabs.count(); ++tab) {
            const QString caption = m_captionOf(tab);
            if (caption.isEmpty()) continue;
            const QRect tabRect = m_tabs.tabRect(tab);
            const QRect box(tabRect.left() + offset.x(), 0, tabRect.width(), height());
            painter.fillRect(box, CRibbonBar::kContextColor);
            painter.setPen(Qt::white);
            painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, caption);
        }
    }

  private:
    QTabBar& m_tabs;
    CaptionOf m_captionOf;
};

// Where the next element of a panel goes: columns of up to three small elements, a large
// element in a column of its own.
struct CPanelCursor
{
    QHBoxLayout* columns = nullptr;
    QVBoxLayout* column = nullptr;
    int rows = 0;

    void Add(QWidget* element, bool large, bool justify)
    {
        if (large) {
            columns->addWidget(element, 0, Qt::AlignTop);
            column = nullptr;
            return;
        }
        if (column == nullptr || rows == kRowsPerColumn) {
            column = new QVBoxLayout;
            column->setSpacing(1);
            column->addStretch(1);
            columns->addLayout(column);
            rows = 0;
        }
        column->insertWidget(column->count() - 1, element, 0,
                             justify ? Qt::Alignment() : Qt::AlignLeft);
        ++rows;
    }
    void Separate(QWidget* separator)
    {
        columns->addWidget(separator);
        column = nullptr;
    }
};

bool HasSubItems(std::span<const CRibbonRow> table, std::size_t index)
{
    return index + 1 < table.size() && (table[index + 1].flags & kSubItem) != 0;
}

bool IsDefaultCategory(int dataId)
{
    const std::span<const int> defaults = GetDefaultTabIds();
    return std::find(defaults.begin(), defaults.end(), dataId) != defaults.end();
}

// Qt adds a widget made on a page after its window was made at the end of the window's focus
// chain; this puts the widgets that Tab reaches, made on page since lastBefore stood last, right
// behind the last such widget before the page, in the order they were made: where they stand
// when the page is made with the bar, so that Tab and Shift+Tab leave the page for the same
// neighbours either way.
void MoveBehindPage(QWidget& page, QWidget& lastBefore)
{
    const auto reachable = [](const QWidget* widget) {
        return (widget->focusPolicy() & Qt::TabFocus) != 0;
    };
    std::vector<QWidget*> made;
    for (QWidget* widget = lastBefore.nextInFocusChain(); page.isAncestorOf(widget);
         widget = widget->nextInFocusChain())
        if (reachable(widget)) made.push_back(widget);
    QWidget* after = page.previousInFocusChain();
    while (!reachable(after) && after != page.window())
        after = after->previousInFocusChain();
    for (QWidget* widget : made) {
        QWidget::setTabOrder(after, widget);
        after = widget;
    }
}

// Names every drop-down of the ribbon after what opens it: a submenu after its entry, a button's
// menu after the button. Assistive technology reads that name when the drop-down opens.
void NameDropDowns(QWidget& ribbon)
{
    for (QMenu* menu : ribbon.findChildren<QMenu*>()) {
        if (!menu->accessibleName().isEmpty()) continue;
        QString name = StripMnemonics(menu->title());
        if (const auto* owner = qobject_cast<QAbstractButton*>(menu->parentWidget());
            name.isEmpty() && owner != nullptr)
            name = owner->accessibleName().isEmpty() ? StripMnemonics(owner->text())
                                                     : owner->accessibleName();
        menu->setAccessibleName(name);
    }
}

// Gives every button of the ribbon that opens a drop-down, whether on the press or on its arrow,
// the interface that opens it for assistive technology without waiting (ribbonaccessible.h).
// Marked once a page is built, when every such button of it has its menu.
void MarkMenuButtons(QWidget& ribbon)
{
    for (QToolButton* button : ribbon.findChildren<QToolButton*>())
        if (button->menu() != nullptr) MarkMenuButton(*button);
}

}  // namespace

// The state of the walk through the ribbon table while the bar or a page made later is made.
struct CRibbonBuilder::CTableWalk
{
    std::span<const CRibbonRow> table;
    // What the bar is given (null while a page made later is made).
    CRibbonBar::CParts* parts = nullptr;
    std::map<int, QWidget*> hiddenElements;
    CRibbonCategory* category = nullptr;
    // The first row of the category, and the command ids of a page made later.
    std::size_t firstRow = 0;
    std::vector<int> elementIds;
    CRibbonPanel* panel = nullptr;
    CPanelCursor cursor;
    QToolButton* owner = nullptr;  // the element the next sub-items belong to
    QWidget* group = nullptr;
    QMenu* applicationSubMenu = nullptr;
    QLabel* labelBefore = nullptr;  // a label element just before the current row
    bool inApplicationMenu = false;
    bool justify = false;
};

CRibbonBar::CParts CRibbonBuilder::Build()
{
    CRibbonBar::CParts parts;
    auto* layout = new QVBoxLayout(&m_bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QHBoxLayout* quickAccess = BuildTopRow(*layout, parts);
    QHBoxLayout* tabRow = BuildTabRow(*layout, parts);
    const std::map<int, QWidget*> hiddenElements = BuildFromTable(*tabRow, parts);
    BuildQuickAccess(*quickAccess, hiddenElements, parts);
    NameDropDowns(m_bar);
    MarkMenuButtons(m_bar);

    auto* openMenu = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F), &m_bar);
    openMenu->setContext(Qt::WindowShortcut);
    QObject::connect(openMenu, &QShortcut::activated, &m_bar,
                     [bar = &m_bar] { bar->OpenApplicationMenu(true); });
    return parts;
}

QHBoxLayout* CRibbonBuilder::BuildTopRow(QVBoxLayout& layout, CRibbonBar::CParts& parts)
{
    auto* topRow = new QHBoxLayout;
    const CRibbonElementMaker::CApplication application = m_maker.MakeApplicationButton();
    parts.applicationButton = application.button;
    parts.applicationMenu = application.menu;
    topRow->addWidget(application.button);
    auto* quickAccess = new QHBoxLayout;
    quickAccess->setSpacing(0);
    topRow->addLayout(quickAccess);
    topRow->addStretch(1);
    layout.addLayout(topRow);
    return quickAccess;
}

QHBoxLayout* CRibbonBuilder::BuildTabRow(QVBoxLayout& layout, CRibbonBar::CParts& parts)
{
    parts.tabs = new CWindowTabBar(&m_bar);
    parts.tabs->setObjectName(QStringLiteral("categoryTabs"));
    parts.tabs->setDrawBase(false);
    parts.tabs->setExpanding(false);
    parts.contextStrip = new CContextStrip(
        *parts.tabs,
        [bar = &m_bar](int tab) {
            return bar->GetVisibleCategories()[static_cast<std::size_t>(tab)]->GetContextCaption();
        },
        &m_bar);
    layout.addWidget(parts.contextStrip);
    auto* tabRow = new QHBoxLayout;
    tabRow->addWidget(parts.tabs);
    tabRow->addStretch(1);
    layout.addLayout(tabRow);
    parts.pages = new QStackedWidget(&m_bar);
    layout.addWidget(parts.pages);
    return tabRow;
}

std::map<int, QWidget*> CRibbonBuilder::BuildFromTable(QHBoxLayout& tabRow,
                                                       CRibbonBar::CParts& parts)
{
    CTableWalk walk;
    walk.table = GetRibbonTable();
    walk.parts = &parts;
    for (std::size_t i = 0; i < walk.table.size(); ++i) {
        const CRibbonRow& row = walk.table[i];
        switch (row.kind) {
        case ERibbonRow::ApplicationMenu:
            EndCategory(walk, i);
            walk.inApplicationMenu = true;
            continue;
        case ERibbonRow::Category:
            EndCategory(walk, i);
            walk.inApplicationMenu = false;
            walk.category = new CRibbonCategory(row, parts.pages);
            walk.firstRow = i + 1;
            parts.pages->addWidget(walk.category);
            parts.categories.push_back(walk.category);
            walk.panel = nullptr;
            continue;
        case ERibbonRow::TabRowButton: {
            EndCategory(walk, i);
            walk.inApplicationMenu = false;
            QToolButton* button = m_maker.MakeTabRowButton(row);
            if ((row.flags & kDefaultCommandOff) != 0)
                parts.styleMenu = button->menu();
            else
                parts.helpButton = button;
            walk.owner = button;
            tabRow.addWidget(button);
            continue;
        }
        default:
            break;
        }
        if (walk.inApplicationMenu) {
            AddApplicationMenuEntry(walk, i);
        } else if (walk.category == nullptr) {
            m_maker.AddOwnedItem(*walk.owner, row);  // an entry of a tab-row button
        } else if ((row.flags & kHiddenElement) != 0) {
            walk.hiddenElements.emplace(row.id, m_maker.MakeUndoButton(row));
            walk.category->AddHiddenElement(row.id);
        } else if (IsDefaultCategory(walk.category->GetDataId())) {
            // The default categories are made now; the others when first needed.
            AddCategoryRow(walk, row);
        } else {
            NoteCategoryRow(walk, row);
        }
    }
    EndCategory(walk, walk.table.size());
    return std::move(walk.hiddenElements);
}

void CRibbonBuilder::EndCategory(CTableWalk& walk, std::size_t endRow)
{
    CRibbonCategory* category = walk.category;
    walk.category = nullptr;
    if (category == nullptr || IsDefaultCategory(category->GetDataId())) return;
    category->MakePageLater(std::exchange(walk.elementIds, {}),
                            [bar = &m_bar, category, firstRow = walk.firstRow, endRow] {
                                CRibbonBuilder(*bar).MakePage(*category, firstRow, endRow);
                            });
}

void CRibbonBuilder::MakePage(CRibbonCategory& category, std::size_t firstRow, std::size_t endRow)
{
    QWidget* lastBefore = m_bar.window()->previousInFocusChain();
    CTableWalk walk;
    walk.table = GetRibbonTable();
    walk.category = &category;
    for (std::size_t i = firstRow; i < endRow; ++i)
        if ((walk.table[i].flags & kHiddenElement) == 0) AddCategoryRow(walk, walk.table[i]);
    NameDropDowns(category);
    MarkMenuButtons(category);
    MoveBehindPage(category, *lastBefore);
}

void CRibbonBuilder::AddCategoryRow(CTableWalk& walk, const CRibbonRow& row)
{
    if (row.kind == ERibbonRow::Panel)
        StartPanel(walk, row);
    else if ((row.flags & kSubItem) != 0)
        m_maker.AddOwnedItem(*walk.owner, row);
    else
        AddPanelElement(walk, row);
}

void CRibbonBuilder::NoteCategoryRow(CTableWalk& walk, const CRibbonRow& row)
{
    if (row.kind != ERibbonRow::Panel && (row.flags & kSubItem) == 0)
        walk.elementIds.push_back(row.id);
    m_maker.MakeCommand(row);
}

void CRibbonBuilder::StartPanel(CTableWalk& walk, const CRibbonRow& row)
{
    CRibbonCategory* category = walk.category;
    auto* panel = new CRibbonPanel(QString::fromUtf8(row.label), category);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(3, 3, 3, 1);
    walk.cursor = {new QHBoxLayout, nullptr, 0};
    panelLayout->addLayout(walk.cursor.columns, 1);
    auto* caption = new QLabel(panel->GetCaption(), panel);
    caption->setAlignment(Qt::AlignCenter);
    caption->setObjectName(QStringLiteral("panelCaption"));
    panelLayout->addWidget(caption);
    category->AddPanel(*panel);
    walk.panel = panel;
    walk.justify = (row.flags & kJustify) != 0;
    walk.group = nullptr;
    walk.labelBefore = nullptr;
}

void CRibbonBuilder::AddApplicationMenuEntry(CTableWalk& walk, std::size_t index)
{
    const CRibbonRow& row = walk.table[index];
    if ((row.flags & kSubItem) != 0) {
        m_maker.AddToMenu(walk.applicationSubMenu, row);
        return;
    }
    walk.applicationSubMenu = nullptr;
    CRibbonApplicationMenu& menu = *walk.parts->applicationMenu;
    if (row.kind == ERibbonRow::RecentFiles) {
        walk.parts->recentFileMenu = m_maker.AddRecentFileMenu(menu, row);
    } else if (row.kind == ERibbonRow::Button && HasSubItems(walk.table, index)) {
        walk.applicationSubMenu = m_maker.AddApplicationSubMenu(menu, row);
    } else {
        if ((row.flags & kBottom) != 0) menu.addSeparator();
        m_maker.AddToMenu(&menu, row);
    }
}

void CRibbonBuilder::AddPanelElement(CTableWalk& walk, const CRibbonRow& row)
{
    assert(walk.panel != nullptr);
    if ((row.flags & kInGroup) != 0) {
        QWidget* element = m_maker.MakeElement(row, walk.group);
        walk.group->layout()->addWidget(element);
        walk.labelBefore = nullptr;
        return;
    }
    QWidget* element = m_maker.MakeElement(row, walk.panel, walk.labelBefore);
    walk.labelBefore = row.kind == ERibbonRow::Label && (row.flags & kMultiLine) == 0
                           ? qobject_cast<QLabel*>(element)
                           : nullptr;
    walk.panel->AddElement(*element);
    if (row.kind == ERibbonRow::PanelSeparator)
        walk.cursor.Separate(element);
    else
        walk.cursor.Add(element, CRibbonElementMaker::IsLarge(row), walk.justify);
    if (row.kind == ERibbonRow::ButtonGroup) walk.group = element;
    if (auto* button = qobject_cast<QToolButton*>(element)) {
        walk.owner = button;
        if ((row.flags & kDefaultCommandOff) != 0) {
            button->setProperty("defaultCommandOff", true);
            if (button->menu() != nullptr) button->setPopupMode(QToolButton::InstantPopup);
        }
    }
}

void CRibbonBuilder::BuildQuickAccess(QHBoxLayout& quickAccess,
                                      const std::map<int, QWidget*>& hiddenElements,
                                      CRibbonBar::CParts& parts)
{
    for (int id : kQuickAccess) {
        const auto found = hiddenElements.find(id);
        QWidget* element =
            found != hiddenElements.end() ? found->second : m_maker.MakeQuickAccessButton(id);
        quickAccess.addWidget(element);
        parts.quickAccess.push_back(element);
    }
}
