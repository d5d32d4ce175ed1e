// CDesignView: the print commands.
#include "ui/base/commandids.h"
#include "ui/base/labelbuddies.h"
#include "ui/base/uistrings.h"
#include "ui/editors/editors.h"
#include "ui/taskdialog/xtaskdialogclient.h"
#include "ui/views/designview.h"

#include <QComboBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace {

// The answers of the print options question.
constexpr int kActualSizeButton = 100;
constexpr int kFitToPageButton = 101;
constexpr int kCancelButton = 102;

}  // namespace

// Builds the printer on first use and keeps it in m_printer, so page setup, preview and printing
// all work on one object and a choice made in one still holds in the next.
QPrinter& CDesignView::GetPrinter()
{
    if (m_printer == nullptr) m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

// Returns false, with ui untouched, for an id that is no print command, so the caller can tell
// that the command was not answered here.
bool CDesignView::OnUpdatePrintCommand(CCommandUi& ui) const
{
    switch (ui.id) {
    case RIBBON_COMMAND::kFilePrint:
    case RIBBON_COMMAND::kFilePrintDirect:
    case RIBBON_COMMAND::kFilePrintPreview:
        ui.checked = false;
        ui.enabled = HasPart();
        return true;
    // Page setup acts on the printer alone, so it stays enabled without a part.
    case RIBBON_COMMAND::kFilePrintSetup:
        ui.checked = false;
        ui.enabled = true;
        return true;
    default:
        return false;
    }
}

// Cancel and closing the question by other means both reach the default case and give nullopt; the
// callers then stop before they touch the printer.
std::optional<EPrintScale> CDesignView::AskPrintScale()
{
    CXTaskDialogClient question(this);
    question.SetWindowTitle(UI_STRING::kPrintOptions);
    question.SetMainInstruction(UI_STRING::kPrintQuestion);
    question.SetMainIcon(TASK_DIALOG::EIcon::Information);
    question.SetButtons({{kActualSizeButton, UI_STRING::kPrintActualSize},
                         {kFitToPageButton, UI_STRING::kPrintFitToPage},
                         {kCancelButton, UI_STRING::kPrintCancel}},
                        kCancelButton);
    question.ModifyFlags(0, TASK_DIALOG::UseCommandLinks | TASK_DIALOG::AllowCancellation);
    switch (question.DoModal()) {
    case kActualSizeButton:
        return EPrintScale::ActualSize;
    case kFitToPageButton:
        return EPrintScale::FitToPage;
    default:
        return std::nullopt;
    }
}

void CDesignView::OnFilePrint(bool direct)
{
    if (!HasPart()) return;
    const std::optional<EPrintScale> scale = AskPrintScale();
    if (!scale) return;
    QPrinter& printer = GetPrinter();
    const CDesignPrinter design(m_document, *scale);
    const int pages = design.CountPages(printer).Count();
    // The printer outlives each print, so a page range picked last time would still be set. It
    // goes back to all pages first, which matters most for a direct print, where no dialog lets
    // the user see it.
    printer.setPrintRange(QPrinter::AllPages);
    printer.setFromTo(0, 0);
    if (!direct) {
        QPrintDialog dialog(&printer, this);
        dialog.setMinMax(1, pages);
        // Turning the dialog down is no failure: nothing is printed and no error is shown.
        if (dialog.exec() != QDialog::Accepted) return;
    }
    if (design.Print(printer)) return;
    CXTaskDialogClient problem(this);
    problem.SetWindowTitle(UI_STRING::kPrintError);
    problem.SetMainInstruction(UI_STRING::kPrinterNotStarted);
    problem.SetMainIcon(TASK_DIALOG::EIcon::Error);
    problem.ModifyFlags(0, TASK_DIALOG::AllowCancellation);
    problem.DoModal();
}

void CDesignView::OnFilePrintPreview()
{
    if (!HasPart()) return;
    const std::optional<EPrintScale> scale = AskPrintScale();
    if (!scale) return;
    QPrinter& printer = GetPrinter();
    // Clears a page range left by an earlier print, so the preview starts with all the pages.
    printer.setPrintRange(QPrinter::AllPages);
    printer.setFromTo(0, 0);
    const CDesignPrinter design(m_document, *scale);
    QPrintPreviewDialog preview(&printer, this);
    // The dialog asks for the pages again whenever it needs them, such as after a change of
    // orientation. The lambda holds design by reference, so design must be declared before the
    // dialog and live until exec returns.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [&design](QPrinter* pages) { design.Print(*pages); });
    preview.exec();
}

void CDesignView::OnFilePrintSetup()
{
    QPageSetupDialog setup(&GetPrinter(), this);
    LinkLabelsToControls(setup);
    // The page setup's margin unit stands without a label of its own.
    if (auto* units = setup.findChild<QComboBox*>(QStringLiteral("unitCombo"));
        units != nullptr && units->accessibleName().isEmpty())
        NameByUnseenLabel(*units, UiString(UI_STRING::kUnits));
    setup.exec();
}
