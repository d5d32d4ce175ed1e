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
    CStringEntry{363, "ellipse_cut.htm"},
    CStringEntry{371, "oval_cut.htm"},
    CStringEntry{373, "parallel_lines_cut.htm"},
    CStringEntry{375, "rectangle_cut.htm"},
    CStringEntry{376, "regular_polygon_cut.htm"},
    CStringEntry{379, "rounded_rectangle_cut.htm"},
    CStringEntry{557, "inches"},
    CStringEntry{558, "in"},
    CStringEntry{559, "Inches/Minute"},
    CStringEntry{560, "in/min"},
    CStringEntry{561, "Inches/Second"},
    CStringEntry{562, "in/sec"},
    CStringEntry{618, "millimeter"},
    CStringEntry{619, "mm"},
    CStringEntry{622, "Missing tag"},
    CStringEntry{623, "Millimeters/Minute"},
    CStringEntry{624, "mm/min"},
    CStringEntry{625, "Millimeters/Second"},
    CStringEntry{626, "mm/sec"},
    CStringEntry{993, "OK"},
    CStringEntry{994, "&Yes"},
    CStringEntry{995, "&No"},
    CStringEntry{996, "&Retry"},
    CStringEntry{997, "Cancel"},
    CStringEntry{998, "&Close"},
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
