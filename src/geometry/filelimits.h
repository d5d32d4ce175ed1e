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

// A shape not laid out yet keeps its centre at a mark far outside any part: a point whose two
// coordinates are one value, which may lie up to this far out (the shapes' marks are below ten
// million). Such a point is only a mark, never flattened, so letting it through costs nothing;
// without it, a document holding a shape the user has only started could be saved but not opened.
inline constexpr double MAX_UNSET_MARK = 1e7;

// Whether a reader takes a length as it stands: its magnitude is at most MAX_FILE_LENGTH (a value
// that is not finite never is). Writers ask this of what they would store, so that a document the
// program keeps opens again.
[[nodiscard]] bool IsFileLength(double value);
// Whether a reader takes a point as it stands: both coordinates are file lengths, or the point is
// an unset shape's mark (two equal coordinates within MAX_UNSET_MARK).
[[nodiscard]] bool IsFilePoint(double x, double y);

// Reads a length field as CXmlClassReader::ReadField does. A value whose magnitude exceeds
// MAX_FILE_LENGTH is refused: value keeps what it held, the reader's result becomes an error
// naming the class element, the field and the value, and the answer is false.
bool ReadFileLength(CXmlClassReader& reader, CXmlName field, double& value,
                    std::optional<CXmlMissing> discipline = {});

// Reads the two coordinate fields of a point as ReadFileLength does each, except that a point whose
// coordinates are equal and within MAX_UNSET_MARK (an unset shape's mark) is taken as it is. A
// coordinate that cannot be read or is refused keeps its value, and the other is still read.
void ReadFilePoint(CXmlClassReader& reader, CXmlName xField, CXmlName yField, double& x, double& y);
