// UNDO::CTextCutDialogOptionsCommand: "Options <name>", every setting of a text cut that its
// options dialog shows, applied at once — the centre, the rotation, the text, the point size, the
// layout (flat, upright or along the path cut) and the font.
//
// Contract (beyond the text commands' contract in textcutcommands.h):
// - Each run puts its values on the cut and keeps the ones they replaced, so undo and redo swap
//   them back; a run succeeds also when nothing changed, so an unchanged OK of the dialog is
//   still one step. A centre beyond what a part file holds is refused (kept for the user:
//   CCommand::Refuse).
// - A change of layout resets the cut's start shift along its path; undo puts the shift back
//   that the cut had before, so one undo restores the cut completely.
// - Hint 2 with the cut unless silent; a run fails, changing nothing, once the cut has left the
//   document.
// Centre in model coordinates, rotation in radians. User-interface thread only.
#pragma once

#include "commands/textcutcommands.h"

namespace UNDO {

// What the options dialog sets on a text cut.
struct CTextCutOptions
{
    CDPoint2D Center;
    double Rotation = 0.0;
    CTextCut::CFontInfo Font;
    std::string Text;
    int Size = 0;
    CTextCut::CURVATURE_TYPE Layout = CTextCut::CURVATURE_HORIZONTAL;
};

class CTextCutDialogOptionsCommand final : public CTextCutCommand
{
  public:
    CTextCutDialogOptionsCommand(CCommandTarget& document, const CSharedPointerWContainer& cut,
                                 CTextCutOptions options);

    bool Execute(bool silent) override;
    bool Unexecute(bool silent) override { return Exchange(silent, true); }

  private:
    bool Exchange(bool silent, bool undo);

    CTextCutOptions m_options;
    double m_startShift;
};

}  // namespace UNDO
