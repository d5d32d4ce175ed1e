// The id of every command of the window: one name per id, each defined here once. The ribbon
// table (ui/ribbon/ribbontable.*) places the elements that send them; the editors, views and the
// main window answer them by these names.
//
// Contract:
// - The values are fixed: saved settings (the application look), the key-tip and shortcut tables
//   and the help pages are keyed by them, and the display rotation takes them as its values. A
//   new command takes a number no other name here holds.
// - A command that several places answer has one name here; where an editor answers a command
//   of the ribbon in its own sense (the offset editor's side and distance), the comment says so.
// - Ids from 32768 up are commands and are written nowhere else as numbers (a source scan in the
//   build checks it). The boxes below that range are the edit boxes of the editors' categories,
//   whose numbers are shared with strings and cursors of the same values.
#pragma once

namespace RIBBON_COMMAND {
// The application menu: files, import and export, printing, maintenance.
inline constexpr int kFileNew = 57600;
inline constexpr int kFileOpen = 57601;
inline constexpr int kFileClose = 57602;
inline constexpr int kFileSave = 57603;
inline constexpr int kFileSaveAs = 57604;
inline constexpr int kFilePrintSetup = 57606;
inline constexpr int kFilePrint = 57607;
inline constexpr int kFilePrintDirect = 57608;
inline constexpr int kFilePrintPreview = 57609;
inline constexpr int kImport = 32839;
inline constexpr int kImportInto = 32840;
inline constexpr int kExport = 32838;
inline constexpr int kExportAI = 33013;  // no element of its own on the ribbon
inline constexpr int kMaintenanceMenu = 33058;
inline constexpr int kCheckForUpdates = 32804;
inline constexpr int kEmailBugReport = 33025;
inline constexpr int kSubmitBugToWebsite = 33059;
inline constexpr int kAppExit = 57665;

// Help: the tab row's Help button and its drop-down.
inline constexpr int kHelpFinder = 57667;
inline constexpr int kInstructor = 32891;  // shows and hides the Instructor pane
inline constexpr int kStartupTips = 32936;
inline constexpr int kAppAbout = 57664;

// The clipboard, selection and history.
inline constexpr int kPaste = 33045;
inline constexpr int kPasteInto = 32833;
inline constexpr int kCut = 33043;
inline constexpr int kCopy = 33042;
inline constexpr int kDelete = 33040;
inline constexpr int kSelect = 32914;  // the select tool
inline constexpr int kSelectAll = 32916;
inline constexpr int kSelectAllInLayer = 32915;
inline constexpr int kUndo = 33049;
inline constexpr int kRedo = 33050;

// The design view's tools: each opens an editor or changes how the mouse acts.
inline constexpr int kEdit = 32830;
inline constexpr int kSize = 32872;
inline constexpr int kPointMove = 32890;
inline constexpr int kRotate = 32903;
inline constexpr int kZoom = 33014;      // the 3D view's too
inline constexpr int kPan = 32877;       // the 3D view's too
inline constexpr int kReCenter = 32878;  // the 3D view's too
inline constexpr int kShapes = 32853;    // the shapes gallery
inline constexpr int kLine = 32862;
inline constexpr int kArc = 32797;
inline constexpr int kSmooth = 32820;
inline constexpr int kSharp = 32819;
inline constexpr int kText = 32965;
inline constexpr int kDrill = 33051;
inline constexpr int kOffsetCut = 32874;
inline constexpr int kFlipLine = 32844;
inline constexpr int kMirrorHorizontal = 32867;
inline constexpr int kMirrorVertical = 32870;
inline constexpr int kMirrorLine = 32868;
inline constexpr int kMirrorMenu = 32869;  // the drop-down of the four above
inline constexpr int kConnect = 32863;
inline constexpr int kConvert = 32864;
inline constexpr int kSplit = 32865;
inline constexpr int kRunTest =
    32913;  // the developer's geometry self-test; no ribbon element sends it

// Commands on the selected cuts and the part.
inline constexpr int kAlignMenu = 32792;  // the drop-down of the alignments
inline constexpr int kAlignLeft = 32791;
inline constexpr int kAlignCentreX = 32786;
inline constexpr int kAlignRight = 32793;
inline constexpr int kAlignTop = 32794;
inline constexpr int kAlignCentreY = 32787;
inline constexpr int kAlignBottom = 32785;
inline constexpr int kDistributeHorizontally = 32827;
inline constexpr int kDistributeVertically = 32828;
inline constexpr int kCentreOnPartHorizontally = 32789;
inline constexpr int kCentreOnPartVertically = 32790;
inline constexpr int kCentreOnPart = 32788;
inline constexpr int kFlipHorizontal = 32842;
inline constexpr int kFlipVertical = 32846;
inline constexpr int kCombineAdd = 32997;
inline constexpr int kCombineSubtract = 32826;
inline constexpr int kCombineIntersect = 32854;
inline constexpr int kUncombine = 32996;
inline constexpr int kGroupCreate = 32817;
inline constexpr int kGroupExplode = 32836;
inline constexpr int kReorderGroup = 32902;
inline constexpr int kSetOrder = 32919;
inline constexpr int kClean = 32810;
inline constexpr int kPartOptions = 32889;

// The display rotation's drop-down and its four turns (EDisplayRotation takes these values).
inline constexpr int kRotateDisplayMenu = 32906;
inline constexpr int kRotateDisplayNormal = 32910;
inline constexpr int kRotateDisplayClockwise90 = 32908;
inline constexpr int kRotateDisplayCounterClockwise90 = 32907;
inline constexpr int kRotateDisplay180 = 32909;

// The grid.
inline constexpr int kGridOptionsMenu = 32850;  // the drop-down of the next two
inline constexpr int kGridTickInterval = 32976;
inline constexpr int kGridTicks = 32977;
inline constexpr int kGridShow = 32851;
inline constexpr int kGridSnap = 32925;

// Layers.
inline constexpr int kActiveLayer = 32855;  // the layer box of the View category
inline constexpr int kLayerVisible = 32861;
inline constexpr int kLayerLocked = 32858;
inline constexpr int kLayerSettings = 32860;

// The tracing picture.
inline constexpr int kTraceLoad = 32866;
inline constexpr int kTraceUse = 32995;
inline constexpr int kTraceX = 32990;
inline constexpr int kTraceY = 32991;
inline constexpr int kTraceRotation = 32992;
inline constexpr int kTraceMagnifySlider = 32989;
inline constexpr int kTraceMagnifyEdit = 32988;
inline constexpr int kTraceTransparencySlider = 32994;
inline constexpr int kTraceTransparencyEdit = 32993;

// The libraries and the machining program.
inline constexpr int kMachine = 32831;
inline constexpr int kTools = 32834;
inline constexpr int kMaterials = 32832;
inline constexpr int kMakeToolPath = 32818;

// What every cut's editor shows: layout, options, display, details and the end of editing.
inline constexpr int kLayout = 32823;
inline constexpr int kFilled = 32841;
inline constexpr int kClosed = 32811;
inline constexpr int kCutColor = 32812;
inline constexpr int kCutNoColor = 32813;
inline constexpr int kCutLayer = 32856;
inline constexpr int kCutName = 32873;
inline constexpr int kCutDetails = 33039;  // a shape's or a text's settings dialog
inline constexpr int kDone = 32829;
inline constexpr int kCancel = 32799;

// A cut's tool path (the ToolPath category). An offset editor answers the side and distance
// commands first and takes them for its own offset's side and distance.
inline constexpr int kToolPathOptions = 32982;
inline constexpr int kOnLine = 32981;
inline constexpr int kInside = 32979;
inline constexpr int kOutside = 32983;
inline constexpr int kOffsetDistance = 32980;
inline constexpr int kConfigureTabs = 32978;

// The line editor.
inline constexpr int kAddPoint = 32784;  // the mode that adds a point between two
inline constexpr int kAddAtPosition = 3201;
inline constexpr int kAddX = 3202;
inline constexpr int kAddY = 3203;
inline constexpr int kSelectPoints = 32917;
inline constexpr int kRemoveLast = 32898;
inline constexpr int kPointX = 1146;  // the selected point's position
inline constexpr int kPointY = 1148;
inline constexpr int kDeletePoints = 32824;
inline constexpr int kSharpCorner = 32800;
inline constexpr int kSmoothCorner = 32801;

// The text editor.
inline constexpr int kFont = 32847;
inline constexpr int kPointSize = 32974;
inline constexpr int kBold = 32802;
inline constexpr int kItalic = 32803;
inline constexpr int kTextSpacing = 32930;
inline constexpr int kTextString = 32966;  // the box that holds the text
inline constexpr int kTextHorizontal = 32967;
inline constexpr int kTextVertical = 32975;
inline constexpr int kTextOnPath = 32968;
inline constexpr int kTextPickPath = 32972;
inline constexpr int kTextShift = 32973;
inline constexpr int kTextCutPath = 32969;
inline constexpr int kTextReverse = 32971;
inline constexpr int kTextPathOffset = 32970;
inline constexpr int kTextCentreX = 3204;
inline constexpr int kTextCentreY = 3205;

// The drill editor.
inline constexpr int kDrillPosition = 33053;
inline constexpr int kDrillLayoutSettings = 33052;

// The shape editors' configuration boxes.
inline constexpr int kCircleCentreX = 2756;
inline constexpr int kCircleCentreY = 2757;
inline constexpr int kCircleRadius = 2804;
inline constexpr int kRectangleCentreX = 2762;
inline constexpr int kRectangleCentreY = 2761;
inline constexpr int kRectangleWidth = 2763;
inline constexpr int kRectangleHeight = 2764;
inline constexpr int kRectangleAngle = 2765;
inline constexpr int kOvalCentreX = 2767;
inline constexpr int kOvalCentreY = 2766;
inline constexpr int kOvalWidth = 2768;
inline constexpr int kOvalHeight = 2769;
inline constexpr int kOvalAngle = 2770;
inline constexpr int kEllipseCentreX = 2772;
inline constexpr int kEllipseCentreY = 2771;
inline constexpr int kEllipseWidth = 2773;
inline constexpr int kEllipseHeight = 2774;
inline constexpr int kEllipseAngle = 2775;
inline constexpr int kRoundedRectangleRadius = 32911;
inline constexpr int kRoundedRectangleCentreX = 2777;
inline constexpr int kRoundedRectangleCentreY = 2776;
inline constexpr int kRoundedRectangleWidth = 2778;
inline constexpr int kRoundedRectangleHeight = 2779;
inline constexpr int kRoundedRectangleAngle = 2780;
inline constexpr int kPolygonSides = 32897;
inline constexpr int kPolygonCornerRadius = 2786;
inline constexpr int kPolygonCentreX = 2781;
inline constexpr int kPolygonCentreY = 2782;
inline constexpr int kPolygonRadius = 2785;
inline constexpr int kPolygonAngle = 2787;
inline constexpr int kLinesVertical = 32888;
inline constexpr int kLinesSymmetric = 32887;
inline constexpr int kLinesCount = 32882;
inline constexpr int kLinesLeftEnd = 32884;
inline constexpr int kLinesLeftInvert = 32883;
inline constexpr int kLinesRightEnd = 32886;
inline constexpr int kLinesRightInvert = 32885;
inline constexpr int kLinesCentreX = 2789;
inline constexpr int kLinesCentreY = 2788;
inline constexpr int kLinesWidth = 2790;
inline constexpr int kLinesHeight = 2791;
inline constexpr int kLinesAngle = 2792;

// The flip and mirror tool.
inline constexpr int kFlipStartOver = 32935;
inline constexpr int kFlipLineDefine = 32845;    // draws the line to flip about
inline constexpr int kFlipInstructions = 32843;  // the label that tells what to do next

// The split tool.
inline constexpr int kSplitAtPoint = 32932;
inline constexpr int kSplitAtSegment = 32933;
inline constexpr int kSplitSelect = 32934;

// The offset editor (with the tool-path side and distance commands above).
inline constexpr int kOffsetApply = 32796;

// The size-and-move, rotate and point-move editors.
inline constexpr int kSizeOrigin = 32921;
inline constexpr int kSizeX = 32922;
inline constexpr int kSizeY = 32923;
inline constexpr int kSizeWidth = 32924;
inline constexpr int kSizeHeight = 32920;
inline constexpr int kRotateAngle = 32795;
inline constexpr int kPointMoveX = 32815;
inline constexpr int kPointMoveY = 32816;
inline constexpr int kPointMoveApply = 32814;

// The holding-tab editor.
inline constexpr int kUseTabs = 32986;
inline constexpr int kTabLength = 32985;
inline constexpr int kTabHeight = 32984;
inline constexpr int kTabFlat = 33015;
inline constexpr int kTabRamped = 33016;
inline constexpr int kTabCount = 33018;
inline constexpr int kTabBuild = 33019;
inline constexpr int kTabAdjust = 33021;
inline constexpr int kTabDeleteSelected = 33022;
inline constexpr int kTabDeleteAll = 33023;

// The 3D view (its Zoom, Pan and ReCenter are the design view's).
inline constexpr int k3DRotate = 32904;
inline constexpr int k3DResetRotation = 32905;
inline constexpr int k3DAllCuts = 32781;
inline constexpr int k3DSelectedCuts = 32782;
inline constexpr int k3DTexture = 33026;
inline constexpr int k3DBackgroundColor = 33028;
inline constexpr int k3DTransparency = 33027;
inline constexpr int k3DHighQuality = 33054;
inline constexpr int k3DLowQuality = 33055;
inline constexpr int k3DPreviewOff = 33056;
inline constexpr int k3DWireframe = 32783;
inline constexpr int k3DAnimate = 32772;
inline constexpr int k3DRenderStart = 32779;
inline constexpr int k3DRenderStop = 32780;
inline constexpr int k3DRenderOptions = 32776;
inline constexpr int k3DShowToolPaths = 33034;
inline constexpr int k3DShowRapids = 33035;
inline constexpr int k3DShowDirection = 33038;
inline constexpr int k3DToolPathColor = 33031;
inline constexpr int k3DRapidColor = 33030;
inline constexpr int k3DSymbolSize = 33032;
inline constexpr int k3DSymbolFrequency = 33033;

// The looks of the Style button's drop-down.
inline constexpr int kLookClassic = 33006;
inline constexpr int kLookFlat = 33003;
inline constexpr int kLookSystem = 33007;
inline constexpr int kLookClassicBlue = 32998;
inline constexpr int kLookTabbedLight = 33004;
inline constexpr int kLookTabbedDark = 33005;
inline constexpr int kLookModern = 33008;
inline constexpr int kLookBlue = 33001;
inline constexpr int kLookBlack = 33000;
inline constexpr int kLookSilver = 33002;
inline constexpr int kLookAqua = 32999;

// The Style button of the tab row sends no command: its drop-down lists the looks above.
inline constexpr int kStyle = -1;
}  // namespace RIBBON_COMMAND
