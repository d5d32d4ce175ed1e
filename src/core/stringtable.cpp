/*
 * Turns a message number into the English text shown to the user, from one table compiled into the
 * program. The table is a constant array sorted by number. The first lookup copies its texts into
 * an array of std::string in the same order, and each lookup then searches the numbers and uses
 * the position found to pick the text from that second array. The search depends on the numbers
 * strictly rising, a rule the lookup itself does not test; a separate check walks the table and
 * reports whether it holds. A new message therefore goes at the place its number gives it, not at
 * the end.
 */
#include "core/stringtable.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>

namespace {

// One row of the table. It stays a plain aggregate of a number and a view so that the whole table
// can be constexpr: it is built by the compiler, needs no allocation and is ready before any code
// runs, including the initialisers of other static objects. A std::string member would not allow
// this, because a constexpr array cannot keep heap memory, which the longer messages would need.
// The owning strings that callers receive are made later, inside GetResourceString.
struct CStringEntry
{
    // The number callers ask for and the sort key of the table; it is not a position. The numbers
    // have wide gaps, from 198 in the first row to 61699 in the last, so indexing by number would
    // need an array of 61700 slots, most of them empty; hence the binary search. It is unsigned
    // like the parameter of GetResourceString, so the two compare without a change of sign.
    // Numbers must be unique, while texts may repeat: 534 and 614 both read "Flat".
    unsigned id;
    // Views a string literal, which lives as long as the program, so the view cannot dangle. A
    // long message is written as several adjacent literals that the compiler joins with nothing
    // between them, so the space between two words has to stand inside one of the pieces, as after
    // "over the " in 406. Marks such as %s in 709, %1 and %2 in 1299 or the ampersand in 994 are
    // stored as ordinary characters; nothing here replaces or interprets them, so a lookup hands
    // them out unchanged.
    std::string_view text;
};

// Kept sorted by number; a test checks the order and that no number appears twice. A plain array:
// deducing a std::array of this many entries exceeds clang's limit on fold expressions.
constexpr CStringEntry kStrings[] = {
    CStringEntry{198, "Do not show this dialog again."},
    CStringEntry{362, "circle_cut.htm"},
    CStringEntry{363, "ellipse_cut.htm"},
    CStringEntry{369, "Material being machined"},
    CStringEntry{371, "oval_cut.htm"},
    CStringEntry{373, "parallel_lines_cut.htm"},
    CStringEntry{375, "rectangle_cut.htm"},
    CStringEntry{376, "regular_polygon_cut.htm"},
    CStringEntry{379, "rounded_rectangle_cut.htm"},
    CStringEntry{392, "Tab type"},
    CStringEntry{398, "Add"},
    CStringEntry{402, "Add Point"},
    CStringEntry{406, "There were to many segments when trying to approximate the curve over the "
                      "adjustment surface."},
    CStringEntry{407, "Adobe Illustrator Files (*.ai)|*.ai"},
    CStringEntry{412, "Align Cuts"},
    CStringEntry{416, "Aluminum"},
    CStringEntry{421, "Arrow"},
    CStringEntry{426, "This data cannot be used.  You may be copying data from an incompatible "
                      "program or there is an error with this program."},
    CStringEntry{427, "This file cannot be used.  It is either damaged or may have been "
                      "incorrectly designated for use by this program."},
    CStringEntry{431, "Brass"},
    CStringEntry{432, "Bronze"},
    CStringEntry{437, "Cast Iron"},
    CStringEntry{439, "Change Color"},
    CStringEntry{440, "Change Group"},
    CStringEntry{446, "Chip Clear"},
    CStringEntry{448, "Circle"},
    CStringEntry{449, "Clean Cuts"},
    CStringEntry{454, "Total machining time"},
    CStringEntry{456, "Combination"},
    CStringEntry{463, "Connect Lines"},
    CStringEntry{466, "Convert to lines"},
    CStringEntry{469, "Create"},
    CStringEntry{471, "Current Part"},
    CStringEntry{472, "Curve"},
    CStringEntry{474, "Cut"},
    CStringEntry{478, "ToolPath section was set at a depth above the part or on the part surface, "
                      "it was skipped."},
    CStringEntry{479, "ToolPath was set at a depth that would make the tool diameter too small to "
                      "have an effect.  It was skipped."},
    CStringEntry{480, "Cuts"},
    CStringEntry{482, "The number of array entries differs from the indicated amount."},
    CStringEntry{483, "Default"},
    CStringEntry{485, "Delete"},
    CStringEntry{487, "Delete Layer"},
    CStringEntry{499, "Drag or Scratch"},
    CStringEntry{502, "The following tools have duplicate ID values:"},
    CStringEntry{503, "Edge Milling"},
    CStringEntry{504, "Edit"},
    CStringEntry{509, "Ellipse"},
    CStringEntry{510, "Empty"},
    CStringEntry{513, "EPS Files (*.eps)|*.eps"},
    CStringEntry{514, "General Issues"},
    CStringEntry{517, "Explode"},
    CStringEntry{522, "Design Files (*.MirvexDesign)|*.MirvexDesign"},
    CStringEntry{523, "File Load Problems"},
    CStringEntry{
        524,
        "The file is from a newer version of this program.  To use the file, you will need to "
        "update this program.  You can do this by using the main menu and clicking on updates."},
    CStringEntry{525, "This file format is not currently supported. This file must be converted "
                      "before it can be used.  For best results save it as black and white and "
                      "then convert into Adobe Illustrator Vector format version 8 or older."},
    CStringEntry{527, "The file being loaded is version that was made using a newer version of "
                      "this program.  The newer program version is required."},
    CStringEntry{528, "Filled"},
    CStringEntry{529, "Finish Depth of Cut must be larger than 0."},
    CStringEntry{530, "Finish feed rate must be larger than 0."},
    CStringEntry{531, "Finish plunge rate must be larger than 0."},
    CStringEntry{532, "Finish spindle speed must be larger than 0."},
    CStringEntry{533, "Finish Width of Cut must be larger than 0."},
    CStringEntry{534, "Flat"},
    CStringEntry{535, "Flip Cuts"},
    CStringEntry{539, "Foam"},
    CStringEntry{542, "Font %s was not found on your computer."},
    CStringEntry{546, "G Code"},
    CStringEntry{
        547,
        "G Code supports only minutes in feedrates, toolpath output will override to use minutes."},
    CStringEntry{548, "GIF Files (*.gif)|*.gif"},
    CStringEntry{549, "Group"},
    CStringEntry{557, "inches"},
    CStringEntry{558, "in"},
    CStringEntry{559, "Inches/Minute"},
    CStringEntry{560, "in/min"},
    CStringEntry{561, "Inches/Second"},
    CStringEntry{562, "in/sec"},
    CStringEntry{567, "Intersection"},
    CStringEntry{568, "The hemi-sphere adjustment surface is invalid."},
    CStringEntry{573, "JPEG Files (*.jpg)|*.jpg; *.jpeg"},
    CStringEntry{574, "Layer"},
    CStringEntry{577, "Layer Invisible"},
    CStringEntry{578, "Layer Lock"},
    CStringEntry{581, "Layer Unlock"},
    CStringEntry{583, "Layer Visible"},
    CStringEntry{586, "Line"},
    CStringEntry{593, "The curve approximation seems high, it may lead to crude looking curves.  "
                      "Suggest a value under"},
    CStringEntry{594, "The curve approximation must be at least"},
    CStringEntry{595, "The curve approximation seems low, suggest it be at least"},
    CStringEntry{596, "Machine default material"},
    CStringEntry{599, "The safe Z value seems kinda large."},
    CStringEntry{600,
                 "The number of significant digits specified for position data must be at least"},
    CStringEntry{601, "The number of significant digits specified for position data seems low.  "
                      "Suggest at least"},
    CStringEntry{602, "The safe Z value seems small, suggest a value of at least"},
    CStringEntry{603, "The number of significant digits specified for speed data must be at least"},
    CStringEntry{
        604,
        "The number of significant digits specified for speed data seems low.  Suggest at least"},
    CStringEntry{609, "MDF"},
    CStringEntry{612, "Ball"},
    CStringEntry{613, "Ball with flat tip"},
    CStringEntry{614, "Flat"},
    CStringEntry{615, "VBit"},
    CStringEntry{616, "VBit with ball tip"},
    CStringEntry{617, "VBit with flat tip"},
    CStringEntry{618, "millimeter"},
    CStringEntry{619, "mm"},
    CStringEntry{620, "Mirror"},
    CStringEntry{621, "Mirror Cuts"},
    CStringEntry{622, "Missing tag"},
    CStringEntry{623, "Millimeters/Minute"},
    CStringEntry{624, "mm/min"},
    CStringEntry{625, "Millimeters/Second"},
    CStringEntry{626, "mm/sec"},
    CStringEntry{630, "Move"},
    CStringEntry{631, "Move Point"},
    CStringEntry{632, "Multiple Cuts"},
    CStringEntry{634, "Need to select a default tool."},
    CStringEntry{635, "Need to select a material for the part."},
    CStringEntry{637, "New Layer"},
    CStringEntry{641, "The file didn't have any errors, but we couldn't create any cuts based on "
                      "the information it contains.  This can happen if the colors used are all "
                      "white or very light.  Try using different importing options or re-edit the "
                      "file in the program used to originally create it."},
    CStringEntry{643, "You need to either define a filename to use or use Cancel."},
    CStringEntry{644, "You indicate to use a patch file, but no filename is entered."},
    CStringEntry{646, "Could not open the indicated surface adjustment data file."},
    CStringEntry{647, "Using a non ball end tool with and adjusted surface."},
    CStringEntry{648, "Nothing to export."},
    CStringEntry{651, "Offset"},
    CStringEntry{658, "Oval"},
    CStringEntry{660, "Parallel Lines"},
    CStringEntry{661, "Default cut depth must be 0 or larger"},
    CStringEntry{662, "Default cut depth is close to the thickness of the part"},
    CStringEntry{663, "Part default tool"},
    CStringEntry{664, "Tools Are Invalid"},
    CStringEntry{665, "Part Design"},
    CStringEntry{667, "Part height seems very large"},
    CStringEntry{668, "Part height seems small"},
    CStringEntry{669, "Part height is too small"},
    CStringEntry{670, "The tools the following cuts use are no longer valid; update each cut to "
                      "use another tool."},
    CStringEntry{672, "Origin offset seems seems very large"},
    CStringEntry{674, "Part thickness seems large"},
    CStringEntry{675, "Part thickness seems small"},
    CStringEntry{676, "Part thickness is too small"},
    CStringEntry{677, "Part width seems very large"},
    CStringEntry{678, "Part width seems small"},
    CStringEntry{679, "Part width is too small"},
    CStringEntry{682, "The number input for a sphere based patch is too small."},
    CStringEntry{683, "You selected a patch type, but didn't choose one of the selections."},
    CStringEntry{685,
                 "Doing a plunge operation not directly on the Z axis with a non-ball end tool."},
    CStringEntry{688, "Plastic - Hard"},
    CStringEntry{689, "Plastic - Soft"},
    CStringEntry{691, "Plywood - Hard"},
    CStringEntry{692, "Plywood - Laminated"},
    CStringEntry{693, "Plywood - Soft"},
    CStringEntry{694, "PNG Files (*.png)|*.png"},
    CStringEntry{698, "Polygon"},
    CStringEntry{699, "Position"},
    CStringEntry{705, "Ramp"},
    CStringEntry{707, "Rectangle"},
    CStringEntry{709, "Redo %s"},
    CStringEntry{715, "Standard Depth of Cut must be larger than 0."},
    CStringEntry{716, "Standard feed rate must be larger than 0."},
    CStringEntry{717, "Standard plunge rate must be larger than 0."},
    CStringEntry{718, "Standard spindle speed must be larger than 0."},
    CStringEntry{719, "Standard Width of Cut must be larger than 0."},
    CStringEntry{725, "Rename"},
    CStringEntry{726, "ReOrder"},
    CStringEntry{728, "Resize"},
    CStringEntry{750, "Drill"},
    CStringEntry{754, "In drill type cut, layout style informatino missing."},
    CStringEntry{775, "Drill Cut Conversion Warning"},
    CStringEntry{779, "Conversion dimension will be different"},
    CStringEntry{
        781,
        "A drill cut is based on a single point.  A line must consist of 2 or more points.  The "
        "conversion will use the drill cut diameter to create a circle which will then be "
        "used as the basis for the conversion, resulting in a size that will be larger "
        "than anticipated."},
    CStringEntry{782, "Drill Size Too Small"},
    CStringEntry{784, "Offset creates invalid drill hole"},
    CStringEntry{
        791,
        "The offset you are using is resulting in a hole size that is too small to make.  You will "
        "need to manually edit the resulting cut."},
    CStringEntry{797, "Drill Offset Information"},
    CStringEntry{808, "The offset cut will have a manually specified diameter."},
    CStringEntry{811,
                 "The original drill cut made its hole by a vertical motion.  Because you are now "
                 "specifying "
                 "an offset, the new cut will rely on a manually set diameter instead of simply "
                 "using the tool diameter.  Be sure to verify the resulting size and toolpath are "
                 "what you expect."},
    CStringEntry{827, "Ramp angle must be between 1 and 90 degrees."},
    CStringEntry{830, "Tool only supports simple plunge."},
    CStringEntry{831, "Unable to ramp start of toolpath, using peck plunge start instead."},
    CStringEntry{834, "The XY origin is at the upper left corner of the part."},
    CStringEntry{835, "The XY origin is at the upper right corner of the part."},
    CStringEntry{837, "The XY origin is at the lower left corner of the part."},
    CStringEntry{840, "The XY origin is at the lower right corner of the part."},
    CStringEntry{841, "The XY origin is at the center of the part."},
    CStringEntry{842, "The tool is not configured to use in the part material.  Using default "
                      "material settings instead."},
    CStringEntry{845, "-90 Degrees"},
    CStringEntry{846, "No Rotation"},
    CStringEntry{847, "+90 Degrees"},
    CStringEntry{848, "Rotation"},
    CStringEntry{851, "Round Rectangle"},
    CStringEntry{853, "Drag tool depth must be greater than 0."},
    CStringEntry{854, "Drag tool number of passes must be greater than 0."},
    CStringEntry{861, "Shop Bot"},
    CStringEntry{862, "Shopbot supports only seconds in feedrates, toolpath output will override "
                      "to use seconds."},
    CStringEntry{864, "Simple"},
    CStringEntry{868, "Slot Milling"},
    CStringEntry{871, "Split"},
    CStringEntry{877, "Steel"},
    CStringEntry{878, "Steel - Alloy"},
    CStringEntry{879, "Steel - Carbon"},
    CStringEntry{880, "Steel - Free Cutting"},
    CStringEntry{881, "Steel - Mild"},
    CStringEntry{882, "Steel - Stainless"},
    CStringEntry{884, "Subtract"},
    CStringEntry{885, "The data in the surface adjustment file is unusable."},
    CStringEntry{886, "The surface data file contains a flat surface, it won't do anything."},
    CStringEntry{887, "The surface adjustment file contains non uniform point spacing."},
    CStringEntry{891, "Tab height"},
    CStringEntry{892, "Tab length"},
    CStringEntry{893, "Tab position"},
    CStringEntry{895, "Text"},
    CStringEntry{896, "Text bold."},
    CStringEntry{898, "Text Curve Type"},
    CStringEntry{900, "Text font."},
    CStringEntry{901, "Text italic."},
    CStringEntry{902, "Text offset"},
    CStringEntry{903, "Text Path Cutable"},
    CStringEntry{904, "Text Path Reverse"},
    CStringEntry{905, "Text Path Start"},
    CStringEntry{906, "Text Size"},
    CStringEntry{908, "Text change."},
    CStringEntry{909, "Type Text Here"},
    CStringEntry{912, "Tool"},
    CStringEntry{913, "Angle must be 0 or larger."},
    CStringEntry{914, "Cutting length must be larger than 0."},
    CStringEntry{918, "The tool description is empty."},
    CStringEntry{919, "Diameter must be larger than 0."},
    CStringEntry{924, "The tool ID value is empty."},
    CStringEntry{925, "Tool is not associated with any materials."},
    CStringEntry{926, "Free length must be larger than 0."},
    CStringEntry{927, "Tool overall length must be equal or larger than cutting length."},
    CStringEntry{929, "This cut uses a tool that is no longer available or appears different than "
                      "when the file was saved.  The cut has been reset to use the default tool."},
    CStringEntry{930, "The selected tool is not valid for use with the material."},
    CStringEntry{931, "The tool number is empty."},
    CStringEntry{932, "Tip diameter must be 0 or larger."},
    CStringEntry{933, "Tip diameter must be smaller than overall tool diameter."},
    CStringEntry{934, "ToolPath"},
    CStringEntry{936, "ToolPath boundary direction"},
    CStringEntry{937, "ToolPaths Connections"},
    CStringEntry{938, "ToolPath zigzag crosshatch"},
    CStringEntry{939, "ToolPath Depth"},
    CStringEntry{940, "ToolPath extra pass"},
    CStringEntry{942, "ToolPath interior direction"},
    CStringEntry{943, "ToolPath Location"},
    CStringEntry{944, "Cannot use connected paths in zigzag toolpath if also including boundary, "
                      "paths will not be connected."},
    CStringEntry{945, "ToolPath Offset"},
    CStringEntry{
        946,
        "The toolPath has gone outside of the defined adjustment surface area, be very careful."},
    CStringEntry{947, "ToolPath Plunge Type"},
    CStringEntry{948, "ToolPath Stepover"},
    CStringEntry{949, "Using a manually set stepover value that is too small."},
    CStringEntry{950, "ToolPath Style"},
    CStringEntry{951, "ToolPath tabs"},
    CStringEntry{952, "ToolPath Zig Zag Angle"},
    CStringEntry{953, "ToolPath zigzag boundary"},
    CStringEntry{954, "ZigZag Start Point"},
    CStringEntry{960, "Uncombine"},
    CStringEntry{961, "Undo %s"},
    CStringEntry{963, "UnFilled"},
    CStringEntry{972, "Use member tools"},
    CStringEntry{973, "Use Tabs"},
    CStringEntry{988, "Wood - Hard"},
    CStringEntry{989, "Wood - Soft"},
    CStringEntry{993, "OK"},
    CStringEntry{994, "&Yes"},
    CStringEntry{995, "&No"},
    CStringEntry{996, "&Retry"},
    CStringEntry{997, "Cancel"},
    CStringEntry{998, "&Close"},
    CStringEntry{
        1009, "A text based cut was designed using a font that is not available on your computer.  "
              "Substitute another font or contact the author of the file.  Another font "
              "will be substituted for now."},
    CStringEntry{1011, "No cuts were found that needed to be removed.  All cuts can be made."},
    CStringEntry{1012, "No cuts were removed."},
    CStringEntry{1013, "Clean Cut Result"},
    CStringEntry{1014, "Your are attempting to delete a member cut that is the target of a "
                       "combination cut.  Doing so will make the combination cut invalid.  You "
                       "must delete the entire combination cut."},
    CStringEntry{1015, "Cannot delete cut."},
    CStringEntry{1016, "Target Error"},
    CStringEntry{1020, "The cuts may not have overlapped enough, try moving them closer together."},
    CStringEntry{1021, "The combination of cuts resulted in an empty cut, this is not allowed."},
    CStringEntry{1022, "Cut Creation Error"},
    CStringEntry{1026, "Do NOT save the file."},
    CStringEntry{1027, "Cancel current operation."},
    CStringEntry{1028, "Save the file using the current filename."},
    CStringEntry{1029, "Save the file using a different filename."},
    CStringEntry{1030, "File Changed"},
    CStringEntry{1034, "The file may be corrupt or the wrong type.  It is not useable."},
    CStringEntry{1035, "An error occured when trying to open or load the file."},
    CStringEntry{1036, "File Load Error"},
    CStringEntry{1039, "Please check that the disk you are using has enough free space.  If it "
                       "does, please report the error to us."},
    CStringEntry{1040, "There was a problem saving the file."},
    CStringEntry{1041, "File Save Error"},
    CStringEntry{1042, "There are problems loading the data.  We can try and load it anyway, but "
                       "we don't know what will happen."},
    CStringEntry{1043, "Are you feeling lucky?"},
    CStringEntry{1044, "Continue loading the data?"},
    CStringEntry{1045, "Data Problem"},
    CStringEntry{1046,
                 "The target cut is a non closed line.  It must be closed in order to proceed."},
    CStringEntry{1047, "Do you want to automatically close the line and continue?"},
    CStringEntry{1048, "Combine Cuts Warning"},
    CStringEntry{1077, "ToolPath File Save Error"},
    CStringEntry{1089, "Add tab"},
    CStringEntry{1090, "Tab delete"},
    CStringEntry{1091, "Tabholders may be missing or incorrectly placed."},
    CStringEntry{1092, "Tabholders are too long, they were shortended."},
    CStringEntry{1093, "Tabholders could not be added."},
    CStringEntry{1094, "The cut is designated as filled but it does not have enough points to "
                       "create an area (pocket)"},
    CStringEntry{1096, "ToolPath uses metric but shopbot using english.  Abort?"},
    CStringEntry{1097, "ToolPath uses english but shopbot using metric.  Abort?"},
    CStringEntry{1099, "Manual tool changes will be required."},
    CStringEntry{1101, "Turn on flood coolant."},
    CStringEntry{1102, "Turn on mist coolant."},
    CStringEntry{1106, "minutes"},
    CStringEntry{1107, "Total machining distance"},
    CStringEntry{1108, "Tool movement bounds"},
    CStringEntry{1109, "Z zero is at the top of the part."},
    CStringEntry{1110, "Z zero is at the bottom of the part."},
    CStringEntry{1111, "Part being made"},
    CStringEntry{1112, "X"},
    CStringEntry{1113, "Y"},
    CStringEntry{1114, "Z"},
    CStringEntry{1115, "min"},
    CStringEntry{1116, "max"},
    CStringEntry{1117, "Individual tool use"},
    CStringEntry{1118, "Set spindle speed to"},
    CStringEntry{1119, "RPM"},
    CStringEntry{1120, "Cut is deeper than the part's thickness.  It may hit machine's bed."},
    CStringEntry{1121, "Cut is deeper than the tool's cutting flute length.  The tool's non "
                       "cutting areas may touch the part."},
    CStringEntry{1122,
                 "Cut is deeper than the tool's free length.  The spindle may contact the part."},
    CStringEntry{1137, "Change"},
    CStringEntry{1144, "Layout Cut"},
    CStringEntry{1150,
                 "For best performance either both slot and edge should use finish or neither."},
    CStringEntry{1151, "If your router/spindle does not support variable speeds, you should set "
                       "all RPMs the same."},
    CStringEntry{1152, "Material"},
    CStringEntry{1155, "The stepover value must be greather than 0."},
    CStringEntry{1157, "Using a drag tool with connected toolpaths, this is an uncommon choice."},
    CStringEntry{1158, "Using a drag or scratch tool in a drill type motion, rarely used."},
    CStringEntry{1177, "The tool this cut uses is not in the tool library:"},
    CStringEntry{1178, "The cut is not linked to a part."},
    CStringEntry{1190, "This combination has no target cut left; its other cuts are kept with it:"},
    CStringEntry{1191, "A cut without geometry was left out of the file:"},
    CStringEntry{1192, "File Save Problems"},
    CStringEntry{1193,
                 "A layer of the file is missing or damaged; a default layer takes its place:"},
    CStringEntry{1194,
                 "The file has more layers than can be addressed; the extra layers were ignored."},
    CStringEntry{1195, "A cut was on a layer the file does not have; it was moved to layer 1:"},
    CStringEntry{1196, "This kind of cut is unknown:"},
    CStringEntry{1197, "This kind of part is unknown:"},
    CStringEntry{1198, "This element could not be read:"},
    CStringEntry{1201, "The file could not be read:"},
    CStringEntry{1202, "The file is too large to be a part file:"},
    CStringEntry{1203, "The file is not UTF-8 text; it may be damaged or of another kind:"},
    CStringEntry{1204, "The file is not an XML document:"},
    CStringEntry{1240, "Tried to make a filled cut from a line or point, ignored."},
    CStringEntry{1241, "This cut gives no tool path: check its depths, its tool and the side of "
                       "the line it is cut on."},
    CStringEntry{1242, "The tool's depth of cut or stepover for the part's material is too small "
                       "to divide the cut into passes; the cut was skipped."},
    CStringEntry{1243, "The cuts were not changed: a number of the change is not finite."},
    CStringEntry{1244, "The cuts were not resized: a size factor of 0 would flatten them."},
    CStringEntry{
        1245,
        "The cuts were not reflected: the ends of the reflection line are too close together."},
    CStringEntry{1246, "The cuts were not changed: they would lie beyond the largest size a part "
                       "file may hold."},
    CStringEntry{1247, "is not a number."},
    CStringEntry{1248, "is beyond the largest length a file may hold"},
    CStringEntry{
        1250, "No program was written because a cut has errors: the tool could hit the part or the "
              "machine. Mend the cuts listed and make the tool path again."},
    CStringEntry{1260, "The outline of this filled cut crosses itself and its islands could "
                       "not be kept out of the pocket; the cut was skipped."},
    CStringEntry{1261, "Linking the pocket's contours took too long; they are cut as separate "
                       "rings."},
    CStringEntry{1280,
                 "The file is a PDF document, which cannot be imported. Save the drawing as an "
                 "Illustrator file of version 8 or older, or as EPS, and import that."},
    CStringEntry{1281, "The file is an EPS file with a binary preview picture, which cannot be "
                       "imported. Save the drawing as EPS without a preview, or as an Illustrator "
                       "file of version 8 or older, and import that."},
    CStringEntry{1282, "The file holds a raster picture, not a drawing: no cuts can be made from "
                       "it. Trace the picture in a drawing program and import the drawing."},
    CStringEntry{1283, "The file is not a drawing this program can import: it is neither an "
                       "Illustrator, EPS or design file nor a picture it recognises."},
    CStringEntry{1284, "The drawing ends in the middle of a path, so the file may be cut short: "
                       "the last path was kept as an open line."},
    CStringEntry{1290, "The drawing could not be read: unsupported or damaged PostScript at line"},
    CStringEntry{
        1291,
        "The drawing nests its groups too deeply to be read; the deepest level opens at line"},
    CStringEntry{1292, "Lines too long to be drawing commands were skipped."},
    CStringEntry{1293, "The drawing holds too many commands to be read."},
    CStringEntry{1294, "The file is too large to be a drawing."},
    CStringEntry{1295, "The drawing ends inside a group, compound path or clip group."},
    CStringEntry{1296, "The import was cancelled."},
    CStringEntry{1297, "The file could not be written:"},
    CStringEntry{1298, "The file holds no drawing commands."},
    CStringEntry{1299,
                 "The drawing could not be read: the operator \"%1\" at line %2 is not supported."},
    CStringEntry{1340, "No program was written: the cuts give no tool path."},
    CStringEntry{1341, "The tool path of this cut could not be made:"},
    CStringEntry{1342, "The tool-path job failed:"},
    CStringEntry{61443, "Untitled"},
    CStringEntry{61699, "Save changes to %1?"},
};

}  // namespace

// Finds the text by binary search over the numbers and returns a reference into storage kept
// between calls, so a lookup makes no copy once the first call has built the texts. An unknown
// number is no error: it gives a reference to an empty string. As every row of the table has some
// text, an empty result tells the caller that the number is not in the table; a row with an empty
// text would remove that distinction. For example, 371 gives "oval_cut.htm", while 370, which
// falls between 369 and 371, gives the empty string.
const std::string& GetResourceString(unsigned id)
{
    // Built once: the strings live for the whole program and are handed out by reference.
    static const auto texts = [] {
        // The size is taken from kStrings, so adding or removing a row resizes this array with it,
        // and the two cannot differ in length. The element type and the size are both written out,
        // so nothing is deduced from the entries and the compiler limit that made kStrings a plain
        // array plays no part here. All the strings start out empty and are assigned in the next
        // step.
        std::array<std::string, std::size(kStrings)> table;
        // Copies row by row in table order, which sets up the rule the final lookup relies on: the
        // string at index i is the text of kStrings[i]. Sorting, filtering or skipping rows here
        // would make numbers return the wrong messages. The output needs no bounds check because
        // both arrays have the same length. The lambda names std::string because the conversion
        // from a string_view is explicit. If an allocation throws, the static object counts as not
        // initialised, the exception reaches the caller, and the next call builds the texts again.
        std::transform(std::begin(kStrings), std::end(kStrings), table.begin(),
                       [](const CStringEntry& entry) { return std::string(entry.text); });
        // The returned array becomes the static object before any reference to its strings is
        // handed out, so it does not matter whether the compiler builds it in place or moves it.
        // The language runs this initialisation once even when several threads make the first call
        // together: the others wait until it is complete. From then on the array is const and
        // never changes, so threads can read it without a lock and a reference returned earlier is
        // not disturbed by later calls.
        return table;
    }();
    // The result for numbers that are not in the table. It has to be a static object because the
    // function returns a reference: returning a temporary such as std::string() would leave the
    // caller with a reference to a destroyed object. All unknown numbers share this one string,
    // and it is const so that no caller can put text into it that others would then receive. It is
    // initialised after the texts, so even a first call with an unknown number builds the full
    // array.
    static const std::string empty;
    // Finds the first row whose number is not less than the wanted one, halving the range at each
    // step. This is valid only while the rows are sorted by number. The comparison takes the row
    // first and the wanted number second, the order in which std::lower_bound passes them, and
    // they differ in type, so they cannot be swapped. With the first rows 198, 362, 363, 369 and
    // 371, a search for 371 stops at index 4, and so does a search for 370, since 371 is the first
    // number not below it.
    const auto found = std::lower_bound(
        std::begin(kStrings), std::end(kStrings), id,
        [](const CStringEntry& entry, unsigned wanted) { return entry.id < wanted; });
    // The search yields a place even when the number is missing, so two cases have to be told
    // apart from a hit. A number above the last row, such as 70000, gives the end of the table,
    // which must be tested first because there is no row there to read. A number in a gap or below
    // the first row gives the next higher row: 370 stops at 371 and 0 stops at 198. Without the
    // second test these would return the text of a neighbouring message.
    if (found == std::end(kStrings) || found->id != id) return empty;
    // The distance from the start of kStrings is the row's index, and the same index in texts
    // holds its string, because both arrays share one order. For 371 the distance is 4, and
    // texts[4] is "oval_cut.htm". The distance is a signed type, but it cannot be negative here,
    // so the cast only changes the type. The unchecked index is in range because the end of the
    // table was ruled out just before and the arrays are equally long.
    return texts[static_cast<std::size_t>(found - std::begin(kStrings))];
}

// Tells whether the table meets the condition that the search in GetResourceString needs. The
// lookup does not call it, so a misplaced row raises no error at run time: the search may pass it
// by and return the empty string as if the number did not exist. The table is hidden in the
// unnamed namespace, so code outside can only test its order through this function. It reads the
// constant rows alone, without building the texts, and gives the same answer on every call.
bool IsStringTableOrdered()
{
    // Looks for the first pair of neighbours that breaks the order; reaching the end means there
    // is none, so the result is true. Comparing neighbours is enough: if each number is larger
    // than the one before it, the whole table rises and no number can occur twice, even far apart.
    // If 371 stood before 369, the search would stop at 371, which is not the end, and the result
    // would be false. It takes one pass over the table.
    return std::adjacent_find(std::begin(kStrings), std::end(kStrings),
                              [](const CStringEntry& a, const CStringEntry& b) {
                                  // Describes a bad pair, not a good one, because
                                  // std::adjacent_find stops where this is true. Equality has to
                                  // count as bad: with a plain greater-than, two rows numbered 448
                                  // side by side would pass, and the lookup, which takes the first
                                  // row not below the wanted number, would never reach the second
                                  // one's text. So 362 before 363 gives false and the walk goes
                                  // on, while 448 before 448 or 371 before 369 gives true and ends
                                  // it.
                                  return a.id >= b.id;
                              }) == std::end(kStrings);
}
