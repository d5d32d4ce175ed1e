/*
 * Edits a group through the basic cut editor and replaces the tool-path commands with the group's
 * own. One update function serves both rows and leaves them to another target when this editor has
 * a parent. EditToolPathOptions runs the sheet, records the outcome as a command and informs the
 * views if something changed.
 */
#include "ui/editors/groupcuteditor.h"

#include "commands/toolpathcommands.h"
#include "core/applicationservices.h"
#include "cuts/groupcut.h"
#include "document/mirvexdoc.h"
#include "ui/base/commandids.h"
#include "ui/editors/editorhost.h"
#include "ui/toolpathoptions/toolpathoptionssheet.h"

#include <cassert>

CGroupCutEditor* CGroupCutEditor::Open(CEditorHost& host, const CSharedPointerWContainer& group)
{
    assert(!group.IsNull() && dynamic_cast<const CGroupCut*>(group->GetCut()) != nullptr);
    return CEditors::Open<CGroupCutEditor>(host, group);
}

CGroupCutEditor::CGroupCutEditor(CEditorHost& host, const CSharedPointerWContainer& group)
    : CBasicCutEditor(host, group, kGroupCutCategory)
{
    // Rows of their own, in place of the editor-level tool-path commands, which would treat the
    // group as one cut. Inside another editor, the state is the next target's.
    const CCommandUpdate update = [this](CCommandUi& ui) {
        if (GetParentEditor() != nullptr) return false;
        ui.enabled = !GetEditedCut().IsNull() && ui.id == RIBBON_COMMAND::kToolPathOptions;
        return true;
    };
    AddCommand(
        RIBBON_COMMAND::kConfigureTabs, [](int /*id*/) { return true; }, update);
    AddCommand(
        RIBBON_COMMAND::kToolPathOptions,
        [this](int /*id*/) {
            EditToolPathOptions();
            return true;
        },
        update);
}

void CGroupCutEditor::EditToolPathOptions()
{
    const CSharedPointerWContainer cut = GetEditedCut();
    if (cut.IsNull() || !IsCutAlive()) return;
    // The cast relies on the type asserted in Open. The reference is used to fill the sheet, not
    // after the dialog has run.
    const auto& group = static_cast<const CGroupCut&>(*cut->GetCut());
    CMirvexDoc& document = GetDocument();
    CToolPathOptionsSheet sheet(group.GetToolPathConfig(),
                                CToolPathOptionsSheet::CGroupChoice{group.GetUseMemberToolPaths()},
                                GetLibraryServices().GetToolLibrary(), document,
                                &GetHost().GetWidget());
    // The dialog runs its own event loop, so the cut's state is checked again before anything is
    // recorded.
    if (sheet.exec() != QDialog::Accepted || !IsCutAlive()) return;
    const bool changed = DoCommand(std::make_unique<UNDO::CChangeGroupCutChildToolPathCommand>(
                                       document, cut, sheet.GetConfig(), sheet.GetUseMemberTools()),
                                   true);
    // Without a change there is nothing for the views to update.
    if (!changed) return;
    const CCutArray groups{cut};
    document.UpdateAllViews(GetHost().GetDocumentObserver(), EViewHint::ToolPathSettings, &groups);
}
