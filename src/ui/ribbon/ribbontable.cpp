#include "ui/ribbon/ribbontable.h"

#include "ui/base/commandids.h"

#include <array>
#include <vector>

namespace {

using namespace RIBBON_COMMAND;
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
    rows.push_back(Button(kSelect, "Select", firstImage, firstImage));
    rows.push_back(Sub(kSelectAll, "Select All", firstImage + 1, firstImage + 1));
    rows.push_back(Sub(kSelectAllInLayer, "Select All in Layer", firstImage + 2, firstImage + 2));
}

void AddApplicationMenu(Rows& rows)
{
    rows.push_back(
        {.kind = ERibbonRow::ApplicationMenu, .id = RIBBON_TAB::kApplicationMenu, .label = "File"});
    rows.push_back(Button(kFileNew, "&New", 0, 0));
    rows.push_back(Button(kFileOpen, "&Open...", 1, 1));
    rows.push_back(Button(kFileSave, "&Save", 2, 2));
    rows.push_back(Button(kFileSaveAs, "Save &As...", 3, 3));
    rows.push_back(Button(kImport, "Import", 4, 4, kDefaultCommandOff));
    rows.push_back(Caption("Import cuts from other files."));
    rows.push_back(MenuEntry(kImport, "Import", 4));
    rows.push_back(MenuEntry(kImportInto, "Import Into", 5));
    rows.push_back({.kind = ERibbonRow::MenuSeparator});
    CRibbonRow print = Button(kFilePrint, "Print\np", 7, 7);
    print.menuKeyTip = "w";
    rows.push_back(print);
    rows.push_back(Caption("Preview and print the document"));
    rows.push_back(MenuEntry(kFilePrintDirect, "&Quick Print", 8));
    rows.push_back(MenuEntry(kFilePrintPreview, "Print Pre&view", 9));
    rows.push_back(MenuEntry(kFilePrintSetup, "Print Set&up", 10));
    rows.push_back(Button(kMaintenanceMenu, "Maintenance", 12, 12, kDefaultCommandOff));
    rows.push_back(Caption("Maintenance"));
    rows.push_back(Sub(kCheckForUpdates, "Check For Updates", 12, 12));
    rows.push_back(Sub(kEmailBugReport, "Email a Bug Report", 13, 13));
    rows.push_back(Sub(kSubmitBugToWebsite, "Submit Bug to Website", 13, 13));
    rows.push_back({.kind = ERibbonRow::MenuSeparator});
    rows.push_back(Button(kFileClose, "&Close", 11, 11));
    rows.push_back({.kind = ERibbonRow::RecentFiles, .label = "Recent Documents", .width = 300});
    rows.push_back(Button(kAppExit, "E&xit", 14, -1, kBottom));
}

void AddDefaultCategories(Rows& rows)
{
    rows.push_back(Category("Edit", RIBBON_TAB::kEdit));
    rows.push_back(Panel("Clipboard", 0));
    rows.push_back(Button(kPaste, "Paste\nv", 1, 1));
    rows.push_back(Sub(kPaste, "Paste\nv", 1, 1));
    rows.push_back(Sub(kPasteInto, "Paste Into", 2, 2));
    rows.push_back(Button(kCut, "Cut\nx", 3, -1));
    rows.push_back(Button(kCopy, "Copy\nc", 4, -1));
    AddSelectPanel(rows, 5, 6);
    rows.push_back(Panel("Change Cuts", 9));
    rows.push_back(Button(kEdit, "Edit", 10, 10));
    rows.push_back(Button(kDelete, "Delete", 11, 11));
    rows.push_back(Button(kSize, "Size", 12, 12));
    rows.push_back(Button(kPointMove, "Point Move", 13, 13));
    rows.push_back(Button(kRotate, "Rotate", 14, 14));
    rows.push_back(Separator());
    rows.push_back(Button(kAlignMenu, "Align", 15, 15, kDefaultCommandOff));
    rows.push_back(Sub(kAlignLeft, "Left", 16, 16));
    rows.push_back(Sub(kAlignCentreX, "Center Horizontal\ntesatestsest", 17, 17));
    rows.push_back(Sub(kAlignRight, "Right", 18, 18));
    rows.push_back(MenuSeparator());
    rows.push_back(Sub(kAlignTop, "Top", 19, 19));
    rows.push_back(Sub(kAlignCentreY, "Center Vertical", 20, 20));
    rows.push_back(Sub(kAlignBottom, "Bottom", 21, 21));
    rows.push_back(MenuSeparator());
    rows.push_back(Sub(kDistributeHorizontally, "Horizontal Distribute", 22, 22));
    rows.push_back(Sub(kDistributeVertically, "Vertical Distribute", 23, 23));
    rows.push_back(MenuSeparator());
    rows.push_back(Sub(kCentreOnPartHorizontally, "Center Horizontally on Part", 24, 24));
    rows.push_back(Sub(kCentreOnPartVertically, "Center Vertically on Part", 25, 25));
    rows.push_back(Sub(kCentreOnPart, "Center on Part", 26, 26));
    rows.push_back(Panel("", 27));
    rows.push_back(Button(kPartOptions, "Part", 28, 28));

    rows.push_back(Category("View", RIBBON_TAB::kView));
    rows.push_back(Panel("Display", 4, kJustify));
    rows.push_back(Button(kZoom, "Zoom", 5, 5));
    rows.push_back(Button(kPan, "Pan", 6, 6));
    rows.push_back(Sub(kReCenter, "ReCenter", 7, 7));
    rows.push_back(Button(kRotateDisplayMenu, "Rotate", 8, 8, kDefaultCommandOff));
    rows.push_back(Sub(kRotateDisplayNormal, "Normal", 9, 9));
    rows.push_back(Sub(kRotateDisplayClockwise90, "90 degrees clockwise", 10, 10));
    rows.push_back(Sub(kRotateDisplayCounterClockwise90, "90 degrees counter clockwise", 11, 11));
    rows.push_back(Sub(kRotateDisplay180, "180 degrees", 12, 12));
    rows.push_back(Panel("Grid", 0));
    rows.push_back(Button(kGridOptionsMenu, "Options", 1, 1, kDefaultCommandOff | kCompact));
    rows.push_back(Sub(kGridTickInterval, "Tick Interval", 2, 2));
    rows.push_back(Check(kGridTicks, "Ticks", kSubItem));
    rows.push_back(Check(kGridShow, "Show"));
    rows.push_back(Check(kGridSnap, "Snap"));
    rows.push_back(Panel("Active Layer", 13, kJustify));
    rows.push_back({.kind = ERibbonRow::LayerCombo, .id = kActiveLayer, .flags = kIconsInList});
    rows.push_back(Check(kLayerVisible, "Visible"));
    rows.push_back(Check(kLayerLocked, "Locked"));
    rows.push_back(Separator());
    rows.push_back(Large(kLayerSettings, "Settings", 16));
    // The Instructor pane comes back here after its page hid it.
    rows.push_back(Panel("Panes", 17));
    rows.push_back(Check(kInstructor, "Instructor"));

    rows.push_back(Category("Insert", RIBBON_TAB::kInsert));
    rows.push_back(Panel("", 0));
    rows.push_back(Gallery(kShapes, "Shapes", 1, ERibbonItems::ShapeIcons));
    rows.push_back(Panel("Line Cuts", 2));
    rows.push_back(Button(kLine, "Line", 3, 3));
    rows.push_back(Button(kArc, "Arc", 4, 4));
    rows.push_back(Button(kSmooth, "Smooth", 5, 5));
    rows.push_back(Button(kSharp, "Sharp", 6, 6));
    rows.push_back(Panel("", 7));
    rows.push_back(Button(kText, "Text", 8, 8));
    rows.push_back(Panel("", 9));
    rows.push_back(Button(kDrill, "Drill", 9, 9));

    rows.push_back(Category("Combinations", RIBBON_TAB::kCombinations));
    AddSelectPanel(rows, 0, 1);
    rows.push_back(Panel("Combine", 4));
    rows.push_back(Button(kCombineAdd, "Add", 5, 5));
    rows.push_back(Button(kCombineSubtract, "Subtract", 6, 6));
    rows.push_back(Button(kCombineIntersect, "Intersect", 7, 7));
    rows.push_back(Separator());
    rows.push_back(Large(kUncombine, "Uncombine", 8));
    rows.push_back(Panel("Group", 9));
    rows.push_back(Button(kGroupCreate, "Create", 10, 10));
    rows.push_back(Button(kGroupExplode, "Explode", 11, 11));
    rows.push_back(Button(kReorderGroup, "ReOrder", 12, 12));

    rows.push_back(Category("Advanced", RIBBON_TAB::kAdvanced));
    AddSelectPanel(rows, 0, 1);
    rows.push_back(Panel("Reflect", 4));
    rows.push_back(Button(kFlipHorizontal, "Horz.", 6, 6));
    rows.push_back(Button(kFlipVertical, "Vert.", 5, 5));
    rows.push_back(Button(kMirrorMenu, "Mirror", 7, 7, kDefaultCommandOff));
    rows.push_back(Sub(kFlipLine, "Flip Line", -1, -1));
    rows.push_back(Sub(kMirrorHorizontal, "Mirror Horizontal", -1, -1));
    rows.push_back(Sub(kMirrorVertical, "Mirror Vertical", -1, -1));
    rows.push_back(Sub(kMirrorLine, "Mirror Line", -1, -1));
    rows.push_back(Panel("", 8));
    rows.push_back(Large(kOffsetCut, "Offset", 9));
    rows.push_back(Panel("Lines", 10));
    rows.push_back(Large(kConvert, "Convert", 11));
    rows.push_back(Separator());
    rows.push_back(Button(kConnect, "Connect", 12, 12));
    rows.push_back(Button(kSplit, "Split", 13, 13));
    rows.push_back(Panel("", 14));
    rows.push_back(Large(kSetOrder, "Set Order", 15));
    rows.push_back(Panel("", 16));
    rows.push_back(Large(kClean, "Clean", 17));

    rows.push_back(Category("Trace Image", RIBBON_TAB::kTraceImage));
    rows.push_back(Panel("File", 0));
    rows.push_back(Button(kTraceLoad, "Load", 1, 1, kCompact));
    rows.push_back(Separator());
    rows.push_back(Check(kTraceUse, "Use Tracing"));
    rows.push_back(Panel("Configuration", 2, kJustify));
    rows.push_back(Spin(kTraceX, "X Pos:", 50, -2000, 2000, 0));
    rows.push_back(Spin(kTraceY, "Y Pos:", 50, -2000, 2000, 0));
    rows.push_back(DecimalSpin(kTraceRotation, "Rotation", 50, -180, 180, 0));
    rows.push_back(Separator());
    rows.push_back(Slider(kTraceMagnifySlider, 1, 1000, 100));
    rows.push_back(EditWithText(kTraceMagnifyEdit, "Magnify", 50, 100));
    rows.push_back(Separator());
    rows.push_back(Named(Slider(kTraceTransparencySlider, 1, 100, 100), "Transparency Slider"));
    rows.push_back(EditWithText(kTraceTransparencyEdit, "Transparency", 50, 100));

    rows.push_back(Category("ToolPath & Machine", RIBBON_TAB::kToolPathMachine));
    rows.push_back(Panel("Library", 0));
    rows.push_back(Large(kMachine, "Machine", 1));
    rows.push_back(Large(kTools, "Tools", 2));
    rows.push_back(Large(kMaterials, "Materials", 3));
    rows.push_back(Panel("", 4));
    rows.push_back(Large(kMakeToolPath, "ToolPath", 5));
    rows.push_back({.kind = ERibbonRow::UndoButton,
                    .id = kUndo,
                    .label = "Undo",
                    .smallImage = 6,
                    .largeImage = 6,
                    .flags = kHiddenElement});
    rows.push_back({.kind = ERibbonRow::RedoButton,
                    .id = kRedo,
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
    rows.push_back(Button(kSize, "Size", 1, 1));
    rows.push_back(Button(kPointMove, "Point Move", 2, 2));
    rows.push_back(Button(kRotate, "Rotate", 3, 3));
}
void AddDisplayPanel(Rows& rows)
{
    rows.push_back(Panel("Display", 5, kJustify));
    rows.push_back(Color(kCutColor, "Color", 6, -1, kNoColor));
    rows.push_back(MoreColors());
    rows.push_back(Check(kCutNoColor, "No Color", kSubItem));
    rows.push_back(
        {.kind = ERibbonRow::LayerCombo, .id = kCutLayer, .label = "Layer", .width = 70});
    rows.push_back(Edit(kCutName, "Name", 85));
}
void AddFinishedPanel(Rows& rows)
{
    rows.push_back(Panel("Finished", 9));
    rows.push_back(Button(kDone, "Done", 10, 10));
    rows.push_back(Button(kCancel, "Cancel", 11, 11));
}
void AddLayoutPanel(Rows& rows)
{
    rows.push_back(Panel("", 7));
    rows.push_back(Button(kLayout, "Layout", 8, 8));
}
void AddOptionsPanel(Rows& rows, bool withFilled, bool withClosed)
{
    rows.push_back(Panel("Options", 4));
    if (withFilled) rows.push_back(Check(kFilled, "Filled"));
    if (withClosed) rows.push_back(Check(kClosed, "Closed"));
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
    rows.push_back(Large(kCutDetails, "Settings", image));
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
    rows.push_back(Button(kLine, "Line", 13, 13));
    rows.push_back(Button(kArc, "Arc", 14, 14));
    rows.push_back(Button(kSmooth, "Smooth", 15, 15));
    rows.push_back(Button(kSharp, "Sharp", 16, 16));
    rows.push_back(Panel("Add", 18, kJustify));
    rows.push_back(Button(kAddPoint, "Point", 17, 17));
    rows.push_back(Separator());
    rows.push_back(Label("Position"));
    rows.push_back(Edit(kAddX, "X", 45));
    rows.push_back(Edit(kAddY, "Y", 45));
    rows.push_back(Large(kAddAtPosition, "Add", 19));
    AddChangeCutPanel(rows);
    rows.push_back(Button(kSelectPoints, "Select", 20, 20));
    rows.push_back(Button(kRemoveLast, "Remove Last", 21, 21));
    AddOptionsPanel(rows, true, true);
    AddDisplayPanel(rows);
    AddFinishedPanel(rows);

    rows.push_back(Context("Operations", 39, 39, "Select"));
    rows.push_back(Panel("Change Points", 0));
    rows.push_back(Label("Position"));
    rows.push_back(Edit(kPointX, "X", 45));
    rows.push_back(Edit(kPointY, "Y", 45));
    rows.push_back(Separator());
    rows.push_back(Button(kDeletePoints, "Delete", 1, 1));
    rows.push_back(Separator());
    rows.push_back(Button(kSharpCorner, "Sharp Corner", 2, 2));
    rows.push_back(Button(kSmoothCorner, "Smooth Corner", 3, 3));

    rows.push_back(Category("Text Cut", 19));
    rows.push_back(Panel("Change Cut", 0));
    rows.push_back(Button(kSize, "Size", 1, 1));
    rows.push_back(Button(kRotate, "Rotate", 3, 3));
    AddOptionsPanel(rows, true, false);
    AddDisplayPanel(rows);
    AddFinishedPanel(rows);

    rows.push_back(Context("Font and Layout", 20, 20, "Text"));
    rows.push_back(Panel("Font and Text", 0));
    rows.push_back(Group());
    rows.push_back({.kind = ERibbonRow::FontCombo, .id = kFont, .flags = kInGroup, .width = 75});
    rows.push_back(Combo(kPointSize, "", 39, ERibbonItems::PointSizes, kInGroup | kHasEdit));
    rows.push_back(Group());
    rows.push_back(Button(kBold, "", 1, 1, kInGroup));
    rows.push_back(Button(kItalic, "", 2, 2, kInGroup));
    rows.push_back(Button(kTextSpacing, "", 3, 3, kInGroup));
    rows.push_back(Edit(kTextString, "", 250));
    rows.push_back(Panel("Layout", 4, kJustify));
    rows.push_back(Radio(kTextHorizontal, "Horizontal"));
    rows.push_back(Radio(kTextVertical, "Vertical"));
    rows.push_back(Radio(kTextOnPath, "Path"));
    rows.push_back(Panel("Path", 5));
    rows.push_back(Large(kTextPickPath, "Pick", 6));
    rows.push_back(Large(kTextShift, "Shift", 7));
    rows.push_back(Separator());
    rows.push_back(Check(kTextCutPath, "Cut Path"));
    rows.push_back(Check(kTextReverse, "Reverse"));
    rows.push_back(Separator());
    rows.push_back(Edit(kTextPathOffset, "", 50));
    rows.push_back(Panel("Geometry", 8, kJustify));
    rows.push_back(Label("Center"));
    rows.push_back(Edit(kTextCentreX, "X", 45));
    rows.push_back(Edit(kTextCentreY, "Y", 45));
    AddSettingsPanel(rows, 9, 10);

    rows.push_back(Category("Drill Cut", 21));
    rows.push_back(Panel("Change Cut", 0));
    rows.push_back(Large(kDrillPosition, "Position", 12));
    rows.push_back(Button(kSize, "Size", 1, 1));
    rows.push_back(Button(kRotate, "Rotate", 3, 3));
    rows.push_back(Panel("", 4));
    rows.push_back(Large(kDrillLayoutSettings, "Settings", 13));
    AddDisplayPanel(rows);
    AddFinishedPanel(rows);

    AddShapeCutCategory(rows, "Group Cut", 22);
    AddShapeCutCategory(rows, "Combined Cut", 23);
    AddShapeCutCategory(rows, "Oval Cut", 24);
    rows.push_back(Context("Configuration", 25, 25, "Configuration"));
    AddGeometryPanel(rows, 0, kOvalCentreX, kOvalCentreY);
    AddSizeFields(rows, kOvalWidth, kOvalHeight, kOvalAngle);
    AddSettingsPanel(rows, 1, 2);

    AddShapeCutCategory(rows, "Circle Cut", 26);
    rows.push_back(Context("Configuration", 27, 27, "Configuration"));
    AddGeometryPanel(rows, 0, kCircleCentreX, kCircleCentreY);
    rows.push_back(Label("Radius"));
    rows.push_back(Edit(kCircleRadius, "", 40));
    AddSettingsPanel(rows, 1, 2);

    AddShapeCutCategory(rows, "Rectangle Cut", 30);
    rows.push_back(Context("Configuration", 31, 31, "Configuration"));
    AddGeometryPanel(rows, 0, kRectangleCentreX, kRectangleCentreY);
    AddSizeFields(rows, kRectangleWidth, kRectangleHeight, kRectangleAngle);
    AddSettingsPanel(rows, 1, 2);

    AddShapeCutCategory(rows, "Rounded Rectangle Cut", 32);
    rows.push_back(Context("Configuration", 33, 33, "Configuration"));
    rows.push_back(Panel("Options", 0));
    rows.push_back(Label("Radius"));
    rows.push_back(Edit(kRoundedRectangleRadius, "", 45, 1));
    AddGeometryPanel(rows, 2, kRoundedRectangleCentreX, kRoundedRectangleCentreY);
    AddSizeFields(rows, kRoundedRectangleWidth, kRoundedRectangleHeight, kRoundedRectangleAngle);
    AddSettingsPanel(rows, 3, 4);

    AddShapeCutCategory(rows, "Ellipse Cut", 28);
    rows.push_back(Context("Configuration", 29, 29, "Configuration"));
    AddGeometryPanel(rows, 0, kEllipseCentreX, kEllipseCentreY);
    AddSizeFields(rows, kEllipseWidth, kEllipseHeight, kEllipseAngle, 40);
    AddSettingsPanel(rows, 1, 2);

    AddShapeCutCategory(rows, "Polygon Cut", 34);
    rows.push_back(Context("Configuration", 35, 35, "Configuration"));
    rows.push_back(Panel("Options", 0));
    rows.push_back(Combo(kPolygonSides, "Sides", 20, ERibbonItems::PolygonSides, kHasEdit, 1));
    rows.push_back(Named(Edit(kPolygonCornerRadius, "Radius", 30, 2), "Corner Radius"));
    AddGeometryPanel(rows, 3, kPolygonCentreX, kPolygonCentreY);
    rows.push_back(Edit(kPolygonRadius, "Radius", 45));
    rows.push_back(Edit(kPolygonAngle, "Angle", 40));
    AddSettingsPanel(rows, 4, 5);

    AddShapeCutCategory(rows, "Parallel Lines Cut", 36, false);
    rows.push_back(Context("Configuration", 37, 37, "Configuration"));
    rows.push_back(Panel("Options", 0));
    rows.push_back(Check(kLinesVertical, "Vertical"));
    rows.push_back(Check(kLinesSymmetric, "Symmetric"));
    rows.push_back(Separator());
    rows.push_back(Combo(kLinesCount, "Lines", 30, ERibbonItems::LineCount, kHasEdit));
    AddLineEndPanel(rows, "Left/Bottom End", 1, kLinesLeftEnd, kLinesLeftInvert,
                    "Left/Bottom End Shape", "Invert Left/Bottom End Shape");
    AddLineEndPanel(rows, "Right/Top End", 2, kLinesRightEnd, kLinesRightInvert,
                    "Right/Top End Shape", "Invert Right/Top End Shape");
    AddGeometryPanel(rows, 3, kLinesCentreX, kLinesCentreY);
    AddSizeFields(rows, kLinesWidth, kLinesHeight, kLinesAngle);
    AddSettingsPanel(rows, 4, 5);
}

void AddToolAndContextCategories(Rows& rows)
{
    rows.push_back(Category("Flip and Mirror", 10));
    rows.push_back(Panel("Operations", 0));
    rows.push_back(Large(kFlipStartOver, "Start Over", 1));
    rows.push_back(Large(kCancel, "Cancel", 2));
    rows.push_back(Separator());
    rows.push_back(Large(kFlipLineDefine, "Line", 3));
    rows.push_back(Panel("Instructions", 4));
    rows.push_back({.kind = ERibbonRow::Label,
                    .id = kFlipInstructions,
                    .label = "Instructions for using flip tool",
                    .flags = kMultiLine});

    rows.push_back(Category("Split Line", 11));
    rows.push_back(Panel("Split", 0));
    rows.push_back(Radio(kSplitAtPoint, "At Point"));
    rows.push_back(Radio(kSplitAtSegment, "At Segment"));
    rows.push_back(Panel("", 1));
    rows.push_back(Large(kSplitSelect, "Select", 2));
    rows.push_back(Panel("Finished", 3));
    rows.push_back(Large(kDone, "Finished", 4));
    rows.push_back(Large(kCancel, "Cancel", 5));

    rows.push_back(Category("Offset Cut", 12));
    rows.push_back(Panel("Offset", 0, kJustify));
    rows.push_back(Radio(kInside, "Inside"));
    rows.push_back(Radio(kOutside, "Outside"));
    rows.push_back(Separator());
    rows.push_back(Label("Offset"));
    rows.push_back(Named(Edit(kOffsetDistance, "", 50), "Offset Distance"));
    rows.push_back(Separator());
    rows.push_back(Large(kOffsetApply, "Apply", 1));
    rows.push_back(Panel("", 2));
    rows.push_back(Large(kOffsetCut, "Offset", 3));
    rows.push_back(Panel("Finished", 4));
    rows.push_back(Large(kDone, "Finished", 5));
    rows.push_back(Large(kCancel, "Cancel", 6));

    rows.push_back(Context("Size and Move", 16, 2, "Size"));
    rows.push_back(Panel("Position", 0, kJustify));
    rows.push_back(Combo(kSizeOrigin, "Origin", 60, ERibbonItems::Origins));
    rows.push_back(Edit(kSizeX, "X", 50));
    rows.push_back(Edit(kSizeY, "Y", 50));
    rows.push_back(Panel("Size", 1, kJustify));
    rows.push_back(Edit(kSizeWidth, "Width", 50));
    rows.push_back(Edit(kSizeHeight, "Height", 50));
    rows.push_back(Panel("Command", 2, kJustify));
    rows.push_back(Large(kSize, "Size", 3));
    rows.push_back(Large(kDone, "Done", 4));

    rows.push_back(Context("Rotate", 15, 1, "Rotate"));
    rows.push_back(Panel("Rotate", 0, kJustify));
    rows.push_back(Label("Angle"));
    rows.push_back(Edit(kRotateAngle, "", 50));
    rows.push_back(Separator());
    rows.push_back(Large(kRotate, "Rotate", 1));
    rows.push_back(Large(kDone, "Done", 2));

    rows.push_back(Context("Size and Move", 17, 3, "Size"));
    rows.push_back(Panel("Position", 0, kJustify));
    rows.push_back(Edit(kPointMoveX, "X", 50));
    rows.push_back(Edit(kPointMoveY, "Y", 50));
    rows.push_back(Separator());
    rows.push_back(Large(kPointMoveApply, "Apply", 1));
    rows.push_back(Panel("Command", 2, kJustify));
    rows.push_back(Large(kPointMove, "Point Move", 3));
    rows.push_back(Large(kDone, "Done", 4));

    rows.push_back(Category("ToolPath", 40));
    rows.push_back(Panel("Configure", 0));
    rows.push_back(Large(kToolPathOptions, "Options", 1));
    rows.push_back(Panel("Location", 2, kJustify));
    rows.push_back(Radio(kOnLine, "On"));
    rows.push_back(Radio(kInside, "Inside"));
    rows.push_back(Radio(kOutside, "Outside"));
    rows.push_back(Separator());
    rows.push_back(Label("Offset"));
    rows.push_back(Edit(kOffsetDistance, "", 50));
    rows.push_back(Panel("Tabs", 3));
    rows.push_back(Large(kConfigureTabs, "Setup", 4));

    rows.push_back(Context("Tabs", 18, 18, "Tabs"));
    rows.push_back(Panel("Geometry", 0, kJustify));
    rows.push_back(Check(kUseTabs, "Use Tabs"));
    rows.push_back(Edit(kTabLength, "Length", 50));
    rows.push_back(Edit(kTabHeight, "Height", 50));
    rows.push_back(Separator());
    rows.push_back(Label("Style"));
    rows.push_back(Radio(kTabFlat, "Flat"));
    rows.push_back(Radio(kTabRamped, "Ramped"));
    rows.push_back(Panel("Automatic Tabs", 1, kJustify));
    rows.push_back(Label("Number"));
    rows.push_back(EditWithText(kTabCount, "", 40, 4));
    rows.push_back(Separator());
    rows.push_back(Large(kTabBuild, "Build", 2));
    rows.push_back(Panel("Manual Tabs", 3));
    rows.push_back(Large(kTabAdjust, "Adjust", 4));
    rows.push_back(Large(kTabDeleteSelected, "Delete Selected", 5));
    rows.push_back(Large(kTabDeleteAll, "Delete All", 6));
    rows.push_back(Panel("Command", 7, kJustify));
    rows.push_back(Large(kDone, "Done", 8));
}

void Add3DCategories(Rows& rows)
{
    rows.push_back(Category("3D Display", RIBBON_TAB::k3DDisplay));
    rows.push_back(Panel("Display", 0));
    rows.push_back(Button(kZoom, "Zoom", 1, 1));
    rows.push_back(Button(k3DRotate, "Rotate", 2, 2));
    rows.push_back(Sub(k3DResetRotation, "Reset", 3, 3));
    rows.push_back(Button(kPan, "Pan", 4, 4));
    rows.push_back(Sub(kReCenter, "ReCenter", 5, 5));
    rows.push_back(Panel("Presentation", 6));
    rows.push_back(Radio(k3DAllCuts, "All Cuts"));
    rows.push_back(Radio(k3DSelectedCuts, "Selected Cuts"));
    rows.push_back(Separator());
    rows.push_back(Gallery(k3DTexture, "Texture", 7, ERibbonItems::TextureIcons));
    rows.push_back(Separator());
    rows.push_back(Color(k3DBackgroundColor, "Color", 8, 8, 0x00620507));  // RGB(7, 5, 98)
    rows.push_back(MoreColors());
    rows.push_back(Separator());
    rows.push_back(Label("Transparency"));
    rows.push_back(Slider(k3DTransparency, 0, 100, 100));
    rows.push_back(Panel("Options", 9));
    rows.push_back(Radio(k3DHighQuality, "High Quality"));
    rows.push_back(Radio(k3DLowQuality, "Low Quality"));
    rows.push_back(Radio(k3DPreviewOff, "No Preview"));
    rows.push_back(Separator());
    rows.push_back(Check(k3DWireframe, "Wireframe"));
    rows.push_back(Check(k3DAnimate, "Animate"));
    rows.push_back(Panel("Picture", 10));
    rows.push_back(Button(k3DRenderStart, "Start", 11, 11));
    rows.push_back(Button(k3DRenderStop, "Stop", 12, 12));
    rows.push_back(Button(k3DRenderOptions, "Options", 13, 13));

    rows.push_back(Category("ToolPath", RIBBON_TAB::k3DToolPath));
    rows.push_back(Panel("Display", 0));
    rows.push_back(Check(k3DShowToolPaths, "Show ToolPaths"));
    rows.push_back(Check(k3DShowRapids, "Show Rapid"));
    rows.push_back(Check(k3DShowDirection, "Show Direction"));
    rows.push_back(Panel("Color", 1));
    rows.push_back(Color(k3DToolPathColor, "ToolPath", 2, 2, 0x0000FF00, kAlwaysLarge));
    rows.push_back(MoreColors());
    rows.push_back(Color(k3DRapidColor, "Rapid", 3, 3, 0x000000FF, kAlwaysLarge));
    rows.push_back(MoreColors());
    rows.push_back(Panel("Direction Symbol", 4, kJustify));
    rows.push_back(Label("Size"));
    rows.push_back(Slider(k3DSymbolSize, 1, 6, 3));
    rows.push_back(Separator());
    rows.push_back(Label("Frequency"));
    rows.push_back(Slider(k3DSymbolFrequency, 1, 10, 5));
}

void AddTabRow(Rows& rows)
{
    // The looks are listed by the main window, which owns them.
    rows.push_back({.kind = ERibbonRow::TabRowButton,
                    .id = RIBBON_COMMAND::kStyle,
                    .label = "Style",
                    .flags = kDefaultCommandOff});
    rows.push_back({.kind = ERibbonRow::TabRowButton, .id = kHelpFinder, .label = "a"});
    rows.push_back(Sub(kHelpFinder, "&Help Topics", -1, -1));
    rows.push_back(MenuSeparator());
    rows.push_back(Sub(kInstructor, "Instructor", -1, -1));
    rows.push_back(MenuSeparator());
    rows.push_back(Sub(kStartupTips, "Statup Tips", -1, -1));
    rows.push_back(MenuSeparator());
    rows.push_back(Sub(kAppAbout, "&About Mirvex...", -1, -1));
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
