// The window tests' program: built as the start-up builds it, in a temporary folder of its own
// (settings, libraries copied from the installed defaults, the document with its template and
// the main window), with the part fixture that holds every cut kind.
#pragma once

#include "document/mirvexdoc.h"
#include "support/tempfolder.h"
#include "ui/app/doctemplatewpart.h"
#include "ui/app/mirvexapp.h"
#include "ui/app/recentfilelist.h"
#include "ui/mainframe/mainframe.h"
#include "ui/ribbon/ribbonbar.h"

#include <QAction>
#include <QSettings>
#include <QString>

#include <filesystem>
#include <string>
#include <vector>

inline const std::filesystem::path kFixture =
    std::filesystem::path(MIRVEX_TEST_DATA_DIR) / "ui" / "everykind.MirvexPart";

inline QString ToQString(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

struct CProgram
{
    CProgram()
        : settings(ToQString(folder / "settings.ini"), QSettings::IniFormat),
          app({folder / "data", std::filesystem::path(MIRVEX_RESOURCE_DIR) / "defaults"}, settings),
          recentFiles(settings),
          docTemplate(app.GetDocument(), recentFiles),
          frame(app, docTemplate, recentFiles)
    {
        libraryProblems = app.LoadLibraries();
        app.SetDialogParent(&frame);
        docTemplate.OpenDocumentFile(std::nullopt);
        frame.UpdateFromDocument();
    }

    // A copy of the part fixture in the program's folder.
    std::filesystem::path CopyOfFixture(const std::string& name = "part.MirvexPart") const
    {
        const std::filesystem::path copy = folder / name;
        std::filesystem::copy_file(kFixture, copy,
                                   std::filesystem::copy_options::overwrite_existing);
        return copy;
    }
    [[nodiscard]] CMirvexDoc& Document() { return app.GetDocument(); }
    [[nodiscard]] QAction* Command(int command) const
    {
        return frame.GetRibbon()->GetCommand(command);
    }
    [[nodiscard]] bool IsEnabled(int command) const { return Command(command)->isEnabled(); }

    CTempFolder folder;
    QSettings settings;
    CMirvexApp app;
    CRecentFileList recentFiles;
    CDocTemplateWPart docTemplate;
    CMainFrame frame;
    std::vector<CResultWMessages> libraryProblems;
};
