// The content of the main window's ribbon as one table: the application menu, every category
// (tab) with its data id, its panels and their elements, in the order the ribbon shows them. The
// ribbon bar (ribbonbar.h) is built from this table alone, so a new command is one more row.
//
// Contract:
// - The table is a flat list read top to bottom. A Category row opens a category; a Panel row
//   opens a panel of the current category; element rows belong to the current panel. An element
//   row with kSubItem is an entry of the drop-down of the nearest element above it without
//   kSubItem (a button, a colour button or the tab-row buttons); kInGroup marks the members of
//   the button group above.
// - Category ids are the data ids by which the rest of the program shows and hides categories
//   (RIBBON_TAB); each names exactly one category. A context category also carries a context id
//   and a caption drawn above its tab. Data id 1 is the application menu.
// - Labels: the text after the first "\n" is the element's key tip; an "&" in a category name is
//   shown as it is, in menu labels it marks the mnemonic. A split entry of the application menu
//   may carry a second key tip for its arrow (menuKeyTip), which opens its list.
// - Image indices refer to the category's small and large image strips; -1 is none.
#pragma once

#include <span>

enum class ERibbonRow : unsigned char
{
    ApplicationMenu,  // id 1: the application menu; its rows follow
    Category,         // id: data id; label: name; value: context id (0: none); caption
    Panel,            // label: caption (may be empty); smallImage: collapsed icon
    TabRowButton,     // a button on the right of the tab row; its sub-items follow
    Button,
    UndoButton,
    RedoButton,
    Label,
    PanelSeparator,
    MenuSeparator,
    MenuCaption,  // a heading inside a drop-down
    CheckBox,
    Radio,
    Edit,  // with kSpin: minimum, maximum, value; with kSpin or kInitialText value is the text
    Combo,
    LayerCombo,
    FontCombo,
    Slider,  // minimum, maximum, value (the position), width
    ColorButton,
    Gallery,
    ButtonGroup,
    RecentFiles,  // the application menu's recent documents, width
};

// The item lists that combo boxes are filled with when they are made.
enum class ERibbonItems : unsigned char
{
    None,
    PointSizes,    // "72" to "216" in steps of 18, data 0
    PolygonSides,  // "3" to "12", data = the number
    LineCount,     // "3" to "15", data = the number
    LineEnds,      // "Flat" 0, "Curve" 1, "Arrow" 2
    Origins,       // "Center", "Lower Left", ... with their string numbers as data
    ShapeIcons,    // the two groups of the shapes gallery
    TextureIcons,  // the texture gallery
};

namespace RIBBON_FLAG {
inline constexpr unsigned kSubItem = 1u << 0;
inline constexpr unsigned kDefaultCommandOff = 1u << 1;  // a click anywhere opens the drop-down
inline constexpr unsigned kAlwaysLarge = 1u << 2;
inline constexpr unsigned kCompact = 1u << 3;
inline constexpr unsigned kJustify = 1u << 4;          // panel: columns of one width
inline constexpr unsigned kHiddenElement = 1u << 5;    // on no panel (quick access only)
inline constexpr unsigned kHasEdit = 1u << 6;          // combo box with an edit field
inline constexpr unsigned kShowDescription = 1u << 7;  // menu entry with its description
inline constexpr unsigned kInGroup = 1u << 8;
inline constexpr unsigned kSpin = 1u << 9;
inline constexpr unsigned kMultiLine = 1u << 10;
inline constexpr unsigned kBottom = 1u << 12;       // application menu: the bottom button
inline constexpr unsigned kIconsInList = 1u << 13;  // layer combo: icons in its list
inline constexpr unsigned kInitialText = 1u << 14;  // edit box: value is its first text
// edit box with kSpin: a number with one decimal in the user's locale (comma or point)
inline constexpr unsigned kDecimal = 1u << 15;
}  // namespace RIBBON_FLAG

struct CRibbonRow
{
    ERibbonRow kind = ERibbonRow::Button;
    int id = 0;  // command id, or the data id of a category; 0 or -1: none
    const char* label = "";
    int smallImage = -1;
    int largeImage = -1;
    unsigned flags = 0;
    int width = 0;  // pixels; 0: the element's own width
    int minimum = 0;
    int maximum = 0;
    int value = 0;
    ERibbonItems items = ERibbonItems::None;
    const char* caption = "";     // context caption of a context category
    unsigned color = 0;           // initial colour (0x00BBGGRR) of a colour button; see kNoColor
    const char* menuKeyTip = "";  // key tip of a split entry's arrow; empty: none
    // What assistive technology calls the element where its caption would not tell it from
    // another element of its category; empty: its caption (or the label before it, or its
    // command's title).
    const char* name = "";
};

// A colour button without a colour.
inline constexpr unsigned kNoColor = 0xFFFFFFFFu;

// The data ids of the categories.
namespace RIBBON_TAB {
inline constexpr int kApplicationMenu = 1;
inline constexpr int kEdit = 2;
inline constexpr int kInsert = 3;
inline constexpr int kView = 4;
inline constexpr int kCombinations = 5;
inline constexpr int kAdvanced = 6;
inline constexpr int kToolPathMachine = 7;
inline constexpr int kTraceImage = 8;
inline constexpr int k3DDisplay = 13;
inline constexpr int k3DToolPath = 14;
}  // namespace RIBBON_TAB

// Every row, in order.
[[nodiscard]] std::span<const CRibbonRow> GetRibbonTable();

// The default categories (shown at start and whenever no editor asks for others), in the order
// the design view keeps them, and the one activated among them.
[[nodiscard]] std::span<const int> GetDefaultTabIds();
inline constexpr int kDefaultActiveTab = RIBBON_TAB::kEdit;
