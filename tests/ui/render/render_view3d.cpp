// The 3D view's pictures, drawn by OpenGL: a fixture part rendered offscreen against a stored
// reference picture, a full turn of the camera giving the same picture, and the live tab showing
// the machined stock of a document. Needs a display with OpenGL 3.3 (xvfb-run with Mesa's
// software renderer serves); without one the test fails.
//
// The reference picture is rewritten instead of compared when MIRVEX_UPDATE_REFERENCE=1.
#include "document/mirvexdoc.h"
#include "support/view3dfixture.h"
#include "ui/view3d/view3d.h"
#include "ui/view3d/view3drenderer.h"

#include <QImage>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QtTest>

#include <memory>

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
    if (a.size() != b.size()) return a.width() * a.height();
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > kTolerance ||
                std::abs(qGreen(p) - qGreen(q)) > kTolerance ||
                std::abs(qBlue(p) - qBlue(q)) > kTolerance)
                ++count;
        }
    return count;
}

class CRenderView3D : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanupTestCase();
    void rendersTheFixtureLikeItsReference();
    void aFullTurnGivesTheSamePicture();
    void theTabShowsTheMachinedStock();

  private:
    QImage Render(const C3DViewTransform& transform);

    CScopedTestServices m_services;
    QOpenGLContext m_context;
    QOffscreenSurface m_surface;
    std::unique_ptr<QOpenGLFramebufferObject> m_frame;
    C3DViewRenderer m_renderer;
};

void CRenderView3D::initTestCase()
{
    SetApplicationServices(&TestServices());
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
}

void CRenderView3D::cleanupTestCase()
{
    if (!m_context.makeCurrent(&m_surface)) return;
    m_renderer.Release();
    m_frame.reset();
    m_context.doneCurrent();
    SetApplicationServices(nullptr);
}

QImage CRenderView3D::Render(const C3DViewTransform& transform)
{
    m_context.makeCurrent(&m_surface);
    m_frame->bind();
    C3DViewTransform fitted = transform;
    fitted.fitScale = Get3DViewFitScale(10, 6, kWidth, kHeight);
    m_renderer.Draw(kWidth, kHeight, fitted, {});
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
    view.resize(kWidth, kHeight);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The coarse mesh shows first; the fine one ends the computation.
    QTRY_VERIFY_WITH_TIMEOUT(view.GetStatusText().isEmpty() && !view.IsBusy() && !view.IsRefining(),
                             120000);

    auto* canvas = view.findChild<QOpenGLWidget*>(QStringLiteral("threeDViewCanvas"));
    QVERIFY(canvas != nullptr);
    QCOMPARE(view.currentWidget(), canvas);
    const QImage picture = canvas->grabFramebuffer();
    const QRgb background = qRgb(7, 5, 98);
    QCOMPARE(picture.pixel(1, 1), background);
    const QRgb middle = picture.pixel(picture.width() / 2, picture.height() / 2);
    QVERIFY(middle != background);
    QVERIFY(qGray(middle) > 150);  // the untouched top, lit from the eye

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

}  // namespace

QTEST_MAIN(CRenderView3D)
#include "render_view3d.moc"
