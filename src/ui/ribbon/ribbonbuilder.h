// CRibbonBuilder: makes a ribbon bar (ribbonbar.h) from the ribbon table (ribbontable.h). Every
// kind of element, drop-down entry and menu entry a row of the table can ask for is made here, and
// so is the walk of the table that places them: the application menu, the buttons of the tab row,
// the categories with their panels, and the elements that stand on no panel (the quick access
// bar's). A new kind of element is a row kind of the table, its case in MakeElement and its Make
// function here.
//
// Contract: a builder is a short-lived view of one bar and keeps nothing of its own; the bar makes
// one for its construction (Build) and one for each page it makes later (BuildCategory), and what
// the second makes is what the first would have made at start. Everything made is owned by the
// bar's widgets. Each element is filed with the bar under its command id (FindElements), and each
// command id of the table gets one QAction of the bar (GetCommand), all of them made while the
// table is walked at start, never for a page made later. Elements follow their command's enabled
// and checked state and send it through the bar's gate (CRibbonBar::Send, SendLater). What a
// builder connects outlives it, so no connection refers to the builder, only to the bar.
#pragma once

#include "ui/ribbon/ribbontable.h"

#include <cstddef>
#include <map>

class CRibbonBar;
class CRibbonCategory;
class CRibbonEdit;
class QAction;
class QHBoxLayout;
class QLabel;
class QMenu;
class QObject;
class QToolButton;
class QVBoxLayout;
class QWidget;

class CRibbonBuilder final
{
  public:
    explicit CRibbonBuilder(CRibbonBar& bar);

    // Builds the bar in steps: the row of the application button and the quick access bar, the
    // row of tabs above the category pages, the table's categories, panels and menus, and last
    // the quick access buttons, which reuse the Undo and Redo buttons the table made.
    void Build();
    // Makes the page of the category with that data id, when it is not made yet.
    void BuildCategory(int dataId);

  private:
    // The state of the walk through the table while the bar is built (ribbonbuilder.cpp).
    struct CTableWalk;
    // A field with its label before it, and the command the field sends (null: none).
    struct CLabelledElement
    {
        QWidget* element;
        QAction* command;
    };

    void BuildApplicationButton();
    // The layout the quick access buttons go in.
    QHBoxLayout* BuildTopRow(QVBoxLayout& layout);
    // The row of tabs, which the Style and Help buttons close.
    QHBoxLayout* BuildTabRow(QVBoxLayout& layout);
    // Walks the table: makes every command, the application menu, the tab-row buttons and the
    // elements that stand on no panel, and the categories with the rows of their panels; returns
    // those elements (Undo and Redo) by command id.
    std::map<int, QWidget*> BuildFromTable(QHBoxLayout& tabRow);
    // A row of a category's page: a panel, an element or an entry of the element's drop-down.
    void AddCategoryRow(CTableWalk& walk, const CRibbonRow& row);
    // A row of a page made later: its command now, and the id its element will be filed under.
    void NoteCategoryRow(CRibbonCategory& category, const CRibbonRow& row);
    void StartPanel(CTableWalk& walk, const CRibbonRow& row);
    QToolButton* MakeTabRowButton(const CRibbonRow& row);
    void AddApplicationMenuEntry(CTableWalk& walk, std::size_t index);
    // An entry of the drop-down (or the split button's menu) of the element before it.
    void AddOwnedItem(QToolButton& owner, const CRibbonRow& row);
    QWidget* MakeHiddenElement(CRibbonCategory& category, const CRibbonRow& row);
    void AddPanelElement(CTableWalk& walk, const CRibbonRow& row);
    void BuildQuickAccess(QHBoxLayout& quickAccess, const std::map<int, QWidget*>& hiddenElements);

    QAction* MakeCommand(const CRibbonRow& row);
    // labelBefore: a label element standing just before this one, which names a field that has
    // no label of its own.
    QWidget* MakeElement(const CRibbonRow& row, QWidget* parent, QLabel* labelBefore = nullptr);
    // Marks the element as the row's and has it follow the row's command (null: none), which it
    // answers.
    QAction* AttachCommand(QWidget& element, const CRibbonRow& row);
    CLabelledElement MakeLabelled(const CRibbonRow& row, QWidget* field, QWidget* parent,
                                  QLabel* labelBefore);
    QWidget* MakeColorButton(const CRibbonRow& row, QWidget* parent);
    // A check box or a radio button.
    QWidget* MakeToggle(const CRibbonRow& row, QWidget* parent);
    // A box's field that takes typing, its typing told to the bar (CRibbonBar::BoxTyped).
    [[nodiscard]] CRibbonEdit* MakeTypingField() const;
    // An edit box, or a spin box for a row marked so.
    QWidget* MakeEditField(const CRibbonRow& row, QWidget* parent, QLabel* labelBefore);
    // A combo box: of items, of layers or of fonts.
    QWidget* MakeComboField(const CRibbonRow& row, QWidget* parent, QLabel* labelBefore);
    QWidget* MakeSlider(const CRibbonRow& row, QWidget* parent, QLabel* labelBefore);
    QToolButton* MakeButton(const CRibbonRow& row, QWidget* parent);
    void AddSubItem(QToolButton* owner, const CRibbonRow& row);
    void AddToMenu(QMenu* menu, const CRibbonRow& row);
    void BuildGallery(QToolButton* button, const CRibbonRow& row);
    void BuildColorMenu(QToolButton* button, const CRibbonRow& row);
    // Gives an element (a widget or a menu entry) the properties of its row; a widget is filed
    // under its command id.
    void MarkElement(QObject& element, const CRibbonRow& row);

    CRibbonBar& m_bar;
};
