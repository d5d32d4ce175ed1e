#include "ui/ribbon/ribboncommandtexts.h"

#include <algorithm>
#include <iterator>

namespace {

struct CEntry
{
    int id;
    const char* text;
};

// Sorted by command id. A description may be empty; the tooltip then shows the title alone.
constexpr CEntry kTexts[] = {
    {1146, "\nUpdate X"},
    {1148, "\nUpdate Y"},
    {2756, "\nX Center Value"},
    {2757, "\nY Center Value"},
    {2761, "\nY Center Value"},
    {2762, "\nX Center Value"},
    {2763, "\nWidth"},
    {2764, "\nHeight"},
    {2765, "\nAngle"},
    {2766, "\nY Center Value"},
    {2767, "\nX Center Value"},
    {2768, "\nWidth"},
    {2769, "\nHeight"},
    {2770, "\nAngle"},
    {2771, "\nY Center Value"},
    {2772, "\nX Center Value"},
    {2773, "\nWidth"},
    {2774, "\nHeight"},
    {2775, "\nAngle"},
    {2776, "\nY Center Value"},
    {2777, "\nX Center Value"},
    {2778, "\nWidth"},
    {2779, "\nHeight"},
    {2780, "\nAngle"},
    {2781, "\nX Center Value"},
    {2782, "\nY Center Value"},
    {2785, "\nRadius"},
    {2786, "\nRadius"},
    {2787, "\nAngle"},
    {2788, "\nY Center Value"},
    {2789, "\nX Center Value"},
    {2790, "\nWidth"},
    {2791, "\nHeight"},
    {2792, "\nAngle"},
    {2804, "\nRadius"},
    {3201, "\nAdd Point"},
    {3202, "\nLine Point X Value"},
    {3203, "\nLine Point Y Value"},
    {3204, "\nCenter X Position"},
    {3205, "\nCenter Y Position"},
    {32772, "The model will automagically slowly rotate.\nAnimate"},
    {32776, "\nOptions"},
    {32779, "\nStart"},
    {32780, "\nStop"},
    {32781, "\nAll Cuts"},
    {32782, "\nSelected Cuts"},
    {32783, "Displays the model showing only its wireframe skeleton.  Useful if to verify if an "
            "area of the model is lacking detail.\nWireframe"},
    {32784, "Add a new point between two points that define a line segment.  This breaks the "
            "segments into two segments.\nAdd Point"},
    {32785, "Selected cuts will have the same lowest position.\nBottom"},
    {32786, "Selected cuts will have the same center horizontal position.\nCenter Horziontal"},
    {32787, "Selected cuts will have the same center vertical position.\nCenter Vertical"},
    {32788, "Selected cuts will be centered on part.\nCenter on Part"},
    {32789, "Selected cuts will be centered on part horizontally, but will retain their current "
            "vertical positions.\nCenter Horizontally on Part"},
    {32790, "Selected cuts will be centered on part vertically, but will retain their current "
            "horizontal positions.\nCenter Vertically on Part"},
    {32791, "Selected cuts will have the same leftmost position\nLeft"},
    {32792, "\nAlign"},
    {32793, "Selected cuts will have the same rightmost position\nRight"},
    {32794, "Selected cuts will have the same topmost position\nTop"},
    {32796, "\nApply"},
    {32797, "\nArc"},
    {32799, "\nCancel"},
    {32800, "\nSharp Corner"},
    {32801, "\nSmooth Corner"},
    {32802, "\nBold"},
    {32803, "\nItalic"},
    {32804, "\nUpdate"},
    {32810, "Remove cuts smaller than can be machined.\nClean"},
    {32811, "Closed"},
    {32812, "Not currently used\nColor"},
    {32813, "The cut is drawn without a colour of its own."},
    {32814, "\nAdjust"},
    {32815, "X axis value of selected control point. Use mouse to select active point.\nX Value"},
    {32816, "Y axis value of selected control point.  Use mouse to select active point.\nY Value"},
    {32817, "Makes a group of the selected cuts."},
    {32818, "\nMake ToolPath"},
    {32819, "Draws curves where the ends of the curves can be sharp corners.\nSharp"},
    {32820, "Draws a curve whose ends blend smoothly into the next curve section.\nSmooth"},
    {32823, "\nLayout"},
    {32824, "\nDelete"},
    {32826, "Subtracts the other selected cuts from the first one."},
    {32827, "Selected cuts will be equally distributed horizontally, with the left and right cuts "
            "remaining fixed.\nHorizontal Distribute"},
    {32828, "Selected cuts will be equally distributed vertically, with the top and bottom cuts "
            "remaining fixed.\nVertical Distribute"},
    {32829, "\nDone"},
    {32830, "\nEdit"},
    {32831, "\nMachine"},
    {32832, "\nMaterials"},
    {32833, "\nPaste into"},
    {32834, "\nTools"},
    {32836, "Breaks the selected group into its cuts."},
    {32839, "Imports cuts from a drawing file into a new part."},
    {32840, "Imports cuts from a drawing file into the current part."},
    {32841, "\nFilled"},
    {32842, "\nFlip Horizontal"},
    {32844, "\nFlip Line"},
    {32845, "\nLine Define"},
    {32846, "\nFlip Vertical"},
    {32847, "\nFont"},
    {32850, "\nOptions"},
    {32851, "\nShow"},
    {32853, "\nShapes"},
    {32854, "Keeps only the area that the selected cuts share."},
    {32855, "\nLayer"},
    {32856, "\nLayer"},
    {32858, "When selected, changes cannot be made to the current layer.  Cuts cannot be edited or "
            "added.\nLocked"},
    {32860, "\nSettings"},
    {32861,
     "When selected, the cuts that belong to this layer are visible in the design area.\nVisible"},
    {32862, "\nLine"},
    {32863, "Connects the closest end points of two selected line to form a single line.\nConnect"},
    {32864, "Converts the selected cuts so that they are made up of line segments.\nConvert"},
    {32865, "Split a single line into to separate lines.\nSplit"},
    {32866, "\nLoad"},
    {32867, "\nMirror Horizontal"},
    {32868, "\nMirror Line"},
    {32869, "\nFlip and Mirror"},
    {32870, "\nMirror Vertical"},
    {32872, "\nSize"},
    {32873, "\nName"},
    {32874, "\nOffset Cut"},
    {32877, "\nPan"},
    {32878, "\nReCenter"},
    {32882, "\nNumber Lines"},
    {32883, "\nInvert Shape"},
    {32884, "\nShape"},
    {32885, "\nInvert Shape"},
    {32886, "\nShape"},
    {32887, "\nSymmetric"},
    {32888,
     "The lines will be vertical (up and down), otherwise they will be horizontal.\nVertical"},
    {32889, "\nOptions"},
    {32890, "\nPoint Move"},
    {32891, "\nInstructor"},
    {32897, "\nSides"},
    {32898, "\nRemove Last"},
    {32902, "Changes the order of the cuts within the selected group."},
    {32903, "\nRotate"},
    {32904, "\nRotate"},
    {32905, "\nReset"},
    {32906, "\nRotate"},
    {32907, "\n90 degrees counter clockwise"},
    {32908, "\n90 degrees clockwise\""},
    {32909, "\n180 degrees"},
    {32910, "Shows the part in its normal orientation."},
    {32911, "\nRadius"},
    {32914, "\nSelect"},
    {32915, "Selects all cuts that are in the active layer.\nSelect All in Layer"},
    {32916, "Selects all cuts that are visible an not in locked layers.\nSelect All"},
    {32917, "\nSelect"},
    {32919, "\nSet Order"},
    {32920, "\nHeight"},
    {32921, "When adjusting the position of a cut, which position should be used refering to the "
            "cut's origin.rigin"},
    {32922, "\nX Pos"},
    {32923, "\nY Pos"},
    {32924, "\nWidth"},
    {32925, "The mouse will only position itself on intersecting grid lines.\nSnap"},
    {32930, "This is commonly called kerning.  This affects the spacing between letters.  Drag the "
            "circle on the right of the text to change the spacing.\nSpacing"},
    {32932, "Splits the line by breaking it at the selected point.\nAt Point"},
    {32933, "Splits the line by removing the selected segment.\nAt Segment"},
    {32934, "\nSelect"},
    {32935, "\nStart Over"},
    {32936, "\nStartup Tips"},
    {32965, "\nText"},
    {32966, "\nText"},
    {32967, "\nHorizontal"},
    {32968, "\nPath"},
    {32969, "The path is based on a cut, select this to mill the path.  Otherwise the path will "
            "not be cut.\nCut Path"},
    {32970, "\nOffset"},
    {32971, "\nReverse"},
    {32972, "\nPick"},
    {32973, "\nShift"},
    {32974, "Point size of text to use, large number means bigger text.  72 points are roughly 1 "
            "inch.\nPoint Size"},
    {32975, "\nVertical"},
    {32976, "Sets the distance between the tick marks of the grid."},
    {32977, "Shows tick marks along the grid lines."},
    {32978, "\nConfigure Tabs"},
    {32982, "\nToolPath Options"},
    {32988, "\nMagnification"},
    {32989, "\nMagnification"},
    {32990, "\nX Offset"},
    {32991, "\nY Offset"},
    {32992, "Rotates the trace image in degrees.\nRotation"},
    {32993, "\nTransparency"},
    {32994, "\nTransparency"},
    {32995, "\nUse Trace"},
    {32996, "Breaks the selected combined cut into its cuts."},
    {32997, "Adds the selected cuts into one combined cut."},
    {33014, "With left mouse button down, move mouse up to magnify.  Can also use mouse wheel if "
            "available.\nZoom"},
    {33015, "The tab will be flat on top, when viewed from the side like a rectangle.\nFlat top"},
    {33016, "The tab will ramp up and down, when viewed from the side it looks like a "
            "trapezoid.\nRamped top"},
    {33018, "\nTab Count"},
    {33019, "\nAutomatically Generate Tabs"},
    {33021, "\nAdjust ToolPath Tabs"},
    {33022, "\nDelete Tabs"},
    {33023, "\nDelete All Tabs"},
    {33025, "\nEMail Bug Report"},
    {33026, "\nTexture"},
    {33027, "Sets the transparency level of the part preview.  Use of a lower transparency may "
            "help in viewing toolpaths.\nPart Transparency"},
    {33028, "The color to use to fill the background of the 3D view.\nBackground Color"},
    {33030, "\nRapid ToolPath Color"},
    {33031, "\nToolPath Color"},
    {33032, "\nToolPath Direction Symbol Size"},
    {33033, "\nToolPath Direction Symbol Frequency"},
    {33034, "\nShow ToolPath"},
    {33035, "\nShow Rapid Tool Movements"},
    {33038, "\nShow ToolPath Direction"},
    {33039, "\nDetails"},
    {33040, "\nDelete"},
    {33042, "\nCopy"},
    {33043, "\nCut"},
    {33045, "\nPaste"},
    {33049, "\nUndo"},
    {33050, "\nRedo"},
    {33051, "\nDrill"},
    {33052, "\nLayout Settings"},
    {33053, "\nDrill Position"},
    {33054, "\nHigh Quality"},
    {33055, "The part preview will save resources by displaying in a low quality.  Use this for "
            "slower machines.\nLow Quality"},
    {33056, "Turn off part and toolpath preview.  Available for when machine is has limited "
            "capability.\nTurn Off Preview"},
    {33058, "\nShow Maintenance"},
    {33059, "\nReport Bug to Website"},
    {57600, "\nNew"},
    {57601, "\nOpen"},
    {57602, "\nClose"},
    {57603, "\nSave"},
    {57604, "\nSave As"},
    {57606, "\nPrint Setup"},
    {57607, "\nPrint"},
    {57608, "\nQuick Print"},
    {57609, "\nPrint Preview"},
    {57664, "\nAbout"},
    {57665, "\nExit"},
    {57667, "\nHelp Topics"},
};

}  // namespace

QString GetRibbonCommandText(int id)
{
    const auto* found =
        std::lower_bound(std::begin(kTexts), std::end(kTexts), id,
                         [](const CEntry& entry, int key) { return entry.id < key; });
    if (found == std::end(kTexts) || found->id != id) return {};
    return QString::fromUtf8(found->text);
}

CCommandText GetRibbonCommandTooltip(int id)
{
    if (id == 0 || id == -1) return {};
    const QString text = GetRibbonCommandText(id);
    const qsizetype newline = text.indexOf(QLatin1Char('\n'));
    if (newline < 0) return {text, {}};
    return {text.left(newline), StripMnemonics(text.mid(newline + 1))};
}

QString StripMnemonics(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) {
            result.append(text[i]);
        } else if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) {
            result.append(QLatin1Char('&'));
            ++i;
        }
    }
    return result;
}
