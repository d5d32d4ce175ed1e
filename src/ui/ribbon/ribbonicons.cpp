/*
 * Turns a command id, or a gallery and a position in it, into the QIcon drawn for it. Both lookups
 * go through constant tables of drawing names, and FromResource turns the name found into a
 * resource path and hands that to DrawingIcon. Nothing is stored between calls, and an id or
 * position without a drawing gives an empty QIcon rather than an error.
 */
#include "ui/ribbon/ribbonicons.h"

#include "ui/base/commandids.h"
#include "ui/base/drawingicon.h"

#include <array>
#include <utility>

namespace {

using namespace RIBBON_COMMAND;

// Command id to drawing; several commands share one where they do the same kind of thing.
constexpr std::pair<int, const char*> kIcons[] = {
    {kFileNew, "new"},
    {kFileOpen, "open"},
    {kFileClose, "close"},
    {kFileSave, "save"},
    {kFileSaveAs, "saveas"},
    {kFilePrint, "print"},
    {kFilePrintDirect, "print"},
    {kFilePrintPreview, "printpreview"},
    {kImport, "import"},
    {kImportInto, "import"},
    {kUndo, "undo"},
    {kRedo, "redo"},
    {kPaste, "paste"},
    {kPasteInto, "paste"},
    {kCut, "cut"},
    {kCopy, "copy"},
    {kDelete, "delete"},
    {kDeletePoints, "delete"},
    {kSelect, "select"},
    {kSelectAll, "select"},
    {kSelectAllInLayer, "select"},
    {kSelectPoints, "select"},
    {kSplitSelect, "select"},
    {kZoom, "zoom"},
    {kPan, "pan"},
    {kReCenter, "pan"},
    {kRotate, "rotate"},
    {k3DRotate, "rotate"},
    {kRotateDisplayMenu, "rotate"},
    {kSize, "size"},
    {kPointMove, "pointmove"},
    {kEdit, "edit"},
    {kPartOptions, "part"},
    {kAlignMenu, "align"},
    {kLine, "line"},
    {kFlipLineDefine, "line"},
    {kArc, "arc"},
    {kSmooth, "smooth"},
    {kSharp, "sharp"},
    {kText, "text"},
    {kDrill, "drill"},
    {kShapes, "shapes"},
    {kMakeToolPath, "toolpath"},
    {kMachine, "machine"},
    {kTools, "tools"},
    {kMaterials, "materials"},
    {kLayerSettings, "settings"},
    {kCutDetails, "settings"},
    {kDrillLayoutSettings, "settings"},
    {kToolPathOptions, "settings"},
    {kDone, "done"},
    {kCancel, "cancel"},
    {kLayout, "layout"},
    {kHelpFinder, "help"},
    {kOffsetCut, "offset"},
    {kClean, "clean"},
    {kCombineAdd, "combineadd"},
    {kCombineSubtract, "combinesubtract"},
    {kCombineIntersect, "combineintersect"},
    {k3DTexture, "texture"},
    {k3DRenderStart, "start"},
    {k3DRenderStop, "stop"},
    {k3DRenderOptions, "options"},
    {kGridOptionsMenu, "options"},
    {kFlipHorizontal, "fliphorizontal"},
    {kFlipVertical, "flipvertical"},
    {kMirrorMenu, "mirror"},
    {kTraceLoad, "loadimage"},
    {kConvert, "convert"},
    {kUncombine, "uncombine"},
    {kGroupCreate, "groupcreate"},
    {kGroupExplode, "explode"},
    {kReorderGroup, "reorder"},
    {kConnect, "connect"},
    {kSplit, "split"},
    {kSetOrder, "setorder"},
    {kAddPoint, "addpoint"},
    {kAddAtPosition, "addxy"},
    {kRemoveLast, "removelast"},
    {kSharpCorner, "sharpcorner"},
    {kSmoothCorner, "smoothcorner"},
    {kBold, "bold"},
    {kItalic, "italic"},
    {kTextSpacing, "spacing"},
    {kTextPickPath, "pick"},
    {kTextShift, "shift"},
    {kDrillPosition, "position"},
    {kFlipStartOver, "startover"},
    {kOffsetApply, "apply"},
    {kPointMoveApply, "apply"},
    {kConfigureTabs, "tabssetup"},
    {kTabBuild, "tabsbuild"},
    {kTabAdjust, "tabsadjust"},
    {kTabDeleteSelected, "tabsdeleteselected"},
    {kTabDeleteAll, "tabsdeleteall"},
};

// The position in the array is the gallery index, so reordering the names changes which picture an
// item shows: index 5 gives "shapetriangle". The size is written out, so when a name is removed it
// must be lowered too, or the last slot becomes a null pointer that still passes the bounds test.
constexpr std::array<const char*, 11> kShapeIcons = {
    "shaperectangle", "shapeoval",     "shapecircle", "shapeellipse",
    "shaperounded",   "shapetriangle", "shapesquare", "shapepolygon",
    "shapeparallel3", "shapehlines5",  "shapevlines5"};
// Indexed by position like kShapeIcons: index 2 gives "texturedarkwood".
constexpr std::array<const char*, 5> kTextureIcons = {
    "textureplain", "texturemetal", "texturedarkwood", "texturelightwood", "textureplastic"};

// Takes the bare drawing name, without folder or extension: "save" becomes ":/icons/save.svg" in
// the Qt resources.
QIcon FromResource(const char* name)
{
    return DrawingIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name)));
}

}  // namespace

// Searches kIcons from the top and stops at the first match, so a second row for the same id would
// have no effect.
QIcon GetRibbonIcon(int commandId)
{
    for (const auto& [id, name] : kIcons)
        if (id == commandId) return FromResource(name);
    // A null QIcon, which a caller can detect with isNull().
    return {};
}

QIcon GetRibbonGalleryIcon(ERibbonItems gallery, int index)
{
    // Tested before the cast, which would turn -1 into a huge unsigned value.
    if (index < 0) return {};
    const auto at = static_cast<std::size_t>(index);
    if (gallery == ERibbonItems::ShapeIcons && at < kShapeIcons.size())
        return FromResource(kShapeIcons[at]);
    // A shape index of 11 or more also gets here, fails the gallery test and ends at the empty
    // icon.
    if (gallery == ERibbonItems::TextureIcons && at < kTextureIcons.size())
        return FromResource(kTextureIcons[at]);
    return {};
}
