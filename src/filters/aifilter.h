// CAIFilter: the import of Adobe Illustrator drawings (the PostScript-based format of Illustrator
// 8 and older) and of plain PostScript drawings; CEPSFilter is the same filter under the "EPS
// Files" entry of the file dialog. The filter claims every file that begins with "%!PS-Adobe-",
// and also PDF files and EPS files with a binary preview header, which it refuses with a message
// saying why.
//
// The import runs in three stages:
// 1. Reading (aifiltertokenize.cpp). The file is read as lines; everything before the drawing
//    body (prolog, setup) and after it (trailer) and binary or data sections are skipped. The
//    body is split into tokens the way PostScript reads it, whatever the line ends: every
//    operator becomes one command with the operands written before it. Long PostScript names
//    (moveto, lineto, curveto, fill, stroke, ...) become the short Illustrator operators, and
//    plain PostScript paths of several subpaths are bracketed as compound paths. Nothing is
//    executed: there is no transformation matrix and no stack.
// 2. Interpretation (aifilter.cpp). Every painted path becomes a CLineCut of lines and cubic
//    splines; groups ("u" ... "U"), compound paths ("*u" ... "*U") and clip groups ("q" ... "Q")
//    are followed level by level; an area filled in a light fill colour is flagged as a hole
//    (the stroke colour only decides about strokes). Operators that draw or transform in ways
//    this reader does not follow (rectangles, relative moves, arcs, matrices) make the import
//    fail naming the operator and its line, rather than give a drawing with parts missing.
// 3. Resolution and clean-up (aifilterresolve.cpp). Compound paths and clip groups become
//    CCombinedCut subtractions and intersections, holes are cut out of what was drawn before
//    them (painter's order), and the options merge touching areas, drop very small cuts and a
//    rectangle that bounds everything. A compound path whose direction flags ("D") do not tell
//    its outline from its holes is resolved by nesting: each subpath's place inside the others
//    and, under the non-zero rule, the way it runs decide whether it bounds an area or a hole.
//
// Units: stages 2 and 3 work in the file's own unit, the PostScript point, so every tolerance
// below keeps its meaning whatever the part's unit; curves are flattened for the decisions at
// the part's curve tolerance converted to points (CAIImportGeometry), so an inch part and a
// millimetre part get the same cuts. The finished cuts are then scaled into the target part's
// unit: 1/72 inch or 25.4/72 mm per point.
//
// Bad input: the file is outside input. It is read as a stream, one byte at a time; lines longer
// than MAX_LINE_BYTES are skipped with a warning; more than MAX_COMMANDS commands, a file larger
// than MAX_FILE_BYTES, levels nested deeper than MAX_NESTING, numbers that are not finite or
// exceed MAX_COORDINATE, and strings, arrays or procedures that never close make the import fail
// with an error naming the cause. A file that ends inside a path keeps that path open, with a
// warning that the file ends early.
#pragma once

#include "filters/aiimportgeometry.h"
#include "filters/basefilter.h"
#include "filters/importcontext.h"
#include "geometry/point2d.h"
#include "geometry/point2darray.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CLineCut;

class CAIFilter : public CBaseFilter
{
  public:
    // Limits on outside input (see the opening comment).
    static constexpr std::uintmax_t MAX_FILE_BYTES = 256U * 1024U * 1024U;
    static constexpr std::size_t MAX_LINE_BYTES = 4096;
    static constexpr std::size_t MAX_COMMANDS = 1'000'000;
    static constexpr int MAX_NESTING = 256;
    // Points: about 350 km, far past any machine, and well inside the boolean operations' range.
    static constexpr double MAX_COORDINATE = 1e9;
    // PostScript points per inch.
    static constexpr double POINTS_PER_INCH = 72.0;
    // The flattening tolerance until an import sets the part's: 0.01 inch in points.
    static constexpr double DEFAULT_FLATNESS = 0.72;

    // One command of the body: the operator, the trimmed operand text before it, and the line
    // of the file it came from (1-based), for messages. The texts are views into the filter's
    // CCommandText (or literals), valid while the queue is.
    struct C2String
    {
        std::string_view sCommand;
        std::string_view sOperands;
        std::size_t iLine = 0;
    };

    // The command queue. Its blocks never move, so it grows without copying what it holds: a
    // cancel is never kept waiting by the copy of a million commands into a larger array.
    using CCommandQueue = std::deque<C2String>;

    // The texts of the command queue, copied into large blocks that never move: a drawing's
    // million commands are then freed as a few blocks, not a string each, when its import is
    // cancelled.
    class CCommandText
    {
      public:
        // A copy of text that stays where it is until Clear or the store's end.
        [[nodiscard]] std::string_view Keep(std::string_view text);
        // Forgets every text, keeping the first block for the texts to come.
        void Clear();

      private:
        static constexpr std::size_t BLOCK_BYTES = 64U * 1024U;

        std::vector<std::unique_ptr<char[]>> m_blocks;  // NOLINT: blocks of raw text
        std::size_t m_used = 0;                         // bytes used in the last block
        std::size_t m_capacity = 0;                     // the last block's size
    };

    // One imported cut and its flags. bDirection is the direction flag in force when the item
    // was made; it only chooses the outer subpath of a compound path.
    struct CCutWHoleFlag
    {
        CSharedPointerWContainer spCut;
        bool bHole = false;  // a light area, cut out of what lies below it
        bool bClip = false;  // a clipping path (painted with "h" or "H")
        bool bDirection = false;
    };
    using CCutWHoleFlagArray = std::vector<CCutWHoleFlag>;

    // Level kinds of BuildPath.
    enum class ELevel : int
    {
        Path = 0,          // started by a moveto
        Group = 1,         // "u" to "U"
        CompoundPath = 2,  // "*u" to "*U"
        ClipGroup = 3,     // "q" to "Q"
    };

    CAIFilter() = default;

    // "Adobe Illustrator Files (*.ai)|*.ai".
    [[nodiscard]] std::string GetFilterString() const override;
    // NotMine for a file that does not begin "%!PS-Adobe-", cannot be opened or is shorter than
    // 100 bytes; Unreadable, with the reason, for a PDF file and for an EPS file with a binary
    // preview header; otherwise the file is this filter's and ImportStream reads it.
    EImportCode Import(const std::filesystem::path& path, const CMagicBytes& magic, CCutArray& cuts,
                       CResultWMessages& messages, CImportContext& context) override;
    // Reads a drawing body from in: tokenizes it, asks the options, interprets, resolves and
    // scales. Handled (cuts emptied, then filled; warning 641 when none came out), Cancelled
    // (the user cancelled the options; cuts and messages untouched) or Unreadable (cuts untouched,
    // messages say why; a body that holds only raster pictures is refused as such).
    EImportCode ImportStream(std::istream& in, CCutArray& cuts, CResultWMessages& messages,
                             CImportContext& context);

    // --- reading (aifiltertokenize.cpp) -------------------------------------------------------
    // Fills the command queue from in (read from its start); true when it holds a command.
    // Overlong lines, the limits and a string, array or procedure that never closes are
    // reported in messages. A cancel of the import, read before every line, empties the queue
    // and answers false without a message (the import reports it).
    bool Tokenize(std::istream& in, CResultWMessages& messages);
    [[nodiscard]] const CCommandQueue& GetCommands() const { return m_commands; }
    // Fills points from the operand text, pairs of numbers; false at the first token that is
    // not a number (points already made stay). A number is read as the C library's atof would,
    // without the locale; one that is not finite or exceeds MAX_COORDINATE is not a number.
    static bool ParsePoints(std::string_view operands, CDPoint2DArray& points);
    // Decides from a colour command whether the colour is light (lightness above 0.75 with the
    // luminance weights 0.3, 0.59, 0.11): operators g/G grey, k/K CMYK, x/X custom colour (four
    // numbers, a name in parentheses, a tint), Xa/XA RGB. True when the colour was understood;
    // light is set as described in the reader's notes (unchanged when there is no operand). The
    // caller decides whether the colour is the fill or the stroke colour.
    static bool ParseColour(std::string operands, std::string_view command, bool& light);

    // --- interpretation (aifilter.cpp) --------------------------------------------------------
    // Interprets the whole queue into cuts (emptied first, in points); false on a failure, with
    // cuts untouched and the reason in messages. A path left open by the end of the queue is
    // kept with a warning. The queue is empty afterwards.
    bool BuildCuts(CCutArray& cuts, CResultWMessages& messages);
    void SetOptions(const CImportOptions& options) { m_options = options; }
    // The tolerance, in points, at which curves are flattened for the import's decisions.
    void SetFlatness(double flatness) { m_geometry = CAIImportGeometry(flatness); }

    // --- resolution and clean-up (aifilterresolve.cpp) ----------------------------------------
    // Empties cuts and fills it with the final cuts: each hole is cut out of every earlier cut
    // it overlaps (holes touching the same combination join it). items may be consumed. A
    // cancel of the import may leave cuts empty.
    void SortOuterAndHoles(CCutArray& cuts, CCutWHoleFlagArray& items) const;
    // Merges filled closed line cuts that share whole sides, solids with solids and holes with
    // holes; the loops a merge leaves over become items of the other kind.
    void MergeTouchingCuts(CCutWHoleFlagArray& items) const;
    // Drops closed cuts of area below 0.1 square points; open line cuts stay.
    void RemoveSmallCuts(CCutWHoleFlagArray& items) const;
    // Drops the first closed line cut of four sides that is an axis-parallel rectangle with the
    // size and centre of the box of all the items (within 0.0001).
    void RemoveBoundingRectangle(CCutWHoleFlagArray& items) const;
    [[nodiscard]] static int CountHoles(const CCutWHoleFlagArray& items);
    [[nodiscard]] static int CountSolids(const CCutWHoleFlagArray& items);

  private:
    // The steps of Tokenize, each false with the queue emptied when the import is cancelled:
    // every operator of the body with its operands (false, with the reason in messages, when
    // the body cannot be read); PostScript's long names turned into Illustrator's operators;
    // each path of several subpaths bracketed as a compound path.
    bool ScanBody(std::istream& in, CResultWMessages& messages);
    bool NameIllustratorOperators();
    bool BracketCompoundPaths();
    // Interprets one level into result (empty on entry); false on a failure (m_failure says
    // which). depth counts the levels open around this one.
    bool BuildPath(ELevel kind, CCutWHoleFlagArray& result, int depth);
    // Takes the next command off the queue; null when it is empty. The queue does not change
    // while it is interpreted, so the command stays valid.
    [[nodiscard]] const C2String* TakeCommand();
    // Puts the command just taken back at the front of the queue.
    void PutBackCommand();
    // The colour, direction and fill-rule commands, at any level; false for another command.
    bool ApplyState(const C2String& command);
    // A command that is not interpreted: dropped, unless it draws or transforms in a way the
    // reader cannot follow (then false, with the failure recorded).
    bool Skip(const C2String& command);
    // Appends one segment command (L, l, C, c, V, v, Y, y) to the path; false when its points
    // do not fit the operator.
    bool AddSegment(CLineCut& path, const C2String& command);
    // A painting operator ends the path: the item goes to result unless it is dropped.
    void PaintPath(std::unique_ptr<CLineCut> path, std::string_view command,
                   CCutWHoleFlagArray& result) const;
    // The path ends without being painted (another command arrived): a path with segments
    // counts as a filled closed area.
    void FinishPath(std::unique_ptr<CLineCut> path, CCutWHoleFlagArray& result) const;
    // Records why the interpretation failed (the first reason counts); op names the operator
    // for the failures that name one.
    bool Fail(unsigned stringId, std::size_t line, std::string_view op = {});
    // The text of the recorded failure.
    [[nodiscard]] std::string GetFailureText() const;
    // The compound-path and clip-group resolutions of a level's array. A compound path whose
    // direction flags differ under the non-zero rule takes its outline from the flags; any other
    // is resolved by nesting.
    void ResolveCompoundPath(CCutWHoleFlagArray& items) const;
    void ResolveCompoundByDirection(CCutWHoleFlagArray& items) const;
    void ResolveCompoundByNesting(CCutWHoleFlagArray& items) const;
    void ResolveClipGroup(CCutWHoleFlagArray& items) const;
    // The hole flag of a filled area painted now.
    [[nodiscard]] bool IsFilledHole() const { return m_options.bWhiteAsHoles && m_bFillWhite; }
    [[nodiscard]] bool IsCancelled() const;

    CDPoint2D m_ptCurrent;
    // The points of the command being interpreted, kept from one command to the next: a drawing
    // of a million commands then reads them without an allocation each.
    CDPoint2DArray m_points;
    bool m_bSmoothCurrent = false;
    CCommandQueue m_commands;
    CCommandText m_commandText;  // what the views of m_commands point into
    std::size_t m_next = 0;      // the front of the queue within m_commands
    CImportOptions m_options;
    // The fill colour is light (fills drawn now are holes) and the stroke colour is light
    // (strokes drawn now are dropped); Illustrator keeps the two colours apart.
    bool m_bFillWhite = false;
    bool m_bStrokeWhite = false;
    bool m_bDirection = true;
    bool m_bNonZeroFill = true;
    // The body holds raster pictures: image operators, procedures that call them (defined in the
    // prolog, as converters of pictures write them), binary or data sections.
    bool m_bHoldsPicture = false;
    // The queue ended inside a path, which was kept open: the file may be cut short.
    bool m_bEndedInsidePath = false;
    CImportContext* m_context = nullptr;
    CAIImportGeometry m_geometry{DEFAULT_FLATNESS};
    // Why the interpretation failed: a string number, the file's line (0: none) and, for an
    // unsupported operator, the operator.
    unsigned m_failure = 0;
    std::size_t m_failureLine = 0;
    std::string m_failureOperator;
};

// The same filter under the "EPS Files (*.eps)|*.eps" entry. It only ever sees files that
// CAIFilter refused, and refuses them the same way.
class CEPSFilter final : public CAIFilter
{
  public:
    [[nodiscard]] std::string GetFilterString() const override;
};
