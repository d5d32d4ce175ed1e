/*
 * Answers an import's questions by running modal dialogs and turning their results into a yes or
 * no, and takes the target unit from the document's part.
 */
#include "ui/mainframe/windowimportcontext.h"

#include "cuts/parts/basepart.h"
#include "document/mirvexdoc.h"
#include "ui/dialogs/aioptionsdlg.h"
#include "ui/taskdialog/xtaskdialogclient.h"

namespace {

constexpr unsigned kDataProblemContent = 1042;
constexpr unsigned kDataProblemFooter = 1043;
constexpr unsigned kDataProblemInstruction = 1044;
constexpr unsigned kDataProblemTitle = 1045;

}  // namespace

ELengthUnit CWindowImportContext::GetTargetUnits() const
{
    return PartUnitsOrInches(m_document.GetPart());
}

bool CWindowImportContext::AskImportOptions(CImportOptions& options)
{
    CAIOptionsDlg dialog(options, m_parent);
    // Closing the dialog in another way than by accepting it gives false.
    return dialog.exec() == QDialog::Accepted;
}

bool CWindowImportContext::AskContinueLoading()
{
    using namespace TASK_DIALOG;
    CXTaskDialogClient dialog(m_parent);
    dialog.SetWindowTitle(kDataProblemTitle);
    dialog.SetMainInstruction(kDataProblemInstruction);
    dialog.SetContent(kDataProblemContent);
    dialog.SetFooter(kDataProblemFooter);
    dialog.SetMainIcon(EIcon::Error);
    dialog.SetCommonButtons(YesButton | NoButton);
    // Keeping half-read cuts must be the user's explicit choice.
    dialog.SetDefaultButton(IDNO);
    dialog.ModifyFlags(0, AllowCancellation);
    // Only an explicit Yes goes on; every other result, a cancelled dialog included, counts as No.
    return dialog.DoModal() == IDYES;
}
