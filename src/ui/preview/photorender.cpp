#include "ui/preview/photorender.h"

#include "document/view3dcomputation.h"
#include "ui/app/uistrings.h"
#include "ui/preview/renderframewnd.h"

#include <QMessageBox>
#include <QStandardPaths>
#include <QWidget>

namespace {

constexpr const char* kRibFileName = "test.rib";

}  // namespace

CPhotoRender::CPhotoRender(QWidget* owner)
    : QObject(owner),
      m_owner(owner),
      m_renderer(QStandardPaths::findExecutable(QStringLiteral("povray"))),
      m_ribFile(
          std::filesystem::path(
              QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString()) /
          kRibFileName)
{}

CPhotoRender::~CPhotoRender()
{
    if (m_frame) m_frame->close();
    m_job.reset();
}

bool CPhotoRender::Options(QWidget* parent)
{
    if (IsRunning()) return false;
    CRayTraceDlg dialog(m_settings, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    m_settings = dialog.GetSettings();
    return true;
}

bool CPhotoRender::Start(const C3DViewTransform& camera, std::shared_ptr<const C3DViewMesh> mesh,
                         const QString& partName)
{
    if (IsRunning()) return false;
    if (m_frame) m_frame->close();
    auto* frame = new CRenderFrameWnd(m_owner != nullptr ? m_owner->window() : nullptr);
    frame->setWindowFlag(Qt::Window);
    frame->SetBaseTitle(partName);
    connect(frame, &CRenderFrameWnd::Closed, this, &CPhotoRender::OnFrameClosed);
    m_frame = frame;
    m_frameOpened = false;

    CPhotoRenderJob::CSetup setup;
    setup.scene.width = m_settings.width;
    setup.scene.height = m_settings.height;
    setup.scene.fillCuts = m_settings.fillCuts;
    setup.scene.fillColour = m_settings.fillColour;
    setup.scene.camera = camera;
    if (mesh) setup.mesh = std::shared_ptr<const CStockMesh>(mesh, &mesh->mesh);
    setup.ribFile = m_ribFile;
    setup.renderer = m_renderer;
    const unsigned number = ++m_jobNumber;
    m_lastMessage.clear();
    m_job = std::make_unique<CPhotoRenderJob>(
        std::move(setup),
        [this, number](CRenderData data) {
            QMetaObject::invokeMethod(
                this,
                [this, number, data = std::move(data)] {
                    if (number == m_jobNumber) OnRenderData(data);
                },
                Qt::QueuedConnection);
        },
        [this, number](QString message) {
            QMetaObject::invokeMethod(
                this,
                [this, number, message] {
                    if (number == m_jobNumber) OnEnded(message);
                },
                Qt::QueuedConnection);
        },
        m_startedHook);
    emit RunningChanged();
    return true;
}

void CPhotoRender::Stop()
{
    if (m_frame) {
        CRenderFrameWnd* frame = m_frame;
        m_frame = nullptr;
        frame->close();
    }
    if (m_job) m_job->Stop();
}

void CPhotoRender::OnFrameClosed()
{
    // The user closed the window: a picture under way is no longer wanted.
    m_frame = nullptr;
    if (m_job) m_job->Stop();
}

void CPhotoRender::OnRenderData(const CRenderData& data)
{
    if (!m_frame) return;
    if (m_job && m_job->IsStopped()) {
        Stop();
        return;
    }
    switch (data.kind) {
    case CRenderData::EKind::OpenImage:
        m_frameOpened = m_frame->OpenImage(data.width, data.height, data.channels);
        break;
    case CRenderData::EKind::PixelBlock:
        m_frame->WriteData({data.xmin, data.xmax, data.ymin, data.ymax, data.bytesPerPixel,
                            std::span<const std::uint8_t>(data.data)});
        break;
    case CRenderData::EKind::Finished:
        m_frame->FinishImage();
        // The finished window is the user's now: later commands leave it.
        disconnect(m_frame, nullptr, this, nullptr);
        m_frame = nullptr;
        break;
    }
}

void CPhotoRender::OnEnded(const QString& message)
{
    // The job's thread has made its last call: joining it takes no time.
    m_job.reset();
    m_lastMessage = message;
    if (!message.isEmpty()) {
        if (m_frame && !m_frameOpened) {
            CRenderFrameWnd* frame = m_frame;
            m_frame = nullptr;
            frame->close();
        }
        auto* box =
            new QMessageBox(QMessageBox::Warning, UiString(UI_STRING::kPhotorealisticPreview),
                            message, QMessageBox::Ok, m_owner);
        box->setObjectName(QStringLiteral("renderMessage"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    }
    emit RunningChanged();
    emit Ended(message);
}
