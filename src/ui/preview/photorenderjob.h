// CPhotoRenderJob: one photo-realistic picture, made on a thread of its own. The job writes the
// scene as RIB text (the file the user can hand to a RenderMan renderer), renders the same scene
// with POV-Ray, and delivers the picture as the preview window takes it: an "open image" record,
// blocks of rows, and a "finished" record.
//
// Contract:
// - The renderer is run as a child process with an argument list the job builds (never through
//   a shell), in a temporary folder the job makes and removes again, whatever the outcome; the
//   program path is given by the caller (found on the system's path, never taken from a
//   document).
// - Stop (or the destructor) cancels the job's one cancel token: a job that has not begun writes
//   nothing; a running renderer is asked to end (SIGTERM) and waited for, and only when it
//   ignores that for several seconds is it killed. Nothing else is stopped: the job's thread
//   ends by itself and is joined.
// - A missing renderer, a scene that cannot be written, a renderer that fails and a picture that
//   cannot be read each end the job with a message; a stopped job ends without one.
// - The callbacks run on the job's thread: they must only post to the caller's thread.
#pragma once

#include "core/canceltoken.h"
#include "simulation/renderscene.h"
#include "simulation/stockmesh.h"

#include <QString>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

// One record of the picture's delivery.
struct CRenderData
{
    enum class EKind
    {
        OpenImage = 1,
        PixelBlock = 2,
        Finished = 4,
    };

    EKind kind = EKind::OpenImage;
    // OpenImage.
    int width = 0;
    int height = 0;
    int channels = 0;
    // PixelBlock: rows ymin..ymax-1 of columns xmin..xmax-1, bytesPerPixel bytes a pixel.
    int xmin = 0;
    int xmax = 0;
    int ymin = 0;
    int ymax = 0;
    int bytesPerPixel = 0;
    std::vector<std::uint8_t> data;
};

class CPhotoRenderJob
{
  public:
    struct CSetup
    {
        // The scene's picture size and camera; its triangles come from the mesh.
        CRenderScene scene;
        std::shared_ptr<const CStockMesh> mesh;
        // Where the RIB text goes (its folder is made when missing).
        std::filesystem::path ribFile;
        // The POV-Ray program; empty when it is not installed.
        QString renderer;
    };

    using CDeliver = std::function<void(CRenderData)>;
    // Called once, last, with the message of a failure or an empty text.
    using CEnded = std::function<void(QString)>;
    // Called on the job's thread once the renderer runs, with its process id and the job's
    // folder: a test stops the job at a known point this way.
    using CStartedHook = std::function<void(long long processId, const QString& folder)>;

    CPhotoRenderJob(CSetup setup, CDeliver deliver, CEnded ended, CStartedHook started = {});
    CPhotoRenderJob(const CPhotoRenderJob&) = delete;
    CPhotoRenderJob& operator=(const CPhotoRenderJob&) = delete;
    // Stops the job and joins its thread.
    ~CPhotoRenderJob();

    void Stop() { m_cancel.Cancel(); }
    [[nodiscard]] bool IsStopped() const { return m_cancel.IsCancelled(); }

  private:
    // The job's steps; each failure is the message the job ends with.
    QString Run();
    [[nodiscard]] QString WriteRib(const CRenderScene& scene) const;
    [[nodiscard]] QString Render(const CRenderScene& scene, const QString& folder);
    [[nodiscard]] QString Deliver(const QString& picturePath);

    CSetup m_setup;
    CDeliver m_deliver;
    CEnded m_ended;
    CStartedHook m_started;
    CCancelSource m_cancel;
    // Last, so that it is joined before the members it uses go.
    std::jthread m_thread;
};
