// The pieces of machine-program text that outside input reaches: numbers and names.
//
// Numbers are written in fixed notation with a given count of decimals, rounded as printf's
// "%.<n>f" rounds, never with the locale's decimal separator.
//
// Names (part, material, tool description, tool number) come from documents and libraries and
// are written into comments. A G-code comment ends at ")" (and an interpreter refuses a "(" inside
// one) and a ShopBot comment, from its "'" on, at the line's end, so a name could end the comment
// and smuggle a command onto the machine. Safe comment text is printable ASCII only: parentheses
// become brackets (G-code and ShopBot alike, so that one name reads the same in both), control
// characters (CR, LF, tab...) become blanks, and every other character (each UTF-8 sequence, or a
// stray byte) becomes "?". Every other printable character stays as it is: quotes, ";" and "%"
// end neither kind of comment, so a tool named 1/4" Flat End Mill keeps its inch mark.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Appends value with `digits` decimals (0 to 17).
void AppendFixed(std::string& text, double value, int digits);

// The name made safe for a program comment (see above).
[[nodiscard]] std::string SafeCommentText(std::string_view name);

// The tool number as the number a tool-change command takes: the text without surrounding white
// space must be decimal digits only, of a value up to 99999999. Nothing otherwise.
[[nodiscard]] std::optional<int> ParseToolNumber(std::string_view toolNumber);
