#include "geometry/filelimits.h"

#include <cmath>
#include <string>

bool ReadFileLength(CXmlClassReader& reader, CXmlName field, double& value,
                    std::optional<CXmlMissing> discipline)
{
    double read = value;
    if (!reader.ReadField(field, read, discipline)) return false;
    if (std::fabs(read) > MAX_FILE_LENGTH) {
        reader.Result().AddError(reader.DataTag() + " " + field.Get() + ": " +
                                 FormatXmlDouble(read) +
                                 " is beyond the largest length a file may hold (" +
                                 FormatXmlDouble(MAX_FILE_LENGTH) + ").");
        return false;
    }
    value = read;
    return true;
}
