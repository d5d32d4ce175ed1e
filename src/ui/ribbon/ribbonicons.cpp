#include "ui/ribbon/ribbonicons.h"

#include <array>
#include <utility>

namespace {

// Command id to drawing; several commands share one where they do the same kind of thing.
constexpr std::pair<int, const char*> kIcons[] = {
    {57600, "new"},
    {57601, "open"},
    {57602, "close"},
    {57603, "save"},
    {57604, "saveas"},
    {57607, "print"},
    {57608, "print"},
    {57609, "printpreview"},
    {32839, "import"},
    {32840, "import"},
    {33049, "undo"},
    {33050, "redo"},
    {33045, "paste"},
    {32833, "paste"},
    {33043, "cut"},
    {33042, "copy"},
    {33040, "delete"},
    {32824, "delete"},
    {32914, "select"},
    {32916, "select"},
    {32915, "select"},
    {32917, "select"},
    {32934, "select"},
    {33014, "zoom"},
    {32877, "pan"},
    {32878, "pan"},
    {32903, "rotate"},
    {32904, "rotate"},
    {32906, "rotate"},
    {32872, "size"},
    {32890, "pointmove"},
    {32830, "edit"},
    {32889, "part"},
    {32792, "align"},
    {32862, "line"},
    {32845, "line"},
    {32797, "arc"},
    {32820, "smooth"},
    {32819, "sharp"},
    {32965, "text"},
    {33051, "drill"},
    {32853, "shapes"},
    {32818, "toolpath"},
    {32831, "machine"},
    {32834, "tools"},
    {32832, "materials"},
    {32860, "settings"},
    {33039, "settings"},
    {33052, "settings"},
    {32982, "settings"},
    {32829, "done"},
    {32799, "cancel"},
    {32823, "layout"},
    {57667, "help"},
    {32874, "offset"},
    {32810, "clean"},
    {32997, "combineadd"},
    {32826, "combinesubtract"},
    {32854, "combineintersect"},
    {33026, "texture"},
    {32779, "start"},
    {32780, "stop"},
    {32776, "options"},
    {32850, "options"},
    {32842, "fliphorizontal"},
    {32846, "flipvertical"},
    {32869, "mirror"},
    {32866, "loadimage"},
    {32864, "convert"},
    {32996, "uncombine"},
    {32817, "groupcreate"},
    {32836, "explode"},
    {32902, "reorder"},
    {32863, "connect"},
    {32865, "split"},
    {32919, "setorder"},
    {32784, "addpoint"},
    {3201, "addxy"},
    {32898, "removelast"},
    {32800, "sharpcorner"},
    {32801, "smoothcorner"},
    {32802, "bold"},
    {32803, "italic"},
    {32930, "spacing"},
    {32972, "pick"},
    {32973, "shift"},
    {33053, "position"},
    {32935, "startover"},
    {32796, "apply"},
    {32814, "apply"},
    {32978, "tabssetup"},
    {33019, "tabsbuild"},
    {33021, "tabsadjust"},
    {33022, "tabsdeleteselected"},
    {33023, "tabsdeleteall"},
};

constexpr std::array<const char*, 11> kShapeIcons = {
    "shaperectangle", "shapeoval",     "shapecircle", "shapeellipse",
    "shaperounded",   "shapetriangle", "shapesquare", "shapepolygon",
    "shapeparallel3", "shapehlines5",  "shapevlines5"};
constexpr std::array<const char*, 5> kTextureIcons = {
    "textureplain", "texturemetal", "texturedarkwood", "texturelightwood", "textureplastic"};

QIcon FromResource(const char* name)
{
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name)));
}

}  // namespace

QIcon GetRibbonIcon(int commandId)
{
    for (const auto& [id, name] : kIcons)
        if (id == commandId) return FromResource(name);
    return {};
}

QIcon GetRibbonGalleryIcon(ERibbonItems gallery, int index)
{
    if (index < 0) return {};
    const auto at = static_cast<std::size_t>(index);
    if (gallery == ERibbonItems::ShapeIcons && at < kShapeIcons.size())
        return FromResource(kShapeIcons[at]);
    if (gallery == ERibbonItems::TextureIcons && at < kTextureIcons.size())
        return FromResource(kTextureIcons[at]);
    return {};
}
