// The limit on the sizes that geometry read from a file may have. Files are not trusted: a
// coordinate, radius or arc height far beyond any machine is refused as it is read, before its
// flattening can cost time and memory out of all proportion to the file.
//
// The limit holds in the file's own length unit, inches or millimetres alike; the readers do not
// know which.
#pragma once

#include "core/result.h"
#include "core/xmlmarkup.h"

#include <optional>

// A million of either unit, 25 km in inches or 1 km in millimetres, lies far beyond the table of
// any machine, while the largest arc it allows still flattens to some tens of thousands of points.
inline constexpr double MAX_FILE_LENGTH = 1e6;

// Reads a length field as CXmlClassReader::ReadField does. A value whose magnitude exceeds
// MAX_FILE_LENGTH is refused: value keeps what it held, the reader's result becomes an error
// naming the class element, the field and the value, and the answer is false.
bool ReadFileLength(CXmlClassReader& reader, CXmlName field, double& value,
                    std::optional<CXmlMissing> discipline = {});
