/*
 * Turns tool values into file text and checks numbers read from files, reporting each replacement
 * as a warning on the caller's result. Writing runs from AddToolDouble through FormatToolDouble;
 * the range checks pass what they replace to AddReplacedValue. No state is kept here: the checks
 * change the caller's value in place.
 */
#include "machine/toolsupport.h"

#include "core/utilities.h"

#include <cmath>
#include <iostream>

// With NDEBUG defined the body is empty, hence the maybe_unused marks. The default for where is
// taken at the call, so the trace names the caller's line.
void TraceToolValue([[maybe_unused]] std::string_view text,
                    [[maybe_unused]] std::source_location where)
{
#ifndef NDEBUG
    std::cerr << where.file_name() << '(' << where.line() << "): " << text << '\n';
#endif
}

std::string FormatToolDouble(double value, int decimals)
{
    if (!std::isfinite(value)) return {};
    std::string text = FormatDouble(decimals, value);
    double readBack = 0.0;
    // The comparison is exact on purpose, since a tolerance would let rounded text through. 12.25
    // at one decimal loses a digit, reads back unequal and takes the shortest form.
    if (ParseXmlDouble(text, readBack) == CXmlNumberStatus::Number && readBack == value)
        return text;
    return FormatXmlShortestDouble(value);
}

bool AddToolDouble(CXmlMarkup& markup, CXmlName name, double value, int decimals)
{
    const std::string text = FormatToolDouble(value, decimals);
    // Empty text means the value was not finite; the markup is then left untouched.
    return !text.empty() && markup.AddElement(name, text);
}

std::string InvalidValueMessage(std::string_view dataTag, std::string_view field)
{
    std::string message = "Invalid value: ";
    message += dataTag;
    message += ' ';
    message += field;
    return message;
}

void AddReplacedValue(CResultWMessages& result, std::string_view dataTag, std::string_view field,
                      double read, double used)
{
    result.AddWarning(ReplacedValueMessage(FieldName(dataTag, field), FormatXmlShortestDouble(read),
                                           FormatXmlShortestDouble(used)));
}

void AddReplacedValue(CResultWMessages& result, std::string_view dataTag, std::string_view field,
                      int read, int used)
{
    result.AddWarning(
        ReplacedValueMessage(FieldName(dataTag, field), FormatXmlInt(read), FormatXmlInt(used)));
}

bool LimitReadValue(CResultWMessages& result, std::string_view dataTag, std::string_view field,
                    double& value, double low, double high)
{
    // Both limits count as inside. Not a number fails both comparisons and so goes on to be
    // replaced.
    if (value >= low && value <= high) return true;
    const double read = value;
    // Not a number lands on the low limit.
    value = value > high ? high : low;
    AddReplacedValue(result, dataTag, field, read, value);
    return false;
}

bool LimitReadValue(CResultWMessages& result, std::string_view dataTag, std::string_view field,
                    int& value, int low, int high)
{
    if (value >= low && value <= high) return true;
    const int read = value;
    // With limits 1 to 10, a read 14 becomes 10 and a read -3 becomes 1.
    value = value < low ? low : high;
    AddReplacedValue(result, dataTag, field, read, value);
    return false;
}

bool ReplaceReadValue(CResultWMessages& result, std::string_view dataTag, std::string_view field,
                      int& value, int low, int high, int replacement)
{
    if (value >= low && value <= high) return true;
    // The warning comes before the assignment because value still holds the number read. The
    // replacement itself is not checked against low and high.
    AddReplacedValue(result, dataTag, field, value, replacement);
    value = replacement;
    return false;
}
