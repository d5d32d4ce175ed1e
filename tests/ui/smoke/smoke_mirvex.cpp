// The smoke test: the program starts exactly as its main starts it, on a real X server, with a
// part document named on the command line. Once the window is up it must show the two tabs and
// the part's title; the run then ends with 0, or with 1 and the reason on standard error. With
// MIRVEX_SCREENSHOT naming a file, a picture of the window is saved there (the README's picture).
#include "ui/app/startup.h"
#include "ui/mainframe/mainframe.h"
#include "ui/views/tabbedview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

// The name of the part in the fixture the test is started with.
const QString kPartTitle = QStringLiteral("Every kind - Mirvex");
constexpr int kPollMilliseconds = 100;
constexpr qint64 kGiveUpMilliseconds = 30000;

CMainFrame* FindMainFrame()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* frame = qobject_cast<CMainFrame*>(widget); frame != nullptr) return frame;
    return nullptr;
}

void Fail(const QString& reason)
{
    std::fprintf(stderr, "smoke test failed: %s\n", qPrintable(reason));
    QCoreApplication::exit(1);
}

// Checks the window once the document's title shows; gives up after a while.
void Poll(std::shared_ptr<QElapsedTimer> clock)
{
    CMainFrame* frame = FindMainFrame();
    if (frame == nullptr || !frame->isVisible() || frame->windowTitle() != kPartTitle) {
        if (clock->elapsed() > kGiveUpMilliseconds) {
            const QWidget* modal = QApplication::activeModalWidget();
            Fail(QStringLiteral("the window never showed \"%1\" (title: \"%2\", dialog: \"%3\")")
                     .arg(kPartTitle, frame != nullptr ? frame->windowTitle() : QString(),
                          modal != nullptr ? modal->windowTitle() : QString()));
            return;
        }
        QTimer::singleShot(kPollMilliseconds, [clock] { Poll(clock); });
        return;
    }

    const CTabbedView* tabs = frame->GetTabbedView();
    if (tabs->count() != 2 || tabs->tabText(CTabbedView::kDesignTab) != QStringLiteral("Design") ||
        tabs->tabText(CTabbedView::k3DViewTab) != QStringLiteral("3D View") || !tabs->isVisible() ||
        tabs->currentIndex() != CTabbedView::kDesignTab) {
        Fail(QStringLiteral("the window does not show the Design and 3D View tabs"));
        return;
    }
    const QString screenshot = qEnvironmentVariable("MIRVEX_SCREENSHOT");
    if (!screenshot.isEmpty() && !frame->grab().save(screenshot)) {
        Fail(QStringLiteral("could not save the picture to %1").arg(screenshot));
        return;
    }
    QCoreApplication::exit(0);
}

void WatchStart()
{
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QTimer::singleShot(0, [clock] { Poll(clock); });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(WatchStart)

int main(int argc, char* argv[])
{
    return RunMirvex(argc, argv);
}
