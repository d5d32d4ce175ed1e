// What assistive technology meets in the ribbon's drop-downs that hold a panel of controls (a
// widget in the menu): the galleries' palettes (Shapes, Texture, the colour buttons' swatches),
// which hold their pictures as buttons, and the Undo and Redo lists. The platform's menu interface
// would offer such a panel as a single nameless entry to press; a panel menu is offered instead as
// a popup whose children are, in menu order, the panels themselves (named as their widgets are,
// their own controls below them) and the menu's other entries ("More Colors...", "No Color"), each
// named by its text, pressed or toggled as a click does.
//
// A button with a drop-down (a gallery, Align, Mirror, Style, and the split buttons such as Paste,
// Undo and Help, whose arrow opens it) is read as a menu button whose one child is its drop-down.
// Its "show menu" action opens the drop-down below it and returns at once, as its key tip does;
// its "press", offered first, does what a click does and returns at once as well: it opens the
// drop-down of a button that opens on the press, sending nothing, and presses the face of a split
// button. (The platform's interface does nothing with "show menu" for a button that opens on the
// press, runs a split button's drop-down until it closes, holding up the screen reader meanwhile,
// and offers no "press" for either kind.)
//
// The application button, which opens its menu itself on its click, is such a menu button too,
// with the application menu as its child. The entries of a menu of commands (the application menu
// and its lists: Import, Print, Maintenance, Recent Documents) are named by their texts, with the
// list an entry opens as its child; "press" does what a click does and returns at once: an entry
// that sends a command closes the menus it stands in and is triggered after the press has
// returned (what it starts may open a modal dialog), the face of a split entry (Print) sends its
// command (ribbonapplicationmenu.h), and any other entry with a list opens the list, which its
// "show menu" does on every such entry. Separators and headings are read as Qt reads them. The
// entries of a panel menu that are no panel are pressed in the same way. (Qt's own interface of a
// menu entry triggers it with its menu left open, holding up the screen reader until what the
// entry starts is done, and offers a list's entry "show menu" only.)
//
// A box that takes typing (its field a CRibbonEdit, ribbonedit.h: an edit box, a spin box) is read
// as a line edit is, with the text its field shows, a spin box also through its value interface;
// an edit through its editable-text interface, or a spin box's value given, is an entry the user
// gives the box, sent to its command at once, as assistive technology has no Enter to confirm it
// with.
//
// MarkPanelMenu, MarkCommandMenu, MarkMenuButton, MarkMenuOpener and MarkSpinBox mark a menu, a
// button or a spin box at any time after it is made (an interface Qt made for it or its entries
// before is dropped); the
// interfaces come from a factory that InstallRibbonAccessibility installs once for the program's
// life (it keeps no state; a second call does nothing). User-interface thread only.
#pragma once

class QAbstractSpinBox;
class QMenu;
class QToolButton;

void InstallRibbonAccessibility();
void MarkPanelMenu(QMenu& menu);
void MarkCommandMenu(QMenu& menu);
void MarkMenuButton(QToolButton& button);
// A button without a menu of its own that opens menu itself on its click.
void MarkMenuOpener(QToolButton& button, QMenu& menu);
// A spin box whose field is a CRibbonEdit.
void MarkSpinBox(QAbstractSpinBox& spin);
