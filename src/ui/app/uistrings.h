// The numbered texts of the user interface: the captions and headings that only the windows show,
// under the numbers the rest of the program knows them by, falling back to the core's string
// table (core/stringtable.h) for every other number.
#pragma once

#include <QString>

// The text of string number id; empty when neither table knows the number.
[[nodiscard]] QString UiString(unsigned id);

// The numbers of the user interface's own texts.
namespace UI_STRING {
inline constexpr unsigned kMirvexFiles = 199;       // "Mirvex Files (*.MirvexPart)"
inline constexpr unsigned k3DViewTab = 396;         // "3D View"
inline constexpr unsigned kCutListPane = 476;       // "Cut List"
inline constexpr unsigned kDesignTab = 493;         // "Design"
inline constexpr unsigned kInstructorPane = 565;    // "Instructor"
inline constexpr unsigned kPositionFormat = 629;    // "Pos= %.2f, %.2f"
inline constexpr unsigned kNoPartDefined = 645;     // "No Part Defined"
inline constexpr unsigned kErrorsHeading = 984;     // "Errors"
inline constexpr unsigned kWarningsHeading = 1103;  // "Warnings"
inline constexpr unsigned kWarningsHint = 2717;  // "Warnings can be ignored, errors must be fixed."
}  // namespace UI_STRING
