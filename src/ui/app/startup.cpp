#include "ui/app/startup.h"

#include "cuts/parts/registerparts.h"
#include "ui/app/canberrasounds.h"
#include "ui/app/eventsoundplayer.h"
#include "ui/app/mirvexapp.h"
#include "ui/mainframe/doctemplatewpart.h"
#include "ui/mainframe/mainframe.h"
#include "ui/mainframe/recentfilelist.h"

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>

#include <memory>

int RunMirvex(int& argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Ostrand"));
    QApplication::setApplicationName(QStringLiteral("Mirvex"));

    RegisterPartFileClasses();
    // The desktop's event sounds, for every window of the program.
    CEventSoundPlayer sounds([name = QApplication::applicationName().toStdString()] {
        return std::make_unique<CCanberraSounds>(name);
    });

    QSettings settings(QStringLiteral("Ostrand"), QStringLiteral("Mirvex"));
    const CMirvexAppFolders folders{
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString(),
        std::filesystem::path(MIRVEX_RESOURCE_DIR) / "defaults"};
    CMirvexApp app(folders, settings);
    const std::vector<CResultWMessages> libraryProblems = app.LoadLibraries();

    CRecentFileList recentFiles(settings);
    CDocTemplateWPart docTemplate(app.GetDocument(), recentFiles);
    CMainFrame frame(app, docTemplate, recentFiles);
    app.SetDialogParent(&frame);
    docTemplate.OpenDocumentFile(std::nullopt);
    frame.UpdateFromDocument();
    frame.show();
    frame.ShowStartupTipsIfWanted();

    // Once the window is up: what went wrong with the libraries, then the file to open.
    const QStringList arguments = QApplication::arguments();
    QTimer::singleShot(0, &frame, [&frame, &libraryProblems, arguments] {
        frame.ShowLibraryProblems(libraryProblems);
        if (arguments.size() > 1) frame.OpenFile(arguments.at(1).toStdString());
    });
    return QApplication::exec();
}
