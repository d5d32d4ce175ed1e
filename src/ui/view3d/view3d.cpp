#include "ui/view3d/view3d.h"

#include "core/applicationservices.h"
#include "cuts/basecut.h"
#include "cuts/parts/basepart.h"
#include "document/mirvexdoc.h"
#include "document/toolpathroute.h"
#include "machine/machineconfiguration.h"
#include "ui/app/uistrings.h"

#include <QLabel>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QTimerEvent>
#include <QWheelEvent>

#include <algorithm>
#include <thread>

namespace {

// The change timer's period, and its ticks before a burst of edits counts as settled: longer on
// a single core, where the computation competes with the editing.
constexpr int kChangeTimerMs = 1000;
constexpr int kTicksBeforeTransfer = 4;
constexpr int kTicksBeforeTransferOneCore = 8;

QSurfaceFormat GLFormat()
{
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    return format;
}

// Whether this computer gives an OpenGL 3.3 context: empty when it does, else why not. Asked
// once per process, before the first OpenGL widget is made, so a missing driver is reported in
// the tab instead of failing inside the widget.
QString ProbeOpenGL()
{
    static const QString reason = [] {
        QOpenGLContext context;
        context.setFormat(GLFormat());
        if (!context.create()) return UiString(UI_STRING::kNoContextMade);
        QOffscreenSurface surface;
        surface.setFormat(context.format());
        surface.create();
        if (!context.makeCurrent(&surface)) return UiString(UI_STRING::kContextUnusable);
        const QSurfaceFormat format = context.format();
        QString result;
        if (context.isOpenGLES() || format.version() < qMakePair(3, 3))
            result = UiString(UI_STRING::kOpenGLTooOld)
                         .arg(format.majorVersion())
                         .arg(format.minorVersion());
        context.doneCurrent();
        return result;
    }();
    return reason;
}

}  // namespace

// ---- the view -------------------------------------------------------------------------------

C3DView::C3DView(CMirvexDoc& document, QWidget* parent)
    : QStackedWidget(parent),
      m_document(document),
      m_worker([this] {
          QMetaObject::invokeMethod(
              this, [this] { TakeResults(); }, Qt::QueuedConnection);
      })
{
    setObjectName(QStringLiteral("threeDView"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("threeDViewStatus"));
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setWordWrap(true);
    m_status->setAutoFillBackground(true);
    QFont font = m_status->font();
    font.setPixelSize(48);
    m_status->setFont(font);
    addWidget(m_status);
    // The OpenGL surface is made with the view, before the window first shows: a shown window
    // that gains its first OpenGL widget is made anew by Qt (another native window, which a
    // window manager shows as the window flashing or moving).
    m_openGLProblem = ProbeOpenGL();
    if (m_openGLProblem.isEmpty()) {
        m_canvas = new C3DViewCanvas(*this);
        m_canvas->setFormat(GLFormat());
        addWidget(m_canvas);
    }
    m_document.AddObserver(this);
    MarkChanged();
    UpdateStatus();
}

C3DView::~C3DView()
{
    m_document.RemoveObserver(this);
}

void C3DView::OnDocumentUpdate(EViewHint hint, const CCutArray* /*cuts*/)
{
    switch (hint) {
    // Every cut is shown, so the selection does not matter; names, colours, order and layers
    // change nothing the stock shows.
    case EViewHint::Selection:
    case EViewHint::Attributes:
    case EViewHint::Order:
    case EViewHint::Layers:
        return;
    default:
        MarkChanged();
    }
}

void C3DView::MarkChanged()
{
    m_changed = true;
    // A burst of edits is measured from its first change: a running timer is not restarted.
    if (m_ticks == 0) {
        m_changeTimer.start(kChangeTimerMs, this);
        m_ticks = 1;
    }
    UpdateStatus();
}

void C3DView::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_changeTimer.timerId()) {
        QStackedWidget::timerEvent(event);
        return;
    }
    const int limit = std::thread::hardware_concurrency() <= 1 ? kTicksBeforeTransferOneCore
                                                               : kTicksBeforeTransfer;
    if (++m_ticks <= limit) return;
    m_changeTimer.stop();
    m_ticks = 0;
    // Nothing is computed for a tab the user has not looked at yet.
    if (m_changed && m_canvas != nullptr && m_everShown) TransferData();
}

void C3DView::showEvent(QShowEvent* event)
{
    QStackedWidget::showEvent(event);
    m_everShown = true;
    if (!m_openGLProblem.isEmpty() && m_failure.isEmpty()) {
        ShowFailure(m_openGLProblem);
        return;
    }
    if (m_changed && m_canvas != nullptr) TransferData();
}

void C3DView::SetQuality(EQuality quality)
{
    if (quality == m_quality) return;
    m_quality = quality;
    m_changed = true;
    if (m_canvas != nullptr && m_everShown) TransferData();
}

void C3DView::ReCenter()
{
    m_transform.ReCenter();
    if (m_canvas != nullptr) m_canvas->update();
}

void C3DView::ResetRotation()
{
    m_transform.ResetRotation();
    if (m_canvas != nullptr) m_canvas->update();
}

void C3DView::TransferData()
{
    m_changed = false;
    m_hasMesh = false;
    m_emptyResult = false;
    m_refining = false;
    m_canvas->ClearScene();
    const CBasePart* part = m_document.GetPart();
    m_noPart = m_document.IsPartUndefined() || part == nullptr;
    if (!m_noPart) {
        // The route of the tool-path job (toolpathroute.h), at the preview's coarse tolerance.
        C3DViewInput input;
        input.snapshot = m_document.TakeSnapshot();
        input.stock = part->GetStock(EToleranceKind::Coarse);
        input.quality = static_cast<int>(m_quality);
        input.source = TakeToolPathSource(input.snapshot, EToleranceKind::Coarse,
                                          GetToolPatherLibraries(GetApplicationServices()));
        const CMillMachineConfiguration& machine = *input.source.Libraries.machine;
        input.safeHeight = CUnits::ConvertLength(machine.GetSafeZHeight(),
                                                 machine.GetDefaultLengthUnits(), part->GetUnits());
        m_worker.Start(std::move(input));
    }
    UpdateStatus();
}

void C3DView::TakeResults()
{
    if (std::optional<C3DViewWorker::CHandOver> handOver = m_worker.TryTake()) {
        if (handOver->noPart) {
            m_emptyResult = true;
        } else if (handOver->mesh) {
            m_hasMesh = !handOver->mesh->mesh.indices.empty();
            m_emptyResult = !m_hasMesh;
            m_refining = handOver->refining;
        }
        if (m_canvas != nullptr) m_canvas->Upload(*handOver);
    }
    UpdateStatus();
}

QString C3DView::GetStatusText() const
{
    if (!m_failure.isEmpty()) return UiString(UI_STRING::kNoOpenGL).arg(m_failure);
    if (m_noPart) return UiString(UI_STRING::kNoPartDefined);
    if (m_hasMesh && !m_changed) return {};
    if (m_emptyResult && !IsBusy()) return UiString(UI_STRING::kEmptyResult);
    const int progress = m_changed ? 0 : std::clamp(m_worker.GetProgress(), 0, 99);
    return QStringLiteral("%1 %2%").arg(UiString(UI_STRING::kCalculationCompleted)).arg(progress);
}

void C3DView::UpdateStatus()
{
    const QString text = GetStatusText();
    if (text.isEmpty() && m_canvas != nullptr) {
        setCurrentWidget(m_canvas);
        m_canvas->update();
        return;
    }
    // Errors are read on white; progress shows on the scene's background.
    QPalette palette = m_status->palette();
    const bool error = !m_failure.isEmpty();
    palette.setColor(QPalette::Window, error ? Qt::white : C3DViewRenderer::CSettings{}.background);
    palette.setColor(QPalette::WindowText, error ? Qt::black : Qt::white);
    m_status->setPalette(palette);
    QFont font = m_status->font();
    font.setPixelSize(error ? 16 : 48);
    m_status->setFont(font);
    m_status->setText(text);
    setCurrentWidget(m_status);
}

void C3DView::ShowFailure(const QString& reason)
{
    m_failure = reason;
    m_changeTimer.stop();
    m_ticks = 0;
    UpdateStatus();
}

void C3DView::Drag(QPoint delta)
{
    switch (m_mouseMode) {
    case EMouseMode::Rotate:
        m_transform.Rotate(delta.x(), delta.y());
        break;
    case EMouseMode::Zoom:
        m_transform.ZoomByDrag(delta.y());
        break;
    case EMouseMode::Pan: {
        const CBasePart* part = m_document.GetPart();
        if (part == nullptr || m_canvas == nullptr) return;
        // The client side that limits the fitted part.
        const bool byWidth =
            m_canvas->height() / part->GetHeight() > m_canvas->width() / part->GetWidth();
        m_transform.Pan(delta.x(), delta.y(), byWidth ? m_canvas->width() : m_canvas->height());
        break;
    }
    }
}

void C3DView::Wheel(int delta)
{
    if (IsBusy()) return;
    m_transform.ZoomByWheel(delta);
}

// ---- the OpenGL surface ---------------------------------------------------------------------

C3DViewCanvas::C3DViewCanvas(C3DView& view) : QOpenGLWidget(&view), m_view(view)
{
    setObjectName(QStringLiteral("threeDViewCanvas"));
}

C3DViewCanvas::~C3DViewCanvas()
{
    // The context goes with the base class, after this object's members.
    if (context() != nullptr) disconnect(context(), nullptr, this, nullptr);
    if (m_ready && context() != nullptr) {
        makeCurrent();
        ReleaseGL();
        doneCurrent();
    }
}

void C3DViewCanvas::ReleaseGL()
{
    m_renderer.Release();
    m_ready = false;
}

void C3DViewCanvas::initializeGL()
{
    if (const QString reason = m_renderer.Initialize(); !reason.isEmpty()) {
        QMetaObject::invokeMethod(
            &m_view, [view = &m_view, reason] { view->ShowFailure(reason); }, Qt::QueuedConnection);
        return;
    }
    m_ready = true;
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] {
        makeCurrent();
        ReleaseGL();
        doneCurrent();
    });
    if (m_pending) {
        const std::unique_ptr<C3DViewWorker::CHandOver> pending = std::move(m_pending);
        m_renderer.SetMesh(pending->mesh.value_or(C3DViewMesh{}));
        m_renderer.SetLines(pending->toolPaths.value_or(C3DViewLineStrips{}),
                            pending->rapids.value_or(C3DViewLineStrips{}));
    }
}

void C3DViewCanvas::Upload(const C3DViewWorker::CHandOver& handOver)
{
    if (!m_ready) {
        // Kept for initializeGL; a later hand-over replaces the mesh but keeps earlier lines.
        if (!m_pending) m_pending = std::make_unique<C3DViewWorker::CHandOver>();
        if (handOver.mesh) m_pending->mesh = handOver.mesh;
        if (handOver.toolPaths) m_pending->toolPaths = handOver.toolPaths;
        if (handOver.rapids) m_pending->rapids = handOver.rapids;
        return;
    }
    makeCurrent();
    if (handOver.mesh) m_renderer.SetMesh(*handOver.mesh);
    if (handOver.toolPaths || handOver.rapids)
        m_renderer.SetLines(handOver.toolPaths.value_or(C3DViewLineStrips{}),
                            handOver.rapids.value_or(C3DViewLineStrips{}));
    doneCurrent();
    update();
}

void C3DViewCanvas::ClearScene()
{
    m_pending.reset();
    if (!m_ready) return;
    makeCurrent();
    m_renderer.ClearScene();
    doneCurrent();
}

void C3DViewCanvas::paintGL()
{
    if (!m_ready) return;
    const qreal ratio = devicePixelRatioF();
    const int width = static_cast<int>(this->width() * ratio);
    const int height = static_cast<int>(this->height() * ratio);
    C3DViewTransform transform = m_view.GetTransform();
    if (const CBasePart* part = m_view.m_document.GetPart())
        transform.fitScale = Get3DViewFitScale(part->GetWidth(), part->GetHeight(), width, height);
    C3DViewRenderer::CSettings settings;
    settings.refining = m_view.m_refining;
    m_renderer.Draw(width, height, transform, settings);
}

void C3DViewCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        m_lastPoint = event->position().toPoint();
    }
    QOpenGLWidget::mousePressEvent(event);
}

void C3DViewCanvas::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (m_dragging && (event->buttons() & Qt::LeftButton) && point != m_lastPoint) {
        m_view.Drag(point - m_lastPoint);
        m_lastPoint = point;
        update();
    }
    QOpenGLWidget::mouseMoveEvent(event);
}

void C3DViewCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_dragging) {
        m_dragging = false;
        update();
    }
    QOpenGLWidget::mouseReleaseEvent(event);
}

void C3DViewCanvas::wheelEvent(QWheelEvent* event)
{
    m_view.Wheel(event->angleDelta().y());
    update();
    event->accept();
}
