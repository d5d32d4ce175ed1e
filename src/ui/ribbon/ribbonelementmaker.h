// CRibbonElementMaker: makes what a row of the ribbon table (ribbontable.h) asks for, for the table
// walk of CRibbonBuilder (ribbonbuilder.h), which places it: every kind of panel element, the
// entries of an element's drop-down and of the application menu, the buttons of the tab row and
// of the quick access bar, the application button, and each row's command. A new kind of element
// is a row kind of the table, its case in MakeElement and its Make function here.
//
// Contract: a maker is a short-lived view of one bar (ribbonbar.h) and keeps nothing of its own.
// Everything made is owned by the parent given or by the bar. Each element is filed with the bar
// under its command id (CRibbonBar::FileElement), in the order of its row in the table; each
// command id gets one QAction of the bar (MakeCommand), made the first time a row of the id is
// made and given to the bar then (CRibbonBar::AddCommand). Elements follow their command's enabled
// and checked state and send it through the bar's gate (CRibbonBar::Send, SendLater). What a maker
// connects outlives it, so no connection refers to the maker, only to the bar.
#pragma once

#include "ui/ribbon/ribbontable.h"

class CRibbonApplicationMenu;
class CRibbonBar;
class CRibbonEdit;
class QAction;
class QLabel;
class QMenu;
class QObject;
class QToolButton;
class QWidget;

class CRibbonElementMaker final
{
  public:
    // The application button and the menu it opens.
    struct CApplication
    {
        QToolButton* button;
        CRibbonApplicationMenu* menu;
    };

    explicit CRibbonElementMaker(CRibbonBar& bar) : m_bar(bar) {}

    // Whether the element of a row stands large, in a column of its own, rather than as one of
    // the small elements a column of a panel stacks.
    [[nodiscard]] static bool IsLarge(const CRibbonRow& row);

    // The command of a row: the bar's action for its id, made now when the bar has none yet;
    // null for a row that sends none (a label, a separator, a heading, a panel or a group).
    QAction* MakeCommand(const CRibbonRow& row);

    // --- The frame around the pages -------------------------------------------------------------
    // The application button, which opens its menu on every kind of press.
    [[nodiscard]] CApplication MakeApplicationButton();
    // A button of the tab row: the Style button, which opens its drop-down (the looks, listed by
    // the main window), or the Help button, split into its command and its drop-down.
    [[nodiscard]] QToolButton* MakeTabRowButton(const CRibbonRow& row);
    // The quick access bar's Undo or Redo button, which stands on no panel.
    [[nodiscard]] QToolButton* MakeUndoButton(const CRibbonRow& row);
    // A button of the quick access bar for a command with no element of its own there (Save).
    [[nodiscard]] QToolButton* MakeQuickAccessButton(int id);

    // --- Menus ------------------------------------------------------------------------------
    // An entry of menu: a separator, a heading, or an entry that sends the row's command.
    void AddToMenu(QMenu* menu, const CRibbonRow& row);
    // The application menu's list of recent documents (filled by the main window).
    QMenu* AddRecentFileMenu(CRibbonApplicationMenu& menu, const CRibbonRow& row);
    // An entry of the application menu that opens a list (the rows after it); an entry that keeps
    // a command of its own (Print) is split, its face sending the command.
    QMenu* AddApplicationSubMenu(CRibbonApplicationMenu& menu, const CRibbonRow& row);
    // An entry of the drop-down (or the split button's menu) of owner, the element before it.
    void AddOwnedItem(QToolButton& owner, const CRibbonRow& row);

    // --- Panel elements ---------------------------------------------------------------------
    // labelBefore: a label element standing just before this one, which names a field that has
    // no label of its own.
    QWidget* MakeElement(const CRibbonRow& row, QWidget* parent, QLabel* labelBefore = nullptr);

  private:
    // A field with its label before it, and the command the field sends (null: none).
    struct CLabelledElement
    {
        QWidget* element;
        QAction* command;
    };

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
    void BuildGallery(QToolButton* button, const CRibbonRow& row);
    void BuildColorMenu(QToolButton* button, const CRibbonRow& row);
    // Gives an element (a widget or a menu entry) the properties of its row; a widget is filed
    // under its command id.
    void MarkElement(QObject& element, const CRibbonRow& row);

    CRibbonBar& m_bar;
};
