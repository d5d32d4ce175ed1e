// The photo-realistic preview: the picture window taking blocks (sizes, channels, clipping,
// refused blocks, progress titles, stretch or letterbox, JPEG save), "Picture Options" filled
// through its fields (also with a decimal comma), and the render controller running POV-Ray: a
// rendered fixture compared with its reference picture, Stop ending only the renderer and
// leaving no file behind, and a missing renderer said in a message.
//
// The reference picture is rewritten instead of compared when MIRVEX_UPDATE_REFERENCE=1.
#include "document/view3dcomputation.h"
#include "picturecompare.h"
#include "support/tempfolder.h"
#include "ui/dialogs/numberedit.h"
#include "ui/preview/photorender.h"
#include "ui/preview/raytracedlg.h"
#include "ui/preview/renderframewnd.h"
#include "ui/preview/renderview.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

#include <csignal>
#include <cstdint>
#include <fstream>
#include <memory>
#include <vector>

namespace {

const QString kReference = QStringLiteral(MIRVEX_TEST_DATA_DIR "/ui/preview-povray.png");

// A 2 × 1 block seen from above: its top as two triangles (subset 0) and a pocket floor in the
// middle (subset 1), in drawing units.
std::shared_ptr<const C3DViewMesh> FixtureMesh()
{
    auto mesh = std::make_shared<C3DViewMesh>();
    const auto quad = [&](float x0, float y0, float x1, float y1, float z, std::uint32_t subset) {
        const auto first = static_cast<std::uint32_t>(mesh->mesh.vertices.size());
        mesh->mesh.vertices.push_back({x0, y0, z});
        mesh->mesh.vertices.push_back({x1, y0, z});
        mesh->mesh.vertices.push_back({x1, y1, z});
        mesh->mesh.vertices.push_back({x0, y1, z});
        for (const std::uint32_t i : {0U, 1U, 2U, 0U, 2U, 3U})
            mesh->mesh.indices.push_back(first + i);
        mesh->mesh.attributes.push_back(subset);
        mesh->mesh.attributes.push_back(subset);
    };
    quad(-1.0f, -0.5f, -0.4f, 0.5f, 0.0f, 0);
    quad(0.4f, -0.5f, 1.0f, 0.5f, 0.0f, 0);
    quad(-0.4f, -0.2f, 0.4f, 0.2f, 0.1f, 1);
    mesh->subsetCount = 2;
    return mesh;
}

std::vector<std::uint8_t> Pixels(int count, std::vector<std::uint8_t> pixel)
{
    std::vector<std::uint8_t> out;
    for (int i = 0; i < count; ++i)
        out.insert(out.end(), pixel.begin(), pixel.end());
    return out;
}

// The share of pixels whose colour differs by more than the tolerance in some channel.
double DifferingShare(const QImage& a, const QImage& b, int tolerance)
{
    return static_cast<double>(CountDifferences(a, b, tolerance)) / (a.width() * a.height());
}

bool ProcessRuns(long long id)
{
    return id > 0 && QFileInfo::exists(QStringLiteral("/proc/%1").arg(id)) &&
           ::kill(static_cast<pid_t>(id), 0) == 0;
}

class CPreviewTest : public QObject
{
    Q_OBJECT

  private slots:
    void openImageMakesAPictureOfAtLeastTenPixels();
    void blocksAreClippedColouredAndCounted();
    void blocksThatDoNotFitAreRefused();
    void theTitleFollowsTheProgressAndNamesThePartWhenFinished();
    void picturesAreStretchedOrLetterboxed();
    void theFinishedPictureIsSavedAsJpeg();
    void pictureOptionsClampTheSize_data();
    void pictureOptionsClampTheSize();
    void povRayRendersTheFixtureLikeItsReference();
    void stopEndsOnlyTheRendererAndLeavesNoFile();
    void aMissingRendererIsSaid();
};

void CPreviewTest::openImageMakesAPictureOfAtLeastTenPixels()
{
    CRenderView view;
    QVERIFY(view.OpenImage(5, 5, 3));
    QCOMPARE(view.GetPicture().size(), QSize(10, 10));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            QCOMPARE(view.GetPicture().pixel(x, y), qRgb(255, 255, 255));
    // Grey squares between the white ones.
    QVERIFY(view.OpenImage(60, 60, 1));
    QCOMPARE(view.GetPicture().pixel(30, 5), qRgb(96, 96, 96));
    QCOMPARE(view.GetPicture().pixel(30, 30), qRgb(255, 255, 255));
    QVERIFY(!view.OpenImage(800, 600, 2));
    QVERIFY(view.GetPicture().isNull());
    QCOMPARE(view.WriteData({0, 1, 0, 1, 3, {}}), -1);
}

void CPreviewTest::blocksAreClippedColouredAndCounted()
{
    CRenderView view;
    QVERIFY(view.OpenImage(20, 20, 4));
    const std::vector<std::uint8_t> half = Pixels(4, {200, 100, 50, 128});
    QCOMPARE(view.WriteData({0, 2, 0, 2, 4, half}), 4);
    QCOMPARE(view.GetPicture().pixel(1, 1), qRgb(100, 50, 25));
    const std::vector<std::uint8_t> opaque = Pixels(4, {200, 100, 50, 255});
    QCOMPARE(view.WriteData({2, 4, 0, 2, 4, opaque}), 4);
    QCOMPARE(view.GetPicture().pixel(3, 0), qRgb(200, 100, 50));
    // A block reaching past the picture on every side: only the pixels inside are written.
    const std::vector<std::uint8_t> block = Pixels(9, {10, 20, 30, 255});
    QCOMPARE(view.WriteData({-1, 2, -1, 2, 4, block}), 4);
    QCOMPARE(view.GetPicture().pixel(0, 0), qRgb(10, 20, 30));
    QCOMPARE(view.WriteData({19, 22, 19, 22, 4, block}), 1);
    // No data paints black.
    QCOMPARE(view.WriteData({5, 7, 5, 6, 4, {}}), 2);
    QCOMPARE(view.GetPicture().pixel(6, 5), qRgb(0, 0, 0));
}

void CPreviewTest::blocksThatDoNotFitAreRefused()
{
    CRenderView view;
    QVERIFY(view.OpenImage(20, 20, 3));
    const std::vector<std::uint8_t> short3 = Pixels(3, {1, 2, 3});
    QCOMPARE(view.WriteData({0, 2, 0, 2, 3, short3}), -1);
    // Fewer bytes a pixel than channels.
    const std::vector<std::uint8_t> grey = Pixels(4, {9, 9});
    QCOMPARE(view.WriteData({0, 2, 0, 2, 2, grey}), -1);
    QVERIFY(!view.OpenImage(CRenderScene::MAX_SIZE + 1, 10, 3));
}

void CPreviewTest::theTitleFollowsTheProgressAndNamesThePartWhenFinished()
{
    auto* frame = new CRenderFrameWnd;
    QSignalSpy closed(frame, &CRenderFrameWnd::Closed);
    frame->SetBaseTitle(QStringLiteral("Shelf"));
    QVERIFY(frame->OpenImage(800, 600, 3));
    QCOMPARE(frame->windowTitle(), QStringLiteral("0% Completed"));
    QCOMPARE(frame->GetView()->size(), QSize(800, 600));
    const std::vector<std::uint8_t> block = Pixels(16 * 16, {1, 2, 3});
    QVERIFY(frame->WriteData({0, 16, 0, 16, 3, block}));
    QCOMPARE(frame->windowTitle(), QStringLiteral("0% Completed"));
    QVERIFY(!frame->GetSaveAction()->isEnabled());
    const std::vector<std::uint8_t> rows = Pixels(800 * 600, {1, 2, 3});
    QVERIFY(frame->WriteData({0, 800, 0, 600, 3, rows}));
    QCOMPARE(frame->windowTitle(), QStringLiteral("100% Completed"));
    frame->FinishImage();
    QCOMPARE(frame->windowTitle(), QStringLiteral("Shelf-Photorealistic Preview"));
    QVERIFY(frame->GetSaveAction()->isEnabled());
    frame->close();
    QCOMPARE(closed.count(), 1);
}

void CPreviewTest::picturesAreStretchedOrLetterboxed()
{
    QCOMPARE(GetRenderPictureRect({400, 300}, {800, 600}), QRect(0, 0, 400, 300));
    QCOMPARE(GetRenderPictureRect({600, 300}, {800, 600}), QRect(100, 0, 400, 300));
    QCOMPARE(GetRenderPictureRect({400, 500}, {800, 600}), QRect(0, 100, 400, 300));
    QCOMPARE(GetRenderPictureRect({800, 600}, {800, 600}), QRect(0, 0, 800, 600));
    // Within 0.01 of the same shape: stretched.
    QCOMPARE(GetRenderPictureRect({402, 300}, {800, 600}), QRect(0, 0, 402, 300));
}

void CPreviewTest::theFinishedPictureIsSavedAsJpeg()
{
    const CTempFolder folder;
    CRenderFrameWnd frame;
    QVERIFY(frame.OpenImage(120, 80, 3));
    const QString path = QString::fromStdString((folder / "picture.jpg").string());
    QVERIFY(!frame.SavePictureTo(path));
    frame.WriteData({0, 120, 0, 80, 3, Pixels(120 * 80, {200, 40, 40})});
    frame.FinishImage();
    QVERIFY(frame.SavePictureTo(path));
    QImage saved(path, "JPEG");
    QCOMPARE(saved.size(), QSize(120, 80));
    QVERIFY(std::abs(qRed(saved.pixel(60, 40)) - 200) < 10);
    QVERIFY(!frame.SavePictureTo(QString::fromStdString((folder / "none" / "x.jpg").string())));
}

void CPreviewTest::pictureOptionsClampTheSize_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("width");
    QTest::newRow("too wide") << QLocale(QLocale::English) << "5000" << 3000;
    QTest::newRow("too narrow") << QLocale(QLocale::English) << "50" << 100;
    QTest::newRow("comma decimal") << QLocale(QLocale::German) << "640,4" << 640;
}

void CPreviewTest::pictureOptionsClampTheSize()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, typed);
    QFETCH(int, width);
    QLocale::setDefault(locale);
    CRayTraceDlg dialog({});
    dialog.show();
    auto* edit = dialog.findChild<CNumberEdit*>(QStringLiteral("pictureWidth"));
    QVERIFY(edit != nullptr);
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    QTest::mouseClick(dialog.findChild<QCheckBox*>(QStringLiteral("pictureFillCuts")),
                      Qt::LeftButton);
    QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                      Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.GetSettings().width, width);
    QCOMPARE(dialog.GetSettings().height, 600);
    QVERIFY(dialog.GetSettings().fillCuts);
    QLocale::setDefault(QLocale(QLocale::English));
}

void CPreviewTest::povRayRendersTheFixtureLikeItsReference()
{
    const CTempFolder folder;
    QWidget owner;
    CPhotoRender render(&owner);
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("povray")).isEmpty(),
             "povray is not installed (scripts/install-deps installs it)");
    render.SetRibFile(folder / "data" / "test.rib");
    render.SetSettings({320, 240, false, 0});
    QSignalSpy ended(&render, &CPhotoRender::Ended);
    C3DViewTransform camera;
    camera.yaw = 20.0f;
    camera.pitch = -30.0f;
    QVERIFY(render.Start(camera, FixtureMesh(), QStringLiteral("Shelf")));
    QPointer<CRenderFrameWnd> frame = render.GetFrame();
    QVERIFY(frame);
    QVERIFY(ended.wait(300000));
    QCOMPARE(ended.front().front().toString(), QString());
    QVERIFY(frame);
    QCOMPARE(frame->windowTitle(), QStringLiteral("Shelf-Photorealistic Preview"));
    QVERIFY(std::filesystem::exists(folder / "data" / "test.rib"));
    const QImage picture = frame->GetView()->GetPicture().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(picture.size(), QSize(320, 240));
    if (qEnvironmentVariableIntValue("MIRVEX_UPDATE_REFERENCE") == 1) {
        QVERIFY(picture.save(kReference));
        QSKIP("reference picture rewritten");
    }
    const QImage reference = QImage(kReference).convertToFormat(QImage::Format_RGB32);
    // The renderer's own noise (and a version's rounding) moves a few edge pixels.
    QVERIFY(DifferingShare(picture, reference, 12) < 0.01);
    frame->close();
}

void CPreviewTest::stopEndsOnlyTheRendererAndLeavesNoFile()
{
    const CTempFolder folder;
    QWidget owner;
    CPhotoRender render(&owner);
    render.SetRibFile(folder / "test.rib");
    // A large picture, so that the renderer is still at work when stopped.
    render.SetSettings({3000, 3000, false, 0});
    long long child = 0;
    QString jobFolder;
    QSemaphore started;
    render.SetStartedHook([&](long long id, const QString& path) {
        child = id;
        jobFolder = path;
        started.release();
    });
    QSignalSpy ended(&render, &CPhotoRender::Ended);
    QVERIFY(render.Start({}, FixtureMesh(), QStringLiteral("Shelf")));
    QVERIFY(started.tryAcquire(1, 300000));
    QVERIFY(ProcessRuns(child));
    render.Stop();
    QVERIFY(render.GetFrame() == nullptr);
    QVERIFY(ended.wait(300000));
    QCOMPARE(ended.front().front().toString(), QString());
    QVERIFY(!render.IsRunning());
    QVERIFY(!ProcessRuns(child));
    QVERIFY(!QDir(jobFolder).exists());
    // This process lives on, and a new picture can be started.
    QVERIFY(owner.isWindow());
}

void CPreviewTest::aMissingRendererIsSaid()
{
    const CTempFolder folder;
    QWidget owner;
    CPhotoRender render(&owner);
    render.SetRibFile(folder / "test.rib");
    render.SetRendererProgram(QString());
    QSignalSpy ended(&render, &CPhotoRender::Ended);
    QVERIFY(render.Start({}, FixtureMesh(), QStringLiteral("Shelf")));
    QVERIFY(ended.wait(300000));
    QVERIFY(ended.front().front().toString().contains(QStringLiteral("povray")));
    // The scene was written all the same, and the window that never got a picture is gone.
    QVERIFY(std::filesystem::exists(folder / "test.rib"));
    QVERIFY(render.GetFrame() == nullptr);
    auto* box = owner.findChild<QMessageBox*>(QStringLiteral("renderMessage"));
    QVERIFY(box != nullptr);
    QCOMPARE(box->text(), ended.front().front().toString());
    box->close();
    // A renderer that cannot be started at all says the same.
    render.SetRendererProgram(QString::fromStdString((folder / "no-such-renderer").string()));
    QVERIFY(render.Start({}, FixtureMesh(), QStringLiteral("Shelf")));
    QVERIFY(ended.wait(300000));
    QVERIFY(ended.back().front().toString().contains(QStringLiteral("povray")));
}

}  // namespace

QTEST_MAIN(CPreviewTest)
#include "test_preview.moc"
