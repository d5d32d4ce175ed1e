/*
 * Screens lengths and points read through an XML class reader: each value lands in a local first
 * and reaches the caller's variable only after passing the limits.
 */
#include "geometry/filelimits.h"

#include "core/stringtable.h"

#include <cmath>
#include <string>

namespace {

constexpr unsigned kBeyondString = 1248;  // "is beyond the largest length a file may hold"

bool Refuse(CXmlClassReader& reader, CXmlName field, double read)
{
    reader.Result().AddError(std::string(reader.DataTag()) + " " + field.Get() + ": " +
                             FormatXmlDouble(read) + " " + GetResourceString(kBeyondString) + " (" +
                             FormatXmlDouble(MAX_FILE_LENGTH) + ").");
    return false;
}

bool IsUnsetMark(double x, double y)
{
    // The bound also turns away two equal infinities, which pass the equality; NaN already fails
    // it.
    return x == y && std::fabs(x) <= MAX_UNSET_MARK;
}

}  // namespace

bool IsFileLength(double value)
{
    return std::fabs(value) <= MAX_FILE_LENGTH;
}

bool IsFilePoint(double x, double y)
{
    return IsUnsetMark(x, y) || (IsFileLength(x) && IsFileLength(y));
}

bool ReadFileLength(CXmlClassReader& reader, CXmlName field, double& value,
                    std::optional<CXmlMissing> discipline)
{
    double read = value;
    if (!reader.ReadField(field, read, discipline)) return false;
    if (!IsFileLength(read)) return Refuse(reader, field, read);
    value = read;
    return true;
}

void ReadFilePoint(CXmlClassReader& reader, CXmlName xField, CXmlName yField, double& x, double& y)
{
    double readX = x;
    double readY = y;
    const bool haveX = reader.ReadField(xField, readX);
    const bool haveY = reader.ReadField(yField, readY);
    // Both coordinates must be read before either is judged: (5e6, 5e6) is taken whole, while
    // (5e6, 0) has x refused and y stored.
    const bool mark = haveX && haveY && IsUnsetMark(readX, readY);
    // Refuse runs only when both tests before it fail, and its constant false keeps x unchanged
    // after the error is added.
    if (haveX && (mark || IsFileLength(readX) || Refuse(reader, xField, readX))) x = readX;
    if (haveY && (mark || IsFileLength(readY) || Refuse(reader, yField, readY))) y = readY;
}
