#include "ui/ribbon/ribboncommandtexts.h"

#include <algorithm>
#include <iterator>

namespace {

struct CEntry
{
    int id;
    const char* text;
};

// Sorted by command id.
constexpr CEntry kTexts[] = {
    {1146, "X position of the selected point.\nUpdate X"},
    {1148, "Y position of the selected point.\nUpdate Y"},
    {2756, "X position of the circle's center.\nX Center Value"},
    {2757, "Y position of the circle's center.\nY Center Value"},
    {2761, "Y position of the rectangle's center.\nY Center Value"},
    {2762, "X position of the rectangle's center.\nX Center Value"},
    {2763, "Width of the rectangle.\nWidth"},
    {2764, "Height of the rectangle.\nHeight"},
    {2765, "Angle the rectangle is turned by, in degrees.\nAngle"},
    {2766, "Y position of the oval's center.\nY Center Value"},
    {2767, "X position of the oval's center.\nX Center Value"},
    {2768, "Width of the oval.\nWidth"},
    {2769, "Height of the oval.\nHeight"},
    {2770, "Angle the oval is turned by, in degrees.\nAngle"},
    {2771, "Y position of the ellipse's center.\nY Center Value"},
    {2772, "X position of the ellipse's center.\nX Center Value"},
    {2773, "Width of the ellipse.\nWidth"},
    {2774, "Height of the ellipse.\nHeight"},
    {2775, "Angle the ellipse is turned by, in degrees.\nAngle"},
    {2776, "Y position of the rounded rectangle's center.\nY Center Value"},
    {2777, "X position of the rounded rectangle's center.\nX Center Value"},
    {2778, "Width of the rounded rectangle.\nWidth"},
    {2779, "Height of the rounded rectangle.\nHeight"},
    {2780, "Angle the rounded rectangle is turned by, in degrees.\nAngle"},
    {2781, "X position of the polygon's center.\nX Center Value"},
    {2782, "Y position of the polygon's center.\nY Center Value"},
    {2785, "Distance from the polygon's center to its corners.\nRadius"},
    {2786, "Radius of the rounding of the polygon's corners.\nRadius"},
    {2787, "Angle the polygon is turned by, in degrees.\nAngle"},
    {2788, "Y position of the center of the lines.\nY Center Value"},
    {2789, "X position of the center of the lines.\nX Center Value"},
    {2790, "Width of the group of lines.\nWidth"},
    {2791, "Height of the group of lines.\nHeight"},
    {2792, "Angle the lines are turned by, in degrees.\nAngle"},
    {2804, "Radius of the circle.\nRadius"},
    {3201, "Adds a point to the line at the position entered.\nAdd Point"},
    {3202, "X position of the point to add.\nLine Point X Value"},
    {3203, "Y position of the point to add.\nLine Point Y Value"},
    {3204, "X position of the text's center.\nCenter X Position"},
    {3205, "Y position of the text's center.\nCenter Y Position"},
    {32772, "The model will automagically slowly rotate.\nAnimate"},
    {32776, "Settings of the picture.\nOptions"},
    {32779, "Starts drawing a picture of the part.\nStart"},
    {32780, "Stops drawing the picture.\nStop"},
    {32781, "The preview shows every cut.\nAll Cuts"},
    {32782, "The preview shows only the selected cuts.\nSelected Cuts"},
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
    {32792, "Lines up or spreads out the selected cuts.\nAlign"},
    {32793, "Selected cuts will have the same rightmost position\nRight"},
    {32794, "Selected cuts will have the same topmost position\nTop"},
    {32796, "Applies the offset to the cut.\nApply"},
    {32797, "Draws circular arcs.\nArc"},
    {32799, "Leaves the tool without keeping its changes.\nCancel"},
    {32800, "Makes the selected point a sharp corner.\nSharp Corner"},
    {32801, "Makes the selected point a smooth corner.\nSmooth Corner"},
    {32802, "Bold text.\nBold"},
    {32803, "Italic text.\nItalic"},
    {32804, "Looks for a newer version of the program.\nUpdate"},
    {32810, "Remove cuts smaller than can be machined.\nClean"},
    {32811, "Closed"},
    {32812, "Not currently used\nColor"},
    {32813, "The cut is drawn without a colour of its own."},
    {32814, "Moves the selected point to the position entered.\nAdjust"},
    {32815, "X axis value of selected control point. Use mouse to select active point.\nX Value"},
    {32816, "Y axis value of selected control point.  Use mouse to select active point.\nY Value"},
    {32817, "Makes a group of the selected cuts."},
    {32818, "Writes the machining program of the cuts to a file.\nMake ToolPath"},
    {32819, "Draws curves where the ends of the curves can be sharp corners.\nSharp"},
    {32820, "Draws a curve whose ends blend smoothly into the next curve section.\nSmooth"},
    {32823, "Lays out copies of the cut in rows and columns.\nLayout"},
    {32824, "Deletes the selected point.\nDelete"},
    {32826, "Subtracts the other selected cuts from the first one."},
    {32827, "Selected cuts will be equally distributed horizontally, with the left and right cuts "
            "remaining fixed.\nHorizontal Distribute"},
    {32828, "Selected cuts will be equally distributed vertically, with the top and bottom cuts "
            "remaining fixed.\nVertical Distribute"},
    {32829, "Keeps the changes and leaves the tool.\nDone"},
    {32830, "Changes the selected cut.\nEdit"},
    {32831, "Settings of the machine the part is cut on.\nMachine"},
    {32832, "The materials the part can be made from.\nMaterials"},
    {32833, "Pastes the cuts from the clipboard into the selected cut.\nPaste into"},
    {32834, "The cutting tools of the machine.\nTools"},
    {32836, "Breaks the selected group into its cuts."},
    {32839, "Imports cuts from a drawing file into a new part."},
    {32840, "Imports cuts from a drawing file into the current part."},
    {32841, "The inside of the cut is cut away too.\nFilled"},
    {32842, "Flips the selected cuts about their horizontal axis.\nFlip Horizontal"},
    {32844, "Flips the selected cuts about a line.\nFlip Line"},
    {32845, "Draw the line to flip or mirror about.\nLine Define"},
    {32846, "Flips the selected cuts about their vertical axis.\nFlip Vertical"},
    {32847, "The font of the text.\nFont"},
    {32850, "Settings of the grid.\nOptions"},
    {32851, "Shows the grid.\nShow"},
    {32853, "Draws one of the ready-made shapes.\nShapes"},
    {32854, "Keeps only the area that the selected cuts share."},
    {32855, "The layer new cuts are put on.\nLayer"},
    {32856, "The layer the cut is on.\nLayer"},
    {32858, "When selected, changes cannot be made to the current layer.  Cuts cannot be edited or "
            "added.\nLocked"},
    {32860, "Name, color and order of the layers.\nSettings"},
    {32861,
     "When selected, the cuts that belong to this layer are visible in the design area.\nVisible"},
    {32862, "Draws straight lines.\nLine"},
    {32863, "Connects the closest end points of two selected line to form a single line.\nConnect"},
    {32864, "Converts the selected cuts so that they are made up of line segments.\nConvert"},
    {32865, "Split a single line into to separate lines.\nSplit"},
    {32866, "Loads a picture to trace over.\nLoad"},
    {32867, "Creates a horizontal mirror image of the selected cuts.\nMirror Horizontal"},
    {32868, "Creates a mirror image of the selected cuts, reflected about a line.\nMirror Line"},
    {32869, "Advanced flip and mirror operations.\nFlip and Mirror"},
    {32870, "Creates a vertical mirror image of the selected cuts.\nMirror Vertical"},
    {32872, "Changes the size of the cut.\nSize"},
    {32873, "The name of the cut.\nName"},
    {32874, "Creates a cut a set distance inside or outside the selected cut.\nOffset Cut"},
    {32877, "With left mouse button down, move the mouse to move the view.\nPan"},
    {32878, "Centers the part in the view.\nReCenter"},
    {32882, "How many lines there are.\nNumber Lines"},
    {32883, "Turns the shape of the ends around.\nInvert Shape"},
    {32884, "Shape of the lines' left or bottom ends.\nShape"},
    {32885, "Turns the shape of the ends around.\nInvert Shape"},
    {32886, "Shape of the lines' right or top ends.\nShape"},
    {32887, "Both ends of the lines have the same shape.\nSymmetric"},
    {32888,
     "The lines will be vertical (up and down), otherwise they will be horizontal.\nVertical"},
    {32889, "Settings of the part.\nOptions"},
    {32890, "Moves single points of the cut.\nPoint Move"},
    {32891, "Shows or hides the Instructor pane.\nInstructor"},
    {32897, "How many sides the polygon has.\nSides"},
    {32898, "Removes the last point of the line.\nRemove Last"},
    {32902, "Changes the order of the cuts within the selected group."},
    {32903, "Turns the cut.\nRotate"},
    {32904, "With left mouse button down, move the mouse to turn the model.\nRotate"},
    {32905, "Turns the model back to its first position.\nReset"},
    {32906, "Turns the view of the part.\nRotate"},
    {32907, "Turns the view a quarter turn counter clockwise.\n90 degrees counter clockwise"},
    {32908, "Turns the view a quarter turn clockwise.\n90 degrees clockwise\""},
    {32909, "Turns the view upside down.\n180 degrees"},
    {32910, "Shows the part in its normal orientation."},
    {32911, "Radius of the rounded corners.\nRadius"},
    {32914, "Selects cuts with the mouse.\nSelect"},
    {32915, "Selects all cuts that are in the active layer.\nSelect All in Layer"},
    {32916, "Selects all cuts that are visible an not in locked layers.\nSelect All"},
    {32917, "Selects points of the line with the mouse.\nSelect"},
    {32919, "Sets the order in which the cuts are machined.\nSet Order"},
    {32920, "Height of the cut.\nHeight"},
    {32921, "When adjusting the position of a cut, which position should be used refering to the "
            "cut's origin.rigin"},
    {32922, "X position of the cut.\nX Pos"},
    {32923, "Y position of the cut.\nY Pos"},
    {32924, "Width of the cut.\nWidth"},
    {32925, "The mouse will only position itself on intersecting grid lines.\nSnap"},
    {32930, "This is commonly called kerning.  This affects the spacing between letters.  Drag the "
            "circle on the right of the text to change the spacing.\nSpacing"},
    {32932, "Splits the line by breaking it at the selected point.\nAt Point"},
    {32933, "Splits the line by removing the selected segment.\nAt Segment"},
    {32934, "Selects the point or segment to split at.\nSelect"},
    {32935, "Discards the line drawn and starts again.\nStart Over"},
    {32936, "Shows a tip about the program each time it starts.\nStartup Tips"},
    {32965, "Writes text with the fonts on this computer.\nText"},
    {32966, "The text to cut.\nText"},
    {32967, "The text runs along a straight horizontal line.\nHorizontal"},
    {32968, "The text runs along the path of another cut.\nPath"},
    {32969, "The path is based on a cut, select this to mill the path.  Otherwise the path will "
            "not be cut.\nCut Path"},
    {32970, "Distance of the text from its path.\nOffset"},
    {32971, "The text runs the other way along its path.\nReverse"},
    {32972, "Picks the cut whose path the text follows.\nPick"},
    {32973, "Moves the text along its path.\nShift"},
    {32974, "Point size of text to use, large number means bigger text.  72 points are roughly 1 "
            "inch.\nPoint Size"},
    {32975, "The text runs from top to bottom.\nVertical"},
    {32976, "Sets the distance between the tick marks of the grid."},
    {32977, "Shows tick marks along the grid lines."},
    {32978, "Sets up the holding tabs of the cut.\nConfigure Tabs"},
    {32982, "How the cut is machined: tool, depth and passes.\nToolPath Options"},
    {32988, "Magnification of the trace picture, in percent.\nMagnification"},
    {32989, "Magnification of the trace picture, in percent.\nMagnification"},
    {32990, "Horizontal position of the trace picture.\nX Offset"},
    {32991, "Vertical position of the trace picture.\nY Offset"},
    {32992, "Rotates the trace image in degrees.\nRotation"},
    {32993, "How much of the design shows through the trace picture, in percent.\nTransparency"},
    {32994, "How much of the design shows through the trace picture, in percent.\nTransparency"},
    {32995, "Shows the trace picture under the design.\nUse Trace"},
    {32996, "Breaks the selected combined cut into its cuts."},
    {32997, "Adds the selected cuts into one combined cut."},
    {33014, "With left mouse button down, move mouse up to magnify.  Can also use mouse wheel if "
            "available.\nZoom"},
    {33015, "The tab will be flat on top, when viewed from the side like a rectangle.\nFlat top"},
    {33016, "The tab will ramp up and down, when viewed from the side it looks like a "
            "trapezoid.\nRamped top"},
    {33018, "How many tabs Build puts around the cut.\nTab Count"},
    {33019,
     "Puts the given number of tabs around the cut, evenly spaced.\nAutomatically Generate Tabs"},
    {33021, "Moves tabs along the cut with the mouse.\nAdjust ToolPath Tabs"},
    {33022, "Deletes the selected tabs.\nDelete Tabs"},
    {33023, "Deletes every tab of the cut.\nDelete All Tabs"},
    {33025, "Writes an email about a problem with the program.\nEMail Bug Report"},
    {33026, "The surface the part is drawn with.\nTexture"},
    {33027, "Sets the transparency level of the part preview.  Use of a lower transparency may "
            "help in viewing toolpaths.\nPart Transparency"},
    {33028, "The color to use to fill the background of the 3D view.\nBackground Color"},
    {33030, "Color of the rapid tool movements.\nRapid ToolPath Color"},
    {33031, "Color of the tool path.\nToolPath Color"},
    {33032, "Size of the arrows that show the tool's direction.\nToolPath Direction Symbol Size"},
    {33033, "How often the arrows that show the tool's direction appear.\nToolPath Direction "
            "Symbol Frequency"},
    {33034, "Shows the tool paths over the model.\nShow ToolPath"},
    {33035, "Shows the rapid tool movements between cuts.\nShow Rapid Tool Movements"},
    {33038, "Shows arrows in the direction the tool moves.\nShow ToolPath Direction"},
    {33039, "More settings of the shape.\nDetails"},
    {33040, "Deletes the selected cuts.\nDelete"},
    {33042, "Copies the selected cuts to the clipboard.\nCopy"},
    {33043, "Moves the selected cuts to the clipboard.\nCut"},
    {33045, "Pastes the cuts from the clipboard.\nPaste"},
    {33049, "Undoes the last change.\nUndo"},
    {33050, "Redoes the last change undone.\nRedo"},
    {33051, "Draws holes to be drilled.\nDrill"},
    {33052, "Layout of the drill holes.\nLayout Settings"},
    {33053, "Moves the drill holes.\nDrill Position"},
    {33054, "The part preview is drawn in full detail.\nHigh Quality"},
    {33055, "The part preview will save resources by displaying in a low quality.  Use this for "
            "slower machines.\nLow Quality"},
    {33056, "Turn off part and toolpath preview.  Available for when machine is has limited "
            "capability.\nTurn Off Preview"},
    {33058, "Updates and bug reports.\nShow Maintenance"},
    {33059, "Reports a problem on the program's web site.\nReport Bug to Website"},
    {57600, "Creates a new part.\nNew"},
    {57601, "Opens a part file.\nOpen"},
    {57602, "Closes the part.\nClose"},
    {57603, "Saves the part.\nSave"},
    {57604, "Saves the part under another name.\nSave As"},
    {57606, "Chooses the printer and its settings.\nPrint Setup"},
    {57607, "Prints the design.\nPrint"},
    {57608, "Prints the design on the default printer at once.\nQuick Print"},
    {57609, "Shows how the design will look printed.\nPrint Preview"},
    {57664, "Shows the program's version.\nAbout"},
    {57665, "Closes the program.\nExit"},
    {57667, "Opens the help.\nHelp Topics"},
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
