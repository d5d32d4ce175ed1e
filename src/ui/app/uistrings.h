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

// The numbers of the texts the windows show.
namespace UI_STRING {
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
inline constexpr unsigned kGCodeFiles = 1104;           // "G Code Files (*.nc)|*.nc"
inline constexpr unsigned kShopBotFiles = 1105;         // "ShopBot Files (*.sbp)|*.sbp"
inline constexpr unsigned kTexture = 1127;              // "Texture"; 1128 to 1132 its five kinds
inline constexpr unsigned kFilesButton = 1171;          // "Files Button"
inline constexpr unsigned kFilesButtonDescription = 1172;
inline constexpr unsigned kNoHelpPage = 1400;            // "No help page is shown."
inline constexpr unsigned kNoCutList = 1401;             // "The cut list is not shown."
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
inline constexpr unsigned kMinimumCutArea = 1412;       // "Remove the cuts smaller than this area:"
inline constexpr unsigned kCopyNames = 1413;            // "Copy names"
inline constexpr unsigned kNoOpenGL = 1414;             // "3D viewing needs OpenGL 3.3 ... (%1)."
inline constexpr unsigned kNoContextMade = 1415;        // "no OpenGL context could be made"
inline constexpr unsigned kContextUnusable = 1416;      // "the OpenGL context could not be used"
inline constexpr unsigned kOpenGLTooOld = 1417;         // "OpenGL %1.%2 found, 3.3 needed"
inline constexpr unsigned kNoContext = 1418;            // "no OpenGL context"
inline constexpr unsigned kNoBuffers = 1419;            // "OpenGL buffers could not be made"
inline constexpr unsigned kHideDetails = 1420;          // "Hide &details <<"
inline constexpr unsigned kSeeDetails = 1421;           // "See &details >>"
inline constexpr unsigned kFixWarnings = 1422;          // "Fix Warnings"
inline constexpr unsigned kIgnoreWarnings = 1423;       // "Ignore Warnings"
inline constexpr unsigned kToolPathCreation = 1424;     // "ToolPath Creation"
inline constexpr unsigned kSeparateFiles = 1425;        // "Separate file for each tool."
inline constexpr unsigned kToolPathFormat = 1426;       // "ToolPath Format"
inline constexpr unsigned kAxesRotation = 1427;         // "X Y Axes Rotation"
inline constexpr unsigned kUnits = 1428;                // "Units"
inline constexpr unsigned kFilename = 1429;             // "Filename"
inline constexpr unsigned kSpindleControl = 1430;       // "Spindle has speed/start/stop."
inline constexpr unsigned kToolChanger = 1431;          // "Use automatic tool changer."
inline constexpr unsigned kFloodCooling = 1432;         // "Use flood cooling."
inline constexpr unsigned kMistCooling = 1433;          // "Use mist cooling."
inline constexpr unsigned kMachineOptions = 1434;       // "Machine Options"
inline constexpr unsigned kShopBotNoToolChange = 1435;  // "ShopBot programs change no tool."
inline constexpr unsigned kAllCuts = 1436;              // "All cuts"
inline constexpr unsigned kSelectedCuts = 1437;         // "Selected cuts"
inline constexpr unsigned kCutsToUse = 1438;            // "Cuts to use"
inline constexpr unsigned kUseAdjustmentPatch = 1439;   // "Use adjustment patch."
inline constexpr unsigned kHemisphereSurface = 1440;    // "Hemisphere based surface"
inline constexpr unsigned kDataFileSurface = 1441;      // "Data file based surface"
inline constexpr unsigned kAdjustmentSurface = 1442;    // "Adjustment Surface"
inline constexpr unsigned kRadius = 1443;               // "Radius"
inline constexpr unsigned kGridOptions = 1444;          // "Grid Options"
inline constexpr unsigned kTickMarks = 1445;            // "Tick Marks"
inline constexpr unsigned kUncheck = 1446;              // "Uncheck"
inline constexpr unsigned kCheck = 1447;                // "Check"
inline constexpr unsigned kFileButton = 1448;           // "File"
inline constexpr unsigned kToolPathWritten = 1460;      // "ToolPath written to %1"
inline constexpr unsigned kToolPathFilesWritten = 1461;  // "%1 ToolPath files written in %2"
inline constexpr unsigned kColorSwatch = 2000;           // "Red %1, Green %2, Blue %3"
inline constexpr unsigned kWarningsHint = 2717;  // "Warnings can be ignored, errors must be fixed."
inline constexpr unsigned kUndoCancel = 17101;   // "Cancel"
inline constexpr unsigned kUndoActions = 17102;  // "Undo %d Actions"
inline constexpr unsigned kUndoOneAction = 17103;  // "Undo 1 Action"
}  // namespace UI_STRING
