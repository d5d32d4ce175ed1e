// UNDO::CImportCutsCommand: brings cuts from outside into the document, from the clipboard
// (Paste) or from a drawing file (Import), either at the top level or as new members of a group
// or combination. Everything that reads, asks and reports happens while the command is made:
// the cuts are read, the problems are shown to the user, the cuts are put on the current layer
// with fresh ids and, when they do not fit the part, the user may have them scaled and moved
// onto it. Execute and Unexecute only add and remove the same cut objects, so undo and redo
// never read the clipboard or the file again.
//
// Contract:
// - A command that holds no cuts (nothing could be read, the user refused damaged data or
//   cancelled the import's options, the current layer is the part design layer 0 or locked, the
//   cuts would lie beyond the lengths a part file may hold, or a combination among them or
//   around the target would hold more drill holes than one combination may,
//   cuts/combinationholes.h) fails to execute and changes nothing; the reasons have been told,
//   except a cancel, which the user needs no telling of.
// - The read cuts keep their names, colours and tool-path settings; every one of them, members
//   at any depth included, gets an id of the target document, so pasting the same cuts twice
//   never gives two cuts one id. References among the cuts read (a text laid along a path) are
//   kept; references to cuts that were not read are dropped.
// - A target, when given, is a group or combination of the document; the cuts become its last
//   members (in a combination, targets).
// - Hints: 6 with the cuts added at the top level, 0 for members added to a target, 7 with the
//   cuts on undo.
// User-interface thread only; the questions and reports go through the application services
// and the import context.
#pragma once

#include "commands/command.h"
#include "cuts/basecut.h"

#include <filesystem>

class CImportContext;
class CMirvexDoc;
class CXmlMarkup;

namespace UNDO {

class CImportCutsCommand final : public CCommand
{
  public:
    // Paste: reads the design text of clipboard ("Paste").
    CImportCutsCommand(CMirvexDoc& document, CSharedPointerWContainer target, CXmlMarkup& clipboard,
                       CImportContext& context);
    // Import: reads the file at path with the import filters ("Import").
    CImportCutsCommand(CMirvexDoc& document, CSharedPointerWContainer target,
                       const std::filesystem::path& path, CImportContext& context);

    bool Execute(bool silent) override;
    bool Unexecute(bool silent) override;

    // True when the data was read and gave no cut: pasted data that cannot be used, which the
    // caller takes off the clipboard so that it is not offered again.
    [[nodiscard]] bool IsDataUnusable() const { return m_unusable; }

  private:
    // Whether cuts may be placed on the current layer (not layer 0, not locked).
    [[nodiscard]] bool MayPlaceOnCurrentLayer() const;
    // The holes the combinations would hold (refused under title, the string number of the
    // command's name), the current layer and fresh ids for the cuts read, the fit to the part,
    // the file limits.
    void PrepareCuts(unsigned title);

    CCutArray m_cuts;
    CMirvexDoc& m_document;
    CSharedPointerWContainer m_target;
    bool m_unusable = false;
};

// When the cuts are larger than the part or reach beyond it, asks the user whether to scale
// them down to fit ("Import Option") and to centre them on the part; cuts that fit are left
// alone, and so are they when the user says no. The part's centre is the model origin.
void FitImportedCutsToPart(const CCutArray& cuts, double partWidth, double partHeight);

}  // namespace UNDO
