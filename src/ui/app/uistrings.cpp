#include "ui/app/uistrings.h"

#include "core/stringtable.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

struct CUiString
{
    unsigned id;
    std::string_view text;
};

// Kept sorted by number.
constexpr std::array kUiStrings{
    CUiString{UI_STRING::kMirvexFiles, "Mirvex Files (*.MirvexPart)"},
    CUiString{UI_STRING::k3DViewTab, "3D View"},
    CUiString{UI_STRING::kCutListPane, "Cut List"},
    CUiString{UI_STRING::kDesignTab, "Design"},
    CUiString{UI_STRING::kInstructorPane, "Instructor"},
    CUiString{UI_STRING::kPositionFormat, "Pos= %.2f, %.2f"},
    CUiString{UI_STRING::kNoPartDefined, "No Part Defined"},
    CUiString{UI_STRING::kErrorsHeading, "Errors"},
    CUiString{UI_STRING::kWarningsHeading, "Warnings"},
    CUiString{UI_STRING::kWarningsHint, "Warnings can be ignored, errors must be fixed."},
};

static_assert(std::is_sorted(kUiStrings.begin(), kUiStrings.end(),
                             [](const CUiString& a, const CUiString& b) { return a.id < b.id; }));

}  // namespace

QString UiString(unsigned id)
{
    const auto found =
        std::lower_bound(kUiStrings.begin(), kUiStrings.end(), id,
                         [](const CUiString& entry, unsigned wanted) { return entry.id < wanted; });
    if (found != kUiStrings.end() && found->id == id)
        return QString::fromUtf8(found->text.data(), static_cast<qsizetype>(found->text.size()));
    return QString::fromStdString(GetResourceString(id));
}
