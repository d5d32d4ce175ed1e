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

}  // namespace

bool ReadFileLength(CXmlClassReader& reader, CXmlName field, double& value,
                    std::optional<CXmlMissing> discipline)
{
    double read = value;
    if (!reader.ReadField(field, read, discipline)) return false;
    if (std::fabs(read) > MAX_FILE_LENGTH) return Refuse(reader, field, read);
    value = read;
    return true;
}

void ReadFilePoint(CXmlClassReader& reader, CXmlName xField, CXmlName yField, double& x, double& y)
{
    double readX = x;
    double readY = y;
    const bool haveX = reader.ReadField(xField, readX);
    const bool haveY = reader.ReadField(yField, readY);
    const bool mark = haveX && haveY && readX == readY && std::fabs(readX) <= MAX_UNSET_MARK;
    if (haveX && (mark || std::fabs(readX) <= MAX_FILE_LENGTH || Refuse(reader, xField, readX)))
        x = readX;
    if (haveY && (mark || std::fabs(readY) <= MAX_FILE_LENGTH || Refuse(reader, yField, readY)))
        y = readY;
}
