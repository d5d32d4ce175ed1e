#include "ui/preview/photorender.h"

#include "document/view3dcomputation.h"
#include "ui/base/uistrings.h"
#include "ui/preview/renderframewnd.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QStandardPaths>
#include <QWidget>

#include <functional>
#include <mutex>

namespace {

constexpr const char* kRibFileName = "test.rib";
constexpr const char* kRendererName = "povray";

}  // namespace

// One job and the queued calls that bring what its thread delivers to the user-interface thread.
// It lives until the job has ended: it deletes itself after passing the end on. Released by its
// controller, it passes nothing on and belongs to the application, which destroys it (waiting
// for the job's thread) at the latest when the program ends.
class CPhotoRender::CRunningJob final : public QObject
{
  public:
    using CDeliver = std::function<void(const CRenderData&)>;
    using CEnded = std::function<void(const CPhotoRenderJob::COutcome&)>;

    CRunningJob(CPhotoRenderJob::CSetup setup, const CPhotoRenderJob::CStartedHook& started,
                CDeliver deliver, CEnded ended, QObject* parent)
        : QObject(parent),
          m_deliver(std::move(deliver)),
          m_ended(std::move(ended))
    {
        m_job = std::make_unique<CPhotoRenderJob>(
            std::move(setup),
            [this](CRenderData data) {
                Post([this, data = std::move(data)] {
                    if (m_deliver) m_deliver(data);
                });
            },
            [this](CPhotoRenderJob::COutcome outcome) {
                Post([this, outcome = std::move(outcome)] { End(outcome); });
            },
            started);
    }

    ~CRunningJob() override
    {
        {
            // Nothing more is posted to an object on its way out.
            const std::scoped_lock lock(m_postLock);
            m_closed = true;
        }
        m_job.reset();
    }

    CRunningJob(const CRunningJob&) = delete;
    CRunningJob& operator=(const CRunningJob&) = delete;

    void Stop() { m_job->Stop(); }
    [[nodiscard]] bool IsStopped() const { return m_job->IsStopped(); }

    // Stops the job and leaves it to the application, passing nothing more on.
    void Release()
    {
        m_deliver = {};
        m_ended = {};
        m_job->Stop();
        setParent(QCoreApplication::instance());
    }

  private:
    // Called on the job's thread.
    void Post(std::function<void()> call)
    {
        const std::scoped_lock lock(m_postLock);
        if (!m_closed) QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
    }

    void End(const CPhotoRenderJob::COutcome& outcome)
    {
        // The job's thread has made its last call: the deletion's join takes no time.
        const CEnded ended = std::move(m_ended);
        m_deliver = {};
        if (ended) ended(outcome);
        deleteLater();
    }

    CDeliver m_deliver;
    CEnded m_ended;
    std::mutex m_postLock;
    bool m_closed = false;
    std::unique_ptr<CPhotoRenderJob> m_job;
};

CPhotoRender::CPhotoRender(QWidget* owner)
    : QObject(owner),
      m_owner(owner),
      m_renderer(QString::fromLatin1(kRendererName)),
      m_ribFile(
          std::filesystem::path(
              QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString()) /
          kRibFileName)
{}

CPhotoRender::~CPhotoRender()
{
    if (m_frame) m_frame->close();
    // A renderer that ignores the request to end is waited for on the job's thread, never here.
    if (m_job != nullptr) m_job->Release();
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

    CPhotoRenderJob::CSetup setup;
    setup.scene.width = m_settings.width;
    setup.scene.height = m_settings.height;
    setup.scene.fillCuts = m_settings.fillCuts;
    setup.scene.fillColour = m_settings.fillColour;
    setup.scene.camera = camera;
    if (mesh) setup.mesh = std::shared_ptr<const CStockMesh>(mesh, &mesh->mesh);
    setup.ribFile = m_ribFile;
    setup.renderer = QStandardPaths::findExecutable(m_renderer);
    m_lastOutcome = {};
    m_job = new CRunningJob(
        std::move(setup), m_startedHook, [this](const CRenderData& data) { OnRenderData(data); },
        [this](const CPhotoRenderJob::COutcome& outcome) { OnEnded(outcome); }, this);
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
    if (m_job != nullptr) m_job->Stop();
}

void CPhotoRender::OnFrameClosed()
{
    // The user closed the window: a picture under way is no longer wanted.
    m_frame = nullptr;
    if (m_job != nullptr) m_job->Stop();
}

void CPhotoRender::OnRenderData(const CRenderData& data)
{
    if (!m_frame) return;
    if (m_job != nullptr && m_job->IsStopped()) {
        Stop();
        return;
    }
    switch (data.kind) {
    case CRenderData::EKind::OpenImage:
        m_frame->OpenImage(data.width, data.height, data.channels);
        break;
    case CRenderData::EKind::Progress:
        m_frame->SetRenderProgress(data.percent);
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

void CPhotoRender::OnEnded(const CPhotoRenderJob::COutcome& outcome)
{
    m_job = nullptr;
    m_lastOutcome = outcome;
    if (!outcome.message.isEmpty()) {
        // The picture will not come: its window goes.
        if (m_frame) {
            CRenderFrameWnd* frame = m_frame;
            m_frame = nullptr;
            frame->close();
        }
        auto* box =
            new QMessageBox(QMessageBox::Warning, UiString(UI_STRING::kPhotorealisticPreview),
                            outcome.message, QMessageBox::Ok, m_owner);
        box->setObjectName(QStringLiteral("renderMessage"));
        box->setDetailedText(outcome.details);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    }
    emit RunningChanged();
    emit Ended(outcome.message);
}
