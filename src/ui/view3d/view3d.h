// C3DView: the "3D View" tab. It shows the part's stock as the cuts leave it, shaded and
// textured, with the tool paths as lines, the rapid moves between them and, on request, symbols
// that show the direction of travel; the user turns, shifts and zooms it with the mouse and
// changes what it shows with the commands of the ribbon's 3D categories.
//
// The work happens on the view's own computation thread (C3DViewWorker): when the document
// changes the view waits for the burst of edits to settle (four one-second ticks, eight on a
// single core; at once when the tab is shown or a command asks for it), takes a snapshot of the
// document on the user-interface thread and hands it to the thread; while it computes, a
// progress text stands in for the picture. The drawing uses OpenGL 3.3; when the computer cannot
// provide it, the view says so in place of the picture, computes nothing and disables its
// commands.
//
// The OpenGL surface is made when the tab first shows, never before: setting up a graphics
// driver (with a software one, compiling its pipeline) costs several times what the rest of the
// program's start does, and most sessions never open the tab. It is a window of its own
// (C3DViewCanvas, an OpenGL window in a window container), made hidden behind the progress text:
// an OpenGL widget added to a main window already on the screen makes Qt create that window
// anew (another native window, which a window manager shows as the window flashing or moving),
// while a child window leaves the main window as it is.
//
// Commands (VIEW3D_COMMAND ids): without a part, or without OpenGL, none does anything and every
// one is shown disabled. The quality "Turn Off Preview" computes nothing and shows "PREVIEW IS
// OFF"; "Selected Cuts" computes only the selected cuts (all of them when none is selected).
// Start renders a photo-realistic picture of what the view shows (ui/preview), Stop ends it and
// Options sets its size; Start needs the view idle and none of the three acts while a picture is
// under way but Stop.
//
// Threads: everything here runs on the user-interface thread; the worker tells the view of its
// progress and results through queued calls and never touches a widget.
#pragma once

#include "document/documentobserver.h"
#include "document/view3dworker.h"
#include "simulation/view3dcamera.h"
#include "ui/view3d/view3dcommands.h"
#include "ui/view3d/view3drenderer.h"

#include <QBasicTimer>
#include <QColor>
#include <QOpenGLWindow>
#include <QPoint>
#include <QStackedWidget>

#include <memory>
#include <optional>
#include <random>

class CMirvexDoc;
class CPhotoRender;
class QLabel;
class QLocale;
class C3DViewCanvas;

// The part transparency slider (0..100) as an opacity 0..255: floor(p × 2.55), and fully opaque
// above 250.
[[nodiscard]] int Get3DViewOpacity(int transparency);

// What the user is told of a picture's notice: of the cuts whose tool paths the view left out of
// its lines, of the cuts not shown for being too large for the memory there is, and of those not
// shown for a reason of their own (the first one's reason given), one sentence for one cut and
// one for several in each part, naming the first, the counts grouped in locale's way
// (FormatUserCount); empty when there is nothing to tell.
[[nodiscard]] QString Describe3DViewNotice(const C3DViewNotice& notice, const QLocale& locale);

class C3DView final : public QStackedWidget, public CDocumentObserver
{
    Q_OBJECT

  public:
    // How a drag with the left button moves the view.
    enum class EMouseMode
    {
        Pan,
        Rotate,
        Zoom,
    };

    // The grid quality of the stock: Low meshes once, High shows a coarse mesh first, Off
    // computes nothing.
    enum class EQuality
    {
        Off = 0,
        Low = 1,
        High = 2,
    };

    // What the view shows, as the ribbon's commands set it.
    struct CSettings
    {
        bool useAllCuts = true;
        bool animate = false;
        EQuality quality = EQuality::High;
        C3DViewRenderer::CSettings drawing;
        int symbolFrequency = 5;
        int symbolSize = 3;
    };

    // document must outlive the view. workerHooks hold the computation thread at points of a
    // test's choosing (C3DViewWorker::CHooks); the program gives none.
    explicit C3DView(CMirvexDoc& document, QWidget* parent = nullptr,
                     C3DViewWorker::CHooks workerHooks = {});
    ~C3DView() override;

    void OnDocumentUpdate(EViewHint hint, const CCutArray* cuts) override;

    void SetQuality(EQuality quality);
    [[nodiscard]] const CSettings& GetSettings() const { return m_settings; }
    [[nodiscard]] const C3DViewTransform& GetTransform() const { return m_transform; }

    // The commands. Each does nothing without a part or without OpenGL.
    // Pan, Rotate and Zoom choose the mouse mode; ReCenter and Reset move the view back.
    void OnMouseModeCommand(int id);
    // The commands without a value: the cut choice, the qualities and the switches.
    void OnDisplayCommand(int id);
    void SetTransparency(int transparency);
    void SetBackgroundColour(const QColor& colour);
    void SetToolPathColour(const QColor& colour);
    void SetRapidColour(const QColor& colour);
    void SetSymbolSize(int size);
    void SetSymbolFrequency(int frequency);
    // Shows texture pair item (0..4); false, changing nothing, for any other item.
    bool OnTextureCommand(int item);
    // Options, Start and Stop of the photo-realistic picture.
    void OnRenderCommand(int id);
    // What the ribbon shows for a command.
    [[nodiscard]] C3DViewCommandState GetCommandState(int id) const;
    [[nodiscard]] CPhotoRender& GetPhotoRender() const { return *m_render; }

    // The text shown in place of the picture, empty while the picture shows.
    [[nodiscard]] QString GetStatusText() const;
    // How many snapshots of the document the view has handed to its computation thread.
    [[nodiscard]] int GetComputationCount() const { return m_computations; }
    // True while a snapshot is being computed or waits to be taken.
    [[nodiscard]] bool IsBusy() const { return m_changed || m_worker.IsComputing(); }
    // True while a coarse mesh shows and the fine one is still being built.
    [[nodiscard]] bool IsRefining() const { return m_refining; }
    // The mesh now shown (null: none).
    [[nodiscard]] std::shared_ptr<const C3DViewMesh> GetMesh() const { return m_mesh; }
    // The number of direction-symbol vertices now shown (tool paths and rapids together).
    [[nodiscard]] std::size_t GetSymbolVertexCount() const;
    // The OpenGL surface: null until the tab first shows, and on a computer without OpenGL 3.3.
    [[nodiscard]] C3DViewCanvas* GetCanvas() const { return m_canvas; }
    // The most tool-path line points the view keeps (kMax3DViewLineVertices unless set), taken
    // by the next computation; a test lowers it to see what the user is told of the cuts left
    // out.
    void SetLineVertexLimit(std::size_t vertices) { m_lineVertexLimit = vertices; }

    // What the user should know of the picture now shown (the tool paths of cuts left out of it,
    // or that there was not the memory to show anything): empty when there is nothing to say.
    [[nodiscard]] const QString& GetNotice() const { return m_notice; }

  signals:
    // A command's state may have changed (a setting, the computation, the picture's render).
    void StateChanged();
    // The notice of the picture changed (GetNotice); the frame shows it in its message pane.
    void NoticeChanged(const QString& notice);

  protected:
    void showEvent(QShowEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

  private:
    friend class C3DViewCanvas;

    [[nodiscard]] bool HasPart() const;
    // At the tab's first show: asks whether OpenGL 3.3 can be had and, when it can, makes the
    // surface, hidden until there is a picture to show.
    void MakeSurface();
    [[nodiscard]] bool IsUsable() const { return HasPart() && m_failure.isEmpty(); }
    void MarkChanged();
    void SetNotice(const QString& notice);
    // Copies the document for the computation thread at the next turn of the event loop; while
    // the document changes (a command asking the user inside its run) the copy waits for the
    // change timer's next tick.
    void RequestTransfer();
    void RetryTransferOnNextTick();
    void TransferData();
    // The computation's input: the copies of the document and its tool-path shapes; none, with
    // the notice that says so, when those copies need more memory than there is.
    [[nodiscard]] std::optional<C3DViewInput> PrepareInput();
    void TakeResults();
    void UpdateStatus();
    // The canvas's cursor: forbidden without a part, waiting while busy, else the mouse mode's.
    void UpdateCursor();
    void ShowFailure(const QString& reason);
    void Drag(QPoint delta);
    void Wheel(int delta);
    void Animate();
    void RebuildDirectionSymbols();
    void Redraw();
    [[nodiscard]] float GetTextureScale() const;
    [[nodiscard]] C3DViewCommandState GetDisplayState(int id) const;

    CMirvexDoc& m_document;
    QLabel* m_status = nullptr;
    // The surface and the widget that holds its window in the tab (both null until made).
    C3DViewCanvas* m_canvas = nullptr;
    QWidget* m_canvasHost = nullptr;
    C3DViewWorker m_worker;
    std::unique_ptr<CPhotoRender> m_render;
    QBasicTimer m_changeTimer;
    QBasicTimer m_animationTimer;
    int m_ticks = 0;
    int m_computations = 0;
    bool m_changed = false;
    bool m_transferDue = false;
    bool m_hasMesh = false;
    bool m_emptyResult = false;
    bool m_noPart = false;
    bool m_refining = false;
    QString m_failure;
    QString m_notice;
    std::size_t m_lineVertexLimit = kMax3DViewLineVertices;
    bool m_everShown = false;
    EMouseMode m_mouseMode = EMouseMode::Rotate;
    CSettings m_settings;
    C3DViewTransform m_transform;
    std::shared_ptr<const C3DViewMesh> m_mesh;
    C3DViewLineStrips m_toolPathLines;
    C3DViewLineStrips m_rapidLines;
    std::size_t m_symbolVertices = 0;
    // The animation's steps: a fixed seed, so a run can be repeated.
    std::minstd_rand m_random{1};
};

// The OpenGL surface of the 3D view: uploads the results the view passes and draws them. A
// window, not a widget (see C3DView): the view shows it through a window container, which owns
// it.
class C3DViewCanvas final : public QOpenGLWindow
{
    Q_OBJECT

  public:
    // The window asks for an OpenGL 3.3 core context with a depth buffer.
    explicit C3DViewCanvas(C3DView& view);
    ~C3DViewCanvas() override;

    // Uploads the hand-over's parts (the context is made current for it).
    void Upload(const C3DViewWorker::CHandOver& handOver);
    void ClearScene();
    // Drops the stock mesh, keeping the lines.
    void ClearMesh();

  protected:
    void initializeGL() override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    C3DView& m_view;
    C3DViewRenderer m_renderer;
    bool m_ready = false;
    bool m_dragging = false;
    QPoint m_lastPoint;
    // Results that arrived before the context existed, uploaded by initializeGL.
    std::unique_ptr<C3DViewWorker::CHandOver> m_pending;
};
