#include "ui/preview/photorenderjob.h"

#include "core/atomicfile.h"
#include "ui/base/uistrings.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string_view>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr const char* kSceneFile = "scene.pov";
constexpr const char* kPictureFile = "picture.png";
// How often a running renderer is checked for a stop, and how much of its output a failure
// message quotes (the details hold all of it).
constexpr int kPollMs = 50;
constexpr std::size_t kQuotedChars = 600;
// How much lower than the program's the renderer's priority is, and the lowest there is (nice
// values).
constexpr int kRendererNiceness = 10;
constexpr int kLowestPriority = 19;
// The rows of one delivered block.
constexpr int kBlockRows = 16;

// Runs in the renderer's process between fork and exec, so only calls that are safe there: the
// lower priority, and the end of the renderer when the thread that started it ends first.
void PrepareRendererProcess(pid_t program)
{
    errno = 0;
    const int priority = ::getpriority(PRIO_PROCESS, 0);
    if (errno == 0)
        ::setpriority(PRIO_PROCESS, 0, std::min(priority + kRendererNiceness, kLowestPriority));
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The program may have gone before the request was made.
    if (::getppid() != program) ::_exit(127);
}

bool WriteTextFile(const QString& path, const std::string& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(text.data(), static_cast<qint64>(text.size())) ==
               static_cast<qint64>(text.size());
}

// Asks the renderer to end and kills it when it ignores that for the grace period.
void EndRenderer(QProcess& renderer)
{
    renderer.terminate();
    if (renderer.waitForFinished(CPhotoRenderJob::kGracePeriodMs)) return;
    renderer.kill();
    renderer.waitForFinished(-1);
}

}  // namespace

CPhotoRenderJob::CPhotoRenderJob(CSetup setup, CDeliver deliver, CEnded ended, CStartedHook started)
    : m_setup(std::move(setup)),
      m_deliver(std::move(deliver)),
      m_ended(std::move(ended)),
      m_started(std::move(started)),
      m_thread([this] {
          COutcome outcome;
          try {
              outcome = Run();
          } catch (...) {
              outcome = {UiString(UI_STRING::kRenderFailed).arg(QString()), {}};
          }
          if (m_ended) m_ended(m_cancel.IsCancelled() ? COutcome{} : std::move(outcome));
      })
{}

CPhotoRenderJob::~CPhotoRenderJob()
{
    m_cancel.Cancel();
    m_thread.join();
}

CPhotoRenderJob::COutcome CPhotoRenderJob::Run()
{
    if (m_cancel.IsCancelled()) return {};
    CRenderScene scene = m_setup.scene;
    if (m_setup.mesh) FillRenderSceneFromMesh(scene, *m_setup.mesh);
    if (QString failure = WriteRib(scene); !failure.isEmpty()) return {failure, {}};
    if (m_cancel.IsCancelled()) return {};
    if (m_setup.renderer.isEmpty()) return {UiString(UI_STRING::kNoRenderer), {}};
    const QTemporaryDir folder;
    if (!folder.isValid()) return {UiString(UI_STRING::kSceneNotWritten).arg(QDir::tempPath()), {}};
    if (COutcome failed = Render(scene, folder.path()); !failed.message.isEmpty()) return failed;
    if (m_cancel.IsCancelled()) return {};
    if (QString failure = Deliver(folder.filePath(QString::fromLatin1(kPictureFile)), scene);
        !failure.isEmpty())
        return {failure, GetOutput()};
    return {};
}

QString CPhotoRenderJob::WriteRib(const CRenderScene& scene) const
{
    const std::filesystem::path& path = m_setup.ribFile;
    const QString shown = QString::fromStdString(path.string());
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) return UiString(UI_STRING::kSceneNotWritten).arg(shown);
    if (SaveTextFileAtomically(path, WriteRibScene(scene)).Failed())
        return UiString(UI_STRING::kSceneNotWritten).arg(shown);
    return {};
}

CPhotoRenderJob::COutcome CPhotoRenderJob::Render(const CRenderScene& scene, const QString& folder)
{
    const QString scenePath = QDir(folder).filePath(QString::fromLatin1(kSceneFile));
    if (!WriteTextFile(scenePath, WritePovRayScene(scene)))
        return {UiString(UI_STRING::kSceneNotWritten).arg(scenePath), {}};
    QProcess renderer;
    renderer.setWorkingDirectory(folder);
    renderer.setProcessChannelMode(QProcess::MergedChannels);
    renderer.setChildProcessModifier([program = ::getpid()] { PrepareRendererProcess(program); });
    // Relative names: POV-Ray's own rules let it read and write in its working folder. The
    // picture is a PNG file whatever the user's settings say; no display; verbose, because only
    // then does it report its progress.
    const QStringList arguments{QStringLiteral("+I") + QString::fromLatin1(kSceneFile),
                                QStringLiteral("+O") + QString::fromLatin1(kPictureFile),
                                QStringLiteral("+FN"),
                                QStringLiteral("+W%1").arg(scene.width),
                                QStringLiteral("+H%1").arg(scene.height),
                                QStringLiteral("-D"),
                                QStringLiteral("+V")};
    renderer.start(m_setup.renderer, arguments, QIODevice::ReadOnly);
    if (!renderer.waitForStarted(-1)) return {UiString(UI_STRING::kNoRenderer), {}};
    if (m_started) m_started(renderer.processId(), folder);

    // The window shows the picture's size while the renderer works.
    CRenderData open;
    open.kind = CRenderData::EKind::OpenImage;
    open.width = scene.width;
    open.height = scene.height;
    open.channels = 3;
    m_deliver(std::move(open));
    int percentShown = 0;
    while (renderer.state() != QProcess::NotRunning) {
        if (m_cancel.IsCancelled()) {
            EndRenderer(renderer);
            return {};
        }
        // A renderer that closed its output is waited for as long.
        if (!renderer.waitForReadyRead(kPollMs) && renderer.state() != QProcess::NotRunning)
            renderer.waitForFinished(kPollMs);
        ReadOutput(renderer, percentShown);
    }
    ReadOutput(renderer, percentShown);
    if (renderer.exitStatus() != QProcess::NormalExit || renderer.exitCode() != 0)
        return {UiString(UI_STRING::kRenderFailed)
                    .arg(QString::fromLocal8Bit(m_output.GetTail(kQuotedChars))),
                GetOutput()};
    return {};
}

void CPhotoRenderJob::ReadOutput(QProcess& renderer, int& percentShown)
{
    const QByteArray piece = renderer.readAll();
    if (piece.isEmpty()) return;
    m_output.Append(std::string_view(piece.constData(), static_cast<std::size_t>(piece.size())));
    const int percent = m_output.GetProgress().GetPercent();
    if (percent == percentShown) return;
    percentShown = percent;
    CRenderData progress;
    progress.kind = CRenderData::EKind::Progress;
    progress.percent = percent;
    m_deliver(std::move(progress));
}

QString CPhotoRenderJob::GetOutput() const
{
    return QString::fromLocal8Bit(m_output.GetText()).trimmed();
}

QString CPhotoRenderJob::Deliver(const QString& picturePath, const CRenderScene& scene)
{
    QImage picture(picturePath);
    if (picture.isNull() || picture.width() != scene.width || picture.height() != scene.height)
        return UiString(UI_STRING::kPictureUnreadable);
    picture = picture.convertToFormat(QImage::Format_RGB888);
    const int width = picture.width();
    const int height = picture.height();
    for (int y = 0; y < height; y += kBlockRows) {
        if (m_cancel.IsCancelled()) return {};
        CRenderData block;
        block.kind = CRenderData::EKind::PixelBlock;
        block.xmin = 0;
        block.xmax = width;
        block.ymin = y;
        block.ymax = std::min(y + kBlockRows, height);
        block.bytesPerPixel = 3;
        const auto rowBytes = static_cast<std::size_t>(width) * 3;
        block.data.resize(rowBytes * static_cast<std::size_t>(block.ymax - y));
        for (int row = y; row < block.ymax; ++row)
            std::memcpy(block.data.data() + static_cast<std::size_t>(row - y) * rowBytes,
                        picture.constScanLine(row), rowBytes);
        m_deliver(std::move(block));
    }
    CRenderData finished;
    finished.kind = CRenderData::EKind::Finished;
    m_deliver(std::move(finished));
    return {};
}
