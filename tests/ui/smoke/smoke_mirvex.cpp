// The smoke test: the program starts exactly as its main starts it, on a real X server, with a
// part document named on the command line. Once the window is up it must show the two tabs and
// the part's title, with no OpenGL set up yet (a raster window, no surface in the 3D View tab:
// the driver's set-up would cost most of the start), and the tip of the day and the part must have
// come up only after the window drew itself (the first picture waits for neither the dialog, nor
// the settings it writes, nor the part's reading); then the tip of the day is closed and the 3D
// View tab opened, and the window must keep its native window while the tab's OpenGL surface
// comes up (a re-created window flashes or moves under a window manager), and the surface must
// show the part on the screen. The run ends with 0, or with 1 and the reason on standard error.
// With MIRVEX_SCREENSHOT naming a file, a picture of the window, taken before the 3D View tab
// opens, is saved there (the README's picture).
#include "runningprogram.h"
#include "ui/app/startup.h"
#include "ui/dialogs/tipdlg.h"
#include "ui/mainframe/mainframe.h"
#include "ui/mainframe/tabbedview.h"
#include "ui/view3d/view3d.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QStringList>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <memory>

namespace {

// The title of the fixture the test is started with ("[*]" is where the modified mark shows).
const QString kPartTitle = QStringLiteral("everykind.MirvexPart[*] - Mirvex");
constexpr int kPollMilliseconds = 100;
constexpr qint64 kGiveUpMilliseconds = 30000;

// The part fills at least a tenth of the 3D view's picture.
constexpr qint64 kPartShareOfPicture = 10;

void Watch3DTab(std::shared_ptr<QElapsedTimer> clock, WId window);
void CheckPicture(C3DViewCanvas& canvas);

void Fail(const QString& reason)
{
    std::fprintf(stderr, "smoke test failed: %s\n", qPrintable(reason));
    QCoreApplication::exit(1);
}

// Notes what came up while the main window had not drawn itself yet: the tip of the day, or the
// part (its title on the window).
class CEarlyWatch final : public QObject
{
  public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const CMainFrame* frame = RunningMainFrame();
        const bool drawn = frame != nullptr && frame->windowHandle() != nullptr &&
                           frame->windowHandle()->isExposed();
        if (drawn) return false;
        if (event->type() == QEvent::Show && qobject_cast<CTipDlg*>(watched) != nullptr)
            m_early.append(QStringLiteral("the tip of the day"));
        if (event->type() == QEvent::WindowTitleChange && watched == frame &&
            frame->windowTitle() == kPartTitle)
            m_early.append(QStringLiteral("the part"));
        return false;
    }
    // What came up early, joined for a message; empty when nothing did.
    [[nodiscard]] QString Early() const { return m_early.join(QStringLiteral(", ")); }

  private:
    QStringList m_early;
};

// Checks the window once the document's title shows; gives up after a while.
void Poll(std::shared_ptr<QElapsedTimer> clock, const CEarlyWatch* early)
{
    CMainFrame* frame = RunningMainFrame();
    if (frame == nullptr || !frame->isVisible() || frame->windowTitle() != kPartTitle) {
        if (clock->elapsed() > kGiveUpMilliseconds) {
            const QWidget* modal = QApplication::activeModalWidget();
            Fail(QStringLiteral("the window never showed \"%1\" (title: \"%2\", dialog: \"%3\")")
                     .arg(kPartTitle, frame != nullptr ? frame->windowTitle() : QString(),
                          modal != nullptr ? modal->windowTitle() : QString()));
            return;
        }
        QTimer::singleShot(kPollMilliseconds, [clock, early] { Poll(clock, early); });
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
    if (frame->windowHandle()->surfaceType() != QSurface::RasterSurface ||
        tabs->Get3DView()->GetCanvas() != nullptr) {
        Fail(QStringLiteral("the window was set up for OpenGL before the 3D View tab opened"));
        return;
    }
    if (const QString shownEarly = early->Early(); !shownEarly.isEmpty()) {
        Fail(QStringLiteral("%1 came up before the window drew itself").arg(shownEarly));
        return;
    }
    // The tip of the day greets a new user over the window: closed, so the screen shows the tab.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(window); dialog != nullptr && dialog->isVisible())
            dialog->close();
    const WId window = frame->internalWinId();
    frame->GetTabbedView()->setCurrentIndex(CTabbedView::k3DViewTab);
    QTimer::singleShot(0, [clock, window] { Watch3DTab(clock, window); });
}

// Waits for the 3D View tab's OpenGL surface (or its word that there is none); the window must
// still be the one it was.
void Watch3DTab(std::shared_ptr<QElapsedTimer> clock, WId window)
{
    CMainFrame* frame = RunningMainFrame();
    const C3DView* view = frame->GetTabbedView()->Get3DView();
    C3DViewCanvas* canvas = view->GetCanvas();
    const bool settled = canvas != nullptr ? canvas->isVisible() && canvas->isValid()
                                           : view->isVisible() && !view->GetStatusText().isEmpty();
    if (!settled) {
        if (clock->elapsed() > kGiveUpMilliseconds) {
            Fail(QStringLiteral("the 3D View tab never showed its picture or its status"));
            return;
        }
        QTimer::singleShot(kPollMilliseconds, [clock, window] { Watch3DTab(clock, window); });
        return;
    }
    if (frame->internalWinId() != window) {
        Fail(QStringLiteral("the window was made anew when the 3D View tab opened"));
        return;
    }
    if (canvas == nullptr) {
        QCoreApplication::exit(0);
        return;
    }
    QObject::connect(
        canvas, &QOpenGLWindow::frameSwapped, canvas, [canvas] { CheckPicture(*canvas); },
        Qt::SingleShotConnection);
    canvas->update();
}

// The part on the screen once the surface has drawn: a good share of the picture differs from
// the background its corner shows (lighter while a finer mesh is still being made).
void CheckPicture(C3DViewCanvas& canvas)
{
    const QImage picture =
        canvas.screen()->grabWindow(canvas.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb background = picture.isNull() ? QRgb{} : picture.pixel(0, 0);
    qint64 drawn = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != background) ++drawn;
    const qint64 pixels = qint64{picture.width()} * picture.height();
    if (pixels == 0 || drawn * kPartShareOfPicture < pixels) {
        Fail(QStringLiteral("the 3D View tab does not show the part (%1 of %2 pixels drawn)")
                 .arg(drawn)
                 .arg(pixels));
        return;
    }
    QCoreApplication::exit(0);
}

void WatchStart()
{
    auto* early = new CEarlyWatch(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(early);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QTimer::singleShot(0, [clock, early] { Poll(clock, early); });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(WatchStart)

int main(int argc, char* argv[])
{
    return RunMirvex(argc, argv);
}
