// The texts of the user interface by number: every caption, label, message and tooltip a window
// shows comes from the program's one string table (core/stringtable.h), under the numbers named
// here, so that each text lives in one place, ready for translation. Ribbon labels and command
// texts come from the ribbon's own tables (ui/ribbon).
#pragma once

#include <QString>

#include <string>

// The text of string number id; empty when the table does not know the number.
[[nodiscard]] QString UiString(unsigned id);

// A file-dialog filter from a table text in the form "Name (*.ext)|*.ext": the name part with
// the patterns of the second part ("*.*" becomes "*", since a file name here needs no dot).
[[nodiscard]] QString UiFileFilter(unsigned id);
// The same for a filter text that is not in the table (an import filter's own).
[[nodiscard]] QString FileFilterOf(const std::string& filter);

// The numbers of the texts the windows show.
namespace UI_STRING {
inline constexpr unsigned kDoNotShowAgain = 198;        // "Do not show this dialog again."
inline constexpr unsigned kMirvexFiles = 199;           // "Mirvex Files (*.MirvexPart)"
inline constexpr unsigned k3DViewTab = 396;             // "3D View"
inline constexpr unsigned kAllFiles = 414;              // "All Files (*.*)|*.*"
inline constexpr unsigned kBasicShapes = 428;           // "Basic Shapes"
inline constexpr unsigned kCalculationCompleted = 433;  // "Calculation completed"
inline constexpr unsigned kCutListPane = 476;           // "Cut List"
inline constexpr unsigned kDesignTab = 493;             // "Design"
inline constexpr unsigned kComplexShapes = 459;         // "Complex Shapes"
inline constexpr unsigned kEmptyResult = 511;           // "Empty Result (nothing to show)."
inline constexpr unsigned kInstructorPane = 565;        // "Instructor"
inline constexpr unsigned kPositionFormat = 629;        // "Pos= %.2f, %.2f"
inline constexpr unsigned kNoPartDefined = 645;         // "No Part Defined"
inline constexpr unsigned kRedoActions = 708;           // "Redo %d Actions"
inline constexpr unsigned kRedoOneAction = 711;         // "Redo 1 Action"
inline constexpr unsigned kToolPath = 934;              // "ToolPath"
inline constexpr unsigned kStyleDescription = 828;      // "Choose one of the visual styles"
inline constexpr unsigned kStyleTitle = 829;            // "Modify Visual Style"
inline constexpr unsigned kToolPathInformation = 941;   // "ToolPath Information"
inline constexpr unsigned kErrorsHeading = 984;         // "Errors"
inline constexpr unsigned kOk = 993;                    // "OK"
inline constexpr unsigned kWarningsHeading = 1103;      // "Warnings"
inline constexpr unsigned kTexture = 1127;              // "Texture"; 1128 to 1132 its five kinds
inline constexpr unsigned kFilesButton = 1171;          // "Files Button"
inline constexpr unsigned kFilesButtonDescription = 1172;
// "The cut %1 is not shown: it is too large to make in the memory there is."
inline constexpr unsigned kCutTooLargeFor3DView = 1352;
// "%1 cuts are not shown, the first of them the cut %2: they are too large to make ..."
inline constexpr unsigned kCutsTooLargeFor3DView = 1353;
inline constexpr unsigned kNoMemoryFor3DView = 1354;  // "Nothing is shown: ... memory ..."
// "The tool paths of %1 cuts are not drawn, the first of them the cut %2: ... the %3 points ..."
inline constexpr unsigned kLinesLeftOutOfCuts = 1345;
// "The tool paths of the cut %1 are not drawn: ... the %2 points ..."
inline constexpr unsigned kLinesLeftOutOfOneCut = 1358;
// "The cut %1 is not shown. %2" (the reason its shape gives)
inline constexpr unsigned kCutNotShownForItsReason = 1387;
// "%1 cuts are not shown, the first of them the cut %2. %3"
inline constexpr unsigned kCutsNotShownForTheirReasons = 1388;
inline constexpr unsigned kProgress = 1402;              // "Progress"
inline constexpr unsigned kAbort = 1403;                 // "Abort"
inline constexpr unsigned kLibraryProblems = 1404;       // "Library Problems"
inline constexpr unsigned kToolLibrary = 1405;           // "Tool library"
inline constexpr unsigned kMachineConfiguration = 1406;  // "Machine configuration"
inline constexpr unsigned kMaterialsLibrary = 1407;      // "Materials library"
inline constexpr unsigned kMaterialMissing = 1408;       // "Material Missing"
inline constexpr unsigned kMaterialMissingText = 1409;
inline constexpr unsigned kToolMissing = 1410;  // "Tool Missing"
inline constexpr unsigned kToolMissingText = 1411;
inline constexpr unsigned kMinimumCutArea = 1412;      // "Remove the cuts smaller than this area:"
inline constexpr unsigned kCopyNames = 1413;           // "Copy names"
inline constexpr unsigned kNoOpenGL = 1414;            // "3D viewing needs OpenGL 3.3 ... (%1)."
inline constexpr unsigned kNoContextMade = 1415;       // "no OpenGL context could be made"
inline constexpr unsigned kContextUnusable = 1416;     // "the OpenGL context could not be used"
inline constexpr unsigned kOpenGLTooOld = 1417;        // "OpenGL %1.%2 found, 3.3 needed"
inline constexpr unsigned kNoContext = 1418;           // "no OpenGL context"
inline constexpr unsigned kNoBuffers = 1419;           // "OpenGL buffers could not be made"
inline constexpr unsigned kHideDetails = 1420;         // "Hide &details <<"
inline constexpr unsigned kSeeDetails = 1421;          // "See &details >>"
inline constexpr unsigned kFixWarnings = 1422;         // "Fix Warnings"
inline constexpr unsigned kIgnoreWarnings = 1423;      // "Ignore Warnings"
inline constexpr unsigned kToolPathCreation = 1424;    // "ToolPath Creation"
inline constexpr unsigned kSeparateFiles = 1425;       // "Separate file for each tool."
inline constexpr unsigned kToolPathFormat = 1426;      // "ToolPath Format"
inline constexpr unsigned kAxesRotation = 1427;        // "X Y Axes Rotation"
inline constexpr unsigned kUnits = 1428;               // "Units"
inline constexpr unsigned kFilename = 1429;            // "Filename"
inline constexpr unsigned kSpindleControl = 1430;      // "Spindle has speed/start/stop."
inline constexpr unsigned kToolChanger = 1431;         // "Use automatic tool changer."
inline constexpr unsigned kFloodCooling = 1432;        // "Use flood cooling."
inline constexpr unsigned kMistCooling = 1433;         // "Use mist cooling."
inline constexpr unsigned kMachineOptions = 1434;      // "Machine Options"
inline constexpr unsigned kAllCuts = 1436;             // "All cuts"
inline constexpr unsigned kSelectedCuts = 1437;        // "Selected cuts"
inline constexpr unsigned kCutsToUse = 1438;           // "Cuts to use"
inline constexpr unsigned kUseAdjustmentPatch = 1439;  // "Use adjustment patch."
inline constexpr unsigned kHemisphereSurface = 1440;   // "Hemisphere based surface"
inline constexpr unsigned kDataFileSurface = 1441;     // "Data file based surface"
inline constexpr unsigned kAdjustmentSurface = 1442;   // "Adjustment Surface"
inline constexpr unsigned kRadius = 1443;              // "Radius"
inline constexpr unsigned kGridOptions = 1444;         // "Grid Options"
inline constexpr unsigned kTickMarks = 1445;           // "Tick Marks"
inline constexpr unsigned kUncheck = 1446;             // "Uncheck"
inline constexpr unsigned kCheck = 1447;               // "Check"
inline constexpr unsigned kFileButton = 1448;          // "File"
inline constexpr unsigned kToolPathWritten = 1460;     // "ToolPath written to %1"
inline constexpr unsigned kToolPathFilesWritten = 1461;  // "%1 ToolPath files written in %2"
inline constexpr unsigned kAbout = 397;                  // "About"
inline constexpr unsigned kEmpty = 510;                  // "Empty"
inline constexpr unsigned kNoCuts = 640;                 // "No Cuts"
inline constexpr unsigned kQuickHelpFolder = 703;        // "QuickHelp"
inline constexpr unsigned kTipCurrentValue = 712;        // "Current"
inline constexpr unsigned kTipShowValue = 713;           // "Show"
inline constexpr unsigned kTipSection = 714;             // "StartupTips"
inline constexpr unsigned kTipFile = 911;                // "Tips\%03i\index.html"
inline constexpr unsigned kType = 958;                   // "Type"
inline constexpr unsigned kVersion = 979;                // "Version:"
inline constexpr unsigned kWebHost = 1124;               // the maker's web site
inline constexpr unsigned kTipOfTheDay = 1600;           // "Tip of the Day"
inline constexpr unsigned kShowTipsAtStartup = 1601;     // "Show tips at startup"
inline constexpr unsigned kCloseButton = 998;            // "&Close"
inline constexpr unsigned kNextTip = 3215;               // "&Next Tip"
inline constexpr unsigned kVisitWebsite = 1602;          // "Visit Our Website"
inline constexpr unsigned kBugReport = 1603;             // "Bug Report"
inline constexpr unsigned kSystemInfo = 1604;            // "System Info"
inline constexpr unsigned kDescribeProblem = 1605;       // "Describe Problem"
inline constexpr unsigned kStepsToCause = 1606;          // "If possible, steps to cause problem"
inline constexpr unsigned kWebEmail = 1607;              // "Web Email"
inline constexpr unsigned kCopyInstruction =
    1608;                                // "Use copy and paste into you email program.  Send to"
inline constexpr unsigned kCopy = 1609;  // "Copy"
inline constexpr unsigned kPcBasedEmail = 1610;     // "PC Based Email"
inline constexpr unsigned kEmailBugReport = 1611;   // "Email Bug Report"
inline constexpr unsigned kBugReportNote = 1612;    // "Everything should work in this version, ..."
inline constexpr unsigned kDescribeBugHere = 1613;  // "Describe the bug or problem here."
inline constexpr unsigned kDescribeStepsHere =
    1614;                                         // "If it is possible to consistently cause ..."
inline constexpr unsigned kBugInfoHeader = 1615;  // "--Bug Info--"
inline constexpr unsigned kRepeatStepsHeader = 1616;    // "--Repeat Steps--"
inline constexpr unsigned kSystemInfoHeader = 1617;     // "--System Info--"
inline constexpr unsigned kProductLine = 1618;          // "Product: "
inline constexpr unsigned kMemoryLine = 1619;           // "Memory: %d MB"
inline constexpr unsigned kOperatingSystemLine = 1620;  // "Operating System: %1"
inline constexpr unsigned kSystemType64 = 1621;         // "System Type: 64 bit"
inline constexpr unsigned kSystemType32 = 1622;         // "System Type: 32 bit"
inline constexpr unsigned kCheckForUpdates = 1623;      // "Check For Updates"
inline constexpr unsigned kInstructions = 1624;         // "Instructions"
inline constexpr unsigned kUpdateInstruction =
    1625;  // "Click on the link below to check for updates. ..."
inline constexpr unsigned kVersionInfo = 1626;          // "Version Info"
inline constexpr unsigned kCheckForUpdatesLink = 1627;  // "Check for Updates Link"
inline constexpr unsigned kUpdateFallback =
    1628;  // "If the link does not open your web browser, visit %1 ..."
inline constexpr unsigned kUpdateChecking =
    1629;  // "Checking whether the updates page can be reached..."
inline constexpr unsigned kUpdateReachable = 1630;  // "The updates page can be reached: ..."
inline constexpr unsigned kUpdateUnreachable =
    1631;                                          // "The updates page cannot be reached (%1). ..."
inline constexpr unsigned kUpdateTimedOut = 1632;  // "no answer within %1 seconds"
inline constexpr unsigned kBugSubmission = 1633;   // "Bug Submission"
inline constexpr unsigned kLegalNotice = 1634;     // "Copyright (C) Ostrand. All rights reserved."
inline constexpr unsigned kBugReportAddress = 1635;  // the address bug reports go to
inline constexpr unsigned kPreviewIsOff = 1700;
inline constexpr unsigned kCompleted = 1701;
inline constexpr unsigned kPhotorealisticPreview = 1702;
inline constexpr unsigned kJpegFiles = 1703;
inline constexpr unsigned kPictureOptions = 1704;
inline constexpr unsigned kPictureWidth = 1705;
inline constexpr unsigned kPictureHeight = 1706;
inline constexpr unsigned kFillCutsWithColor = 1707;
inline constexpr unsigned kPictureColor = 1708;
inline constexpr unsigned kPictureColors = 1709;
inline constexpr unsigned kSavePicture = 1710;
inline constexpr unsigned kStopAndClose = 1711;
inline constexpr unsigned kClosePicture = 1712;
inline constexpr unsigned kNoRenderer = 1713;
inline constexpr unsigned kRenderFailed = 1714;
inline constexpr unsigned kSceneNotWritten = 1715;
inline constexpr unsigned kPictureUnreadable = 1716;
inline constexpr unsigned kPictureNotSaved = 1717;
inline constexpr unsigned kNotImplemented = 1718;
inline constexpr unsigned kNotImplementedCaption = 1719;

// The document commands and their dialogs.
inline constexpr unsigned kCleanCuts = 449;               // "Clean Cuts"
inline constexpr unsigned kCutOrder = 1800;               // "Cut Order"
inline constexpr unsigned kUp = 1801;                     // "Up"
inline constexpr unsigned kDown = 1802;                   // "Down"
inline constexpr unsigned kMinimumCutAreaGroup = 1803;    // "Minimum cut area"
inline constexpr unsigned kCutAlignmentSelection = 1804;  // "Cut Alignment Selection"
inline constexpr unsigned kSelectAlignReference = 1805;  // "Select cut to align other cuts against"
inline constexpr unsigned kSelectTarget = 1806;          // "Select Target"
inline constexpr unsigned kOperation = 1807;             // "Operation"
inline constexpr unsigned kTargets = 1808;               // "Target(s)"
inline constexpr unsigned kAIImportOptions = 1809;       // "AI Import Options"
inline constexpr unsigned kSuggestAllOptions = 1810;     // "Suggest you select all the options."
inline constexpr unsigned kWhiteAsHoles = 1811;          // "Treat white areas as holes?"
inline constexpr unsigned kMergeTouching = 1812;       // "Try and merge areas with touching sides?"
inline constexpr unsigned kRemoveBoundingRect = 1813;  // "Remove bounding rectangle if found?"
inline constexpr unsigned kIgnoreSmall = 1814;         // "Ignore very small graphics?"
inline constexpr unsigned kAIFiles = 1815;             // "AI Files (*.ai)|*.ai"
inline constexpr unsigned kExport = 1816;              // "Export"
inline constexpr unsigned kExportDescription = 1817;
inline constexpr unsigned kExportAI = 1818;             // "Export AI"
inline constexpr unsigned kExportAIDescription = 1819;  // "Export the design into AI format."
inline constexpr unsigned kPartSetup = 1820;            // "Part Setup"
inline constexpr unsigned kStyle = 1821;                // "Style"
inline constexpr unsigned kRectangle = 1822;            // "Rectangle"
inline constexpr unsigned kRound = 1823;                // "Round"
inline constexpr unsigned kName = 1824;                 // "Name"
inline constexpr unsigned kDimensions = 1825;           // "Dimensions"
inline constexpr unsigned kWidth = 1826;                // "Width"
inline constexpr unsigned kHeight = 1827;               // "Height"
inline constexpr unsigned kThickness = 1828;            // "Thickness"
inline constexpr unsigned kXYOriginLocation = 1829;     // "XY Origin Location"
inline constexpr unsigned kZZeroLocation = 1830;        // "Z Zero Location"
inline constexpr unsigned kTop = 1831;                  // "Top"
inline constexpr unsigned kBottom = 1832;               // "Bottom"
inline constexpr unsigned kOriginOffset = 1833;         // "Origin Offset"
inline constexpr unsigned kX = 1834;                    // "X"
inline constexpr unsigned kY = 1835;                    // "Y"
inline constexpr unsigned kUseOffset = 1836;            // "Use Offset"
inline constexpr unsigned kDefaultCutDepth = 1837;      // "Default Cut Depth"
inline constexpr unsigned kDefaultTool = 1838;          // "Default Tool"
inline constexpr unsigned kInvalidMaterial = 1839;   // "Invalid material value, shouldn't happen."
inline constexpr unsigned kMaterial = 1152;          // "Material"
inline constexpr unsigned kLayerSettings = 1840;     // "Layer Settings"
inline constexpr unsigned kNew = 1841;               // "New"
inline constexpr unsigned kColor = 1842;             // "Color"
inline constexpr unsigned kLayerDelete = 1843;       // "Layer Delete"
inline constexpr unsigned kLayerHoldsCuts = 1844;    // "The layer you are deleting contains cuts."
inline constexpr unsigned kReplacementLayer = 1845;  // "Replacement layer"
inline constexpr unsigned kLayerToDelete = 1846;     // "Layer to Delete:"
inline constexpr unsigned kDeleteCuts = 1847;        // "Delete cuts"
inline constexpr unsigned kShiftCuts = 1848;         // "Shift cuts to replacement layer"
inline constexpr unsigned kLastCutLayerTip = 1849;   // "The last cut layer cannot be deleted: ..."
inline constexpr unsigned kMemberNotDeletedTip = 1850;  // "A member of a combination or ..."
inline constexpr unsigned kInvisible = 571;
inline constexpr unsigned kColorTip = 575;
inline constexpr unsigned kDeleteLayerTip = 576;
inline constexpr unsigned kLockTip = 579;
inline constexpr unsigned kNewLayerTip = 580;
inline constexpr unsigned kVisibleTip = 582;
inline constexpr unsigned kLocked = 590;
inline constexpr unsigned kUnlocked = 965;
inline constexpr unsigned kVisible = 983;
inline constexpr unsigned kDelete = 485;  // "Delete"

inline constexpr unsigned kDefault = 483;  // "Default"
inline constexpr unsigned kTool = 912;     // "Tool"
// The tool-path option pages.
inline constexpr unsigned kOptions = 1900;
inline constexpr unsigned kDepth = 1901;
inline constexpr unsigned kPocketType = 1902;
inline constexpr unsigned kZigZagSettings = 1903;
inline constexpr unsigned kSpecial = 1904;
inline constexpr unsigned kOverrideDefaultDepth = 1905;
inline constexpr unsigned kFinal = 1906;
inline constexpr unsigned kStart = 1907;
inline constexpr unsigned kZAtBottomWarning = 1908;
inline constexpr unsigned kUsingDragTool = 1909;
inline constexpr unsigned kEffectiveCutWidth = 1910;
inline constexpr unsigned kDefaultDragDepth = 1911;
inline constexpr unsigned kContourHint = 1915;
inline constexpr unsigned kConnectPaths = 1916;
inline constexpr unsigned kUseStepover = 1917;
inline constexpr unsigned kStepover = 1918;
inline constexpr unsigned kUseDefaultTool = 1919;
inline constexpr unsigned kPlunge = 1920;
inline constexpr unsigned kRampAngle = 1921;
inline constexpr unsigned kIncludeBoundary = 1922;
inline constexpr unsigned kUseCrosshatch = 1923;
inline constexpr unsigned kExtraBoundaryPass = 1924;
inline constexpr unsigned kAngle = 1925;
inline constexpr unsigned kOptimizeStart = 1926;
inline constexpr unsigned kSpecifyStart = 1927;
inline constexpr unsigned kXPos = 1928;
inline constexpr unsigned kYPos = 1929;
// The machine configuration dialog.
inline constexpr unsigned kMachineConfigurationTitle = 1940;
inline constexpr unsigned kDefaults = 1941;
inline constexpr unsigned kToolPathCode = 1942;
inline constexpr unsigned kLength = 1943;
inline constexpr unsigned kSpeed = 1944;
inline constexpr unsigned kSignificantDigits = 1946;
inline constexpr unsigned kPosition = 1947;
inline constexpr unsigned kCurveApproximationLength = 1948;
inline constexpr unsigned kSafeZHeight = 1949;
inline constexpr unsigned kJogSpeed = 1950;
inline constexpr unsigned kUseToolchanger = 1951;
inline constexpr unsigned kUseSpindleControl = 1952;
inline constexpr unsigned kMachineWarningsTitle = 1953;
inline constexpr unsigned kNoListSelection = 1954;
// The materials dialogs.
inline constexpr unsigned kMaterials = 1960;
inline constexpr unsigned kAvailable = 1961;
inline constexpr unsigned kInUse = 1962;
inline constexpr unsigned kYes = 1963;
inline constexpr unsigned kNo = 1964;
inline constexpr unsigned kInUseBy = 1965;
inline constexpr unsigned kEdit = 1968;
inline constexpr unsigned kNewAndEdit = 1969;
inline constexpr unsigned kMaterialName = 1970;
inline constexpr unsigned kBuiltInMaterials = 1971;
inline constexpr unsigned kDeleteMaterial = 1972;
// The tool-path offset warning.
inline constexpr unsigned kOffsetWarningTitle = 1980;
inline constexpr unsigned kOffsetIsSetTo = 1981;
inline constexpr unsigned kBecomingFilled = 1982;
inline constexpr unsigned kBecomingUnfilled = 1983;
inline constexpr unsigned kOffsetWarningDetails = 1984;
inline constexpr unsigned kKeepOffset = 1985;
inline constexpr unsigned kSwitchToOn = 1986;
inline constexpr unsigned kSwitchToInside = 1987;
inline constexpr unsigned kShowOffsetOptions = 1988;
inline constexpr unsigned kInside = 1989;
inline constexpr unsigned kOutside = 1990;
inline constexpr unsigned kOn = 1991;
inline constexpr unsigned kColorSwatch = 2000;  // "Red %1, Green %2, Blue %3"
// The nine anchors of a shape's box, in anchor order from "Top left" to "Bottom right".
inline constexpr unsigned kAnchorTopLeft = 2001;
inline constexpr unsigned kXYOrigin = 2010;      // "XY Origin"
inline constexpr unsigned kOriginX = 1112;       // "X"
inline constexpr unsigned kOriginY = 1113;       // "Y"
inline constexpr unsigned kWarningsHint = 2717;  // "Warnings can be ignored, errors must be fixed."
inline constexpr unsigned kUndoCancel = 17101;   // "Cancel"
inline constexpr unsigned kUndoActions = 17102;  // "Undo %d Actions"
inline constexpr unsigned kUndoOneAction = 17103;  // "Undo 1 Action"
inline constexpr unsigned kEnterANumber = 61713;   // "Enter a number."
// The drill cut's option pages.
inline constexpr unsigned kDrillStyle = 390;            // "Style"
inline constexpr unsigned kDrillDefaultDepth = 484;     // "Default Cut Depth"
inline constexpr unsigned kDrillPosition = 699;         // "Position"
inline constexpr unsigned kSingleHole = 762;            // "Single Hole"
inline constexpr unsigned kRadialLayout = 763;          // "Radial Layout"
inline constexpr unsigned kGridLayout = 767;            // "Grid Layout"
inline constexpr unsigned kDrillDimensions = 769;       // "Dimensions"
inline constexpr unsigned kToolWidth = 774;             // "Tool Width"
inline constexpr unsigned kDrillOptions = 655;          // "Options"
inline constexpr unsigned kDrillStyleHelp = 2400;       // "Select the style of layout ..."
inline constexpr unsigned kDrillStyleChoices = 2401;    // "Choose Single Hole, Radial or ..."
inline constexpr unsigned kUseSingleHole = 2402;        // "Use single hole"
inline constexpr unsigned kXValue = 2403;               // "X Value"
inline constexpr unsigned kYValue = 2404;               // "Y Value"
inline constexpr unsigned kUseGridLayout = 2405;        // "Use grid layout"
inline constexpr unsigned kReferenceLocation = 2406;    // "Reference Location"
inline constexpr unsigned kNumberHoles = 2407;          // "Number Holes"
inline constexpr unsigned kColumns = 2408;              // "Columns"
inline constexpr unsigned kRows = 2409;                 // "Rows"
inline constexpr unsigned kHoleSpacing = 2410;          // "Spacing"
inline constexpr unsigned kColumn = 2411;               // "Column"
inline constexpr unsigned kRow = 2412;                  // "Row"
inline constexpr unsigned kUseRadialLayout = 2413;      // "Use radial layout"
inline constexpr unsigned kHoles = 2414;                // "Holes"
inline constexpr unsigned kIncludeCenter = 2415;        // "Include Center"
inline constexpr unsigned kHoleDiameter = 2416;         // "Hole Diameter"
inline constexpr unsigned kUseToolDiameter = 2417;      // "Use tool diameter"
inline constexpr unsigned kSpecifyHoleDiameter = 2418;  // "Specify hole diameter"
inline constexpr unsigned kFillHole = 2420;             // "Fill hole"
inline constexpr unsigned kHoleSize = 2421;             // "Hole Size"
inline constexpr unsigned kZeroAtBottomWarning = 2422;  // "Warning: Z zero is at part bottom..."

// The transform tools: the turn shown while rotating, the flip tool's instructions.
inline constexpr unsigned kAngleFormat = 418;     // "Angle= %.1f"
inline constexpr unsigned kFlipAboutPoint = 536;  // "Click the mouse button to define the po...
inline constexpr unsigned kFinishFlipLine = 537;  // "Click the mouse to finish defining the ...
inline constexpr unsigned kStartFlipLine = 538;   // "Click the mouse to define the first poi...
// The tool library and tool setup dialogs, the speed and feed calculator and the material
// selection.
inline constexpr unsigned kAllMaterialsSame = 415;
inline constexpr unsigned kClimb = 450;
inline constexpr unsigned kProblemPasting = 452;
inline constexpr unsigned kConventional = 465;
inline constexpr unsigned kEither = 508;
inline constexpr unsigned kPaste = 681;
inline constexpr unsigned kDeleteTool = 915;  // "Delete tool %1 ?"
inline constexpr unsigned kDeleteToolTip = 916;
inline constexpr unsigned kCopyToolTip = 920;
inline constexpr unsigned kEditToolTip = 921;
inline constexpr unsigned kToolErrorsTitle = 922;  // "Tool Errors and Warnings"
inline constexpr unsigned kToolIDInUse = 923;
inline constexpr unsigned kNewToolTip = 928;
inline constexpr unsigned kTools = 955;
inline constexpr unsigned kToolIDChangedContent = 1070;
inline constexpr unsigned kToolIDChangedInstruction = 1071;
inline constexpr unsigned kToolIDChangedTitle = 1072;
inline constexpr unsigned kToolIDDeletedContent = 1073;
inline constexpr unsigned kToolIDDeletedInstruction = 1074;
inline constexpr unsigned kToolIDDeletedTitle = 1075;
inline constexpr unsigned kFeetPerMinute = 1173;
inline constexpr unsigned kMetresPerMinute = 1174;
inline constexpr unsigned kToolLibraryTitle = 2800;  // "Tool Library"
inline constexpr unsigned kToolSetup = 2801;
inline constexpr unsigned kToolGeometry = 2802;
inline constexpr unsigned kDuplicateTool = 2803;
inline constexpr unsigned kSpeedAndFeed = 2804;
inline constexpr unsigned kMaterialSelection = 2805;
inline constexpr unsigned kAllMaterialsSameSettings = 2806;
inline constexpr unsigned kSelectAll = 2807;
inline constexpr unsigned kUnselectAll = 2808;
inline constexpr unsigned kUseCtrlToSelect = 2809;
inline constexpr unsigned kSelectToolMaterials = 2810;
inline constexpr unsigned kDiameter = 2811;
inline constexpr unsigned kCalcSurfSpeed = 2812;
inline constexpr unsigned kCalcRpm = 2813;
inline constexpr unsigned kFlutes = 2814;
inline constexpr unsigned kChipLoad = 2815;
inline constexpr unsigned kFeedrate = 2816;
inline constexpr unsigned kDone = 2817;
inline constexpr unsigned kCopyFeedRateTip = 2818;
inline constexpr unsigned kSurfaceSpeed = 2819;
inline constexpr unsigned kSpindleRpm = 2820;
inline constexpr unsigned kToolType = 2821;
inline constexpr unsigned kFreeLength = 2822;
inline constexpr unsigned kCuttingLength = 2823;
inline constexpr unsigned kTipDiameter = 2824;
inline constexpr unsigned kPlungeDefault = 2825;
inline constexpr unsigned kGeometry = 2826;
inline constexpr unsigned kOriginalToolDescription = 2827;
inline constexpr unsigned kNewToolDescription = 2828;
inline constexpr unsigned kFeedRate = 2829;
inline constexpr unsigned kPlungeRate = 2830;
inline constexpr unsigned kPressDistance = 2831;
inline constexpr unsigned kNumberOfPasses = 2832;
inline constexpr unsigned kDragOrScratching = 2833;
inline constexpr unsigned kDocPercent = 2834;
inline constexpr unsigned kWocPercent = 2835;
inline constexpr unsigned kSideMilling = 2836;
inline constexpr unsigned kSlotMilling = 2837;
inline constexpr unsigned kStandard = 2838;
inline constexpr unsigned kFinish = 2839;
inline constexpr unsigned kNoFinishSettings = 2840;
inline constexpr unsigned kBoundary = 2841;
inline constexpr unsigned kInterior = 2842;
inline constexpr unsigned kToolDescription = 2843;
inline constexpr unsigned kComment = 2844;
inline constexpr unsigned kToolNumberInMill = 2845;
inline constexpr unsigned kToolID = 2846;
inline constexpr unsigned kUseDefaultMaterial = 2847;
inline constexpr unsigned kSelectMaterials = 2848;
inline constexpr unsigned kCalculator = 2849;
inline constexpr unsigned kCalculatorTip = 2850;
inline constexpr unsigned kEnterANumberFor = 2851;          // "Enter a number: %1"
inline constexpr unsigned kEnterAPositiveNumberFor = 3100;  // "Enter a number greater than 0: %1"
inline constexpr unsigned kEnterANumberFromToFor = 2852;    // "Enter a number from %1 to %2: %3"
inline constexpr unsigned kEnterANumberAtLeastFor = 2853;   // "Enter a number of %1 or more: %2"
// The group's tool-path page.
inline constexpr unsigned kMembers = 611;              // "Members"
inline constexpr unsigned kUseGroupTool = 2200;        // "Use this group cut tool for members"
inline constexpr unsigned kMembersUseOwnTools = 2201;  // "Members use own tools"
// The text options dialog.
inline constexpr unsigned kHorizontal = 552;    // "Horizontal"
inline constexpr unsigned kPath = 684;          // "Path"
inline constexpr unsigned kText = 895;          // "Text"
inline constexpr unsigned kVertical = 981;      // "Vertical"
inline constexpr unsigned kTextOptions = 1134;  // "Text Options"
inline constexpr unsigned kFont = 2202;         // "Font"
inline constexpr unsigned kBold = 2203;         // "Bold"
inline constexpr unsigned kItalic = 2204;       // "Italic"
inline constexpr unsigned kSize = 2205;         // "Size"
inline constexpr unsigned kOrientation = 2206;  // "Orientation"
// The shape editors' options dialogs: their captions ("Circle Options" ... "Parallel Lines
// Options") and their fields.
inline constexpr unsigned kCircleOptions = 2100;
inline constexpr unsigned kRectangleOptions = 2101;
inline constexpr unsigned kRoundedRectangleOptions = 2102;
inline constexpr unsigned kOvalOptions = 2103;
inline constexpr unsigned kEllipseOptions = 2104;
inline constexpr unsigned kRegularPolygonOptions = 2105;
inline constexpr unsigned kParallelLinesOptions = 2106;
inline constexpr unsigned kShapeSize = 2107;     // "Size"
inline constexpr unsigned kCornerRadius = 2109;  // "Corner Radius"
inline constexpr unsigned kSides = 2110;         // "Sides"
inline constexpr unsigned kLines = 2111;         // "Lines"
inline constexpr unsigned kSymmetric = 2113;     // "Symmetric"
inline constexpr unsigned kLeftEnd = 2114;       // "Left"
inline constexpr unsigned kRightEnd = 2115;      // "Right"
inline constexpr unsigned kInvertShape = 2116;   // "Invert Shape"
inline constexpr unsigned kShapeAngle = 1925;    // "Angle"
inline constexpr unsigned kShapeOptions = 1900;  // "Options"

// Printing the design and the tracing picture.
inline constexpr unsigned kAllGraphics = 526;        // "All Graphics|*.jpg;...;*.gif"
inline constexpr unsigned kInchScale = 653;          // "1 Inch Scale"
inline constexpr unsigned kMillimetreScale = 734;    // "10 MM Scale"
inline constexpr unsigned kPartLegend = 793;         // "Part"
inline constexpr unsigned kPrintActualSize = 1055;   // "Print at actual size."
inline constexpr unsigned kPrintCancel = 1056;       // "Cancel current operation."
inline constexpr unsigned kPrintFitToPage = 1057;    // "Scale the drawing to fit on a single page."
inline constexpr unsigned kPrintQuestion = 1058;     // "Do you want to print at the drawings ..."
inline constexpr unsigned kPrintOptions = 1059;      // "Print Options"
inline constexpr unsigned kTraceLoadProblem = 1078;  // "The file is either corrupted or ..."
inline constexpr unsigned kTraceCannotLoad = 1079;   // "Can't load file."
inline constexpr unsigned kTraceLoadError = 1080;    // "Trace Image Load Error"
inline constexpr unsigned kPrintError = 2600;        // "Print Error"
inline constexpr unsigned kPrinterNotStarted = 2601;  // "The printer could not be started; ..."

// The help window and the bug tracker.
inline constexpr unsigned kSubmitBugMessage = 1125;  // "Hit OK and you will go to the website..."
inline constexpr unsigned kHelpWindowTitle = 3211;   // "Mirvex Help"
inline constexpr unsigned kHelpContents = 3212;      // "Contents"
inline constexpr unsigned kWebPageNotOpened = 3213;  // "No program could open the web page."
inline constexpr unsigned kOpenAddressYourself = 3214;
inline constexpr unsigned kHelpFolder = 3216;  // "Help", beside "QuickHelp"
inline constexpr unsigned kHelpButton = 3217;  // "Help", the dialogs' Help button
}  // namespace UI_STRING
