/*
 * Turns a command id into the words the user reads about it and keeps those words on the QAction
 * that stands for the command. A constant table gives one string for an id;
 * GetRibbonCommandTooltip splits it at its newline into the two parts of a CCommandText, and
 * SetCommandTips writes these to the action twice, as a rich-text tooltip and as a plain
 * description in a dynamic property. GetPlainDescription reads that property back, and
 * CopyCommandTips hands both forms from one action to another. The table is never written and the
 * functions keep no state between calls, so what changes lives on the actions alone.
 */
#include "ui/ribbon/ribboncommandtexts.h"

#include "ui/base/commandids.h"

#include <QAction>
#include <QVariant>

#include <algorithm>
#include <iterator>

namespace {

using namespace RIBBON_COMMAND;

// A row of the table below. Both members are plain constants, so the whole table is built at
// compile time and its order can be checked there; a QString member would rule that out. The
// strings are literals and live as long as the program.
struct CEntry
{
    // The search key. Rows are ordered by the number behind the constant, so a new row goes where
    // its value falls, not next to the constants with similar names.
    int id;
    // UTF-8 text: a full sentence, then a newline and a short name. The newline and the name may
    // be left out, as the row of kGroupCreate does. An ampersand in the name is read as a mnemonic
    // mark and dropped, so one that should be shown has to be written twice; in the sentence it
    // stands as it is.
    const char* text;
};

// Sorted by command id (the lookup is a binary search); the names hide the numbers, so the
// order is checked below.
constexpr CEntry kTexts[] = {
    {kPointX, "X position of the selected point.\nUpdate X"},
    {kPointY, "Y position of the selected point.\nUpdate Y"},
    {kCircleCentreX, "X position of the circle's center.\nX Center Value"},
    {kCircleCentreY, "Y position of the circle's center.\nY Center Value"},
    {kRectangleCentreY, "Y position of the rectangle's center.\nY Center Value"},
    {kRectangleCentreX, "X position of the rectangle's center.\nX Center Value"},
    {kRectangleWidth, "Width of the rectangle.\nWidth"},
    {kRectangleHeight, "Height of the rectangle.\nHeight"},
    {kRectangleAngle, "Angle the rectangle is turned by, in degrees.\nAngle"},
    {kOvalCentreY, "Y position of the oval's center.\nY Center Value"},
    {kOvalCentreX, "X position of the oval's center.\nX Center Value"},
    {kOvalWidth, "Width of the oval.\nWidth"},
    {kOvalHeight, "Height of the oval.\nHeight"},
    {kOvalAngle, "Angle the oval is turned by, in degrees.\nAngle"},
    {kEllipseCentreY, "Y position of the ellipse's center.\nY Center Value"},
    {kEllipseCentreX, "X position of the ellipse's center.\nX Center Value"},
    {kEllipseWidth, "Width of the ellipse.\nWidth"},
    {kEllipseHeight, "Height of the ellipse.\nHeight"},
    {kEllipseAngle, "Angle the ellipse is turned by, in degrees.\nAngle"},
    {kRoundedRectangleCentreY, "Y position of the rounded rectangle's center.\nY Center Value"},
    {kRoundedRectangleCentreX, "X position of the rounded rectangle's center.\nX Center Value"},
    {kRoundedRectangleWidth, "Width of the rounded rectangle.\nWidth"},
    {kRoundedRectangleHeight, "Height of the rounded rectangle.\nHeight"},
    {kRoundedRectangleAngle, "Angle the rounded rectangle is turned by, in degrees.\nAngle"},
    {kPolygonCentreX, "X position of the polygon's center.\nX Center Value"},
    {kPolygonCentreY, "Y position of the polygon's center.\nY Center Value"},
    {kPolygonRadius, "Distance from the polygon's center to its corners.\nRadius"},
    {kPolygonCornerRadius, "Radius of the rounding of the polygon's corners.\nRadius"},
    {kPolygonAngle, "Angle the polygon is turned by, in degrees.\nAngle"},
    {kLinesCentreY, "Y position of the center of the lines.\nY Center Value"},
    {kLinesCentreX, "X position of the center of the lines.\nX Center Value"},
    {kLinesWidth, "Width of the group of lines.\nWidth"},
    {kLinesHeight, "Height of the group of lines.\nHeight"},
    {kLinesAngle, "Angle the lines are turned by, in degrees.\nAngle"},
    {kCircleRadius, "Radius of the circle.\nRadius"},
    {kAddAtPosition, "Adds a point to the line at the position entered.\nAdd Point"},
    {kAddX, "X position of the point to add.\nLine Point X Value"},
    {kAddY, "Y position of the point to add.\nLine Point Y Value"},
    {kTextCentreX, "X position of the text's center.\nCenter X Position"},
    {kTextCentreY, "Y position of the text's center.\nCenter Y Position"},
    {k3DAnimate, "The model will automagically slowly rotate.\nAnimate"},
    {k3DRenderOptions, "Settings of the picture.\nOptions"},
    {k3DRenderStart, "Starts drawing a picture of the part.\nStart"},
    {k3DRenderStop, "Stops drawing the picture.\nStop"},
    {k3DAllCuts, "The preview shows every cut.\nAll Cuts"},
    {k3DSelectedCuts, "The preview shows only the selected cuts.\nSelected Cuts"},
    {k3DWireframe,
     "Displays the model showing only its wireframe skeleton.  Useful if to verify if an "
     "area of the model is lacking detail.\nWireframe"},
    {kAddPoint, "Add a new point between two points that define a line segment.  This breaks the "
                "segments into two segments.\nAdd Point"},
    {kAlignBottom, "Selected cuts will have the same lowest position.\nBottom"},
    {kAlignCentreX,
     "Selected cuts will have the same center horizontal position.\nCenter Horziontal"},
    {kAlignCentreY, "Selected cuts will have the same center vertical position.\nCenter Vertical"},
    {kCentreOnPart, "Selected cuts will be centered on part.\nCenter on Part"},
    {kCentreOnPartHorizontally,
     "Selected cuts will be centered on part horizontally, but will retain their current "
     "vertical positions.\nCenter Horizontally on Part"},
    {kCentreOnPartVertically,
     "Selected cuts will be centered on part vertically, but will retain their current "
     "horizontal positions.\nCenter Vertically on Part"},
    {kAlignLeft, "Selected cuts will have the same leftmost position\nLeft"},
    {kAlignMenu, "Lines up or spreads out the selected cuts.\nAlign"},
    {kAlignRight, "Selected cuts will have the same rightmost position\nRight"},
    {kAlignTop, "Selected cuts will have the same topmost position\nTop"},
    {kOffsetApply, "Applies the offset to the cut.\nApply"},
    {kArc, "Draws circular arcs.\nArc"},
    {kCancel, "Leaves the tool without keeping its changes.\nCancel"},
    {kSharpCorner, "Makes the selected point a sharp corner.\nSharp Corner"},
    {kSmoothCorner, "Makes the selected point a smooth corner.\nSmooth Corner"},
    {kBold, "Bold text.\nBold"},
    {kItalic, "Italic text.\nItalic"},
    {kCheckForUpdates, "Looks for a newer version of the program.\nUpdate"},
    {kClean, "Remove cuts smaller than can be machined.\nClean"},
    {kClosed, "Closed"},
    {kCutColor, "Not currently used\nColor"},
    {kCutNoColor, "The cut is drawn without a colour of its own."},
    {kPointMoveApply, "Moves the selected point to the position entered.\nAdjust"},
    {kPointMoveX,
     "X axis value of selected control point. Use mouse to select active point.\nX Value"},
    {kPointMoveY,
     "Y axis value of selected control point.  Use mouse to select active point.\nY Value"},
    {kGroupCreate, "Makes a group of the selected cuts."},
    {kMakeToolPath, "Writes the machining program of the cuts to a file.\nMake ToolPath"},
    {kSharp, "Draws curves where the ends of the curves can be sharp corners.\nSharp"},
    {kSmooth, "Draws a curve whose ends blend smoothly into the next curve section.\nSmooth"},
    {kLayout,
     "Goes back to laying out the cut in the design view, the mode the editor opens in.\nLayout"},
    {kDeletePoints, "Deletes the selected point.\nDelete"},
    {kCombineSubtract, "Subtracts the other selected cuts from the first one."},
    {kDistributeHorizontally,
     "Selected cuts will be equally distributed horizontally, with the left and right cuts "
     "remaining fixed.\nHorizontal Distribute"},
    {kDistributeVertically,
     "Selected cuts will be equally distributed vertically, with the top and bottom cuts "
     "remaining fixed.\nVertical Distribute"},
    {kDone, "Keeps the changes and leaves the tool.\nDone"},
    {kEdit, "Changes the selected cut.\nEdit"},
    {kMachine, "Settings of the machine the part is cut on.\nMachine"},
    {kMaterials, "The materials the part can be made from.\nMaterials"},
    {kPasteInto, "Pastes the cuts from the clipboard into the selected cut.\nPaste into"},
    {kTools, "The cutting tools of the machine.\nTools"},
    {kGroupExplode, "Breaks the selected group into its cuts."},
    {kImport, "Imports cuts from a drawing file into a new part."},
    {kImportInto, "Imports cuts from a drawing file into the current part."},
    {kFilled, "The inside of the cut is cut away too.\nFilled"},
    {kFlipHorizontal, "Flips the selected cuts about their horizontal axis.\nFlip Horizontal"},
    {kFlipLine, "Flips the selected cuts about a line.\nFlip Line"},
    {kFlipLineDefine, "Draw the line to flip or mirror about.\nLine Define"},
    {kFlipVertical, "Flips the selected cuts about their vertical axis.\nFlip Vertical"},
    {kFont, "The font of the text.\nFont"},
    {kGridOptionsMenu, "Settings of the grid.\nOptions"},
    {kGridShow, "Shows the grid.\nShow"},
    {kShapes, "Draws one of the ready-made shapes.\nShapes"},
    {kCombineIntersect, "Keeps only the area that the selected cuts share."},
    {kActiveLayer, "The layer new cuts are put on.\nLayer"},
    {kCutLayer, "The layer the cut is on.\nLayer"},
    {kLayerLocked,
     "When selected, changes cannot be made to the current layer.  Cuts cannot be edited or "
     "added.\nLocked"},
    {kLayerSettings, "Name, color and order of the layers.\nSettings"},
    {kLayerVisible,
     "When selected, the cuts that belong to this layer are visible in the design area.\nVisible"},
    {kLine, "Draws straight lines.\nLine"},
    {kConnect,
     "Connects the closest end points of two selected line to form a single line.\nConnect"},
    {kConvert, "Converts the selected cuts so that they are made up of line segments.\nConvert"},
    {kSplit, "Split a single line into to separate lines.\nSplit"},
    {kTraceLoad, "Loads a picture to trace over.\nLoad"},
    {kMirrorHorizontal,
     "Creates a horizontal mirror image of the selected cuts.\nMirror Horizontal"},
    {kMirrorLine,
     "Creates a mirror image of the selected cuts, reflected about a line.\nMirror Line"},
    {kMirrorMenu, "Advanced flip and mirror operations.\nFlip and Mirror"},
    {kMirrorVertical, "Creates a vertical mirror image of the selected cuts.\nMirror Vertical"},
    {kSize, "Changes the size of the cut.\nSize"},
    {kCutName, "The name of the cut.\nName"},
    {kOffsetCut, "Creates a cut a set distance inside or outside the selected cut.\nOffset Cut"},
    {kPan, "With left mouse button down, move the mouse to move the view.\nPan"},
    {kReCenter, "Centers the part in the view.\nReCenter"},
    {kLinesCount, "How many lines there are.\nNumber Lines"},
    {kLinesLeftInvert, "Turns the shape of the ends around.\nInvert Shape"},
    {kLinesLeftEnd, "Shape of the lines' left or bottom ends.\nShape"},
    {kLinesRightInvert, "Turns the shape of the ends around.\nInvert Shape"},
    {kLinesRightEnd, "Shape of the lines' right or top ends.\nShape"},
    {kLinesSymmetric, "Both ends of the lines have the same shape.\nSymmetric"},
    {kLinesVertical,
     "The lines will be vertical (up and down), otherwise they will be horizontal.\nVertical"},
    {kPartOptions, "Settings of the part.\nOptions"},
    {kPointMove, "Moves single points of the cut.\nPoint Move"},
    {kInstructor, "Shows or hides the Instructor pane.\nInstructor"},
    {kPolygonSides, "How many sides the polygon has.\nSides"},
    {kRemoveLast, "Removes the last point of the line.\nRemove Last"},
    {kReorderGroup, "Changes the order of the cuts within the selected group."},
    {kRotate, "Turns the cut.\nRotate"},
    {k3DRotate, "With left mouse button down, move the mouse to turn the model.\nRotate"},
    {k3DResetRotation, "Turns the model back to its first position.\nReset"},
    {kRotateDisplayMenu, "Turns the view of the part.\nRotate"},
    {kRotateDisplayCounterClockwise90,
     "Turns the view a quarter turn counter clockwise.\n90 degrees counter clockwise"},
    {kRotateDisplayClockwise90, "Turns the view a quarter turn clockwise.\n90 degrees clockwise\""},
    {kRotateDisplay180, "Turns the view upside down.\n180 degrees"},
    {kRotateDisplayNormal, "Shows the part in its normal orientation."},
    {kRoundedRectangleRadius, "Radius of the rounded corners.\nRadius"},
    {kSelect, "Selects cuts with the mouse.\nSelect"},
    {kSelectAllInLayer, "Selects all cuts that are in the active layer.\nSelect All in Layer"},
    {kSelectAll, "Selects all cuts that are visible an not in locked layers.\nSelect All"},
    {kSelectPoints, "Selects points of the line with the mouse.\nSelect"},
    {kSetOrder, "Sets the order in which the cuts are machined.\nSet Order"},
    {kSizeHeight, "Height of the cut.\nHeight"},
    {kSizeOrigin,
     "When adjusting the position of a cut, which position should be used refering to the "
     "cut's origin.rigin"},
    {kSizeX, "X position of the cut.\nX Pos"},
    {kSizeY, "Y position of the cut.\nY Pos"},
    {kSizeWidth, "Width of the cut.\nWidth"},
    {kGridSnap, "The mouse will only position itself on intersecting grid lines.\nSnap"},
    {kTextSpacing,
     "This is commonly called kerning.  This affects the spacing between letters.  Drag the "
     "circle on the right of the text to change the spacing.\nSpacing"},
    {kSplitAtPoint, "Splits the line by breaking it at the selected point.\nAt Point"},
    {kSplitAtSegment, "Splits the line by removing the selected segment.\nAt Segment"},
    {kSplitSelect, "Selects the point or segment to split at.\nSelect"},
    {kFlipStartOver, "Discards the line drawn and starts again.\nStart Over"},
    {kStartupTips, "Shows a tip about the program each time it starts.\nStartup Tips"},
    {kText, "Writes text with the fonts on this computer.\nText"},
    {kTextString, "The text to cut.\nText"},
    {kTextHorizontal, "The text runs along a straight horizontal line.\nHorizontal"},
    {kTextOnPath, "The text runs along the path of another cut.\nPath"},
    {kTextCutPath,
     "The path is based on a cut, select this to mill the path.  Otherwise the path will "
     "not be cut.\nCut Path"},
    {kTextPathOffset, "Distance of the text from its path.\nOffset"},
    {kTextReverse, "The text runs the other way along its path.\nReverse"},
    {kTextPickPath, "Picks the cut whose path the text follows.\nPick"},
    {kTextShift, "Moves the text along its path.\nShift"},
    {kPointSize,
     "Point size of text to use, large number means bigger text.  72 points are roughly 1 "
     "inch.\nPoint Size"},
    {kTextVertical, "The text runs from top to bottom.\nVertical"},
    {kGridTickInterval, "Sets the distance between the tick marks of the grid."},
    {kGridTicks, "Shows tick marks along the grid lines."},
    {kConfigureTabs, "Sets up the holding tabs of the cut.\nConfigure Tabs"},
    {kToolPathOptions, "How the cut is machined: tool, depth and passes.\nToolPath Options"},
    {kTraceMagnifyEdit, "Magnification of the trace picture, in percent.\nMagnification"},
    {kTraceMagnifySlider, "Magnification of the trace picture, in percent.\nMagnification"},
    {kTraceX, "Horizontal position of the trace picture.\nX Offset"},
    {kTraceY, "Vertical position of the trace picture.\nY Offset"},
    {kTraceRotation, "Rotates the trace image in degrees.\nRotation"},
    {kTraceTransparencyEdit,
     "How much of the design shows through the trace picture, in percent.\nTransparency"},
    {kTraceTransparencySlider,
     "How much of the design shows through the trace picture, in percent.\nTransparency"},
    {kTraceUse, "Shows the trace picture under the design.\nUse Trace"},
    {kUncombine, "Breaks the selected combined cut into its cuts."},
    {kCombineAdd, "Adds the selected cuts into one combined cut."},
    {kZoom, "With left mouse button down, move mouse up to magnify.  Can also use mouse wheel if "
            "available.\nZoom"},
    {kTabFlat,
     "The tab will be flat on top, when viewed from the side like a rectangle.\nFlat top"},
    {kTabRamped, "The tab will ramp up and down, when viewed from the side it looks like a "
                 "trapezoid.\nRamped top"},
    {kTabCount, "How many tabs Build puts around the cut.\nTab Count"},
    {kTabBuild,
     "Puts the given number of tabs around the cut, evenly spaced.\nAutomatically Generate Tabs"},
    {kTabAdjust, "Moves tabs along the cut with the mouse.\nAdjust ToolPath Tabs"},
    {kTabDeleteSelected, "Deletes the selected tabs.\nDelete Tabs"},
    {kTabDeleteAll, "Deletes every tab of the cut.\nDelete All Tabs"},
    {kEmailBugReport, "Writes an email about a problem with the program.\nEMail Bug Report"},
    {k3DTexture, "The surface the part is drawn with.\nTexture"},
    {k3DTransparency,
     "Sets the transparency level of the part preview.  Use of a lower transparency may "
     "help in viewing toolpaths.\nPart Transparency"},
    {k3DBackgroundColor,
     "The color to use to fill the background of the 3D view.\nBackground Color"},
    {k3DRapidColor, "Color of the rapid tool movements.\nRapid ToolPath Color"},
    {k3DToolPathColor, "Color of the tool path.\nToolPath Color"},
    {k3DSymbolSize,
     "Size of the arrows that show the tool's direction.\nToolPath Direction Symbol Size"},
    {k3DSymbolFrequency,
     "How often the arrows that show the tool's direction appear.\nToolPath Direction "
     "Symbol Frequency"},
    {k3DShowToolPaths, "Shows the tool paths over the model.\nShow ToolPath"},
    {k3DShowRapids, "Shows the rapid tool movements between cuts.\nShow Rapid Tool Movements"},
    {k3DShowDirection, "Shows arrows in the direction the tool moves.\nShow ToolPath Direction"},
    {kCutDetails, "More settings of the shape.\nDetails"},
    {kDelete, "Deletes the selected cuts.\nDelete"},
    {kCopy, "Copies the selected cuts to the clipboard.\nCopy"},
    {kCut, "Moves the selected cuts to the clipboard.\nCut"},
    {kPaste, "Pastes the cuts from the clipboard.\nPaste"},
    {kUndo, "Undoes the last change.\nUndo"},
    {kRedo, "Redoes the last change undone.\nRedo"},
    {kDrill, "Draws holes to be drilled.\nDrill"},
    {kDrillLayoutSettings, "Layout of the drill holes.\nLayout Settings"},
    {kDrillPosition, "Moves the drill holes.\nDrill Position"},
    {k3DHighQuality, "The part preview is drawn in full detail.\nHigh Quality"},
    {k3DLowQuality,
     "The part preview will save resources by displaying in a low quality.  Use this for "
     "slower machines.\nLow Quality"},
    {k3DPreviewOff,
     "Turn off part and toolpath preview.  Available for when machine is has limited "
     "capability.\nTurn Off Preview"},
    {kMaintenanceMenu, "Updates and bug reports.\nShow Maintenance"},
    {kSubmitBugToWebsite, "Reports a problem on the program's web site.\nReport Bug to Website"},
    {kFileNew, "Creates a new part.\nNew"},
    {kFileOpen, "Opens a part file.\nOpen"},
    {kFileClose, "Closes the part.\nClose"},
    {kFileSave, "Saves the part.\nSave"},
    {kFileSaveAs, "Saves the part under another name.\nSave As"},
    {kFilePrintSetup, "Chooses the printer and its settings.\nPrint Setup"},
    {kFilePrint, "Prints the design.\nPrint"},
    {kFilePrintDirect, "Prints the design on the default printer at once.\nQuick Print"},
    {kFilePrintPreview, "Shows how the design will look printed.\nPrint Preview"},
    {kAppAbout, "Shows the program's version.\nAbout"},
    {kAppExit, "Closes the program.\nExit"},
    {kHelpFinder, "Opens the help.\nHelp Topics"},
};

// A row put in the wrong place stops the build here; without this check the binary search could
// miss rows that are in the table, and their commands would quietly lose their text. The
// comparison is strict in one direction only, so two neighbours with the same id pass, and the
// lookup then answers the first of them.
static_assert(std::is_sorted(std::begin(kTexts), std::end(kTexts),
                             [](const CEntry& a, const CEntry& b) { return a.id < b.id; }));

}  // namespace

// Answers the raw string of the table, newline and name included; GetRibbonCommandTooltip is the
// one that takes it apart. An id without a row gives an empty string rather than an error, so a
// caller needn't know which commands have a text.
QString GetRibbonCommandText(int id)
{
    // Finds the first row whose id is not less than the one asked for, which need not be a match.
    // The comparison takes the row on the left and the bare number on the right, the order
    // lower_bound calls it in, so no dummy row has to be made for the key.
    const auto* found =
        std::lower_bound(std::begin(kTexts), std::end(kTexts), id,
                         [](const CEntry& entry, int key) { return entry.id < key; });
    // The end has to be tested first, since there is no row to read there. With rows 10, 20 and
    // 30, asking for 20 stops at 20 and matches; asking for 25 stops at 30, whose id differs, and
    // asking for 40 reaches the end, so both of these answer an empty string.
    if (found == std::end(kTexts) || found->id != id) return {};
    // The conversion makes a QString with its own copy of the characters, so the caller can change
    // or keep it without touching the table.
    return QString::fromUtf8(found->text);
}

// Splits the text of the table into the two values of a CCommandText: the sentence before the
// newline goes first, the short name after it second. ToolTipHtml and ToolTipPlain put the title
// in front again when they join the two.
CCommandText GetRibbonCommandTooltip(int id)
{
    // These two ids are answered without a search, so a row given either number would have no
    // effect on tooltips, although GetRibbonCommandText would still find it.
    if (id == 0 || id == -1) return {};
    // An id that has no row gives an empty text here. It then has no newline either and leaves by
    // the same return as a text without a name, with both values empty.
    const QString text = GetRibbonCommandText(id);
    // Only the first newline divides the text; a further one would stay inside the name.
    const qsizetype newline = text.indexOf(QLatin1Char('\n'));
    // A text of one part goes whole into the first value, and its ampersands are kept. For kClosed
    // that is the word "Closed" with an empty second value. The functions that build the tips
    // check for an empty part, so such a text needs no special care later.
    if (newline < 0) return {text, {}};
    // The newline itself belongs to neither part. For kFont it stands at index 21, so the first 21
    // characters, "The font of the text.", are the sentence and the characters from index 22 on
    // are the name, "Font". A newline at the very end would give an empty name.
    return {text.left(newline), StripMnemonics(text.mid(newline + 1))};
}

// Takes the mnemonic marks out of a label by Qt's rule: a single ampersand marks the letter after
// it and goes, a double one stands for one real ampersand. "Save &As" becomes "Save As" and "Cut
// && Paste" becomes "Cut & Paste". Apply it once to a label: a second pass would take the real
// ampersand left by the first.
QString StripMnemonics(const QString& text)
{
    QString result;
    // The result is at most as long as the input, so this one reservation is enough for all the
    // appends below.
    result.reserve(text.size());
    // Counts by index because a mark can be judged only with the character after it, and a pair
    // uses up two characters in one turn. An ampersand at the very end has no follower; it counts
    // as a single one and is dropped.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) {
            // Everything but an ampersand passes unchanged, including the letter that a dropped
            // mark pointed to.
            result.append(text[i]);
        } else if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) {
            // A pair leaves one ampersand. In "&&&A" the first two give this one, the third is a
            // mark of its own and goes, and the result is "&A".
            result.append(QLatin1Char('&'));
            // Steps over the second half of the pair, so that it can't start a pair with the next
            // character. Without this, "&&&&" would give three ampersands instead of two.
            ++i;
        }
    }
    return result;
}

namespace {

// Where a command or entry keeps its plain-word description.
const char* const kPlainDescription = "plainDescription";

}  // namespace

// Builds the tooltip as rich text: the title in bold, a line break, then the description. Both
// parts are escaped before they are put between the tags, so an angle bracket or an ampersand in
// them is shown as a character and can't act as markup.
QString ToolTipHtml(const CCommandText& text)
{
    // A description alone gets no tags and no line break. If both parts are empty, the result is
    // an empty string.
    if (text.title.isEmpty()) return text.description.toHtmlEscaped();
    if (text.description.isEmpty())
        return QStringLiteral("<b>%1</b>").arg(text.title.toHtmlEscaped());
    // Both parts are filled in by one call on purpose. With two chained calls, a title that itself
    // held "%2" would be taken for a placeholder by the second call and have the description put
    // into it.
    return QStringLiteral("<b>%1</b><br>%2")
        .arg(text.title.toHtmlEscaped(), text.description.toHtmlEscaped());
}

// The same words in the same order as ToolTipHtml, for readers that show no markup: a newline
// stands for the line break and nothing is escaped. The title "Font" with its sentence gives
// "Font", a newline and "The font of the text."
QString ToolTipPlain(const CCommandText& text)
{
    // With one part missing the other is answered alone, so no newline is left hanging at the
    // start or the end. Two empty parts give an empty string.
    if (text.title.isEmpty()) return text.description;
    if (text.description.isEmpty()) return text.title;
    return text.title + QLatin1Char('\n') + text.description;
}

// Stores both forms of the words on the command. They have to be changed together, as here: a
// tooltip set directly on the action would leave the old plain description behind, and
// GetPlainDescription would go on answering that. Calling this again with the same words changes
// nothing, so it can be called whenever the words may have changed.
void SetCommandTips(QAction& command, const CCommandText& text)
{
    // Both are made of the same words: the same tooltip means the same description.
    const QString html = ToolTipHtml(text);
    // The tooltip alone doesn't prove that the tips were set. A QAction without a tooltip answers
    // its own text, so one named "Closed" would already seem to have the tooltip "Closed" while no
    // description was stored. Comparing the rich text is enough for the words themselves, because
    // escaping keeps the tags apart from anything written in either part.
    if (command.property(kPlainDescription).isValid() && command.toolTip() == html) return;
    // The description first: the tooltip's change tells the elements, which then read both.
    command.setProperty(kPlainDescription, ToolTipPlain(text));
    // QAction sends its changed signal from within this call, and directly connected slots run
    // before it returns.
    command.setToolTip(html);
}

// Answers the words for places that show no markup. An action that never went through
// SetCommandTips or CopyCommandTips has no stored description, and its tooltip is answered as it
// is, with any markup it holds.
QString GetPlainDescription(const QAction& entry)
{
    // A dynamic property that was never set reads as an invalid QVariant, which is how the two
    // cases are told apart.
    const QVariant plain = entry.property(kPlainDescription);
    // The test is for a stored value, not for a non-empty one: a description stored as an empty
    // string is answered as empty and doesn't fall back to the tooltip.
    return plain.isValid() ? plain.toString() : entry.toolTip();
}

// Gives an entry the tips its command has at this moment. They are copies with no link between the
// two actions, so after the command's words change this has to be called again for the entry to
// follow.
void CopyCommandTips(QAction& entry, const QAction& command)
{
    // Reads through GetPlainDescription rather than from the property, so a command without a
    // stored description still gives the entry one, taken from its tooltip. The description is
    // written before the tooltip for the same reason as in SetCommandTips: whoever hears of the
    // entry's change finds the new words.
    entry.setProperty(kPlainDescription, GetPlainDescription(command));
    // The tooltip is copied as finished text; building it again or escaping it here would show its
    // tags as characters. For a command with no tooltip of its own, QAction answers the command's
    // text, and the entry gets that.
    entry.setToolTip(command.toolTip());
}
