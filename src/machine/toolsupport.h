// Helpers shared by the tool classes (geometry, per-material settings, tool, library): the
// developer trace of rejected setter values, the number text of the tool file and the checks that
// keep values read from files inside the limits the setters keep.
//
// Numbers are written with the decimals the tool file has always used ("%.4f" for lengths and
// rates, "%.2f" for per-cent values, "%.1f" for angles) whenever that text reads back as the same
// double; a value with more digits than that is written in the XML layer's shortest form that
// reads back exactly instead ("33.333", not "33.33"), so saving and reading a library never
// changes a value.
#pragma once

#include "core/filecode.h"
#include "core/result.h"
#include "core/xmlmarkup.h"

#include <optional>
#include <source_location>
#include <string>
#include <string_view>

// Writes "file(line): text" to the standard error stream in debug builds; nothing otherwise. The
// setters of tool values never fail: they replace a value out of range and say so here.
void TraceToolValue(std::string_view text,
                    std::source_location where = std::source_location::current());

// The text of a double as the tool file writes it (see above); empty for a value that is not
// finite.
[[nodiscard]] std::string FormatToolDouble(double value, int decimals);

// Adds the element name with the value's text after the current element (CXmlMarkup::AddElement);
// false when the value is not finite or the element could not be added.
[[nodiscard]] bool AddToolDouble(CXmlMarkup& markup, CXmlName name, double value, int decimals);

// "Invalid value: <dataTag> <field>", the warning of a reader that refuses what a file holds
// without naming a value read and a value used (an entry repeated, a list out of order).
[[nodiscard]] std::string InvalidValueMessage(std::string_view dataTag, std::string_view field);

// Adds the warning of a value read from a file that was replaced: "<dataTag> <field>: <read> read,
// <used> used" (ReplacedValueMessage of core/xmlmarkup.h), the numbers as the file writes them.
void AddReplacedValue(CResultWMessages& result, std::string_view dataTag, std::string_view field,
                      double read, double used);
void AddReplacedValue(CResultWMessages& result, std::string_view dataTag, std::string_view field,
                      int read, int used);

// Keeps a value read from a file within [low, high]: a value outside becomes the nearer limit and
// the replaced-value warning is added. True when the value was already inside.
bool LimitReadValue(CResultWMessages& result, std::string_view dataTag, std::string_view field,
                    double& value, double low, double high);
bool LimitReadValue(CResultWMessages& result, std::string_view dataTag, std::string_view field,
                    int& value, int low, int high);

// Replaces a value read from a file that lies outside [low, high] by replacement and adds the
// replaced-value warning. True when the value was already inside.
bool ReplaceReadValue(CResultWMessages& result, std::string_view dataTag, std::string_view field,
                      int& value, int low, int high, int replacement);

// The code a number read from a file stands for; a number that names no code gives replacement
// and the replaced-value warning.
template <class E>
[[nodiscard]] E ReplaceReadCode(CResultWMessages& result, std::string_view dataTag,
                                std::string_view field, int number, E replacement)
{
    if (const std::optional<E> code = CodeFromFileNumber<E>(number)) return *code;
    AddReplacedValue(result, dataTag, field, number, ToFileNumber(replacement));
    return replacement;
}
