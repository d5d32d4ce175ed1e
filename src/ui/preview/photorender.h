// CPhotoRender: the photo-realistic picture commands of the 3D view. It keeps the picture's
// settings ("Picture Options"), starts one render job at a time (photorenderjob.h) with a copy
// of the view's camera and stock mesh, opens the preview window for it (renderframewnd.h), and
// passes the delivered picture on to that window.
//
// Contract:
// - Options and Start are refused while a job runs; Stop closes the preview window (when it is
//   still open) and stops the job. Closing the preview window while the picture is under way
//   stops the job too.
// - The renderer is looked up on the system's path when a picture starts, so a renderer
//   installed while the program runs is found.
// - The scene's RIB text goes to "test.rib" in the user's application data folder.
// - A job that fails says why in a message box, whose details hold the renderer's whole output;
//   the preview window of a picture that never finished goes with it.
// - Deliveries of an earlier job are dropped; nothing of a job reaches a window after Stop.
// - Nothing here waits for a renderer: when the controller goes while a job still ends its
//   renderer (which may take the job's grace period), the application keeps the job until its
//   thread has ended.
// User-interface thread only; the job's deliveries arrive as queued calls.
#pragma once

#include "simulation/stockmesh.h"
#include "simulation/view3dcamera.h"
#include "ui/preview/photorenderjob.h"
#include "ui/preview/raytracedlg.h"
#include "ui/preview/renderframewnd.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <filesystem>
#include <memory>

class QWidget;
struct C3DViewMesh;

class CPhotoRender final : public QObject
{
    Q_OBJECT

  public:
    // owner parents the windows and messages.
    explicit CPhotoRender(QWidget* owner);
    ~CPhotoRender() override;

    [[nodiscard]] bool IsRunning() const { return m_job != nullptr; }
    [[nodiscard]] const CRayTraceDlg::CSettings& GetSettings() const { return m_settings; }
    // The preview window of the picture under way (null: none).
    [[nodiscard]] CRenderFrameWnd* GetFrame() const { return m_frame; }
    // The renderer's whole output from the last job that failed (empty: none).
    [[nodiscard]] const QString& GetLastDetails() const { return m_lastOutcome.details; }

    // Shows "Picture Options" and keeps what the user accepts; false when refused or cancelled.
    bool Options(QWidget* parent);
    // Starts a picture of the mesh (null: the stock is not known yet, the scene holds only the
    // lights) seen with the camera; false when a job runs.
    bool Start(const C3DViewTransform& camera, std::shared_ptr<const C3DViewMesh> mesh,
               const QString& partName);
    void Stop();

    // For tests: the renderer program (a name looked up on the system's path, or a path; default
    // "povray"), the RIB file, the settings, and a hook called on the job's thread when its
    // renderer runs.
    void SetRendererProgram(const QString& program) { m_renderer = program; }
    void SetRibFile(const std::filesystem::path& path) { m_ribFile = path; }
    void SetSettings(const CRayTraceDlg::CSettings& settings) { m_settings = settings; }
    void SetStartedHook(CPhotoRenderJob::CStartedHook hook) { m_startedHook = std::move(hook); }

  signals:
    // A job started or ended.
    void RunningChanged();
    // A job ended (after RunningChanged), with its failure's message or an empty text.
    void Ended(const QString& message);

  private:
    class CRunningJob;

    void OnRenderData(const CRenderData& data);
    void OnEnded(const CPhotoRenderJob::COutcome& outcome);
    void OnFrameClosed();

    QWidget* m_owner = nullptr;
    CRayTraceDlg::CSettings m_settings;
    QString m_renderer;
    std::filesystem::path m_ribFile;
    CPhotoRenderJob::CStartedHook m_startedHook;
    // The job under way (null: none); it deletes itself once its thread has ended.
    CRunningJob* m_job = nullptr;
    QPointer<CRenderFrameWnd> m_frame;
    CPhotoRenderJob::COutcome m_lastOutcome;
};
