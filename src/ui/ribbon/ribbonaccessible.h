// What assistive technology meets in the ribbon's palette menus: the drop-downs of the galleries
// (Shapes, Texture) and of the colour buttons, which hold their pictures or swatches as buttons on
// one panel. The platform's menu interface would offer that panel as a single nameless entry to
// press; a palette menu is offered instead as a popup whose children are, in menu order, the
// panel's own controls (each picture or swatch a named button) and the menu's other entries
// ("More Colors...", "No Color"), each named by its text, pressed or toggled as a click does.
//
// MarkPaletteMenu marks a menu (before its entries are added or after, alike); the interfaces
// come from a factory that InstallRibbonAccessibility installs once for the program's life (it
// keeps no state; a second call does nothing). User-interface thread only.
#pragma once

class QMenu;

void InstallRibbonAccessibility();
void MarkPaletteMenu(QMenu& menu);
