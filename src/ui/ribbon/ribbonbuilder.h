// CRibbonBuilder: makes a ribbon bar (ribbonbar.h) from the ribbon table (ribbontable.h) by walking
// the table and placing what each row asks for, which CRibbonElementMaker (ribbonelementmaker.h)
// makes: the application menu's entries, the buttons of the tab row, the categories with the
// panels and elements of their pages, and the elements that stand on no panel (the quick access
// bar's), laid out in the bar's rows: the application button and the quick access bar, the tab
// row with the context captions above it, the stack of pages.
//
// Contract: a builder is a short-lived view of one bar and keeps nothing of its own. The bar makes
// one for its construction (Build), which gives the bar its parts (CRibbonBar::CParts) and, through
// the maker, every command of the table. The page of a default category is made then; every other
// category is given what makes its page later (CRibbonCategory::MakePageLater), a builder of its
// own, and what that makes is what Build would have made at start. Everything made is owned by the
// bar's widgets. What a builder connects outlives it, so no connection refers to the builder, only
// to the bar.
#pragma once

#include "ui/ribbon/ribbonbar.h"
#include "ui/ribbon/ribbonelementmaker.h"
#include "ui/ribbon/ribbontable.h"

#include <cstddef>
#include <map>

class CRibbonCategory;
class QHBoxLayout;
class QVBoxLayout;
class QWidget;

class CRibbonBuilder final
{
  public:
    explicit CRibbonBuilder(CRibbonBar& bar) : m_bar(bar), m_maker(bar) {}

    // Builds the bar in steps: the row of the application button and the quick access bar, the
    // row of tabs above the category pages, the table's categories, panels and menus, and last
    // the quick access buttons, which reuse the Undo and Redo buttons the table made. Answers the
    // parts made, for the bar to keep.
    [[nodiscard]] CRibbonBar::CParts Build();

  private:
    // The state of the walk through the table (ribbonbuilder.cpp).
    struct CTableWalk;

    // The layout the quick access buttons go in.
    QHBoxLayout* BuildTopRow(QVBoxLayout& layout, CRibbonBar::CParts& parts);
    // The row of tabs, which the Style and Help buttons close.
    QHBoxLayout* BuildTabRow(QVBoxLayout& layout, CRibbonBar::CParts& parts);
    // Walks the table: makes every command, the application menu, the tab-row buttons and the
    // elements that stand on no panel, and the categories with the rows of their panels; returns
    // those elements (Undo and Redo) by command id.
    std::map<int, QWidget*> BuildFromTable(QHBoxLayout& tabRow, CRibbonBar::CParts& parts);
    // The end of a category's rows (endRow: the first row after them): a page not made now is
    // given what makes it later.
    void EndCategory(CTableWalk& walk, std::size_t endRow);
    // Makes the page of category from the table's rows firstRow to endRow, after the bar was made.
    void MakePage(CRibbonCategory& category, std::size_t firstRow, std::size_t endRow);
    // A row of a category's page: a panel, an element or an entry of the element's drop-down.
    void AddCategoryRow(CTableWalk& walk, const CRibbonRow& row);
    // A row of a page made later: its command now, and the id its element will be filed under.
    void NoteCategoryRow(CTableWalk& walk, const CRibbonRow& row);
    void StartPanel(CTableWalk& walk, const CRibbonRow& row);
    void AddApplicationMenuEntry(CTableWalk& walk, std::size_t index);
    void AddPanelElement(CTableWalk& walk, const CRibbonRow& row);
    void BuildQuickAccess(QHBoxLayout& quickAccess, const std::map<int, QWidget*>& hiddenElements,
                          CRibbonBar::CParts& parts);

    CRibbonBar& m_bar;
    CRibbonElementMaker m_maker;
};
