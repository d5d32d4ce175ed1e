// The 3D view's pictures, drawn by OpenGL: a fixture part rendered offscreen against stored
// reference pictures (shaded, wireframe, transparent, with direction symbols, textured), what the
// display switches hide measured in the picture, a full turn of the camera giving the same
// picture, the live tab showing the machined stock of a document (also when first opened in a
// window already on the screen, which must stay the window it was), its copy of the document
// waiting while a command asks the user, a computation that runs out of memory told as such, and
// the tab's commands driven through the ribbon. Needs a display with OpenGL 3.3 (xvfb-run with
// Mesa's software renderer serves); without one the test fails.
//
// The reference pictures are rewritten instead of compared when MIRVEX_UPDATE_REFERENCE=1.
#include "../picturecompare.h"
#include "commands/command.h"
#include "commands/commandmanager.h"
#include "cuts/rectanglecut.h"
#include "document/mirvexdoc.h"
#include "document/view3dsymbols.h"
#include "support/view3dfixture.h"
#include "ui/base/commandids.h"
#include "ui/mainframe/tabbedview.h"
#include "ui/mainframe/view3dribbon.h"
#include "ui/ribbon/ribbonbar.h"
#include "ui/view3d/view3d.h"
#include "ui/view3d/view3drenderer.h"
#include "ui/view3d/view3dtextures.h"

#include <QAbstractButton>
#include <QEventLoop>
#include <QImage>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QScreen>
#include <QSlider>
#include <QTabBar>
#include <QVBoxLayout>
#include <QtTest>

#include <atomic>
#include <functional>
#include <memory>
#include <new>
#include <utility>

namespace {

const QString kReference = QStringLiteral(MIRVEX_TEST_DATA_DIR "/ui/view3d-pocket.png");
constexpr int kWidth = 320;
constexpr int kHeight = 240;
// The largest difference in any colour channel of a pixel that still counts as the same
// picture, and the share of pixels (one in a thousand) that may differ more: rounding may move
// an edge by a pixel.
constexpr int kTolerance = 8;
constexpr int kMaxDifferingPixels = kWidth * kHeight / 1000;

// The number of pixels whose colour differs by more than the tolerance in some channel.
int DifferingPixels(const QImage& a, const QImage& b)
{
    return CountDifferences(a, b, kTolerance);
}

// Waits until the view's computation has ended: the coarse mesh shows first, the fine one ends
// it.
bool WaitComputed(const C3DView& view)
{
    return QTest::qWaitFor(
        [&view] { return view.GetStatusText().isEmpty() && !view.IsBusy() && !view.IsRefining(); },
        120000);
}

// Shows the tab on its own and waits until its computation has ended.
bool ShowComputed(C3DView& view)
{
    view.resize(kWidth, kHeight);
    view.show();
    return QTest::qWaitForWindowExposed(&view) && WaitComputed(view);
}

// What the screen shows of the view's surface once it has drawn again (null if it did not).
QImage ScreenPicture(C3DViewCanvas& canvas)
{
    QSignalSpy swapped(&canvas, &QOpenGLWindow::frameSwapped);
    canvas.update();
    if (!swapped.wait(10000)) return {};
    return canvas.screen()
        ->grabWindow(canvas.winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The view's picture of the fixture part seen from above: the background around the part, its
// untouched top lit from the eye in the middle.
void CheckShowsTheStock(const QImage& picture)
{
    QVERIFY(!picture.isNull());
    const QRgb background = qRgb(7, 5, 98);
    QCOMPARE(picture.pixel(1, 1), background);
    const QRgb middle = picture.pixel(picture.width() / 2, picture.height() / 2);
    QVERIFY(middle != background);
    QVERIFY(qGray(middle) > 150);
}

// A command that asks the user while it runs: its question's event loop delivers what was queued
// when it asked (ask), then the user declines and nothing changes.
class CAskingCommand final : public UNDO::CCommand
{
  public:
    explicit CAskingCommand(std::function<void()> ask) : m_ask(std::move(ask)) {}

    bool Execute(bool /*silent*/) override
    {
        m_ask();
        QEventLoop question;
        QMetaObject::invokeMethod(&question, &QEventLoop::quit, Qt::QueuedConnection);
        question.exec();
        return false;
    }
    bool Unexecute(bool /*silent*/) override { return false; }

  private:
    std::function<void()> m_ask;
};

class CRenderView3D : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanupTestCase();
    void rendersTheFixtureLikeItsReference();
    void displaySettingsLookLikeTheirReferences_data();
    void displaySettingsLookLikeTheirReferences();
    void switchesHideWhatTheyName();
    void aFullTurnGivesTheSamePicture();
    void theTabShowsTheMachinedStock();
    void theTabFirstShownInAShownWindowDrawsThePart();
    void aCopyWaitsWhileACommandAsks();
    void aComputationOutOfMemoryIsTold();
    void theRibbonDrivesTheTab();

  private:
    QImage Render(const C3DViewTransform& transform,
                  const C3DViewRenderer::CSettings& settings = {});

    CScopedTestServices m_services;
    QOpenGLContext m_context;
    QOffscreenSurface m_surface;
    std::unique_ptr<QOpenGLFramebufferObject> m_frame;
    C3DViewRenderer m_renderer;
};

void CRenderView3D::initTestCase()
{
    SetApplicationServices(&TestApplicationServices());
    AddView3DFixtureTool(*m_services);
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    m_context.setFormat(format);
    QVERIFY2(m_context.create(), "no OpenGL context: run under xvfb-run with Mesa installed");
    m_surface.setFormat(m_context.format());
    m_surface.create();
    QVERIFY(m_context.makeCurrent(&m_surface));
    const QString problem = m_renderer.Initialize();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    m_frame = std::make_unique<QOpenGLFramebufferObject>(kWidth, kHeight,
                                                         QOpenGLFramebufferObject::Depth);

    C3DViewComputation computation(MakeView3DFixtureInput(10, 6, 1));
    QVERIFY(computation.CutStock());
    m_renderer.SetMesh(computation.BuildMesh(0, false));
    m_renderer.SetLines(computation.GetToolPathLines(), computation.GetRapidLines());
    m_renderer.SetSymbols(Build3DViewDirectionSymbols(computation.GetToolPathLines(), 5, 3),
                          Build3DViewDirectionSymbols(computation.GetRapidLines(), 5, 3));
}

void CRenderView3D::cleanupTestCase()
{
    if (!m_context.makeCurrent(&m_surface)) return;
    m_renderer.Release();
    m_frame.reset();
    m_context.doneCurrent();
    SetApplicationServices(nullptr);
}

QImage CRenderView3D::Render(const C3DViewTransform& transform,
                             const C3DViewRenderer::CSettings& settings)
{
    m_context.makeCurrent(&m_surface);
    m_frame->bind();
    C3DViewTransform fitted = transform;
    fitted.fitScale = Get3DViewFitScale(10, 6, kWidth, kHeight);
    m_renderer.Draw(kWidth, kHeight, fitted, settings);
    m_context.functions()->glFinish();
    m_frame->release();
    return m_frame->toImage().convertToFormat(QImage::Format_RGB32);
}

// A tilted view, so the walls of the pocket and the groove show.
C3DViewTransform Tilted(float yaw, float pitch)
{
    C3DViewTransform transform;
    transform.yaw = yaw;
    transform.pitch = pitch;
    return transform;
}

void CRenderView3D::rendersTheFixtureLikeItsReference()
{
    const QImage picture = Render(Tilted(20, -30));
    if (qEnvironmentVariable("MIRVEX_UPDATE_REFERENCE") == QStringLiteral("1")) {
        QVERIFY(picture.save(kReference));
        qInfo("reference picture written to %s", qPrintable(kReference));
        return;
    }
    const QImage reference(kReference);
    QVERIFY2(!reference.isNull(), "the reference picture is missing");
    const int differing = DifferingPixels(picture, reference.convertToFormat(QImage::Format_RGB32));
    if (differing > kMaxDifferingPixels)
        picture.save(QDir::temp().filePath("view3d-pocket-actual.png"));
    QVERIFY2(differing <= kMaxDifferingPixels, qPrintable(QString::number(differing)));

    // The picture holds the background, the lit stock and both kinds of line.
    QCOMPARE(picture.pixel(0, 0), qRgb(7, 5, 98));
    bool green = false;
    bool red = false;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const QRgb p = picture.pixel(x, y);
            green = green || p == qRgb(0, 255, 0);
            red = red || p == qRgb(255, 0, 0);
        }
    QVERIFY(green);
    QVERIFY(red);
}

// Whether the picture holds a pixel of exactly this colour.
bool Holds(const QImage& picture, QRgb colour)
{
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) == colour) return true;
    return false;
}

// The number of pixels that are not the background.
int Drawn(const QImage& picture, QRgb background)
{
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != background) ++count;
    return count;
}

void CRenderView3D::displaySettingsLookLikeTheirReferences_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("wireframe");
    QTest::addColumn<int>("opacity");
    QTest::addColumn<bool>("symbols");
    QTest::addColumn<int>("texture");
    QTest::newRow("wireframe") << "wireframe" << true << 255 << false << -1;
    QTest::newRow("transparency") << "transparency" << false << 128 << false << -1;
    QTest::newRow("direction symbols") << "symbols" << false << 255 << true << -1;
    QTest::newRow("dark wood texture") << "texture" << false << 255 << false << 2;
}

void CRenderView3D::displaySettingsLookLikeTheirReferences()
{
    QFETCH(QString, name);
    QFETCH(bool, wireframe);
    QFETCH(int, opacity);
    QFETCH(bool, symbols);
    QFETCH(int, texture);
    m_context.makeCurrent(&m_surface);
    if (texture >= 0) m_renderer.SetTextures(Make3DViewTextures());
    C3DViewRenderer::CSettings settings;
    settings.wireframe = wireframe;
    settings.opacity = opacity;
    settings.showSymbols = symbols;
    settings.textureIndex = std::max(texture, 0);
    const QImage picture = Render(Tilted(20, -30), settings);
    m_context.makeCurrent(&m_surface);
    if (texture >= 0) m_renderer.SetTextures({});
    const QString reference = QStringLiteral(MIRVEX_TEST_DATA_DIR "/ui/view3d-%1.png").arg(name);
    if (qEnvironmentVariable("MIRVEX_UPDATE_REFERENCE") == QStringLiteral("1")) {
        QVERIFY(picture.save(reference));
        return;
    }
    const QImage stored(reference);
    QVERIFY2(!stored.isNull(), qPrintable(reference));
    const int differing = DifferingPixels(picture, stored.convertToFormat(QImage::Format_RGB32));
    if (differing > kMaxDifferingPixels)
        picture.save(QDir::temp().filePath(QStringLiteral("view3d-%1-actual.png").arg(name)));
    QVERIFY2(differing <= kMaxDifferingPixels, qPrintable(QString::number(differing)));
    // Each differs from the plain shaded picture.
    QVERIFY(DifferingPixels(picture, Render(Tilted(20, -30))) > kMaxDifferingPixels);
}

void CRenderView3D::switchesHideWhatTheyName()
{
    const QRgb background = qRgb(7, 5, 98);
    const QRgb green = qRgb(0, 255, 0);
    const QRgb red = qRgb(255, 0, 0);
    // Seen from straight above the stock hides the lines beneath its top; turned, they show.
    const C3DViewTransform view = Tilted(20, -30);
    C3DViewRenderer::CSettings settings;
    settings.opacity = 0;
    const QImage noStock = Render(view, settings);
    QVERIFY(Holds(noStock, green));
    QVERIFY(Holds(noStock, red));
    // Without the stock only the lines are drawn: a small share of the picture.
    QVERIFY(Drawn(noStock, background) < Drawn(Render(view), background) / 4);

    settings = {};
    settings.showToolPaths = false;
    settings.showSymbols = true;
    const QImage noLines = Render(view, settings);
    QVERIFY(!Holds(noLines, green));
    QVERIFY(!Holds(noLines, red));
    settings = {};
    settings.showRapids = false;
    const QImage noRapids = Render(view, settings);
    QVERIFY(Holds(noRapids, green));
    QVERIFY(!Holds(noRapids, red));
    // Other colours for the lines are drawn as chosen.
    settings = {};
    settings.toolPathColour = QColor(255, 255, 0);
    QVERIFY(Holds(Render(view, settings), qRgb(255, 255, 0)));
    // While refining the background is lighter by 20 in each channel.
    settings = {};
    settings.refining = true;
    QCOMPARE(Render(view, settings).pixel(0, 0), qRgb(27, 25, 118));
}

void CRenderView3D::aFullTurnGivesTheSamePicture()
{
    const QImage once = Render(Tilted(20, -30));
    const QImage turned = Render(Tilted(20 + 360, -30 + 360));
    QVERIFY(DifferingPixels(once, turned) <= kMaxDifferingPixels);
    // A turn of five degrees is a different picture.
    QVERIFY(DifferingPixels(once, Render(Tilted(25, -30))) > kMaxDifferingPixels);
}

void CRenderView3D::theTabShowsTheMachinedStock()
{
    CMirvexDoc document;
    document.SetPart(MakeView3DFixturePart(10, 6)->GetPart()->Clone());
    C3DView view(document);
    QVERIFY(ShowComputed(view));

    C3DViewCanvas* canvas = view.GetCanvas();
    QVERIFY(canvas != nullptr);
    QCOMPARE(view.currentWidget(),
             view.findChild<QWidget*>(QStringLiteral("threeDViewCanvasHost")));
    QVERIFY(canvas->isExposed());
    CheckShowsTheStock(ScreenPicture(*canvas));
    if (QTest::currentTestFailed()) return;

    // Dragging with the left button turns the part.
    const QPointF from(100, 100);
    QMouseEvent press(QEvent::MouseButtonPress, from, canvas->mapToGlobal(from), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas, &press);
    const QPointF to(120, 90);
    QMouseEvent move(QEvent::MouseMove, to, canvas->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(canvas, &move);
    QCOMPARE(view.GetTransform().yaw, -10.0f);
    QCOMPARE(view.GetTransform().pitch, 5.0f);
}

// The main window shows with no OpenGL at all (setting up a driver is most of a start's cost); the
// tab's surface is made when the user first opens the tab, and the window stays the native window
// it was (one made anew flashes or moves under a window manager).
void CRenderView3D::theTabFirstShownInAShownWindowDrawsThePart()
{
    CMirvexDoc document;
    document.SetPart(MakeView3DFixturePart(10, 6)->GetPart()->Clone());
    QWidget window;
    auto* tabs = new CTabbedView(document, &window);
    (new QVBoxLayout(&window))->addWidget(tabs);
    window.resize(kWidth * 2, kHeight * 2);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    C3DView& view = *tabs->Get3DView();
    QCOMPARE(window.windowHandle()->surfaceType(), QSurface::RasterSurface);
    QVERIFY(view.GetCanvas() == nullptr);
    const WId native = window.internalWinId();

    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {},
                      tabs->tabBar()->tabRect(CTabbedView::k3DViewTab).center());
    QCOMPARE(tabs->currentIndex(), int(CTabbedView::k3DViewTab));
    QVERIFY(WaitComputed(view));
    QVERIFY(view.GetCanvas() != nullptr);
    QVERIFY(view.GetCanvas()->isExposed());
    CheckShowsTheStock(ScreenPicture(*view.GetCanvas()));
    if (QTest::currentTestFailed()) return;
    QCOMPARE(window.internalWinId(), native);
    QCOMPARE(window.windowHandle()->surfaceType(), QSurface::RasterSurface);
}

// The element of a command on the ribbon.
template <typename TWidget>
TWidget* Element(CRibbonBar& ribbon, int id)
{
    for (QWidget* element : ribbon.FindElements(id)) {
        if (auto* typed = qobject_cast<TWidget*>(element)) return typed;
        if (auto* inside = element->findChild<TWidget*>()) return inside;
    }
    return nullptr;
}

// A command asks inside the document's bracket, whose lock this thread then holds: a copy of the
// document the tab queued meanwhile would wait on that lock for ever. It waits for the run's end
// instead, and is taken then.
void CRenderView3D::aCopyWaitsWhileACommandAsks()
{
    CMirvexDoc document;
    document.SetPart(MakeView3DFixturePart(10, 6)->GetPart()->Clone());
    C3DView view(document);
    QVERIFY(ShowComputed(view));
    const int computed = view.GetComputationCount();
    bool changingWhileAsking = false;
    const bool done =
        document.GetCommandManager().DoCommand(std::make_unique<CAskingCommand>([&] {
                                                   changingWhileAsking = document.IsChanging();
                                                   // The tab queues a new copy of the document.
                                                   view.SetQuality(C3DView::EQuality::Low);
                                               }),
                                               true);
    QVERIFY(!done);
    QVERIFY(changingWhileAsking);
    QCOMPARE(view.GetComputationCount(), computed);
    QSignalSpy states(&view, &C3DView::StateChanged);
    while (view.GetComputationCount() == computed)
        QVERIFY(states.wait(10000));
    QTRY_VERIFY_WITH_TIMEOUT(!view.IsBusy(), 120000);
}

// Memory running out in the computation shows nothing and tells the user why; the next
// computation shows the stock again, without the notice.
void CRenderView3D::aComputationOutOfMemoryIsTold()
{
    CMirvexDoc document;
    document.SetPart(MakeView3DFixturePart(10, 6)->GetPart()->Clone());
    std::atomic<bool> failing{true};
    C3DViewWorker::CHooks hooks;
    hooks.computing = [&failing] {
        if (failing.exchange(false)) throw std::bad_alloc();
    };
    C3DView view(document, nullptr, std::move(hooks));
    QSignalSpy notices(&view, &C3DView::NoticeChanged);
    view.resize(kWidth, kHeight);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QString empty = QStringLiteral("Empty Result (nothing to show).");
    QTRY_VERIFY_WITH_TIMEOUT(!view.IsBusy() && view.GetStatusText() == empty, 120000);
    const QString told = QStringLiteral(
        "Nothing is shown: the 3D view needs more memory than there is. Close other programs, or "
        "show the selected cuts only.");
    QCOMPARE(view.GetNotice(), told);
    QVERIFY(!notices.isEmpty());
    QCOMPARE(notices.last().at(0).toString(), told);
    QVERIFY(view.GetMesh() == nullptr);

    view.SetQuality(C3DView::EQuality::Low);
    QVERIFY(WaitComputed(view));
    QVERIFY(view.GetNotice().isEmpty());
    QVERIFY(view.GetMesh() != nullptr);
}

void CRenderView3D::theRibbonDrivesTheTab()
{
    using namespace RIBBON_COMMAND;
    CMirvexDoc document;
    document.SetPart(MakeView3DFixturePart(10, 6)->GetPart()->Clone());
    // One rectangle profiled outside, 0.25 in deep, so that there are lines to show.
    auto rectangle = std::make_unique<CRectangleCut>();
    rectangle->AssignNewGUID();
    rectangle->SetCenter(CDPoint2D(0, 0));
    rectangle->SetWidth(4);
    rectangle->SetHeight(2);
    CCutToolPathConfig& config = rectangle->GetToolPathConfig();
    config.SetLibraryToolToUse(kView3DFixtureTool);
    config.SetOverrideDefault(true);
    config.SetLocationType(CCutToolPathConfig::LOCATION_OUTSIDE);
    config.SetStartDepth(0.0);
    config.SetFinishDepth(0.25);
    document.AddCut(CSharedPointerWContainer(std::move(rectangle)), -1);
    QWidget window;
    auto* ribbon = new CRibbonBar(&window);
    auto* tabs = new CTabbedView(document, &window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(ribbon);
    layout->addWidget(tabs);
    QString position = QStringLiteral("Pos= 1.00, 2.00");
    C3DViewRibbon glue(*ribbon, *tabs, [&](const QString& text) { position = text; });
    window.resize(900, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    C3DView& view = *tabs->Get3DView();

    // Showing the tab brings up its two categories and empties the position pane.
    tabs->setCurrentIndex(CTabbedView::k3DViewTab);
    QCOMPARE(ribbon->GetVisibleCategories().size(), 2U);
    QCOMPARE(ribbon->GetActiveCategory()->GetDataId(), RIBBON_TAB::k3DDisplay);
    QVERIFY(position.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(view.GetStatusText().isEmpty() && !view.IsBusy(), 120000);
    // The ribbon hears of the finished computation through the event loop.
    QTRY_VERIFY(ribbon->GetCommand(k3DRenderStart)->isEnabled());
    QVERIFY(ribbon->GetCommand(k3DHighQuality)->isChecked());
    QVERIFY(ribbon->GetCommand(k3DRapidColor)->isEnabled());

    // Check boxes and radio buttons of the ribbon, clicked. The ribbon sends its commands after the
    // press returns, so each click is followed by the posted events.
    QTest::mouseClick(Element<QAbstractButton>(*ribbon, k3DWireframe), Qt::LeftButton);
    QCoreApplication::sendPostedEvents();
    QVERIFY(view.GetSettings().drawing.wireframe);
    QVERIFY(ribbon->GetCommand(k3DWireframe)->isChecked());
    QTest::mouseClick(Element<QAbstractButton>(*ribbon, k3DShowToolPaths), Qt::LeftButton);
    QCoreApplication::sendPostedEvents();
    QVERIFY(!view.GetSettings().drawing.showToolPaths);
    // Without the tool paths their colours, sizes and switches are out of reach.
    for (const int id :
         {k3DShowRapids, k3DShowDirection, k3DToolPathColor, k3DRapidColor, k3DSymbolSize})
        QVERIFY2(!ribbon->GetCommand(id)->isEnabled(), qPrintable(QString::number(id)));
    QTest::mouseClick(Element<QAbstractButton>(*ribbon, k3DShowToolPaths), Qt::LeftButton);
    QCoreApplication::sendPostedEvents();

    // The transparency slider sets the opacity.
    auto* transparency = Element<QSlider>(*ribbon, k3DTransparency);
    QVERIFY(transparency != nullptr);
    transparency->setValue(50);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(view.GetSettings().drawing.opacity, 127);
    transparency->setValue(99);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(view.GetSettings().drawing.opacity, 255);

    // A symbol frequency makes new symbols from the lines shown.
    const std::size_t before = view.GetSymbolVertexCount();
    QVERIFY(before > 0);
    Element<QSlider>(*ribbon, k3DSymbolFrequency)->setValue(10);
    QCoreApplication::sendPostedEvents();
    QVERIFY(view.GetSymbolVertexCount() > before);

    // Turning the preview off computes nothing and says so.
    QTest::mouseClick(Element<QAbstractButton>(*ribbon, k3DPreviewOff), Qt::LeftButton);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(view.GetStatusText(), QStringLiteral("PREVIEW IS OFF"));
    QVERIFY(view.GetMesh() == nullptr);
    QVERIFY(ribbon->GetCommand(k3DPreviewOff)->isChecked());

    // Back on the design tab the default categories return.
    tabs->setCurrentIndex(CTabbedView::kDesignTab);
    QVERIFY(ribbon->FindCategoryByData(RIBBON_TAB::k3DDisplay)->isHidden() ||
            ribbon->GetVisibleCategories().size() > 2);
}

}  // namespace

QTEST_MAIN(CRenderView3D)
#include "render_view3d.moc"
