#include "ui/app/startup.h"

#include "cuts/parts/registerparts.h"
#include "ui/app/canberrasounds.h"
#include "ui/app/eventsoundplayer.h"
#include "ui/app/mirvexapp.h"
#include "ui/mainframe/doctemplatewpart.h"
#include "ui/mainframe/mainframe.h"
#include "ui/mainframe/recentfilelist.h"

#include <QApplication>
#include <QEvent>
#include <QSettings>
#include <QStandardPaths>
#include <QWindow>

#include <functional>
#include <memory>
#include <utility>

namespace {

// Runs a step once a window has handled its first expose, that is, drawn its first picture on
// the screen; then it goes.
class CAfterFirstPicture final : public QObject
{
  public:
    CAfterFirstPicture(QWindow& window, std::function<void()> step)
        : QObject(&window),
          m_step(std::move(step))
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Expose || !static_cast<QWindow*>(watched)->isExposed())
            return false;
        watched->removeEventFilter(this);
        // Queued: the window draws while it handles the expose.
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_step();
                deleteLater();
            },
            Qt::QueuedConnection);
        return false;
    }

  private:
    std::function<void()> m_step;
};

}  // namespace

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
    // Once the window has drawn itself: what went wrong with the libraries, the file to open and
    // then the tip of the day over the window. The first picture waits for none of them: not for
    // the dialogs, nor the settings the tip writes (each write waits for the disk), nor the part,
    // which the window then shows as an open command would. The tip comes last, once the part's
    // picture is under way, as its dialog's own first picture would hold the part's up.
    const QStringList arguments = QApplication::arguments();
    new CAfterFirstPicture(*frame.windowHandle(), [&frame, &libraryProblems, arguments] {
        frame.ShowLibraryProblems(libraryProblems);
        if (arguments.size() > 1) frame.OpenFile(arguments.at(1).toStdString());
        QMetaObject::invokeMethod(
            &frame, [&frame] { frame.ShowStartupTipsIfWanted(); }, Qt::QueuedConnection);
    });
    return QApplication::exec();
}
