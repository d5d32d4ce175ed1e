// CAIOutput: writes the cuts of a document as an Adobe Illustrator drawing, a PostScript text in
// the Illustrator 3 file structure (header comments, prolog and setup naming Illustrator's
// procedure sets, one path per line cut, page trailer) that the Illustrator import reads back.
//
// Contract:
// - Every top-level cut is copied and the copy converted to line cuts, so circles, texts,
//   combinations and the rest all leave as paths of straight lines and cubic Bezier curves;
//   groups leave no trace but their members' paths, in order. Combinations leave in the forms
//   the import reads back as the same combinations, so every hole survives a round trip:
//   - a subtraction of closed paths from one closed path (an outline and its holes, a letter
//     and its counters) is a compound path, the outline flagged apart from the holes ("0 D"
//     against "1 D");
//   - any other subtraction is its targets in black followed by its operands filled white (each
//     white area is cut out of what was drawn before it); an operand that is itself such a
//     subtraction (a hole with an island) is a white compound path;
//   - an intersection is a clip group: its targets, then its operands as clipping paths;
//   - everything else, sums included, leaves as its converted paths.
//   The document is not changed.
// - Coordinates are in PostScript points: x * 72 for a part in inches, x * 72 / 25.4 for one in
//   millimetres, so that importing the file again gives the same sizes. No translation, no flip.
// - ASCII text with CR LF line ends and no line end after the final "%%EOF".
// The save-file dialog is the caller's; this class only writes.
#pragma once

#include "core/result.h"
#include "core/sharedpointerwcontainer.h"

#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>

class CBaseCut;
class CCombinedCut;
class CMirvexDoc;

class CAIOutput
{
  public:
    explicit CAIOutput(const CMirvexDoc& document) : m_document(document) {}

    // The file's text; creationDate fills the "%%CreationDate:" comment. Empty when the
    // document holds no part or no cut.
    [[nodiscard]] std::string GetText(std::string_view creationDate) const;
    // Writes the file at path, replacing any file there (atomically), dated today. Nothing is
    // written for a document without part or cuts, nor when CheckCuts refuses them or a
    // combination could not be combined as it was converted (its error naming it); a file that
    // cannot be written is an error naming it.
    [[nodiscard]] CResultWMessages Export(const std::filesystem::path& path) const;
    // Whether the cuts can be turned into paths: a failed result naming what holds more drill
    // holes than the export makes into paths (cuts/drillholelimits.h), or a combination that is
    // not combined (cuts/combinationholes.h), titled "Export AI". Export refuses the same,
    // writing nothing.
    [[nodiscard]] CResultWMessages CheckCuts() const;

    // Writes one cut that was converted to line cuts, in points already: a group's members in
    // order at any depth, a line cut's path; a cut that is not defined writes nothing.
    static void WriteCut(const CBaseCut& cut, std::ostream& out);
    // "Monday, May 31, 1965": the date in the form the header uses, whatever the locale.
    [[nodiscard]] static std::string FormatDate(int year, int month, int day);

  private:
    // How a path is painted: as the cut is, filled (holes and the holes of compound paths) or as
    // a clipping path.
    enum class EPaint
    {
        AsDrawn,
        Filled,
        Clip,
    };

    // A cut in black, a combination in the form the import reads back (see the contract).
    void WriteWithHoles(const CBaseCut& cut, std::ostream& out, bool millimetres) const;
    // A cut as a hole, in the fill colour in force (white): filled paths, or a compound path.
    void WriteHole(const CBaseCut& cut, std::ostream& out, bool millimetres) const;
    // A subtraction as one compound path: the target flagged "0 D", the operands "1 D".
    void WriteCompoundPath(const CCombinedCut& combination, std::ostream& out,
                           bool millimetres) const;
    // A converted copy of the cut, painted as asked.
    void WriteConverted(const CBaseCut& cut, std::ostream& out, bool millimetres,
                        EPaint paint) const;
    // The paths of a cut already converted (line cuts and groups of them), painted as asked.
    static void WriteLines(const CBaseCut& cut, std::ostream& out, EPaint paint);
    // A shared copy of the cut converted to line cuts, brought to inches for a millimetre part;
    // a combination in it that could not be combined is kept in m_notCombined.
    [[nodiscard]] CSharedPointerWContainer Convert(const CBaseCut& cut, bool millimetres) const;
    // Whether the cut converts to one closed line cut (a closed line, a shape), which can be a
    // subpath of a compound path.
    [[nodiscard]] static bool IsOneClosedPath(const CBaseCut& cut);
    // A subtraction of closed paths from one closed path.
    [[nodiscard]] static bool IsSimpleSubtraction(const CCombinedCut& combination);

    const CMirvexDoc& m_document;
    // Why a combination converted for the last text could not be combined: it left no path.
    mutable CResultWMessages m_notCombined;
};
