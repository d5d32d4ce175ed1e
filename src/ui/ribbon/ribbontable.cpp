#include "ui/ribbon/ribbontable.h"

#include <array>
#include <vector>

namespace {

using namespace RIBBON_FLAG;
using Rows = std::vector<CRibbonRow>;

// Row makers, so that each line of the table below reads like the ribbon it describes.
CRibbonRow Category(const char* name, int dataId)
{
    return {.kind = ERibbonRow::Category, .id = dataId, .label = name};
}
// A context category: its caption is drawn in green above its tab.
CRibbonRow Context(const char* name, int dataId, int contextId, const char* caption)
{
    return {.kind = ERibbonRow::Category,
            .id = dataId,
            .label = name,
            .value = contextId,
            .caption = caption};
}
CRibbonRow Panel(const char* caption, int icon, unsigned flags = 0)
{
    return {.kind = ERibbonRow::Panel, .label = caption, .smallImage = icon, .flags = flags};
}
CRibbonRow Button(int id, const char* label, int small, int large, unsigned flags = 0)
{
    return {.kind = ERibbonRow::Button,
            .id = id,
            .label = label,
            .smallImage = small,
            .largeImage = large,
            .flags = flags};
}
CRibbonRow Sub(int id, const char* label, int small, int large, unsigned flags = 0)
{
    return Button(id, label, small, large, flags | kSubItem);
}
CRibbonRow Large(int id, const char* label, int image)
{
    return Button(id, label, image, image, kAlwaysLarge);
}
CRibbonRow Label(const char* text)
{
    return {.kind = ERibbonRow::Label, .label = text};
}
CRibbonRow Separator()
{
    return {.kind = ERibbonRow::PanelSeparator};
}
CRibbonRow MenuSeparator()
{
    return {.kind = ERibbonRow::MenuSeparator, .flags = kSubItem};
}
CRibbonRow Check(int id, const char* label, unsigned flags = 0)
{
    return {.kind = ERibbonRow::CheckBox, .id = id, .label = label, .flags = flags};
}
CRibbonRow Radio(int id, const char* label)
{
    return {.kind = ERibbonRow::Radio, .id = id, .label = label};
}
CRibbonRow Edit(int id, const char* label, int width, int image = -1)
{
    return {
        .kind = ERibbonRow::Edit, .id = id, .label = label, .smallImage = image, .width = width};
}
CRibbonRow EditWithText(int id, const char* label, int width, int initial)
{
    return {.kind = ERibbonRow::Edit,
            .id = id,
            .label = label,
            .flags = kInitialText,
            .width = width,
            .value = initial};
}
CRibbonRow Spin(int id, const char* label, int width, int minimum, int maximum, int initial)
{
    return {.kind = ERibbonRow::Edit,
            .id = id,
            .label = label,
            .flags = kSpin,
            .width = width,
            .minimum = minimum,
            .maximum = maximum,
            .value = initial};
}
CRibbonRow DecimalSpin(int id, const char* label, int width, int minimum, int maximum, int initial)
{
    CRibbonRow row = Spin(id, label, width, minimum, maximum, initial);
    row.flags |= kDecimal;
    return row;
}
CRibbonRow Combo(int id, const char* label, int width, ERibbonItems items, unsigned flags = 0,
                 int image = -1)
{
    return {.kind = ERibbonRow::Combo,
            .id = id,
            .label = label,
            .smallImage = image,
            .flags = flags,
            .width = width,
            .items = items};
}
// row, with the name assistive technology calls it by.
CRibbonRow Named(CRibbonRow row, const char* name)
{
    row.name = name;
    return row;
}
CRibbonRow Slider(int id, int minimum, int maximum, int position)
{
    return {.kind = ERibbonRow::Slider,
            .id = id,
            .width = 100,
            .minimum = minimum,
            .maximum = maximum,
            .value = position};
}
CRibbonRow Color(int id, const char* label, int small, int large, unsigned color,
                 unsigned flags = 0)
{
    return {.kind = ERibbonRow::ColorButton,
            .id = id,
            .label = label,
            .smallImage = small,
            .largeImage = large,
            .flags = flags | kDefaultCommandOff,
            .color = color};
}
CRibbonRow MoreColors()
{
    return Sub(0, "&More Colors...", -1, -1);
}
CRibbonRow Gallery(int id, const char* label, int image, ERibbonItems items)
{
    return {.kind = ERibbonRow::Gallery,
            .id = id,
            .label = label,
            .smallImage = image,
            .largeImage = image,
            .flags = kAlwaysLarge,
            .items = items};
}
CRibbonRow Group()
{
    return {.kind = ERibbonRow::ButtonGroup};
}
CRibbonRow Caption(const char* text)
{
    return {.kind = ERibbonRow::MenuCaption, .label = text, .flags = kSubItem};
}
CRibbonRow MenuEntry(int id, const char* label, int image)
{
    return Sub(id, label, image, image, kShowDescription);
}

// The Select button with its two entries, first panel of three categories.
void AddSelectPanel(Rows& rows, int icon, int firstImage)
{
    rows.push_back(Panel("", icon));
    rows.push_back(Button(32914, "Select", firstImage, firstImage));
    rows.push_back(Sub(32916, "Select All", firstImage + 1, firstImage + 1));
    rows.push_back(Sub(32915, "Select All in Layer", firstImage + 2, firstImage + 2));
}

void AddApplicationMenu(Rows& rows)
{
    rows.push_back(
        {.kind = ERibbonRow::ApplicationMenu, .id = RIBBON_TAB::kApplicationMenu, .label = "File"});
    rows.push_back(Button(57600, "&New", 0, 0));
    rows.push_back(Button(57601, "&Open...", 1, 1));
    rows.push_back(Button(57603, "&Save", 2, 2));
    rows.push_back(Button(57604, "Save &As...", 3, 3));
    rows.push_back(Button(32839, "Import", 4, 4, kDefaultCommandOff));
    rows.push_back(Caption("Import cuts from other files."));
    rows.push_back(MenuEntry(32839, "Import", 4));
    rows.push_back(MenuEntry(32840, "Import Into", 5));
    rows.push_back({.kind = ERibbonRow::MenuSeparator});
    CRibbonRow print = Button(57607, "Print\np", 7, 7);
    print.menuKeyTip = "w";
    rows.push_back(print);
    rows.push_back(Caption("Preview and print the document"));
    rows.push_back(MenuEntry(57608, "&Quick Print", 8));
    rows.push_back(MenuEntry(57609, "Print Pre&view", 9));
    rows.push_back(MenuEntry(57606, "Print Set&up", 10));
    rows.push_back(Button(33058, "Maintenance", 12, 12, kDefaultCommandOff));
    rows.push_back(Caption("Maintenance"));
    rows.push_back(Sub(32804, "Check For Updates", 12, 12));
    rows.push_back(Sub(33025, "Email a Bug Report", 13, 13));
    rows.push_back(Sub(33059, "Submit Bug to Website", 13, 13));
    rows.push_back({.kind = ERibbonRow::MenuSeparator});
    rows.push_back(Button(57602, "&Close", 11, 11));
    rows.push_back({.kind = ERibbonRow::RecentFiles, .label = "Recent Documents", .width = 300});
    rows.push_back(Button(57665, "E&xit", 14, -1, kBottom));
}

void AddDefaultCategories(Rows& rows)
{
    rows.push_back(Category("Edit", RIBBON_TAB::kEdit));
    rows.push_back(Panel("Clipboard", 0));
    rows.push_back(Button(33045, "Paste\nv", 1, 1));
    rows.push_back(Sub(33045, "Paste\nv", 1, 1));
    rows.push_back(Sub(32833, "Paste Into", 2, 2));
    rows.push_back(Button(33043, "Cut\nx", 3, -1));
    rows.push_back(Button(33042, "Copy\nc", 4, -1));
    AddSelectPanel(rows, 5, 6);
    rows.push_back(Panel("Change Cuts", 9));
    rows.push_back(Button(32830, "Edit", 10, 10));
    rows.push_back(Button(33040, "Delete", 11, 11));
    rows.push_back(Button(32872, "Size", 12, 12));
    rows.push_back(Button(32890, "Point Move", 13, 13));
    rows.push_back(Button(32903, "Rotate", 14, 14));
    rows.push_back(Separator());
    rows.push_back(Button(32792, "Align", 15, 15, kDefaultCommandOff));
    rows.push_back(Sub(32791, "Left", 16, 16));
    rows.push_back(Sub(32786, "Center Horizontal\ntesatestsest", 17, 17));
    rows.push_back(Sub(32793, "Right", 18, 18));
    rows.push_back(MenuSeparator());
    rows.push_back(Sub(32794, "Top", 19, 19));
    rows.push_back(Sub(32787, "Center Vertical", 20, 20));
    rows.push_back(Sub(32785, "Bottom", 21, 21));
    rows.push_back(MenuSeparator());
    rows.push_back(Sub(32827, "Horizontal Distribute", 22, 22));
    rows.push_back(Sub(32828, "Vertical Distribute", 23, 23));
    rows.push_back(MenuSeparator());
    rows.push_back(Sub(32789, "Center Horizontally on Part", 24, 24));
    rows.push_back(Sub(32790, "Center Vertically on Part", 25, 25));
    rows.push_back(Sub(32788, "Center on Part", 26, 26));
    rows.push_back(Panel("", 27));
    rows.push_back(Button(32889, "Part", 28, 28));

    rows.push_back(Category("View", RIBBON_TAB::kView));
    rows.push_back(Panel("Display", 4, kJustify));
    rows.push_back(Button(33014, "Zoom", 5, 5));
    rows.push_back(Button(32877, "Pan", 6, 6));
    rows.push_back(Sub(32878, "ReCenter", 7, 7));
    rows.push_back(Button(32906, "Rotate", 8, 8, kDefaultCommandOff));
    rows.push_back(Sub(32910, "Normal", 9, 9));
    rows.push_back(Sub(32908, "90 degrees clockwise", 10, 10));
    rows.push_back(Sub(32907, "90 degrees counter clockwise", 11, 11));
    rows.push_back(Sub(32909, "180 degrees", 12, 12));
    rows.push_back(Panel("Grid", 0));
    rows.push_back(Button(32850, "Options", 1, 1, kDefaultCommandOff | kCompact));
    rows.push_back(Sub(32976, "Tick Interval", 2, 2));
    rows.push_back(Check(32977, "Ticks", kSubItem));
    rows.push_back(Check(32851, "Show"));
    rows.push_back(Check(32925, "Snap"));
    rows.push_back(Panel("Active Layer", 13, kJustify));
    rows.push_back({.kind = ERibbonRow::LayerCombo, .id = 32855, .flags = kIconsInList});
    rows.push_back(Check(32861, "Visible"));
    rows.push_back(Check(32858, "Locked"));
    rows.push_back(Separator());
    rows.push_back(Large(32860, "Settings", 16));
    // The Instructor pane comes back here after its page hid it.
    rows.push_back(Panel("Panes", 17));
    rows.push_back(Check(32891, "Instructor"));

    rows.push_back(Category("Insert", RIBBON_TAB::kInsert));
    rows.push_back(Panel("", 0));
    rows.push_back(Gallery(32853, "Shapes", 1, ERibbonItems::ShapeIcons));
    rows.push_back(Panel("Line Cuts", 2));
    rows.push_back(Button(32862, "Line", 3, 3));
    rows.push_back(Button(32797, "Arc", 4, 4));
    rows.push_back(Button(32820, "Smooth", 5, 5));
    rows.push_back(Button(32819, "Sharp", 6, 6));
    rows.push_back(Panel("", 7));
    rows.push_back(Button(32965, "Text", 8, 8));
    rows.push_back(Panel("", 9));
    rows.push_back(Button(33051, "Drill", 9, 9));

    rows.push_back(Category("Combinations", RIBBON_TAB::kCombinations));
    AddSelectPanel(rows, 0, 1);
    rows.push_back(Panel("Combine", 4));
    rows.push_back(Button(32997, "Add", 5, 5));
    rows.push_back(Button(32826, "Subtract", 6, 6));
    rows.push_back(Button(32854, "Intersect", 7, 7));
    rows.push_back(Separator());
    rows.push_back(Large(32996, "Uncombine", 8));
    rows.push_back(Panel("Group", 9));
    rows.push_back(Button(32817, "Create", 10, 10));
    rows.push_back(Button(32836, "Explode", 11, 11));
    rows.push_back(Button(32902, "ReOrder", 12, 12));

    rows.push_back(Category("Advanced", RIBBON_TAB::kAdvanced));
    AddSelectPanel(rows, 0, 1);
    rows.push_back(Panel("Reflect", 4));
    rows.push_back(Button(32842, "Horz.", 6, 6));
    rows.push_back(Button(32846, "Vert.", 5, 5));
    rows.push_back(Button(32869, "Mirror", 7, 7, kDefaultCommandOff));
    rows.push_back(Sub(32844, "Flip Line", -1, -1));
    rows.push_back(Sub(32867, "Mirror Horizontal", -1, -1));
    rows.push_back(Sub(32870, "Mirror Vertical", -1, -1));
    rows.push_back(Sub(32868, "Mirror Line", -1, -1));
    rows.push_back(Panel("", 8));
    rows.push_back(Large(32874, "Offset", 9));
    rows.push_back(Panel("Lines", 10));
    rows.push_back(Large(32864, "Convert", 11));
    rows.push_back(Separator());
    rows.push_back(Button(32863, "Connect", 12, 12));
    rows.push_back(Button(32865, "Split", 13, 13));
    rows.push_back(Panel("", 14));
    rows.push_back(Large(32919, "Set Order", 15));
    rows.push_back(Panel("", 16));
    rows.push_back(Large(32810, "Clean", 17));

    rows.push_back(Category("Trace Image", RIBBON_TAB::kTraceImage));
    rows.push_back(Panel("File", 0));
    rows.push_back(Button(32866, "Load", 1, 1, kCompact));
    rows.push_back(Separator());
    rows.push_back(Check(32995, "Use Tracing"));
    rows.push_back(Panel("Configuration", 2, kJustify));
    rows.push_back(Spin(32990, "X Pos:", 50, -2000, 2000, 0));
    rows.push_back(Spin(32991, "Y Pos:", 50, -2000, 2000, 0));
    rows.push_back(DecimalSpin(32992, "Rotation", 50, -180, 180, 0));
    rows.push_back(Separator());
    rows.push_back(Slider(32989, 1, 1000, 100));
    rows.push_back(EditWithText(32988, "Magnify", 50, 100));
    rows.push_back(Separator());
    rows.push_back(Named(Slider(32994, 1, 100, 100), "Transparency Slider"));
    rows.push_back(EditWithText(32993, "Transparency", 50, 100));

    rows.push_back(Category("ToolPath & Machine", RIBBON_TAB::kToolPathMachine));
    rows.push_back(Panel("Library", 0));
    rows.push_back(Large(32831, "Machine", 1));
    rows.push_back(Large(32834, "Tools", 2));
    rows.push_back(Large(32832, "Materials", 3));
    rows.push_back(Panel("", 4));
    rows.push_back(Large(32818, "ToolPath", 5));
    rows.push_back({.kind = ERibbonRow::UndoButton,
                    .id = 33049,
                    .label = "Undo",
                    .smallImage = 6,
                    .largeImage = 6,
                    .flags = kHiddenElement});
    rows.push_back({.kind = ERibbonRow::RedoButton,
                    .id = 33050,
                    .label = "Redo",
                    .smallImage = 7,
                    .largeImage = 7,
                    .flags = kHiddenElement});
}

// The five panels that most per-cut categories share; their images are those of the shared
// per-cut strips.
void AddChangeCutPanel(Rows& rows)
{
    rows.push_back(Panel("Change Cut", 0));
    rows.push_back(Button(32872, "Size", 1, 1));
    rows.push_back(Button(32890, "Point Move", 2, 2));
    rows.push_back(Button(32903, "Rotate", 3, 3));
}
void AddDisplayPanel(Rows& rows)
{
    rows.push_back(Panel("Display", 5, kJustify));
    rows.push_back(Color(32812, "Color", 6, -1, kNoColor));
    rows.push_back(MoreColors());
    rows.push_back(Check(32813, "No Color", kSubItem));
    rows.push_back({.kind = ERibbonRow::LayerCombo, .id = 32856, .label = "Layer", .width = 70});
    rows.push_back(Edit(32873, "Name", 85));
}
void AddFinishedPanel(Rows& rows)
{
    rows.push_back(Panel("Finished", 9));
    rows.push_back(Button(32829, "Done", 10, 10));
    rows.push_back(Button(32799, "Cancel", 11, 11));
}
void AddLayoutPanel(Rows& rows)
{
    rows.push_back(Panel("", 7));
    rows.push_back(Button(32823, "Layout", 8, 8));
}
void AddOptionsPanel(Rows& rows, bool withFilled, bool withClosed)
{
    rows.push_back(Panel("Options", 4));
    if (withFilled) rows.push_back(Check(32841, "Filled"));
    if (withClosed) rows.push_back(Check(32811, "Closed"));
}

// A shape cut's category: layout, change, options (filled), display, finished.
void AddShapeCutCategory(Rows& rows, const char* name, int dataId, bool withOptions = true)
{
    rows.push_back(Category(name, dataId));
    AddLayoutPanel(rows);
    AddChangeCutPanel(rows);
    if (withOptions) AddOptionsPanel(rows, true, false);
    AddDisplayPanel(rows);
    AddFinishedPanel(rows);
}

// The "Geometry" panel of a shape's "Configuration": the centre, then the shape's size fields.
void AddGeometryPanel(Rows& rows, int icon, int xId, int yId)
{
    rows.push_back(Panel("Geometry", icon, kJustify));
    rows.push_back(Label("Center"));
    rows.push_back(Edit(xId, "X", 45));
    rows.push_back(Edit(yId, "Y", 45));
    rows.push_back(Separator());
}
void AddSizeFields(Rows& rows, int widthId, int heightId, int angleId, int angleWidth = 45)
{
    rows.push_back(Edit(widthId, "Width", 45));
    rows.push_back(Edit(heightId, "Height", 45));
    rows.push_back(Edit(angleId, "Angle", angleWidth));
}
void AddSettingsPanel(Rows& rows, int icon, int image)
{
    rows.push_back(Panel("", icon, kJustify));
    rows.push_back(Large(33039, "Settings", image));
}
// A line-end panel of the parallel lines; the names tell its two fields from the other end's.
void AddLineEndPanel(Rows& rows, const char* caption, int icon, int comboId, int invertId,
                     const char* shapeName, const char* invertName)
{
    rows.push_back(Panel(caption, icon));
    rows.push_back(Named(Combo(comboId, "", 60, ERibbonItems::LineEnds), shapeName));
    rows.push_back(Named(Check(invertId, "Invert Shape"), invertName));
}

void AddCutCategories(Rows& rows)
{
    rows.push_back(Category("Line Cut", 38));
    rows.push_back(Panel("Line Type", 12));
    rows.push_back(Button(32862, "Line", 13, 13));
    rows.push_back(Button(32797, "Arc", 14, 14));
    rows.push_back(Button(32820, "Smooth", 15, 15));
    rows.push_back(Button(32819, "Sharp", 16, 16));
    rows.push_back(Panel("Add", 18, kJustify));
    rows.push_back(Button(32784, "Point", 17, 17));
    rows.push_back(Separator());
    rows.push_back(Label("Position"));
    rows.push_back(Edit(3202, "X", 45));
    rows.push_back(Edit(3203, "Y", 45));
    rows.push_back(Large(3201, "Add", 19));
    AddChangeCutPanel(rows);
    rows.push_back(Button(32917, "Select", 20, 20));
    rows.push_back(Button(32898, "Remove Last", 21, 21));
    AddOptionsPanel(rows, true, true);
    AddDisplayPanel(rows);
    AddFinishedPanel(rows);

    rows.push_back(Context("Operations", 39, 39, "Select"));
    rows.push_back(Panel("Change Points", 0));
    rows.push_back(Label("Position"));
    rows.push_back(Edit(1146, "X", 45));
    rows.push_back(Edit(1148, "Y", 45));
    rows.push_back(Separator());
    rows.push_back(Button(32824, "Delete", 1, 1));
    rows.push_back(Separator());
    rows.push_back(Button(32800, "Sharp Corner", 2, 2));
    rows.push_back(Button(32801, "Smooth Corner", 3, 3));

    rows.push_back(Category("Text Cut", 19));
    rows.push_back(Panel("Change Cut", 0));
    rows.push_back(Button(32872, "Size", 1, 1));
    rows.push_back(Button(32903, "Rotate", 3, 3));
    AddOptionsPanel(rows, true, false);
    AddDisplayPanel(rows);
    AddFinishedPanel(rows);

    rows.push_back(Context("Font and Layout", 20, 20, "Text"));
    rows.push_back(Panel("Font and Text", 0));
    rows.push_back(Group());
    rows.push_back({.kind = ERibbonRow::FontCombo, .id = 32847, .flags = kInGroup, .width = 75});
    rows.push_back(Combo(32974, "", 39, ERibbonItems::PointSizes, kInGroup | kHasEdit));
    rows.push_back(Group());
    rows.push_back(Button(32802, "", 1, 1, kInGroup));
    rows.push_back(Button(32803, "", 2, 2, kInGroup));
    rows.push_back(Button(32930, "", 3, 3, kInGroup));
    rows.push_back(Edit(32966, "", 250));
    rows.push_back(Panel("Layout", 4, kJustify));
    rows.push_back(Radio(32967, "Horizontal"));
    rows.push_back(Radio(32975, "Vertical"));
    rows.push_back(Radio(32968, "Path"));
    rows.push_back(Panel("Path", 5));
    rows.push_back(Large(32972, "Pick", 6));
    rows.push_back(Large(32973, "Shift", 7));
    rows.push_back(Separator());
    rows.push_back(Check(32969, "Cut Path"));
    rows.push_back(Check(32971, "Reverse"));
    rows.push_back(Separator());
    rows.push_back(Edit(32970, "", 50));
    rows.push_back(Panel("Geometry", 8, kJustify));
    rows.push_back(Label("Center"));
    rows.push_back(Edit(3204, "X", 45));
    rows.push_back(Edit(3205, "Y", 45));
    AddSettingsPanel(rows, 9, 10);

    rows.push_back(Category("Drill Cut", 21));
    rows.push_back(Panel("Change Cut", 0));
    rows.push_back(Large(33053, "Position", 12));
    rows.push_back(Button(32872, "Size", 1, 1));
    rows.push_back(Button(32903, "Rotate", 3, 3));
    rows.push_back(Panel("", 4));
    rows.push_back(Large(33052, "Settings", 13));
    AddDisplayPanel(rows);
    AddFinishedPanel(rows);

    AddShapeCutCategory(rows, "Group Cut", 22);
    AddShapeCutCategory(rows, "Combined Cut", 23);
    AddShapeCutCategory(rows, "Oval Cut", 24);
    rows.push_back(Context("Configuration", 25, 25, "Configuration"));
    AddGeometryPanel(rows, 0, 2767, 2766);
    AddSizeFields(rows, 2768, 2769, 2770);
    AddSettingsPanel(rows, 1, 2);

    AddShapeCutCategory(rows, "Circle Cut", 26);
    rows.push_back(Context("Configuration", 27, 27, "Configuration"));
    AddGeometryPanel(rows, 0, 2756, 2757);
    rows.push_back(Label("Radius"));
    rows.push_back(Edit(2804, "", 40));
    AddSettingsPanel(rows, 1, 2);

    AddShapeCutCategory(rows, "Rectangle Cut", 30);
    rows.push_back(Context("Configuration", 31, 31, "Configuration"));
    AddGeometryPanel(rows, 0, 2762, 2761);
    AddSizeFields(rows, 2763, 2764, 2765);
    AddSettingsPanel(rows, 1, 2);

    AddShapeCutCategory(rows, "Rounded Rectangle Cut", 32);
    rows.push_back(Context("Configuration", 33, 33, "Configuration"));
    rows.push_back(Panel("Options", 0));
    rows.push_back(Label("Radius"));
    rows.push_back(Edit(32911, "", 45, 1));
    AddGeometryPanel(rows, 2, 2777, 2776);
    AddSizeFields(rows, 2778, 2779, 2780);
    AddSettingsPanel(rows, 3, 4);

    AddShapeCutCategory(rows, "Ellipse Cut", 28);
    rows.push_back(Context("Configuration", 29, 29, "Configuration"));
    AddGeometryPanel(rows, 0, 2772, 2771);
    AddSizeFields(rows, 2773, 2774, 2775, 40);
    AddSettingsPanel(rows, 1, 2);

    AddShapeCutCategory(rows, "Polygon Cut", 34);
    rows.push_back(Context("Configuration", 35, 35, "Configuration"));
    rows.push_back(Panel("Options", 0));
    rows.push_back(Combo(32897, "Sides", 20, ERibbonItems::PolygonSides, kHasEdit, 1));
    rows.push_back(Named(Edit(2786, "Radius", 30, 2), "Corner Radius"));
    AddGeometryPanel(rows, 3, 2781, 2782);
    rows.push_back(Edit(2785, "Radius", 45));
    rows.push_back(Edit(2787, "Angle", 40));
    AddSettingsPanel(rows, 4, 5);

    AddShapeCutCategory(rows, "Parallel Lines Cut", 36, false);
    rows.push_back(Context("Configuration", 37, 37, "Configuration"));
    rows.push_back(Panel("Options", 0));
    rows.push_back(Check(32888, "Vertical"));
    rows.push_back(Check(32887, "Symmetric"));
    rows.push_back(Separator());
    rows.push_back(Combo(32882, "Lines", 30, ERibbonItems::LineCount, kHasEdit));
    AddLineEndPanel(rows, "Left/Bottom End", 1, 32884, 32883, "Left/Bottom End Shape",
                    "Invert Left/Bottom End Shape");
    AddLineEndPanel(rows, "Right/Top End", 2, 32886, 32885, "Right/Top End Shape",
                    "Invert Right/Top End Shape");
    AddGeometryPanel(rows, 3, 2789, 2788);
    AddSizeFields(rows, 2790, 2791, 2792);
    AddSettingsPanel(rows, 4, 5);
}

void AddToolAndContextCategories(Rows& rows)
{
    rows.push_back(Category("Flip and Mirror", 10));
    rows.push_back(Panel("Operations", 0));
    rows.push_back(Large(32935, "Start Over", 1));
    rows.push_back(Large(32799, "Cancel", 2));
    rows.push_back(Separator());
    rows.push_back(Large(32845, "Line", 3));
    rows.push_back(Panel("Instructions", 4));
    rows.push_back({.kind = ERibbonRow::Label,
                    .id = 32843,
                    .label = "Instructions for using flip tool",
                    .flags = kMultiLine});

    rows.push_back(Category("Split Line", 11));
    rows.push_back(Panel("Split", 0));
    rows.push_back(Radio(32932, "At Point"));
    rows.push_back(Radio(32933, "At Segment"));
    rows.push_back(Panel("", 1));
    rows.push_back(Large(32934, "Select", 2));
    rows.push_back(Panel("Finished", 3));
    rows.push_back(Large(32829, "Finished", 4));
    rows.push_back(Large(32799, "Cancel", 5));

    rows.push_back(Category("Offset Cut", 12));
    rows.push_back(Panel("Offset", 0, kJustify));
    rows.push_back(Radio(32979, "Inside"));
    rows.push_back(Radio(32983, "Outside"));
    rows.push_back(Separator());
    rows.push_back(Label("Offset"));
    rows.push_back(Named(Edit(32980, "", 50), "Offset Distance"));
    rows.push_back(Separator());
    rows.push_back(Large(32796, "Apply", 1));
    rows.push_back(Panel("", 2));
    rows.push_back(Large(32874, "Offset", 3));
    rows.push_back(Panel("Finished", 4));
    rows.push_back(Large(32829, "Finished", 5));
    rows.push_back(Large(32799, "Cancel", 6));

    rows.push_back(Context("Size and Move", 16, 2, "Size"));
    rows.push_back(Panel("Position", 0, kJustify));
    rows.push_back(Combo(32921, "Origin", 60, ERibbonItems::Origins));
    rows.push_back(Edit(32922, "X", 50));
    rows.push_back(Edit(32923, "Y", 50));
    rows.push_back(Panel("Size", 1, kJustify));
    rows.push_back(Edit(32924, "Width", 50));
    rows.push_back(Edit(32920, "Height", 50));
    rows.push_back(Panel("Command", 2, kJustify));
    rows.push_back(Large(32872, "Size", 3));
    rows.push_back(Large(32829, "Done", 4));

    rows.push_back(Context("Rotate", 15, 1, "Rotate"));
    rows.push_back(Panel("Rotate", 0, kJustify));
    rows.push_back(Label("Angle"));
    rows.push_back(Edit(32795, "", 50));
    rows.push_back(Separator());
    rows.push_back(Large(32903, "Rotate", 1));
    rows.push_back(Large(32829, "Done", 2));

    rows.push_back(Context("Size and Move", 17, 3, "Size"));
    rows.push_back(Panel("Position", 0, kJustify));
    rows.push_back(Edit(32815, "X", 50));
    rows.push_back(Edit(32816, "Y", 50));
    rows.push_back(Separator());
    rows.push_back(Large(32814, "Apply", 1));
    rows.push_back(Panel("Command", 2, kJustify));
    rows.push_back(Large(32890, "Point Move", 3));
    rows.push_back(Large(32829, "Done", 4));

    rows.push_back(Category("ToolPath", 40));
    rows.push_back(Panel("Configure", 0));
    rows.push_back(Large(32982, "Options", 1));
    rows.push_back(Panel("Location", 2, kJustify));
    rows.push_back(Radio(32981, "On"));
    rows.push_back(Radio(32979, "Inside"));
    rows.push_back(Radio(32983, "Outside"));
    rows.push_back(Separator());
    rows.push_back(Label("Offset"));
    rows.push_back(Edit(32980, "", 50));
    rows.push_back(Panel("Tabs", 3));
    rows.push_back(Large(32978, "Setup", 4));

    rows.push_back(Context("Tabs", 18, 18, "Tabs"));
    rows.push_back(Panel("Geometry", 0, kJustify));
    rows.push_back(Check(32986, "Use Tabs"));
    rows.push_back(Edit(32985, "Length", 50));
    rows.push_back(Edit(32984, "Height", 50));
    rows.push_back(Separator());
    rows.push_back(Label("Style"));
    rows.push_back(Radio(33015, "Flat"));
    rows.push_back(Radio(33016, "Ramped"));
    rows.push_back(Panel("Automatic Tabs", 1, kJustify));
    rows.push_back(Label("Number"));
    rows.push_back(EditWithText(33018, "", 40, 4));
    rows.push_back(Separator());
    rows.push_back(Large(33019, "Build", 2));
    rows.push_back(Panel("Manual Tabs", 3));
    rows.push_back(Large(33021, "Adjust", 4));
    rows.push_back(Large(33022, "Delete Selected", 5));
    rows.push_back(Large(33023, "Delete All", 6));
    rows.push_back(Panel("Command", 7, kJustify));
    rows.push_back(Large(32829, "Done", 8));
}

void Add3DCategories(Rows& rows)
{
    rows.push_back(Category("3D Display", RIBBON_TAB::k3DDisplay));
    rows.push_back(Panel("Display", 0));
    rows.push_back(Button(33014, "Zoom", 1, 1));
    rows.push_back(Button(32904, "Rotate", 2, 2));
    rows.push_back(Sub(32905, "Reset", 3, 3));
    rows.push_back(Button(32877, "Pan", 4, 4));
    rows.push_back(Sub(32878, "ReCenter", 5, 5));
    rows.push_back(Panel("Presentation", 6));
    rows.push_back(Radio(32781, "All Cuts"));
    rows.push_back(Radio(32782, "Selected Cuts"));
    rows.push_back(Separator());
    rows.push_back(Gallery(33026, "Texture", 7, ERibbonItems::TextureIcons));
    rows.push_back(Separator());
    rows.push_back(Color(33028, "Color", 8, 8, 0x00620507));  // RGB(7, 5, 98)
    rows.push_back(MoreColors());
    rows.push_back(Separator());
    rows.push_back(Label("Transparency"));
    rows.push_back(Slider(33027, 0, 100, 100));
    rows.push_back(Panel("Options", 9));
    rows.push_back(Radio(33054, "High Quality"));
    rows.push_back(Radio(33055, "Low Quality"));
    rows.push_back(Radio(33056, "No Preview"));
    rows.push_back(Separator());
    rows.push_back(Check(32783, "Wireframe"));
    rows.push_back(Check(32772, "Animate"));
    rows.push_back(Panel("Picture", 10));
    rows.push_back(Button(32779, "Start", 11, 11));
    rows.push_back(Button(32780, "Stop", 12, 12));
    rows.push_back(Button(32776, "Options", 13, 13));

    rows.push_back(Category("ToolPath", RIBBON_TAB::k3DToolPath));
    rows.push_back(Panel("Display", 0));
    rows.push_back(Check(33034, "Show ToolPaths"));
    rows.push_back(Check(33035, "Show Rapid"));
    rows.push_back(Check(33038, "Show Direction"));
    rows.push_back(Panel("Color", 1));
    rows.push_back(Color(33031, "ToolPath", 2, 2, 0x0000FF00, kAlwaysLarge));
    rows.push_back(MoreColors());
    rows.push_back(Color(33030, "Rapid", 3, 3, 0x000000FF, kAlwaysLarge));
    rows.push_back(MoreColors());
    rows.push_back(Panel("Direction Symbol", 4, kJustify));
    rows.push_back(Label("Size"));
    rows.push_back(Slider(33032, 1, 6, 3));
    rows.push_back(Separator());
    rows.push_back(Label("Frequency"));
    rows.push_back(Slider(33033, 1, 10, 5));
}

void AddTabRow(Rows& rows)
{
    // The looks are listed by the main window, which owns them.
    rows.push_back({.kind = ERibbonRow::TabRowButton,
                    .id = RIBBON_COMMAND::kStyle,
                    .label = "Style",
                    .flags = kDefaultCommandOff});
    rows.push_back({.kind = ERibbonRow::TabRowButton, .id = 57667, .label = "a"});
    rows.push_back(Sub(57667, "&Help Topics", -1, -1));
    rows.push_back(MenuSeparator());
    rows.push_back(Sub(32891, "Instructor", -1, -1));
    rows.push_back(MenuSeparator());
    rows.push_back(Sub(32936, "Statup Tips", -1, -1));
    rows.push_back(MenuSeparator());
    rows.push_back(Sub(57664, "&About Mirvex...", -1, -1));
}

Rows MakeTable()
{
    Rows rows;
    AddApplicationMenu(rows);
    AddDefaultCategories(rows);
    AddCutCategories(rows);
    AddToolAndContextCategories(rows);
    Add3DCategories(rows);
    AddTabRow(rows);
    return rows;
}

}  // namespace

std::span<const CRibbonRow> GetRibbonTable()
{
    static const Rows table = MakeTable();
    return table;
}

std::span<const int> GetDefaultTabIds()
{
    // Kept in reverse: the design view walks its category sets from the bottom of its stack.
    static constexpr std::array<int, 7> kIds = {7, 8, 6, 5, 4, 3, 2};
    return kIds;
}
