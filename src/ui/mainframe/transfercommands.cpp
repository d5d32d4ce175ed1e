/*
 * Decides when cuts may move between the part, the clipboard and files, and carries each move out.
 * OnTransfer asks CanTransfer again and branches to CopyOrExport, Paste or Import. Outgoing cuts
 * are first turned into one design text by the document; incoming ones become one import command
 * run through the document's command manager. The Into variants differ from the plain ones only by
 * the parent cut that GetParentTarget supplies. The Illustrator export stands apart, with its own
 * enabling check and its own error box.
 */
#include "ui/mainframe/transfercommands.h"

#include "commands/cutcommands.h"
#include "core/applicationservices.h"
#include "core/stringtable.h"
#include "core/xmlmarkup.h"
#include "cuts/basecutwithchildren.h"
#include "document/mirvexdoc.h"
#include "document/partfile.h"
#include "filters/aioutput.h"
#include "filters/basefilter.h"
#include "filters/importcutscommand.h"
#include "ui/base/commandids.h"
#include "ui/base/uistrings.h"
#include "ui/dialogs/filedialog.h"
#include "ui/mainframe/cutclipboard.h"
#include "ui/mainframe/windowimportcontext.h"
#include "ui/ribbon/ribbontable.h"

#include <QApplication>
#include <QClipboard>

#include <cassert>
#include <memory>
#include <vector>

namespace {

constexpr unsigned kDesignFiles = 522;  // "Design Files (*.MirvexDesign)|*.MirvexDesign"
constexpr unsigned kSaveErrorContent = 1039;
constexpr unsigned kSaveErrorInstruction = 1040;
constexpr unsigned kSaveErrorTitle = 1041;
// The extension without its dot.
const QString kDesignExtension = QString::fromLatin1(PART_FILE::DESIGN_EXTENSION).mid(1);
const QString kAIExtension = QStringLiteral("ai");

// The name filters of a save dialog: the given one, then every file.
QString SaveFilters(unsigned filter)
{
    // Qt's file dialogs take a list of name filters as one string with two semicolons between the
    // entries.
    return UiFileFilter(filter) + QStringLiteral(";;") + UiFileFilter(UI_STRING::kAllFiles);
}

}  // namespace

int CTransferCommands::GetCommandId(ETransfer transfer)
{
    switch (transfer) {
    case ETransfer::Cut:
        return RIBBON_COMMAND::kCut;
    case ETransfer::Copy:
        return RIBBON_COMMAND::kCopy;
    case ETransfer::Paste:
        return RIBBON_COMMAND::kPaste;
    case ETransfer::PasteInto:
        return RIBBON_COMMAND::kPasteInto;
    case ETransfer::Export:
        return RIBBON_COMMAND::kExport;
    case ETransfer::Import:
        return RIBBON_COMMAND::kImport;
    case ETransfer::ImportInto:
        return RIBBON_COMMAND::kImportInto;
    }
    // A value outside the enum ends here: the assert stops a debug build, and a build with NDEBUG
    // returns 0.
    assert(false && "not a transfer");
    return 0;
}

CSharedPointerWContainer CTransferCommands::GetParentTarget() const
{
    const CSharedPointerWContainer cut = m_document.GetSingleSelectedCut();
    // A single selected cut that AsParentCut does not accept as a parent counts as no target, just
    // like no selection or several cuts.
    return !cut.IsNull() && AsParentCut(cut) != nullptr ? cut : CSharedPointerWContainer();
}

bool CTransferCommands::CanTransfer(ETransfer transfer) const
{
    if (m_document.IsPartUndefined()) return false;
    const bool editorOpen = !m_document.IsSelectMode();
    switch (transfer) {
    case ETransfer::Cut:
    case ETransfer::Copy:
    case ETransfer::Export:
        return !editorOpen && !m_document.GetSelectedCuts().empty();
    case ETransfer::Paste:
    case ETransfer::PasteInto:
    case ETransfer::Import:
    case ETransfer::ImportInto:
        break;
    }
    // An editor open on an empty part may take new cuts.
    if (editorOpen && m_document.GetCutCount() > 0) return false;
    // The clipboard is asked only for the two pastes, and the target only for the two Into
    // variants, so a plain Import passes with neither.
    const bool needsClipboard = transfer == ETransfer::Paste || transfer == ETransfer::PasteInto;
    if (needsClipboard && !CUT_CLIPBOARD::HasCuts(m_clipboard)) return false;
    const bool needsTarget = transfer == ETransfer::PasteInto || transfer == ETransfer::ImportInto;
    return !needsTarget || !GetParentTarget().IsNull();
}

void CTransferCommands::OnTransfer(ETransfer transfer)
{
    // The state may have changed since the command was last enabled, so it is checked again. Paste
    // Into and Import Into depend on this: an empty target is what the plain Paste and Import
    // pass, so without the check they would run as those.
    if (!CanTransfer(transfer)) return;
    switch (transfer) {
    case ETransfer::Cut:
    case ETransfer::Copy:
    case ETransfer::Export:
        CopyOrExport(transfer);
        return;
    case ETransfer::Paste:
        Paste({});
        return;
    case ETransfer::PasteInto:
        Paste(GetParentTarget());
        return;
    case ETransfer::Import:
        Import({});
        return;
    case ETransfer::ImportInto:
        Import(GetParentTarget());
        return;
    }
}

void CTransferCommands::CopyOrExport(ETransfer transfer)
{
    // The same array is exported and later given to the delete command, so Cut removes exactly the
    // cuts it put on the clipboard.
    const CCutArray cuts = m_document.GetSelectedCuts();
    std::string design;
    // The text is made before a dialog opens or the clipboard is touched; when that fails, both
    // the clipboard and the part stay as they were.
    if (m_document.ExportCuts(design, cuts).Failed()) return;
    if (transfer == ETransfer::Export) {
        std::filesystem::path path;
        if (!AskFilePath(m_dialogParent, {true, SaveFilters(kDesignFiles), kDesignExtension}, path))
            return;
        // Told as a save of the document is: what kept the file from being written, by name (a
        // file too large to open again is refused before anything is written).
        CResultWMessages written = PART_FILE::SaveFile(path, design);
        if (written.Failed()) {
            written.SetTitle(PART_FILE::SAVE_PROBLEMS_TITLE);
            GetUserQuestionServices().ReportResult(written);
        }
        return;
    }
    // The clipboard must have taken the text before Cut deletes anything; otherwise the cuts would
    // be gone from the part with no copy to paste.
    if (!CUT_CLIPBOARD::PutCuts(m_clipboard, design)) return;
    if (transfer == ETransfer::Cut)
        m_document.GetCommandManager().DoCommand(
            std::make_unique<UNDO::CDeleteCutCommand>(m_document, cuts), false);
    QApplication::beep();
}

void CTransferCommands::Paste(const CSharedPointerWContainer& target)
{
    const std::optional<std::string> text = CUT_CLIPBOARD::TakeCuts(m_clipboard);
    if (!text) return;
    CXmlMarkup design;
    design.SetDocument(*text);
    CWindowImportContext context(m_document, m_dialogParent);
    auto command = std::make_unique<UNDO::CImportCutsCommand>(m_document, target, design, context);
    // Asked before DoCommand, because the command is moved into it and cannot be queried
    // afterwards. The command is still run when its data is unusable, since it is the one that
    // tells the user.
    if (command->IsDataUnusable()) CUT_CLIPBOARD::ClearToEmptyText(m_clipboard);
    m_document.GetCommandManager().DoCommand(std::move(command), false);
}

void CTransferCommands::Import(const CSharedPointerWContainer& target)
{
    std::vector<std::string> filters;
    CBaseFilter::GetFilterStrings(filters);
    QString names;
    // Each filter brings its own trailing separator, so the entry for all files can follow
    // directly, also when the list of filters is empty.
    for (const std::string& filter : filters)
        names += FileFilterOf(filter) + QStringLiteral(";;");
    names += UiFileFilter(UI_STRING::kAllFiles);
    std::filesystem::path path;
    if (!AskFilePath(m_dialogParent, {false, names, kDesignExtension}, path)) return;
    CWindowImportContext context(m_document, m_dialogParent);
    // Unlike Paste, which hands over a parsed design, this gives the command the path and leaves
    // the reading of the file to it.
    m_document.GetCommandManager().DoCommand(
        std::make_unique<UNDO::CImportCutsCommand>(m_document, target, path, context), false);
}

bool CTransferCommands::CanExportAI() const
{
    return !m_document.IsPartUndefined() && m_document.IsSelectMode() &&
           m_document.GetCutCount() > 0;
}

void CTransferCommands::OnExportAI()
{
    if (!CanExportAI()) return;
    // Told before the file is asked for: the export would refuse it after.
    if (const CResultWMessages cuts = CAIOutput(m_document).CheckCuts(); cuts.Failed()) {
        GetUserQuestionServices().ReportResult(cuts);
        return;
    }
    std::filesystem::path path;
    if (!AskFilePath(m_dialogParent, {true, SaveFilters(UI_STRING::kAIFiles), kAIExtension}, path))
        return;
    const CResultWMessages written = CAIOutput(m_document).Export(path);
    // The box shows fixed texts from the string table; the path goes in as the details so that the
    // user sees which file is meant.
    if (written.Failed()) ReportNotWritten(path.string());
}

void CTransferCommands::ReportNotWritten(const std::string& details) const
{
    GetUserQuestionServices().ShowError(GetResourceString(kSaveErrorTitle),
                                        GetResourceString(kSaveErrorInstruction),
                                        GetResourceString(kSaveErrorContent), details);
}
