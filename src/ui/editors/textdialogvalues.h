// The values the text options dialog keeps for the whole program run, one set for every text
// dialog: what it shows when it opens on a text that is not laid out yet (the last text read or
// applied), and what it applies. Not remembered between runs.
#pragma once

#include "commands/textcutoptionscommand.h"
#include "cuts/textcut.h"

struct CTextDialogValues
{
    // Centre in model coordinates, rotation in radians; the first dialog of a run shows the
    // default face at the default size, upright, without text.
    UNDO::CTextCutOptions Options{CDPoint2D(0.0, 0.0),
                                  0.0,
                                  CTextCut::CFontInfo(CTextCut::DEFAULT_FACE, false, false),
                                  "",
                                  CTextCut::DEFAULT_SIZING,
                                  CTextCut::CURVATURE_HORIZONTAL};
};
