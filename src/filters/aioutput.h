// CAIOutput: writes the cuts of a document as an Adobe Illustrator drawing, a PostScript text in
// the Illustrator 3 file structure (header comments, prolog and setup naming Illustrator's
// procedure sets, one path per line cut, page trailer) that the Illustrator import reads back.
//
// Contract:
// - Every top-level cut is copied and the copy converted to line cuts, so circles, texts,
//   combinations and the rest all leave as paths of straight lines and cubic Bezier curves;
//   groups leave no trace but their members' paths, in order. A subtraction (the form an
//   imported shape with holes takes) leaves as its targets filled black followed by its
//   operands filled white, so that importing the file again cuts the same holes out of the same
//   shapes. The document is not changed.
// - Coordinates are in PostScript points: x * 72 for a part in inches, x * 72 / 25.4 for one in
//   millimetres, so that importing the file again gives the same sizes. No translation, no flip.
// - ASCII text with CR LF line ends and no line end after the final "%%EOF".
// The save-file dialog is the caller's; this class only writes.
#pragma once

#include "core/result.h"

#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>

class CBaseCut;
class CMirvexDoc;

class CAIOutput
{
  public:
    explicit CAIOutput(const CMirvexDoc& document) : m_document(document) {}

    // The file's text; creationDate fills the "%%CreationDate:" comment. Empty when the
    // document holds no part or no cut.
    [[nodiscard]] std::string GetText(std::string_view creationDate) const;
    // Writes the file at path, replacing any file there (atomically), dated today. Nothing is
    // written for a document without part or cuts; a file that cannot be written is an error
    // naming it.
    [[nodiscard]] CResultWMessages Export(const std::filesystem::path& path) const;

    // Writes one cut that was converted to line cuts, in points already: a group's members in
    // order at any depth, a line cut's path; a cut that is not defined writes nothing.
    static void WriteCut(const CBaseCut& cut, std::ostream& out);
    // "Monday, May 31, 1965": the date in the form the header uses, whatever the locale.
    [[nodiscard]] static std::string FormatDate(int year, int month, int day);

  private:
    // A group's members, a subtraction as black targets and white operands, any other cut
    // converted.
    static void WriteWithHoles(const CBaseCut& cut, std::ostream& out, bool millimetres);
    // A converted copy of the cut, brought to inches first for a millimetre part.
    static void WriteConverted(const CBaseCut& cut, std::ostream& out, bool millimetres);

    const CMirvexDoc& m_document;
};
