#include "ui/preview/photorenderjob.h"

#include "core/atomicfile.h"
#include "ui/app/uistrings.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>

namespace {

constexpr const char* kSceneFile = "scene.pov";
constexpr const char* kPictureFile = "picture.png";
// How often a running renderer is checked for a stop, how long it is given to end after being
// asked, and how much of its output a failure message quotes.
constexpr int kPollMs = 50;
constexpr int kGraceMs = 5000;
constexpr qsizetype kOutputKept = 600;
// The rows of one delivered block.
constexpr int kBlockRows = 16;

QString Tail(const QByteArray& output)
{
    return QString::fromLocal8Bit(output.right(kOutputKept)).trimmed();
}

}  // namespace

CPhotoRenderJob::CPhotoRenderJob(CSetup setup, CDeliver deliver, CEnded ended, CStartedHook started)
    : m_setup(std::move(setup)),
      m_deliver(std::move(deliver)),
      m_ended(std::move(ended)),
      m_started(std::move(started)),
      m_thread([this] {
          QString message;
          try {
              message = Run();
          } catch (...) {
              message = UiString(UI_STRING::kRenderFailed).arg(QString());
          }
          if (m_ended) m_ended(m_cancel.IsCancelled() ? QString() : message);
      })
{}

CPhotoRenderJob::~CPhotoRenderJob()
{
    m_cancel.Cancel();
    m_thread.join();
}

QString CPhotoRenderJob::Run()
{
    if (m_cancel.IsCancelled()) return {};
    CRenderScene scene = m_setup.scene;
    if (m_setup.mesh) FillRenderSceneFromMesh(scene, *m_setup.mesh);
    if (QString failure = WriteRib(scene); !failure.isEmpty()) return failure;
    if (m_cancel.IsCancelled()) return {};
    if (m_setup.renderer.isEmpty()) return UiString(UI_STRING::kNoRenderer);
    const QTemporaryDir folder;
    if (!folder.isValid()) return UiString(UI_STRING::kSceneNotWritten).arg(QDir::tempPath());
    if (QString failure = Render(scene, folder.path()); !failure.isEmpty()) return failure;
    if (m_cancel.IsCancelled()) return {};
    return Deliver(folder.filePath(QString::fromLatin1(kPictureFile)));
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

QString CPhotoRenderJob::Render(const CRenderScene& scene, const QString& folder)
{
    const QString scenePath = QDir(folder).filePath(QString::fromLatin1(kSceneFile));
    {
        QFile file(scenePath);
        const std::string text = WritePovRayScene(scene);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(text.data(), static_cast<qint64>(text.size())) !=
                static_cast<qint64>(text.size()))
            return UiString(UI_STRING::kSceneNotWritten).arg(scenePath);
    }
    QProcess renderer;
    renderer.setWorkingDirectory(folder);
    renderer.setProcessChannelMode(QProcess::MergedChannels);
    // Relative names: POV-Ray's own rules let it read and write in its working folder. It writes
    // PNG pictures unless told otherwise; no display, no progress talk.
    const QStringList arguments{QStringLiteral("+I") + QString::fromLatin1(kSceneFile),
                                QStringLiteral("+O") + QString::fromLatin1(kPictureFile),
                                QStringLiteral("+W%1").arg(scene.width),
                                QStringLiteral("+H%1").arg(scene.height),
                                QStringLiteral("-D"),
                                QStringLiteral("-V")};
    renderer.start(m_setup.renderer, arguments, QIODevice::ReadOnly);
    if (!renderer.waitForStarted(-1)) return UiString(UI_STRING::kNoRenderer);
    if (m_started) m_started(renderer.processId(), folder);
    QByteArray output;
    while (!renderer.waitForFinished(kPollMs)) {
        output += renderer.readAll();
        if (output.size() > 4 * kOutputKept) output = output.right(kOutputKept);
        if (m_cancel.IsCancelled()) {
            renderer.terminate();
            if (!renderer.waitForFinished(kGraceMs)) {
                renderer.kill();
                renderer.waitForFinished(-1);
            }
            return {};
        }
    }
    output += renderer.readAll();
    if (renderer.exitStatus() != QProcess::NormalExit || renderer.exitCode() != 0)
        return UiString(UI_STRING::kRenderFailed).arg(Tail(output));
    return {};
}

QString CPhotoRenderJob::Deliver(const QString& picturePath)
{
    QImage picture(picturePath);
    if (picture.isNull()) return UiString(UI_STRING::kPictureUnreadable);
    picture = picture.convertToFormat(QImage::Format_RGB888);
    const int width = picture.width();
    const int height = picture.height();
    CRenderData open;
    open.kind = CRenderData::EKind::OpenImage;
    open.width = width;
    open.height = height;
    open.channels = 3;
    m_deliver(std::move(open));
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
