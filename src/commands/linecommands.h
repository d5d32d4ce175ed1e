// The commands that turn cuts into line cuts or rework line cuts:
// UNDO::CConvertCutToLinesCommand (cuts of any kind replaced in place by equivalent line cuts),
// UNDO::CConnectLineCommand (open top-level line cuts joined into one new line cut) and
// UNDO::CSplitLineCutCommand (a top-level line cut cut into pieces at a segment or an anchor).
//
// Contract: the cuts given are in the document. Conversion and split do their geometric work
// once, when the command is made; their runs only exchange objects, so undo brings back the very
// same cuts. Connect rebuilds its result from fresh copies on every run and never changes the
// cuts it joins. A conversion whose lines would lie beyond the lengths a file may hold (a text's
// letters are laid out, not stored) is refused with a message. Every run sends hint 0 unless
// silent.
#pragma once

#include "commands/command.h"
#include "commands/commandtarget.h"
#include "core/result.h"
#include "cuts/basecut.h"
#include "cuts/linecutcontrolpoints.h"

#include <vector>

namespace UNDO {

// "Convert to lines" and the cut's name, or "Cuts" for several. Each cut is replaced in its own
// place (top level, group or combination) by a deep copy turned into line cuts; cuts that leave
// the document leave the selection too. Cuts holding more drill holes than a conversion makes
// into lines (cuts/drillholelimits.h) are not converted at all, and the run is refused with the
// message that says so; so is the run when a combination among the cuts could not be combined
// (cuts/combinationholes.h), naming it and why.
class CConvertCutToLinesCommand final : public CCommand
{
  public:
    CConvertCutToLinesCommand(CCommandTarget& document, CCutArray cuts);

    bool Execute(bool silent) override;
    bool Unexecute(bool silent) override;
    // The converted copies, one per cut given, at the same index.
    [[nodiscard]] const CCutArray& GetConverted() const { return m_converted; }

  private:
    // Puts the converted copies (forward) or the sources in place of the others.
    bool Swap(bool forward);

    CCutArray m_sources;
    CCommandTarget& m_document;
    CCutArray m_converted;
    // Failed when the sources hold too many drill holes to convert, or a combination among them
    // could not be combined.
    CResultWMessages m_holes;
};

// "Connect Lines". Joins two or more open, defined top-level line cuts: repeatedly the pair of
// contours whose nearest ends lie closest (the first such pair on a tie) is joined, the earlier
// one taking the later one. The result, at the end of the top-level list, carries the first cut's
// name and settings; the cuts leave the document.
class CConnectLineCommand final : public CCommand
{
  public:
    CConnectLineCommand(CCommandTarget& document, CCutArray cuts);

    bool Execute(bool silent) override;
    bool Unexecute(bool silent) override;
    // The joined line cut's container (empty while the command is undone).
    [[nodiscard]] const CSharedPointerWContainer& GetResult() const { return m_result; }

  private:
    CACutPosition m_positions;
    CCutArray m_cuts;
    CCommandTarget& m_document;
    CSharedPointerWContainer m_result;
};

// "Split" and the line cut's name. The pieces are new line cuts that take the line's name,
// colour, layer and tool-path configuration (holding tabs cleared), go to the end of the
// top-level list, and replace the line. A split that yields no piece fails.
class CSplitLineCutCommand final : public CCommand
{
  public:
    // Takes segment out: a closed line opens there (one piece: the segments after it, then those
    // before it); an open line gives the segments before and after it (one piece when it is the
    // first or last). Nothing for a one-segment line.
    CSplitLineCutCommand(CCommandTarget& document, CSharedPointerWContainer line, int segment);
    // Splits at the last selected anchor along the contour (one set per segment; the joint flags
    // of the sets are made to agree in place): a closed line opens there, keeping every segment;
    // an open line splits in two there, or loses its first or last segment when the anchor is
    // the contour's start or end.
    CSplitLineCutCommand(CCommandTarget& document, CSharedPointerWContainer line,
                         LINE_CUT::CControlPointSetList& sets);

    bool Execute(bool silent) override;
    bool Unexecute(bool silent) override;
    [[nodiscard]] const CCutArray& GetPieces() const { return m_pieces; }

  private:
    // Appends a new piece made of the line's segments at these indices, in this order.
    void AddPiece(const std::vector<int>& segments);

    CACutPosition m_positions;
    CCommandTarget& m_document;
    CSharedPointerWContainer m_line;
    CCutArray m_pieces;
};

}  // namespace UNDO
