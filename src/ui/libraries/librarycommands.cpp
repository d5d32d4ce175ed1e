#include "ui/libraries/librarycommands.h"

#include "document/libraryimpact.h"
#include "document/mirvexdoc.h"
#include "machine/machineconfiguration.h"
#include "machine/materials.h"
#include "machine/toollibrary.h"
#include "ui/base/commandids.h"
#include "ui/base/uistrings.h"
#include "ui/dialogs/errorwarningsdlg.h"
#include "ui/libraries/librarystore.h"
#include "ui/libraries/machineconfigdlg.h"
#include "ui/libraries/materialdlg.h"
#include "ui/libraries/toollibrarydlg.h"
#include "ui/ribbon/ribbonbar.h"

#include <QAction>

#include <optional>
#include <string>

CLibraryCommands::CLibraryCommands(CRibbonBar& ribbon, CLibraryStore& libraries,
                                   QWidget* dialogParent)
    : QObject(dialogParent),
      m_libraries(libraries),
      m_dialogParent(dialogParent)
{
    QAction* machine = ribbon.GetCommand(RIBBON_COMMAND::kMachine);
    machine->setEnabled(true);
    connect(machine, &QAction::triggered, this, [this] { OnMachine(); });
    QAction* materials = ribbon.GetCommand(RIBBON_COMMAND::kMaterials);
    materials->setEnabled(true);
    connect(materials, &QAction::triggered, this, [this] { OnMaterials(); });
    QAction* tools = ribbon.GetCommand(RIBBON_COMMAND::kTools);
    tools->setEnabled(true);
    connect(tools, &QAction::triggered, this, [this] { OnTools(); });
}

void CLibraryCommands::ReportSaved(CResultWMessages saved, unsigned library, unsigned title) const
{
    if (!saved.HasMessages()) return;
    saved.SetTitle(UiString(library).toStdString());
    CErrorWarningsDlg(m_dialogParent, UiString(title), false, CErrorWarningsDlg::kShowOK, saved)
        .exec();
}

void CLibraryCommands::TellViewsIf(bool affected) const
{
    // The cuts' tool paths read the libraries: the views that show them compute again, as after
    // a change of the cuts' tool-path settings.
    if (affected)
        m_libraries.GetDocument().UpdateAllViews(nullptr, EViewHint::ToolPathSettings, nullptr);
}

bool CLibraryCommands::OnMachine()
{
    CMachineConfigDlg dialog(m_libraries.GetMachineConfiguration(), m_libraries.GetMaterials(),
                             m_dialogParent);
    if (dialog.exec() != QDialog::Accepted) return false;
    const CMillMachineConfiguration before = m_libraries.GetMachineConfiguration();
    ReportSaved(m_libraries.SetMachineConfiguration(dialog.GetConfiguration()),
                UI_STRING::kMachineConfiguration, UI_STRING::kMachineConfigurationTitle);
    TellViewsIf(DoesMachineChangeAffect(m_libraries.GetDocument(), before,
                                        m_libraries.GetMachineConfiguration()));
    return true;
}

bool CLibraryCommands::OnMaterials()
{
    CMaterialDlg dialog(m_libraries.GetMaterials(), m_libraries.GetMaterialUsers(), m_dialogParent);
    if (dialog.exec() != QDialog::Accepted) return false;
    const CMaterial before = m_libraries.GetMaterials();
    ReportSaved(m_libraries.SetMaterials(dialog.GetMaterials()), UI_STRING::kMaterialsLibrary,
                UI_STRING::kMaterials);
    TellViewsIf(
        DoesMaterialsChangeAffect(m_libraries.GetDocument(), before, m_libraries.GetMaterials()));
    return true;
}

bool CLibraryCommands::OnTools()
{
    const CMirvexDoc& document = m_libraries.GetDocument();
    std::optional<std::string> partDefaultTool;
    if (!document.IsPartUndefined()) partDefaultTool = document.GetPart()->GetDefaultToolID();
    CToolLibraryDlg dialog(m_libraries.GetToolLibrary(), m_libraries.GetMaterials(),
                           partDefaultTool, m_dialogParent);
    if (dialog.exec() != QDialog::Accepted) return false;
    const CMillToolLibrary before = m_libraries.GetToolLibrary();
    const CCombinationsPastHoleLimit pastBefore = document.TakeCombinationsPastHoleLimit();
    ReportSaved(m_libraries.SetToolLibrary(dialog.GetLibrary()), UI_STRING::kToolLibrary,
                UI_STRING::kToolLibraryTitle);
    // A tool's sizes are what the cuts' outlines are made of (a pattern's holes follow its
    // tool): the cuts they reshape are made again and drawn, and a combination whose patterns
    // the change gave more holes than it can hold is named now rather than first by the job.
    // Its feeds and speeds reach only what the cuts machine.
    const CToolChangeImpact impact =
        ToolLibraryChangeImpact(document, before, m_libraries.GetToolLibrary());
    if (!impact.machined.empty())
        m_libraries.GetDocument().ToolsChanged(pastBefore, impact, EViewHint::CutsChanged,
                                               UI_STRING::kToolLibraryTitle);
    return true;
}
