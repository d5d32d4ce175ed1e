// CRibbonBar: the main window's ribbon: the application button and its menu, the quick access bar
// (Undo, Redo, Save), the row of category tabs with the Style and Help buttons at its right, and
// one page of panels per category. It is built once from the ribbon table (ribbontable.h) by
// CRibbonBuilder (ribbonbuilder.h), whose element maker makes every element; the bar holds what it
// is at run time: the road of its commands to the window's gate, the categories shown, the
// elements found.
//
// Commands: every command id of the table has one QAction (GetCommand), shared by every element
// that carries the id, so that each copy sends the same command and shows the same enabled and
// checked state. Actions start disabled; whoever handles a command enables it. An action's
// tooltip is the command's text (ribboncommandtexts.h). Every box that takes typing (an edit box,
// a spin box, a list that takes typing, the font box) follows one rule (ribbonedit.h): it sends
// its command when the user gives it a value (Enter, an item picked, a spin box's step, leaving it
// after typing, an edit by assistive technology, applied at once, any other command of the window
// about to run) and never goes on showing a value that is not in force; a list sends its command
// when an item is picked; the handler reads the box's text, number or item.
//
// Categories are only shown and hidden after the bar is built, by their data ids
// (ShowCategories); context categories carry a caption that is drawn in green above their tabs.
// At start the default categories are shown and "Edit" is active.
//
// Building (ribbonbuilder.h): the bar is made with every command, the application menu, the tab
// row, the quick access bar and the pages of the default categories. The page of any other category
// (an editor's, the 3D view's) is made the first time it is shown, its panels are asked for, or an
// element of one of its commands is looked up (FindElements and what stands on it), so that a
// window that never opens an editor never pays for the editors' pages; what is made then is
// what the bar would have made at start, found in the same order. The default categories hold
// the tallest page, so the row of pages keeps its height as other pages are made. The builder
// gives the bar what it makes through a few named operations (its parts, AddCommand, FileElement),
// and a category the page the builder makes for it (AddPanel, AddHiddenElement), now or later
// (MakePageLater): the bar knows what it holds, not how it is made.
//
// Keyboard and assistive access: an element sends its command after the press that asked for it
// has returned (a queued call), so a command that opens a modal dialog never holds up the press
// of assistive technology, and every element press behaves alike. The one exception is the
// Undo and Redo buttons, whose step count lives only during their click; they open no dialog.
// A command's key shortcut sends it at once, through the same gate as its elements (Send). While
// a question (a modal dialog or message) stands over the window, no command is sent (Send), and
// the row of category tabs keeps its tab (CWindowTabBar): Qt keeps the mouse and the keys from
// the window, and the bar refuses what assistive technology presses beneath it.
// The application button takes the keyboard focus and opens its menu on a click, Enter or
// Space, Alt+F, its key tip and its accessible press and "show menu", without waiting for the menu
// to close; the menu's Print entry is split as the ribbon's split buttons are
// (ribbonapplicationmenu.h), and every entry of the menu and its lists is pressed by assistive
// technology as a click does (ribbonaccessible.h). Key
// tips show with Alt (ribbonkeytips.h). A gallery's palette (the Shapes and Texture pictures, a
// colour button's swatches) is walked with the arrow keys and picked with Enter
// (ribbonpalette.h). The accessible "show menu" of every button with a drop-down opens it without
// waiting, and its "press" does what a click does (ribbonaccessible.h). Every control
// carries a name for assistive technology: its label's text (the label is its buddy), else the
// label standing before it, else its command's tooltip title.
#pragma once

#include "ui/ribbon/ribbonapplicationmenu.h"
#include "ui/ribbon/ribbontable.h"

#include <QColor>
#include <QFrame>
#include <QPointer>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <map>
#include <span>
#include <vector>

class CRibbonKeyTips;
class CRibbonLayerComboBox;
class CRibbonUndoButton;
class QAction;
class QMenu;
class QStackedWidget;
class QTabBar;
class QToolButton;

// A panel of a category: a caption under a row of element columns.
class CRibbonPanel final : public QFrame
{
    Q_OBJECT

  public:
    CRibbonPanel(const QString& caption, QWidget* parent);

    [[nodiscard]] const QString& GetCaption() const { return m_caption; }
    // The panel's elements, in order (drop-down entries are in the elements' menus).
    [[nodiscard]] const std::vector<QWidget*>& GetElements() const { return m_elements; }
    // An element after those the panel holds, laid out by its maker.
    void AddElement(QWidget& element) { m_elements.push_back(&element); }

  private:
    QString m_caption;
    std::vector<QWidget*> m_elements;
};

// A category (a tab's page).
class CRibbonCategory final : public QWidget
{
    Q_OBJECT

  public:
    CRibbonCategory(const CRibbonRow& row, QWidget* parent);

    [[nodiscard]] const QString& GetName() const { return m_name; }
    [[nodiscard]] int GetDataId() const { return m_dataId; }
    // 0 for a category without context.
    [[nodiscard]] int GetContextId() const { return m_contextId; }
    [[nodiscard]] const QString& GetContextCaption() const { return m_contextCaption; }
    // Makes the page first when it is not made yet (see CRibbonBar).
    [[nodiscard]] const std::vector<CRibbonPanel*>& GetPanels() const;
    // The command ids of the elements that stand on no panel (shown in the quick access bar).
    [[nodiscard]] const std::vector<int>& GetHiddenElements() const { return m_hiddenElements; }

    // --- The page, made at start or later (ribbonbuilder.h) ---------------------------------
    // A panel after those of the page.
    void AddPanel(CRibbonPanel& panel);
    // The command id of an element of the category that stands on no panel.
    void AddHiddenElement(int id) { m_hiddenElements.push_back(id); }
    // The page is made by make the first time it is needed (MakePage), not now; its elements
    // will carry the command ids listed (in any order, repeats allowed).
    void MakePageLater(std::vector<int> elementIds, std::function<void()> make);
    // Makes the page now when it is still to be made.
    void MakePage() const;
    // Whether the page is still to be made and an element of it will carry command id.
    [[nodiscard]] bool WillHold(int id) const;

  private:
    QString m_name;
    int m_dataId;
    int m_contextId;
    QString m_contextCaption;
    std::vector<CRibbonPanel*> m_panels;
    std::vector<int> m_hiddenElements;
    // What makes the page while it is still to be made (empty once it is made, or made at start),
    // and the command ids of its elements to be (sorted). Mutable: asking for the page makes it.
    mutable std::function<void()> m_makePage;
    std::vector<int> m_elementIds;
};

class CRibbonBar final : public QWidget
{
    Q_OBJECT

  public:
    // The colour of the context captions.
    static inline const QColor kContextColor = QColor(0x4C, 0xA8, 0x4C);

    // The widgets the builder makes around the pages and the categories, given to the bar once,
    // when it is made.
    struct CParts
    {
        QToolButton* applicationButton = nullptr;
        CRibbonApplicationMenu* applicationMenu = nullptr;
        QMenu* recentFileMenu = nullptr;
        // The drop-down of the Style button, and the Help button, at the right of the tab row.
        QMenu* styleMenu = nullptr;
        QToolButton* helpButton = nullptr;
        QTabBar* tabs = nullptr;
        // The strip above the tabs where the context captions are drawn.
        QWidget* contextStrip = nullptr;
        // The stack of the categories' pages.
        QStackedWidget* pages = nullptr;
        // Every category, in the order of the table, each on the stack of pages.
        std::vector<CRibbonCategory*> categories;
        // The quick access bar's buttons, in order.
        std::vector<QWidget*> quickAccess;
    };

    explicit CRibbonBar(QWidget* parent = nullptr);

    // Sends command (a command of a ribbon's table) through the gate of the ribbon's window
    // (commandgate.h): unless a question holds the window, a box's typed text is applied first
    // (given up for Cancel) and the command runs; else it does not run, and its elements show its
    // state again (a check box that ticked itself on the press). Every element, menu entry, key
    // tip, key shortcut and button of the bar sends its command through here or SendLater, so
    // every road a press comes by meets the same gate. Answers whether the command was taken.
    static bool Send(QAction* command);
    // Sends command after the press that asked for it has returned (a queued call): a command may
    // open a modal dialog, whose own event loop must not hold up the press. Whether a question
    // holds the window is asked when the command is sent, not when it was pressed. choose (when
    // given) runs just before the command, and only when it runs: it keeps what the press picked
    // (a gallery's picture, a colour) for the command to read.
    static void SendLater(QAction* command, std::function<void()> choose = {});

    // The action of a command id of the table (null for an id the table does not hold).
    [[nodiscard]] QAction* GetCommand(int id) const;
    [[nodiscard]] const std::map<int, QAction*>& GetCommands() const { return m_commands; }

    // Every category, in the order they were made.
    [[nodiscard]] const std::vector<CRibbonCategory*>& GetCategories() const
    {
        return m_parts.categories;
    }
    [[nodiscard]] CRibbonCategory* FindCategoryByData(int dataId) const;
    // The data ids of the categories whose context ids are listed; an id no category carries
    // contributes nothing.
    [[nodiscard]] std::vector<int> ContextIdsToDataIds(std::span<const int> contextIds) const;
    // Shows exactly the categories whose data ids are listed, in the order they were made, and
    // activates the one with activeId unless the ribbon is minimised.
    void ShowCategories(std::span<const int> dataIds, int activeId);
    void ShowDefaultCategories();
    // The shown categories, left to right, and the active one (null: none).
    [[nodiscard]] std::vector<CRibbonCategory*> GetVisibleCategories() const;
    [[nodiscard]] CRibbonCategory* GetActiveCategory() const;
    void SetMinimized(bool minimized);
    [[nodiscard]] bool IsMinimized() const { return m_minimized; }

    // The application menu, its recent-documents list (filled by the main window), and the
    // drop-down of the Style button (the main window lists the looks).
    [[nodiscard]] QMenu* GetApplicationMenu() const { return m_parts.applicationMenu; }
    [[nodiscard]] QToolButton* GetApplicationButton() const { return m_parts.applicationButton; }
    [[nodiscard]] QMenu* GetRecentFileMenu() const { return m_parts.recentFileMenu; }
    [[nodiscard]] QMenu* GetStyleMenu() const { return m_parts.styleMenu; }
    // Opens the application menu below its button and returns at once; with key tips the menu
    // shows the tips of its entries.
    void OpenApplicationMenu(bool withKeyTips);
    [[nodiscard]] CRibbonKeyTips& GetKeyTips() const { return *m_keyTips; }
    [[nodiscard]] QToolButton* GetHelpButton() const { return m_parts.helpButton; }
    // The quick access bar's buttons, in order.
    [[nodiscard]] const std::vector<QWidget*>& GetQuickAccessElements() const
    {
        return m_parts.quickAccess;
    }
    [[nodiscard]] CRibbonUndoButton* GetUndoButton(bool undo) const;
    // The largest action number picked among the buttons with this id (kUndo or kRedo), 0 for
    // any other id.
    [[nodiscard]] int GetUndoRedoActionCount(int id) const;

    // Every element made for a command id, on panels, in menus and in the quick access bar, in
    // the order of the table (the quick access bar last); the pages that hold one and are not
    // made yet are made first. The elements are filed by id as they are made, so a lookup never
    // walks the bar's widgets (editors look up their boxes on every document change).
    [[nodiscard]] std::vector<QWidget*> FindElements(int id) const;
    // The control of a kind in an element: the element itself, else the first of its descendants
    // of that kind (null: none). A labelled box is an element holding its label and its field.
    [[nodiscard]] static QWidget* FindControlIn(QWidget& element, const QMetaObject& kind);
    // The control of kind T of the first element made for a command id that holds one (null:
    // none).
    template <class T>
    [[nodiscard]] T* FindControl(int id) const
    {
        return qobject_cast<T*>(FindControl(id, T::staticMetaObject, nullptr));
    }
    // The same among the elements in the category with a data id, of which only that category's
    // page is made; for a data id no category carries, among all elements of the id.
    template <class T>
    [[nodiscard]] T* FindInCategory(int categoryDataId, int id) const
    {
        return qobject_cast<T*>(
            FindControl(id, T::staticMetaObject, FindCategoryByData(categoryDataId)));
    }
    // Shows or hides every element of a command id, also those of pages not made yet, which
    // take the state when they are made: a command's elements can take turns (the 3D view's
    // Start and Stop) without their page being made for it.
    void SetElementsVisible(int id, bool visible);
    // The first layer combo box of a command id (null: none).
    [[nodiscard]] CRibbonLayerComboBox* GetLayerComboBox(int id) const;
    // The icon last picked in a gallery (-1: none); reading it clears it.
    int TakeGallerySelection(int id);
    // Keeps the icon picked in the gallery of command id for its command to take.
    void SetGallerySelection(int id, int icon) { m_gallerySelection[id] = icon; }

    // --- What the builder gives the bar (ribbonbuilder.h) -----------------------------------
    // The action of a command id of the table, made while the bar is made (a page made later
    // adds none): its elements share it, and its shortcut works while the window is active.
    void AddCommand(int id, QAction& command);
    // Files an element under its command id, in the order of its row in the table (order).
    void FileElement(QWidget& element, int id, std::size_t order);

  signals:
    // The user activated another category.
    void CategoryActivated(int dataId);
    // The user changed the text of a box by typing (a value not given yet): the states of the
    // commands that hang on what a box shows are to be asked again.
    void BoxTyped();

  private:
    friend class CRibbonKeyTips;

    // Runs choose (when given) and command through the gate of the window of command's ribbon;
    // a command held back has its elements show its state again. Answers whether it ran.
    static bool PassGate(QAction* command, const std::function<void()>& choose);

    // Shows the page of the tab the user activated, making it first when it is not made yet.
    void ShowTab(int tab);
    void RefreshTabs(int activeId);
    // The category a tab of the row stands for.
    [[nodiscard]] CRibbonCategory* CategoryOfTab(int tab) const;
    // The elements filed under a command id so far, in FindElements' order; makes no page.
    [[nodiscard]] std::vector<QWidget*> FiledElements(int id) const;
    // FindControl of a kind, among the elements inside category (null: all of them).
    [[nodiscard]] QWidget* FindControl(int id, const QMetaObject& kind,
                                       const CRibbonCategory* category) const;

    // An element filed under its command id, with the place of its row in the table.
    struct CFiledElement
    {
        std::size_t order;
        QPointer<QWidget> element;
    };

    std::map<int, QAction*> m_commands;
    // Set once the bar is made: a page made later makes no command of its own.
    bool m_commandsMade = false;
    // The elements by command id, in the order of their rows in the table (those of the quick
    // access bar last). An element deleted before the bar (none is today) drops out. Mutable, as
    // is the gallery selection: a lookup on the bar may make the page that holds the element.
    mutable std::map<int, std::vector<CFiledElement>> m_elements;
    mutable std::map<int, int> m_gallerySelection;
    // Whether the elements of a command id show, for the ids SetElementsVisible was given; an
    // element filed later takes its id's state.
    std::map<int, bool> m_elementsVisible;
    std::vector<int> m_visibleIds;
    CParts m_parts;
    CRibbonKeyTips* m_keyTips = nullptr;
    bool m_minimized = false;
};
