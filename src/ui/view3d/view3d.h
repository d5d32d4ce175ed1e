// C3DView: the "3D View" tab. It shows the part's stock as the cuts leave it, shaded, with the
// tool paths as green lines and the rapid moves between them in red, and lets the user turn,
// shift and zoom it with the mouse.
//
// The work happens on the view's own computation thread (C3DViewWorker): when the document
// changes the view waits for the burst of edits to settle (four one-second ticks, eight on a
// single core, or at once when the tab is shown), takes a snapshot of the document on the
// user-interface thread and hands it to the thread; while it computes, a progress text stands
// in for the picture. The drawing uses OpenGL 3.3; when the computer cannot provide it, the view
// says so in place of the picture and computes nothing.
//
// Threads: everything here runs on the user-interface thread; the worker tells the view of its
// progress and results through queued calls and never touches a widget.
#pragma once

#include "document/documentobserver.h"
#include "document/view3dworker.h"
#include "simulation/view3dcamera.h"
#include "ui/view3d/view3drenderer.h"

#include <QBasicTimer>
#include <QOpenGLWidget>
#include <QPoint>
#include <QStackedWidget>

#include <memory>

class CMirvexDoc;
class QLabel;
class C3DViewCanvas;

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

    // The grid quality of the stock: Low meshes once, High shows a coarse mesh first.
    enum class EQuality
    {
        Low = 1,
        High = 2,
    };

    // document must outlive the view.
    explicit C3DView(CMirvexDoc& document, QWidget* parent = nullptr);
    ~C3DView() override;

    void OnDocumentUpdate(EViewHint hint, const CCutArray* cuts) override;

    void SetMouseMode(EMouseMode mode) { m_mouseMode = mode; }
    [[nodiscard]] EMouseMode GetMouseMode() const { return m_mouseMode; }
    void SetQuality(EQuality quality);
    // Shifts the part back to the middle; turns it back to the top view.
    void ReCenter();
    void ResetRotation();
    [[nodiscard]] const C3DViewTransform& GetTransform() const { return m_transform; }

    // The text shown in place of the picture, empty while the picture shows.
    [[nodiscard]] QString GetStatusText() const;
    // True while a snapshot is being computed or waits to be taken.
    [[nodiscard]] bool IsBusy() const { return m_changed || m_worker.IsComputing(); }
    // True while a coarse mesh shows and the fine one is still being built.
    [[nodiscard]] bool IsRefining() const { return m_refining; }

  protected:
    void showEvent(QShowEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

  private:
    friend class C3DViewCanvas;

    void MarkChanged();
    // Copies the document for the computation thread.
    void TransferData();
    void TakeResults();
    void UpdateStatus();
    void ShowFailure(const QString& reason);
    void Drag(QPoint delta);
    void Wheel(int delta);

    CMirvexDoc& m_document;
    QLabel* m_status = nullptr;
    C3DViewCanvas* m_canvas = nullptr;
    C3DViewWorker m_worker;
    QBasicTimer m_changeTimer;
    int m_ticks = 0;
    bool m_changed = false;
    bool m_hasMesh = false;
    bool m_emptyResult = false;
    bool m_noPart = false;
    bool m_refining = false;
    QString m_failure;
    // Why this computer gives no OpenGL 3.3 (empty when it does), shown when the tab first shows.
    QString m_openGLProblem;
    bool m_everShown = false;
    EMouseMode m_mouseMode = EMouseMode::Rotate;
    EQuality m_quality = EQuality::High;
    C3DViewTransform m_transform;
};

// The OpenGL surface of the 3D view: uploads the results the view passes and draws them.
class C3DViewCanvas final : public QOpenGLWidget
{
    Q_OBJECT

  public:
    explicit C3DViewCanvas(C3DView& view);
    ~C3DViewCanvas() override;

    // Uploads the hand-over's parts (the context is made current for it).
    void Upload(const C3DViewWorker::CHandOver& handOver);
    void ClearScene();
    [[nodiscard]] bool IsReady() const { return m_ready; }

  protected:
    void initializeGL() override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    void ReleaseGL();

    C3DView& m_view;
    C3DViewRenderer m_renderer;
    bool m_ready = false;
    bool m_dragging = false;
    QPoint m_lastPoint;
    // Results that arrived before the context existed, uploaded by initializeGL.
    std::unique_ptr<C3DViewWorker::CHandOver> m_pending;
};
