#include "core/stringtable.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

struct CStringEntry
{
    unsigned id;
    std::string_view text;
};

// Kept sorted by number; a test checks the order and that no number appears twice.
constexpr std::array kStrings{
    CStringEntry{198, "Do not show this dialog again."},
    CStringEntry{362, "circle_cut.htm"},
    CStringEntry{363, "ellipse_cut.htm"},
    CStringEntry{371, "oval_cut.htm"},
    CStringEntry{373, "parallel_lines_cut.htm"},
    CStringEntry{375, "rectangle_cut.htm"},
    CStringEntry{376, "regular_polygon_cut.htm"},
    CStringEntry{379, "rounded_rectangle_cut.htm"},
    CStringEntry{398, "Add"},
    CStringEntry{416, "Aluminum"},
    CStringEntry{421, "Arrow"},
    CStringEntry{431, "Brass"},
    CStringEntry{432, "Bronze"},
    CStringEntry{437, "Cast Iron"},
    CStringEntry{439, "Change Color"},
    CStringEntry{446, "Chip Clear"},
    CStringEntry{448, "Circle"},
    CStringEntry{449, "Clean Cuts"},
    CStringEntry{456, "Combination"},
    CStringEntry{469, "Create"},
    CStringEntry{471, "Current Part"},
    CStringEntry{472, "Curve"},
    CStringEntry{480, "Cuts"},
    CStringEntry{482, "The number of array entries differs from the indicated amount."},
    CStringEntry{483, "Default"},
    CStringEntry{485, "Delete"},
    CStringEntry{487, "Delete Layer"},
    CStringEntry{499, "Drag or Scratch"},
    CStringEntry{502, "The following tools have duplicate ID values:"},
    CStringEntry{503, "Edge Milling"},
    CStringEntry{509, "Ellipse"},
    CStringEntry{510, "Empty"},
    CStringEntry{523, "File Load Problems"},
    CStringEntry{527, "The file being loaded is version that was made using a newer version of "
                      "this program.  The newer program version is required."},
    CStringEntry{528, "Filled"},
    CStringEntry{529, "Finish Depth of Cut must be larger than 0."},
    CStringEntry{530, "Finish feed rate must be larger than 0."},
    CStringEntry{531, "Finish plunge rate must be larger than 0."},
    CStringEntry{532, "Finish spindle speed must be larger than 0."},
    CStringEntry{533, "Finish Width of Cut must be larger than 0."},
    CStringEntry{534, "Flat"},
    CStringEntry{539, "Foam"},
    CStringEntry{546, "G Code"},
    CStringEntry{
        547,
        "G Code supports only minutes in feedrates, toolpath output will override to use minutes."},
    CStringEntry{549, "Group"},
    CStringEntry{557, "inches"},
    CStringEntry{558, "in"},
    CStringEntry{559, "Inches/Minute"},
    CStringEntry{560, "in/min"},
    CStringEntry{561, "Inches/Second"},
    CStringEntry{562, "in/sec"},
    CStringEntry{567, "Intersection"},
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
    CStringEntry{622, "Missing tag"},
    CStringEntry{623, "Millimeters/Minute"},
    CStringEntry{624, "mm/min"},
    CStringEntry{625, "Millimeters/Second"},
    CStringEntry{626, "mm/sec"},
    CStringEntry{634, "Need to select a default tool."},
    CStringEntry{635, "Need to select a material for the part."},
    CStringEntry{637, "New Layer"},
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
    CStringEntry{688, "Plastic - Hard"},
    CStringEntry{689, "Plastic - Soft"},
    CStringEntry{691, "Plywood - Hard"},
    CStringEntry{692, "Plywood - Laminated"},
    CStringEntry{693, "Plywood - Soft"},
    CStringEntry{698, "Polygon"},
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
    CStringEntry{845, "-90 Degrees"},
    CStringEntry{846, "No Rotation"},
    CStringEntry{847, "+90 Degrees"},
    CStringEntry{851, "Round Rectangle"},
    CStringEntry{853, "Drag tool depth must be greater than 0."},
    CStringEntry{854, "Drag tool number of passes must be greater than 0."},
    CStringEntry{861, "Shop Bot"},
    CStringEntry{862, "Shopbot supports only seconds in feedrates, toolpath output will override "
                      "to use seconds."},
    CStringEntry{864, "Simple"},
    CStringEntry{868, "Slot Milling"},
    CStringEntry{877, "Steel"},
    CStringEntry{878, "Steel - Alloy"},
    CStringEntry{879, "Steel - Carbon"},
    CStringEntry{880, "Steel - Free Cutting"},
    CStringEntry{881, "Steel - Mild"},
    CStringEntry{882, "Steel - Stainless"},
    CStringEntry{884, "Subtract"},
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
    CStringEntry{961, "Undo %s"},
    CStringEntry{963, "UnFilled"},
    CStringEntry{988, "Wood - Hard"},
    CStringEntry{989, "Wood - Soft"},
    CStringEntry{993, "OK"},
    CStringEntry{994, "&Yes"},
    CStringEntry{995, "&No"},
    CStringEntry{996, "&Retry"},
    CStringEntry{997, "Cancel"},
    CStringEntry{998, "&Close"},
    CStringEntry{1011, "No cuts were found that needed to be removed.  All cuts can be made."},
    CStringEntry{1012, "No cuts were removed."},
    CStringEntry{1013, "Clean Cut Result"},
    CStringEntry{1014, "Your are attempting to delete a member cut that is the target of a "
                       "combination cut.  Doing so will make the combination cut invalid.  You "
                       "must delete the entire combination cut."},
    CStringEntry{1015, "Cannot delete cut."},
    CStringEntry{1016, "Target Error"},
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
    CStringEntry{1150,
                 "For best performance either both slot and edge should use finish or neither."},
    CStringEntry{1151, "If your router/spindle does not support variable speeds, you should set "
                       "all RPMs the same."},
    CStringEntry{1152, "Material"},
    CStringEntry{1155, "The stepover value must be greather than 0."},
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
    CStringEntry{61443, "Untitled"},
    CStringEntry{61699, "Save changes to %1?"},
};

}  // namespace

const std::string& GetResourceString(unsigned id)
{
    // Built once: the strings live for the whole program and are handed out by reference.
    static const auto texts = [] {
        std::array<std::string, kStrings.size()> table;
        std::transform(kStrings.begin(), kStrings.end(), table.begin(),
                       [](const CStringEntry& entry) { return std::string(entry.text); });
        return table;
    }();
    static const std::string empty;
    const auto found = std::lower_bound(
        kStrings.begin(), kStrings.end(), id,
        [](const CStringEntry& entry, unsigned wanted) { return entry.id < wanted; });
    if (found == kStrings.end() || found->id != id) return empty;
    return texts[static_cast<std::size_t>(found - kStrings.begin())];
}

bool IsStringTableOrdered()
{
    return std::adjacent_find(kStrings.begin(), kStrings.end(),
                              [](const CStringEntry& a, const CStringEntry& b) {
                                  return a.id >= b.id;
                              }) == kStrings.end();
}
