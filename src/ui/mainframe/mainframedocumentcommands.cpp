// The main frame's document commands that move, arrange and combine cuts: the clipboard, import and
// export (through CTransferCommands), alignment against a picked cut, combination around picked
// targets, cut order and clean-up.
#include "commands/aligncommands.h"
#include "commands/groupcommands.h"
#include "document/mirvexdoc.h"
#include "ui/base/commandids.h"
#include "ui/base/uistrings.h"
#include "ui/dialogs/cutalignselectdlg.h"
#include "ui/dialogs/layeroptionsdlg.h"
#include "ui/dialogs/selecttargetdlg.h"
#include "ui/mainframe/frameapplication.h"
#include "ui/mainframe/mainframe.h"
#include "ui/mainframe/transfercommands.h"
#include "ui/ribbon/ribbonbar.h"
#include "ui/views/designview.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

#include <algorithm>
#include <array>
#include <cassert>
#include <memory>
#include <vector>

namespace {

// The transfers that have an element in the ribbon. Both the connecting and the updating loop run
// over this list and use the ribbon's command for each entry, so Export stays out of it: its
// action is made by the frame in ConnectDocumentCommands and updated on its own.
constexpr std::array kTransfers = {ETransfer::Cut,       ETransfer::Copy,   ETransfer::Paste,
                                   ETransfer::PasteInto, ETransfer::Import, ETransfer::ImportInto};

// The alignments against a reference cut, by command.
struct CAlignCommand
{
    int id;
    UNDO::EAlignment alignment;
};
// One table serves three places: it connects the handlers, greys or enables the commands, and
// gives OnAlign the alignment for an id. A row added here is picked up by all three, provided the
// ribbon has an element for its id.
constexpr CAlignCommand kAlignCommands[] = {
    {RIBBON_COMMAND::kAlignLeft, UNDO::EAlignment::Left},
    {RIBBON_COMMAND::kAlignRight, UNDO::EAlignment::Right},
    {RIBBON_COMMAND::kAlignTop, UNDO::EAlignment::Top},
    {RIBBON_COMMAND::kAlignBottom, UNDO::EAlignment::Bottom},
    {RIBBON_COMMAND::kAlignCentreX, UNDO::EAlignment::CentreX},
    {RIBBON_COMMAND::kAlignCentreY, UNDO::EAlignment::CentreY},
};

// The combinations, by command: Subtract, Intersect, Add.
struct CCombineCommand
{
    int id;
    // Passed on unchanged to both the target dialog and CCombineCutsCommand, so the two must read
    // the number alike.
    int type;
};
constexpr CCombineCommand kCombineCommands[] = {{RIBBON_COMMAND::kCombineSubtract, 0},
                                                {RIBBON_COMMAND::kCombineIntersect, 1},
                                                {RIBBON_COMMAND::kCombineAdd, 2}};

// The Import drop-down of the application menu: the one whose entries include Import.
QMenu* FindImportMenu(const QMenu& applicationMenu)
{
    // The menu is recognised by what it holds, not by its title or position, so neither a
    // translation nor a new order of entries matters. Only the entries directly inside each
    // drop-down are looked at.
    const int import = CTransferCommands::GetCommandId(ETransfer::Import);
    for (QAction* entry : applicationMenu.actions()) {
        QMenu* menu = entry->menu();
        if (menu == nullptr) continue;
        // An entry without the "commandId" property, such as a separator, reads as 0 here and so
        // does not match a non-zero command id.
        for (const QAction* item : menu->actions())
            if (item->property("commandId").toInt() == import) return menu;
    }
    // The caller must expect null: no drop-down of this menu holds Import.
    return nullptr;
}

}  // namespace

void CMainFrame::ConnectDocumentCommands()
{
    // This must run before the first UpdateDocumentCommands, which uses m_transfers and the two
    // export actions without checking that they exist. The ribbon must exist already, as its
    // application menu is searched below.
    CMirvexDoc& document = m_application.GetDocument();
    QClipboard& clipboard = *QGuiApplication::clipboard();
    m_transfers = std::make_unique<CTransferCommands>(document, clipboard, this);
    const auto keys = [](QKeySequence::StandardKey key) { return QKeySequence::keyBindings(key); };
    for (const ETransfer transfer : kTransfers) {
        // Stays empty for Paste Into, Import and Import Into, which therefore get no keys.
        QList<QKeySequence> shortcuts;
        if (transfer == ETransfer::Cut) shortcuts = keys(QKeySequence::Cut);
        if (transfer == ETransfer::Copy) shortcuts = keys(QKeySequence::Copy);
        if (transfer == ETransfer::Paste) shortcuts = keys(QKeySequence::Paste);
        Connect(
            CTransferCommands::GetCommandId(transfer),
            [this, transfer] {
                m_transfers->OnTransfer(transfer);
                UpdateFromDocument();
            },
            shortcuts);
    }
    // Paste follows what the clipboard offers, whichever program put it there.
    connect(&clipboard, &QClipboard::dataChanged, this, [this] { UpdateDocumentCommands(); });

    // Export and Export AI join the Import drop-down of the application menu.
    const auto makeCommand = [this](int id, unsigned label, unsigned description) {
        // The frame is the action's parent and owns it; adding an action to a menu does not hand
        // it over. The actions therefore exist, and can be enabled or greyed, even when no Import
        // drop-down is found.
        auto* command = new QAction(UiString(label), this);
        command->setObjectName(QStringLiteral("command%1").arg(id));
        command->setProperty("commandId", id);
        command->setStatusTip(UiString(description));
        command->setToolTip(UiString(description));
        return command;
    };
    m_exportCommand = makeCommand(CTransferCommands::GetCommandId(ETransfer::Export),
                                  UI_STRING::kExport, UI_STRING::kExportDescription);
    m_exportAICommand = makeCommand(RIBBON_COMMAND::kExportAI, UI_STRING::kExportAI,
                                    UI_STRING::kExportAIDescription);
    ConnectEntry(*m_exportCommand, [this] {
        m_transfers->OnTransfer(ETransfer::Export);
        UpdateFromDocument();
    });
    ConnectEntry(*m_exportAICommand, [this] {
        m_transfers->OnExportAI();
        UpdateFromDocument();
    });
    if (QMenu* import = FindImportMenu(*m_ribbon->GetApplicationMenu())) {
        import->addSeparator();
        import->addAction(m_exportCommand);
        import->addAction(m_exportAICommand);
    }

    // OnAlign and OnCombine refresh the views themselves once something was done, so these
    // handlers need no update after the call.
    for (const CAlignCommand& command : kAlignCommands)
        Connect(command.id, [this, id = command.id] { OnAlign(id); });
    for (const CCombineCommand& command : kCombineCommands)
        Connect(command.id, [this, type = command.type] { OnCombine(type); });
    Connect(RIBBON_COMMAND::kClean, [this] {
        m_application.GetDocument().OnCleanCuts();
        UpdateFromDocument();
    });
    Connect(RIBBON_COMMAND::kPartOptions, [this] {
        m_application.GetDocument().OnPartOptions();
        UpdateFromDocument();
    });
    Connect(RIBBON_COMMAND::kLayerSettings, [this] {
        CMirvexDoc& current = m_application.GetDocument();
        // The same condition that enables the command in UpdateDocumentCommands, tested again
        // before the dialog opens on the document's layers.
        if (current.IsPartUndefined() || !current.IsSelectMode()) return;
        CLayerOptionsDlg dialog(current, this);
        dialog.exec();
        // The dialog changes the layers as it goes, whichever way it is closed.
        current.UpdateAllViews(EViewHint::Layers, nullptr);
    });
    // Set Order and Reorder share one document function; the flag tells it whether the order
    // within a group is meant.
    Connect(RIBBON_COMMAND::kSetOrder, [this] {
        m_application.GetDocument().OnCutOrder(false);
        UpdateFromDocument();
    });
    Connect(RIBBON_COMMAND::kReorderGroup, [this] {
        m_application.GetDocument().OnCutOrder(true);
        UpdateFromDocument();
    });
}

void CMainFrame::UpdateDocumentCommands()
{
    // Also runs whenever the clipboard changes, so it has to work at any moment, with or without a
    // part in the document.
    for (const ETransfer transfer : kTransfers)
        m_ribbon->GetCommand(CTransferCommands::GetCommandId(transfer))
            ->setEnabled(m_transfers->CanTransfer(transfer));
    m_exportCommand->setEnabled(m_transfers->CanTransfer(ETransfer::Export));
    m_exportAICommand->setEnabled(m_transfers->CanExportAI());
    constexpr int kMove = CBaseCut::CAPABILITY_MOVE_AND_SIZE;
    // Two cuts are the least that make sense: one to align against and one to move. With a single
    // cut selected the command is grey. The empty last member is the command's maker, which is not
    // needed for asking whether the command can run.
    for (const CAlignCommand& command : kAlignCommands)
        m_ribbon->GetCommand(command.id)->setEnabled(CanRunOnSelection({command.id, 2, kMove, {}}));
    for (const CCombineCommand& command : kCombineCommands)
        m_ribbon->GetCommand(command.id)->setEnabled(CanCombine());
    const CMirvexDoc& document = m_application.GetDocument();
    // Stands first in the conditions below, so the document is not asked about cleaning or
    // ordering cuts while it has no part. Part Options is the exception: there the document alone
    // decides.
    const bool hasPart = !document.IsPartUndefined();
    m_ribbon->GetCommand(RIBBON_COMMAND::kClean)->setEnabled(hasPart && document.CanCleanCuts());
    m_ribbon->GetCommand(RIBBON_COMMAND::kPartOptions)->setEnabled(document.CanEditPartOptions());
    m_ribbon->GetCommand(RIBBON_COMMAND::kLayerSettings)
        ->setEnabled(hasPart && document.IsSelectMode());
    m_ribbon->GetCommand(RIBBON_COMMAND::kSetOrder)->setEnabled(hasPart && document.CanSetOrder());
    m_ribbon->GetCommand(RIBBON_COMMAND::kReorderGroup)
        ->setEnabled(hasPart && document.CanReorderGroup());
}

void CMainFrame::OnAlign(int id)
{
    constexpr int kMove = CBaseCut::CAPABILITY_MOVE_AND_SIZE;
    if (!CanRunOnSelection({id, 2, kMove, {}})) return;
    const auto* command = std::find_if(std::begin(kAlignCommands), std::end(kAlignCommands),
                                       [id](const CAlignCommand& each) { return each.id == id; });
    // The id must come from kAlignCommands: the entry found is dereferenced below, and the
    // assertion is absent from builds that define NDEBUG.
    assert(command != std::end(kAlignCommands) && "not an alignment");
    CMirvexDoc& document = m_application.GetDocument();
    // The dialog works on this local array and is asked for nothing after it closes, so the user's
    // pick reaches the command by way of the array.
    CCutArray cuts = document.GetSelectedCuts();
    CCutAlignSelectDlg dialog(cuts, this);
    // Cancelling returns before any command is made, so no undo step arises.
    if (dialog.exec() != QDialog::Accepted) return;
    document.GetCommandManager().DoCommand(
        std::make_unique<UNDO::CAlignCutsCommand>(document, cuts, command->alignment), false);
    UpdateFromDocument();
}

bool CMainFrame::CanCombine() const
{
    const CMirvexDoc& document = m_application.GetDocument();
    // At least two cuts, since a combination needs a target and something to combine with it.
    // OnCombine tests the same condition that enables the commands.
    return !document.IsPartUndefined() && document.IsSelectMode() &&
           document.GetSelectedCuts().size() > 1 && document.AreSelectedCutsTopLevel() &&
           document.AreSelectedCutsDefined();
}

void CMainFrame::OnCombine(int type)
{
    if (!CanCombine()) return;
    CMirvexDoc& document = m_application.GetDocument();
    std::vector<CSelectTargetDlg::CCutWSelection> cuts;
    // Every cut starts unmarked. The dialog sets the marks in this array, which must therefore
    // outlive it.
    for (const CSharedPointerWContainer& cut : document.GetSelectedCuts())
        cuts.push_back({cut, false});
    CSelectTargetDlg dialog(cuts, type, this);
    if (dialog.exec() != QDialog::Accepted) return;
    CCutArray targets;
    CCutArray operands;
    // Splits the cuts by their marks and keeps their order: with A, B and C selected and B marked,
    // targets holds B and operands holds A and C.
    for (const CSelectTargetDlg::CCutWSelection& entry : cuts)
        (entry.Selected ? targets : operands).push_back(entry.Cut);
    // The dialog can be accepted with nothing marked as far as this function knows; then there is
    // nothing to combine around and the document stays as it is.
    if (targets.empty()) return;
    auto command = std::make_unique<UNDO::CCombineCutsCommand>(document, std::move(targets),
                                                               std::move(operands), type);
    // The history owns the command once it ran; it keeps the new combination. A command that
    // failed has told the user why and left the document as it was.
    const UNDO::CCombineCutsCommand& combining = *command;
    // Moving the pointer leaves the command object where it is, so the reference taken before
    // stays good after success. After a failure it must not be read, hence the return before
    // GetCombination.
    if (!document.GetCommandManager().DoCommand(std::move(command), true)) return;
    const CSharedPointerWContainer combination = combining.GetCombination();
    // The selection comes before the view update and the Edit tool, so that both find the new
    // combination selected rather than the cuts it was made from.
    document.SelectCut(combination, true, false);
    document.UpdateAllViews(EViewHint::Full, nullptr);
    // The user goes on with the new combination in its editor.
    GetDesignView().OnTool(RIBBON_COMMAND::kEdit);
}
