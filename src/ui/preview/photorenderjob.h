// CPhotoRenderJob: one photo-realistic picture, made on a thread of its own. The job writes the
// scene as RIB text (the file the user can hand to a RenderMan renderer), renders the same scene
// with POV-Ray, and delivers the picture as the preview window takes it: an "open image" record
// once the renderer runs, progress records as the renderer reports its progress, then blocks of
// rows and a "finished" record.
//
// Contract:
// - The renderer is run as a child process with an argument list the job builds (never through
//   a shell), in a temporary folder the job makes and removes again, whatever the outcome; the
//   program path is given by the caller (found on the system's path, never taken from a
//   document). Its output format (PNG) is named on its command line, so no settings file of the
//   user's can change what the job reads back.
// - The job's thread owns the renderer: the renderer runs at a lower priority than the program
//   (so that a long render leaves the window and a tool-path job responsive) and is killed if
//   that thread ends without having ended it (the program crashing, say).
// - Stop (or the destructor) cancels the job's one cancel token: a job that has not begun writes
//   nothing; a running renderer is asked to end (SIGTERM) and, when it ignores that for the grace
//   period, killed (SIGKILL). All of this happens on the job's thread: Stop returns at once; only
//   the destructor waits, for the thread to end.
// - A missing renderer, a scene that cannot be written, a renderer that fails and a picture that
//   cannot be read each end the job with a message; a failed render's message quotes the end of
//   the renderer's output, and its details hold the whole output. A stopped job ends without a
//   message.
// - The callbacks run on the job's thread: they must only post to the caller's thread.
#pragma once

#include "core/canceltoken.h"
#include "simulation/povrayoutput.h"
#include "simulation/renderscene.h"
#include "simulation/stockmesh.h"

#include <QString>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

class QProcess;

// One record of the picture's delivery.
struct CRenderData
{
    enum class EKind
    {
        OpenImage = 1,
        PixelBlock = 2,
        Finished = 4,
        // How far the renderer has come.
        Progress = 8,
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
    // Progress: the share of the picture rendered, 0 to 100.
    int percent = 0;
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

    // How the job ended: empty texts when it made its picture or was stopped.
    struct COutcome
    {
        QString message;
        // What the user may read beside the message: the renderer's whole output.
        QString details;
    };

    // How long a renderer asked to end is given before it is killed.
    static constexpr int kGracePeriodMs = 5000;

    using CDeliver = std::function<void(CRenderData)>;
    // Called once, last.
    using CEnded = std::function<void(COutcome)>;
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
    // The job's steps; each failure is the outcome the job ends with.
    COutcome Run();
    [[nodiscard]] QString WriteRib(const CRenderScene& scene) const;
    [[nodiscard]] COutcome Render(const CRenderScene& scene, const QString& folder);
    [[nodiscard]] QString Deliver(const QString& picturePath, const CRenderScene& scene);
    // Takes what the renderer wrote since the last read and delivers its progress when the
    // percentage shown changed.
    void ReadOutput(QProcess& renderer, int& percentShown);
    // The renderer's whole output, for the details of a failure.
    [[nodiscard]] QString GetOutput() const;

    CSetup m_setup;
    CDeliver m_deliver;
    CEnded m_ended;
    CStartedHook m_started;
    CCancelSource m_cancel;
    // The job's thread only: what the renderer wrote.
    CPovRayOutput m_output;
    // Last, so that it is joined before the members it uses go.
    std::jthread m_thread;
};
