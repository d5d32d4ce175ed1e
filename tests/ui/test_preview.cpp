// The photo-realistic preview: the picture window taking blocks (sizes, channels, clipping,
// refused blocks, progress titles, stretch or letterbox, JPEG save, a failed save that keeps the
// old file), "Picture Options" filled through its fields (also with a decimal comma), and the
// render controller running POV-Ray: a rendered fixture compared with its reference picture,
// Stop ending only the renderer and leaving no file behind, and a missing renderer said in a
// message. Stand-in renderers (small shell scripts) do what POV-Ray cannot be made to do: report
// progress and wait, fail with an error, ignore the request to end; with them the renderer is
// found when a picture starts, runs at a lower priority, and a closed window or a controller
// that goes never waits for it.
//
// The reference picture is rewritten instead of compared when MIRVEX_UPDATE_REFERENCE=1.
#include "dialogscript.h"
#include "document/view3dcomputation.h"
#include "picturecompare.h"
#include "support/filesizelimit.h"
#include "support/tempfolder.h"
#include "ui/base/numberedit.h"
#include "ui/preview/photorender.h"
#include "ui/preview/raytracedlg.h"
#include "ui/preview/renderframewnd.h"
#include "ui/preview/renderview.h"
#include "widgetclicks.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSemaphore>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <memory>
#include <sys/resource.h>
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

// A stand-in renderer: a shell script named name in folder, made executable; its path.
QString StandIn(const CTempFolder& folder, const char* name, const std::string& body)
{
    const std::filesystem::path path = folder.Write(name, "#!/bin/sh\n" + body + "\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add);
    return QString::fromStdString(path.string());
}

// What a job's started hook saw: the renderer's process and the job's folder.
struct CStarted
{
    QSemaphore signal;
    long long process = 0;
    QString folder;

    CPhotoRenderJob::CStartedHook Hook()
    {
        return [this](long long id, const QString& path) {
            process = id;
            folder = path;
            signal.release();
        };
    }
    [[nodiscard]] bool Wait() { return signal.tryAcquire(1, 60000); }
};

// A picture of the fixture mesh by a stand-in for POV-Ray that runs script, with what the tests
// watch: the renderer's start and the job's end. The owner may go before the object.
struct CStandInRender
{
    explicit CStandInRender(const std::string& script)
    {
        render->SetRibFile(folder / "test.rib");
        render->SetRendererProgram(StandIn(folder, "povray", script));
        render->SetStartedHook(started.Hook());
    }
    [[nodiscard]] bool Start() { return render->Start({}, FixtureMesh(), QStringLiteral("Shelf")); }
    // Starts the render and waits until the renderer runs.
    [[nodiscard]] bool StartAndWait() { return Start() && started.Wait(); }

    const CTempFolder folder;
    std::unique_ptr<QWidget> owner = std::make_unique<QWidget>();
    CPhotoRender* render = new CPhotoRender(owner.get());
    CStarted started;
    QSignalSpy ended{render, &CPhotoRender::Ended};
};

// The system's path with folder in front of it, for the life of the object.
class CScopedSearchPath
{
  public:
    explicit CScopedSearchPath(const std::filesystem::path& folder) : m_before(qgetenv("PATH"))
    {
        qputenv("PATH", QByteArray::fromStdString(folder.string()) + ':' + m_before);
    }
    ~CScopedSearchPath() { qputenv("PATH", m_before); }
    CScopedSearchPath(const CScopedSearchPath&) = delete;
    CScopedSearchPath& operator=(const CScopedSearchPath&) = delete;

  private:
    QByteArray m_before;
};

// Turns the event loop once: queued calls and timers due now are delivered.
bool TurnEventLoop()
{
    QTimer turn;
    turn.setSingleShot(true);
    QSignalSpy turned(&turn, &QTimer::timeout);
    turn.start(0);
    return turned.wait(10000);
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
    void aFailedSaveKeepsTheOldFile();
    void pictureOptionsClampTheSize_data();
    void pictureOptionsClampTheSize();
    void povRayRendersTheFixtureLikeItsReference();
    void stopEndsOnlyTheRendererAndLeavesNoFile();
    void aMissingRendererIsSaid();
    void theRendererIsFoundWhenAPictureStarts();
    void theTitleFollowsTheRenderersProgress();
    void aFailingRendererIsQuotedAndItsWholeOutputKept();
    void closingTheWindowDuringARenderEndsTheRenderer();
    void aRendererThatIgnoresTheRequestToEndIsKilledWithoutWaiting();
    void theControllerGoingDuringARenderDoesNotWaitForTheRenderer();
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

// A save that cannot be written (a full disk, here a file-size limit) says so and leaves the
// file it was to replace as it was, with no temporary file beside it.
void CPreviewTest::aFailedSaveKeepsTheOldFile()
{
    const CTempFolder folder;
    const std::string old = "the picture saved before\n";
    const std::filesystem::path path = folder.Write("picture.jpg", old);
    const QString shown = QString::fromStdString(path.string());
    CRenderFrameWnd frame;
    QVERIFY(frame.OpenImage(120, 80, 3));
    frame.WriteData({0, 120, 0, 80, 3, Pixels(120 * 80, {200, 40, 40})});
    frame.FinishImage();
    QString message;
    CDialogScript script;
    script.ChooseFile(shown)
        .Then([](QWidget* question) {
            // "Do you want to replace it?"
            auto* box = qobject_cast<QMessageBox*>(question);
            QVERIFY(box != nullptr && box->button(QMessageBox::Yes) != nullptr);
            box->button(QMessageBox::Yes)->click();
        })
        .EscapeMessage(message);
    {
        // Writing stops at 100 bytes; the picture's JPEG is larger.
        const CScopedFileSizeLimit full(100);
        frame.GetSaveAction()->trigger();
    }
    QVERIFY(script.IsDone());
    QVERIFY2(script.Unexpected().isEmpty(), qPrintable(script.Unexpected().join(", ")));
    QCOMPARE(message, QStringLiteral("The picture could not be saved as %1.").arg(shown));
    QCOMPARE(ReadFileText(path), old);
    QCOMPARE(folder.ListNames(), std::string("picture.jpg"));
    // With room to write, the save replaces it.
    QVERIFY(frame.SavePictureTo(shown));
    QCOMPARE(QImage(shown, "JPEG").size(), QSize(120, 80));
    QCOMPARE(folder.ListNames(), std::string("picture.jpg"));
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
    const CScopedUserLocale user(locale);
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
    // A new picture can be started, and it is made.
    render.SetSettings({120, 90, false, 0});
    QVERIFY(render.Start({}, FixtureMesh(), QStringLiteral("Shelf")));
    QPointer<CRenderFrameWnd> frame = render.GetFrame();
    QVERIFY(ended.wait(300000));
    QCOMPARE(ended.back().front().toString(), QString());
    QVERIFY(frame);
    QVERIFY(frame->GetView()->IsFinished());
    QCOMPARE(frame->GetView()->GetPicture().size(), QSize(120, 90));
    frame->close();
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

// The renderer is looked up on the system's path when a picture starts (a renderer installed
// after the program started is found), runs at a lower priority than the program, and is told
// its output format on its command line.
void CPreviewTest::theRendererIsFoundWhenAPictureStarts()
{
    const CTempFolder folder;
    QWidget owner;
    CPhotoRender render(&owner);
    render.SetRibFile(folder / "test.rib");
    QSignalSpy ended(&render, &CPhotoRender::Ended);
    std::filesystem::create_directory(folder / "bin");
    StandIn(folder, "bin/povray", "echo \"niceness $(nice)\"\necho \"arguments $*\"\nexit 3");
    const CScopedSearchPath path(folder / "bin");
    QVERIFY(render.Start({}, FixtureMesh(), QStringLiteral("Shelf")));
    QVERIFY(ended.wait(60000));
    const QString message = ended.front().front().toString();
    QVERIFY2(message.contains(QStringLiteral("arguments +Iscene.pov +Opicture.png +FN +W800 "
                                             "+H600")),
             qPrintable(message));
    const QRegularExpressionMatch niceness =
        QRegularExpression(QStringLiteral("niceness (\\d+)")).match(message);
    QVERIFY2(niceness.hasMatch(), qPrintable(message));
    errno = 0;
    const int own = ::getpriority(PRIO_PROCESS, 0);
    QCOMPARE(errno, 0);
    QVERIFY2(niceness.captured(1).toInt() > own, qPrintable(message));
}

// While the renderer works, the window shows and its title follows the progress the renderer
// reports, before a single pixel has arrived.
void CPreviewTest::theTitleFollowsTheRenderersProgress()
{
    CStandInRender standIn("printf 'Rendered 1024 of 480000 pixels (0%%)\\r'\n"
                           "printf 'Rendered 120000 of 480000 pixels (25%%)\\r'\n"
                           "exec sleep 600");
    QVERIFY(standIn.StartAndWait());
    QPointer<CRenderFrameWnd> frame = standIn.render->GetFrame();
    QVERIFY(frame);
    QTRY_COMPARE_WITH_TIMEOUT(frame->windowTitle(), QStringLiteral("25% Completed"), 60000);
    QVERIFY(frame->isVisible());
    QCOMPARE(frame->GetView()->GetPicture().size(), QSize(800, 600));
    QVERIFY(!frame->GetView()->IsFinished());
    standIn.render->Stop();
    QVERIFY(standIn.ended.wait(60000));
    QVERIFY(!ProcessRuns(standIn.started.process));
}

// A renderer that fails: the message quotes the end of its output, the message box's details
// hold all of it, and the window of the picture that will not come goes.
void CPreviewTest::aFailingRendererIsQuotedAndItsWholeOutputKept()
{
    CStandInRender standIn("i=1\n"
                           "while [ $i -le 300 ]; do echo \"option line $i\"; "
                           "i=$((i+1)); done\n"
                           "echo \"File 'scene.pov' line 3: Parse Error: No matching }\" "
                           ">&2\n"
                           "echo 'Render failed'\n"
                           "exit 1");
    CPhotoRender& render = *standIn.render;
    QVERIFY(standIn.Start());
    QPointer<CRenderFrameWnd> frame = render.GetFrame();
    QVERIFY(standIn.ended.wait(60000));
    const QString message = standIn.ended.front().front().toString();
    QVERIFY2(message.startsWith(QStringLiteral("The renderer could not make the picture. ")),
             qPrintable(message));
    QVERIFY2(message.endsWith(QStringLiteral("File 'scene.pov' line 3: Parse Error: No matching "
                                             "}\nRender failed")),
             qPrintable(message));
    QVERIFY(!message.contains(QStringLiteral("option line 1\n")));
    auto* box = standIn.owner->findChild<QMessageBox*>(QStringLiteral("renderMessage"));
    QVERIFY(box != nullptr);
    QCOMPARE(box->text(), message);
    const QString details = box->detailedText();
    QVERIFY(details.startsWith(QStringLiteral("option line 1\noption line 2\n")));
    QVERIFY(details.contains(QStringLiteral("option line 300\n")));
    QVERIFY(details.endsWith(QStringLiteral("Render failed")));
    QCOMPARE(render.GetLastDetails(), details);
    QTRY_VERIFY(!frame);
    box->close();
}

// Closing the window while the renderer works ends the renderer and the job, with no message.
void CPreviewTest::closingTheWindowDuringARenderEndsTheRenderer()
{
    CStandInRender standIn("exec sleep 600");
    QVERIFY(standIn.StartAndWait());
    QPointer<CRenderFrameWnd> frame = standIn.render->GetFrame();
    QTRY_VERIFY_WITH_TIMEOUT(frame->isVisible(), 60000);
    frame->findChild<QAction*>(QStringLiteral("renderClose"))->trigger();
    QTRY_VERIFY(!frame);
    QVERIFY(standIn.ended.wait(60000));
    QCOMPARE(standIn.ended.front().front().toString(), QString());
    QVERIFY(!standIn.render->IsRunning());
    QVERIFY(!ProcessRuns(standIn.started.process));
    QVERIFY(!QDir(standIn.started.folder).exists());
    QVERIFY(standIn.owner->findChild<QMessageBox*>() == nullptr);
}

// A renderer that ignores SIGTERM: the Stop button returns at once and the window goes on taking
// events while the renderer still runs; after the grace period the renderer is killed and the
// job ends.
void CPreviewTest::aRendererThatIgnoresTheRequestToEndIsKilledWithoutWaiting()
{
    CStandInRender standIn("trap '' TERM\nexec sleep 600");
    QVERIFY(standIn.StartAndWait());
    QPointer<CRenderFrameWnd> frame = standIn.render->GetFrame();
    QTRY_VERIFY_WITH_TIMEOUT(frame->isVisible(), 60000);
    frame->findChild<QAction*>(QStringLiteral("renderStop"))->trigger();
    QVERIFY(TurnEventLoop());
    QVERIFY(ProcessRuns(standIn.started.process));
    QVERIFY(standIn.render->IsRunning());
    QVERIFY(standIn.ended.wait(60000));
    QCOMPARE(standIn.ended.front().front().toString(), QString());
    QVERIFY(!ProcessRuns(standIn.started.process));
    QVERIFY(!QDir(standIn.started.folder).exists());
}

// The 3D view (the controller's owner) going while a renderer that ignores SIGTERM works: the
// destruction returns while the renderer still runs, and the renderer is killed afterwards.
void CPreviewTest::theControllerGoingDuringARenderDoesNotWaitForTheRenderer()
{
    CStandInRender standIn("trap '' TERM\nexec sleep 600");
    QVERIFY(standIn.StartAndWait());
    QPointer<CRenderFrameWnd> frame = standIn.render->GetFrame();
    standIn.owner.reset();
    QVERIFY(!frame);
    QVERIFY(ProcessRuns(standIn.started.process));
    QTRY_VERIFY_WITH_TIMEOUT(!ProcessRuns(standIn.started.process), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(!QDir(standIn.started.folder).exists(), 60000);
}

}  // namespace

QTEST_MAIN(CPreviewTest)
#include "test_preview.moc"
