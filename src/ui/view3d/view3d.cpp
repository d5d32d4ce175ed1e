/*
 * Shows the machined stock in an OpenGL canvas, computed from document snapshots by a background
 * worker, with a status label in its place while there is nothing to show. Document changes set
 * m_changed and start a timer; once that runs out, or at once on showing the tab or changing
 * certain settings, a queued transfer copies the document and starts the worker. The worker's
 * hand-overs return through TakeResults, which keeps the data needed later and uploads it to the
 * canvas. Settings that affect only the drawing skip this path and just repaint. The canvas comes
 * into being at the first show, so code here must cope with m_canvas being null.
 */
#include "ui/view3d/view3d.h"

#include "core/applicationservices.h"
#include "cuts/basecut.h"
#include "cuts/parts/basepart.h"
#include "document/mirvexdoc.h"
#include "document/toolpathroute.h"
#include "document/view3dsymbols.h"
#include "machine/machineconfiguration.h"
#include "ui/base/commandids.h"
#include "ui/base/numberedit.h"
#include "ui/base/uistrings.h"
#include "ui/preview/photorender.h"
#include "ui/view3d/view3dtextures.h"

#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QStringList>
#include <QTimerEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <new>
#include <optional>
#include <thread>
#include <utility>

namespace {

// The change timer's period, and its ticks before a burst of edits counts as settled: longer on
// a single core, where the computation competes with the editing.
constexpr int kChangeTimerMs = 1000;
constexpr int kTicksBeforeTransfer = 4;
constexpr int kTicksBeforeTransferOneCore = 8;

// An unknown core count is reported as 0 and so gets the longer, single-core wait.
int TicksBeforeTransfer()
{
    return std::thread::hardware_concurrency() <= 1 ? kTicksBeforeTransferOneCore
                                                    : kTicksBeforeTransfer;
}
// The animation's step period.
constexpr int kAnimationMs = 100;
// The status texts' height in pixels: large for the progress and "PREVIEW IS OFF", smaller for
// the longer error texts.
constexpr int kStatusPixels = 48;
constexpr int kErrorPixels = 16;

// The probe and the canvas both ask for this format, so the probe tests what the canvas will need.
QSurfaceFormat GLFormat()
{
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    return format;
}

// Whether this computer gives an OpenGL 3.3 context: empty when it does, else why not. Asked
// once per process, before the first surface is made, so a missing driver is reported in the tab
// instead of failing inside the surface.
QString ProbeOpenGL()
{
    // The static initialiser runs the probe at its first call and keeps the answer for the life of
    // the process, a failure included.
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
        // create() can succeed with a lower version than requested, so the version obtained is
        // checked. Pairs compare major first: 3.2 is refused, while 4.0 passes although its minor
        // number is below 3.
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

int Get3DViewOpacity(int transparency)
{
    // Scales 0 to 100 onto 0 to 255. Rounding down would keep the top just short of 255, so
    // results above 250 snap to it: 98 gives 249 and stays, 99 gives 252 and becomes 255. Negative
    // input ends at 0.
    const int opacity = static_cast<int>(std::floor(transparency * 2.55));
    return opacity > 250 ? 255 : std::max(opacity, 0);
}

// Builds up to three sentences, one for each kind of problem with a count above 0, and returns an
// empty text when there is none. The singular texts take the cut's name first, the plural ones the
// count and then the name. Passing the values in one arg() call keeps a name that contains "%1"
// from being taken for a placeholder.
QString Describe3DViewNotice(const C3DViewNotice& notice, const QLocale& locale)
{
    QStringList sentences;
    if (const C3DViewNotice::CCuts& lines = notice.linesLeftOut; lines.cuts > 0) {
        const QString name = QString::fromStdString(lines.firstCutName);
        const QString limit = FormatUserCount(locale, notice.vertexLimit);
        sentences << (lines.cuts == 1 ? UiString(UI_STRING::kLinesLeftOutOfOneCut).arg(name, limit)
                                      : UiString(UI_STRING::kLinesLeftOutOfCuts)
                                            .arg(FormatUserCount(locale, lines.cuts), name, limit));
    }
    if (const C3DViewNotice::CCuts& large = notice.tooLargeForMemory; large.cuts > 0) {
        const QString name = QString::fromStdString(large.firstCutName);
        sentences << (large.cuts == 1 ? UiString(UI_STRING::kCutTooLargeFor3DView).arg(name)
                                      : UiString(UI_STRING::kCutsTooLargeFor3DView)
                                            .arg(FormatUserCount(locale, large.cuts), name));
    }
    if (const C3DViewNotice::CCuts& without = notice.withoutToolPath; without.cuts > 0) {
        const QString name = QString::fromStdString(without.firstCutName);
        const QString reason = QString::fromStdString(notice.firstReason);
        sentences << (without.cuts == 1
                          ? UiString(UI_STRING::kCutNotShownForItsReason).arg(name, reason)
                          : UiString(UI_STRING::kCutsNotShownForTheirReasons)
                                .arg(FormatUserCount(locale, without.cuts), name, reason));
    }
    return sentences.join(QLatin1Char(' '));
}

// ---- the view -------------------------------------------------------------------------------

C3DView::C3DView(CMirvexDoc& document, QWidget* parent, C3DViewWorker::CHooks workerHooks)
    : QStackedWidget(parent),
      m_document(document),
      m_worker(
          [this] {
              // The queued call moves the work to the view's own thread, whichever thread the
              // worker calls from; widgets and the canvas may be touched only there.
              QMetaObject::invokeMethod(
                  this, [this] { TakeResults(); }, Qt::QueuedConnection);
          },
          std::move(workerHooks)),
      m_render(std::make_unique<CPhotoRender>(this))
{
    setObjectName(QStringLiteral("threeDView"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("threeDViewStatus"));
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setWordWrap(true);
    m_status->setAutoFillBackground(true);
    addWidget(m_status);
    connect(m_render.get(), &CPhotoRender::RunningChanged, this, &C3DView::StateChanged);
    // The document keeps a pointer to this view until the destructor removes it, so the document
    // must outlive the view.
    m_document.AddObserver(this);
    // The document may already hold a part, so the view starts out as changed. Nothing is computed
    // until the tab is first shown.
    MarkChanged();
    UpdateStatus();
}

C3DView::~C3DView()
{
    m_document.RemoveObserver(this);
}

bool C3DView::HasPart() const
{
    return !m_document.IsPartUndefined() && m_document.GetPart() != nullptr;
}

void C3DView::OnDocumentUpdate(EViewHint hint, const CCutArray* /*cuts*/)
{
    // A transfer already queued takes its snapshot when it runs and so picks up this change too.
    if (m_transferDue) return;
    switch (hint) {
    case EViewHint::Selection:
        // Only the selected cuts are shown: a new selection is computed at once when seen.
        if (m_settings.useAllCuts) return;
        // The request is only queued, so MarkChanged below still sets m_changed before the
        // transfer tests it. For a hidden view, showEvent or the timer makes the request.
        if (isVisible()) RequestTransfer();
        MarkChanged();
        return;
    // Names, colours, order and layers change nothing the stock shows.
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
        // m_ticks is 0 while the timer is idle. Starting at 1 with a limit of 4, the fourth tick
        // raises it to 5 and fires, about four seconds after the first change; a limit of 8 gives
        // about eight seconds.
        m_changeTimer.start(kChangeTimerMs, this);
        m_ticks = 1;
    }
    UpdateStatus();
    emit StateChanged();
}

// Queues one transfer however many requests arrive before it runs, so several changes in a row
// cost a single snapshot.
void C3DView::RequestTransfer()
{
    if (m_transferDue) return;
    m_transferDue = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the work, so that changes arriving from here on are no longer ignored
            // by OnDocumentUpdate. The other conditions are tested here and not at the request,
            // since they may have changed while the call was queued.
            m_transferDue = false;
            if (!m_changed || m_canvas == nullptr || !m_failure.isEmpty()) return;
            // A snapshot taken in the middle of a command's run would copy half a change (and is
            // refused): a question the command asks lets this call run inside the run.
            if (m_document.IsChanging())
                RetryTransferOnNextTick();
            else
                TransferData();
        },
        Qt::QueuedConnection);
}

void C3DView::RetryTransferOnNextTick()
{
    // With the count already at the limit, the very next tick exceeds it, so the retry comes after
    // one second instead of the full wait.
    m_ticks = TicksBeforeTransfer();
    m_changeTimer.start(kChangeTimerMs, this);
}

void C3DView::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_animationTimer.timerId()) {
        Animate();
        return;
    }
    if (event->timerId() != m_changeTimer.timerId()) {
        QStackedWidget::timerEvent(event);
        return;
    }
    if (++m_ticks <= TicksBeforeTransfer()) return;
    m_changeTimer.stop();
    // Back to idle, so that the next change starts a new wait.
    m_ticks = 0;
    // Nothing is computed for a tab the user has not looked at yet.
    if (m_changed && m_canvas != nullptr && m_everShown) RequestTransfer();
}

void C3DView::showEvent(QShowEvent* event)
{
    QStackedWidget::showEvent(event);
    // The surface is made at the first show, so an unseen tab costs no OpenGL context. The
    // constructor left m_changed set, which makes the first show also request the first
    // computation below.
    if (!m_everShown) {
        m_everShown = true;
        MakeSurface();
    }
    if (m_changed && m_canvas != nullptr) RequestTransfer();
}

void C3DView::MakeSurface()
{
    // On failure m_canvas stays null, and the status label carries the reason.
    if (const QString problem = ProbeOpenGL(); !problem.isEmpty()) {
        ShowFailure(problem);
        return;
    }
    m_canvas = new C3DViewCanvas(*this);
    // The container takes ownership of the canvas window, so nothing here deletes m_canvas.
    m_canvasHost = QWidget::createWindowContainer(m_canvas, this);
    m_canvasHost->setObjectName(QStringLiteral("threeDViewCanvasHost"));
    addWidget(m_canvasHost);
    UpdateStatus();
}

void C3DView::SetQuality(EQuality quality)
{
    if (quality == m_settings.quality) return;
    m_settings.quality = quality;
    // Switching off removes the stock at once instead of waiting for the queued transfer. That
    // transfer still follows, and as TransferData prepares no input at this quality, it cancels a
    // running computation.
    if (quality == EQuality::Off) {
        m_mesh.reset();
        m_hasMesh = false;
        if (m_canvas != nullptr) m_canvas->ClearMesh();
    }
    // Set directly and not through MarkChanged, because a changed setting should not wait for the
    // timer. If the tab has not been shown yet, showEvent makes the request later.
    m_changed = true;
    if (m_everShown) RequestTransfer();
    UpdateStatus();
    emit StateChanged();
}

// The three mouse modes only decide what later drags do, whereas the two resets change the
// transform now and need a repaint. Other ids leave without a signal.
void C3DView::OnMouseModeCommand(int id)
{
    using namespace RIBBON_COMMAND;
    if (!HasPart()) return;
    switch (id) {
    case kPan:
        m_mouseMode = EMouseMode::Pan;
        UpdateCursor();
        break;
    case k3DRotate:
        m_mouseMode = EMouseMode::Rotate;
        UpdateCursor();
        break;
    case kZoom:
        m_mouseMode = EMouseMode::Zoom;
        UpdateCursor();
        break;
    case kReCenter:
        m_transform.ReCenter();
        Redraw();
        break;
    case k3DResetRotation:
        m_transform.ResetRotation();
        Redraw();
        break;
    default:
        return;
    }
    emit StateChanged();
}

// Most cases flip a drawing setting that paintGL reads afresh, so the repaint at the end is
// enough. The choice of cuts changes what is computed and needs a transfer as well. The quality
// cases return early because SetQuality does its own update and signal.
void C3DView::OnDisplayCommand(int id)
{
    using namespace RIBBON_COMMAND;
    if (!IsUsable()) return;
    C3DViewRenderer::CSettings& drawing = m_settings.drawing;
    switch (id) {
    case k3DAllCuts:
    case k3DSelectedCuts: {
        const bool all = id == k3DAllCuts;
        // The two ids behave as a pair of radio buttons: choosing the active one again must not
        // start a new computation.
        if (m_settings.useAllCuts == all) return;
        m_settings.useAllCuts = all;
        m_changed = true;
        RequestTransfer();
        UpdateStatus();
        break;
    }
    case k3DWireframe:
        drawing.wireframe = !drawing.wireframe;
        break;
    case k3DAnimate:
        m_settings.animate = !m_settings.animate;
        if (m_settings.animate)
            m_animationTimer.start(kAnimationMs, this);
        else
            m_animationTimer.stop();
        break;
    case k3DHighQuality:
        SetQuality(EQuality::High);
        return;
    case k3DLowQuality:
        SetQuality(EQuality::Low);
        return;
    case k3DPreviewOff:
        SetQuality(EQuality::Off);
        return;
    case k3DShowToolPaths:
        drawing.showToolPaths = !drawing.showToolPaths;
        break;
    case k3DShowRapids:
        drawing.showRapids = !drawing.showRapids;
        break;
    case k3DShowDirection:
        drawing.showSymbols = !drawing.showSymbols;
        break;
    default:
        return;
    }
    Redraw();
    emit StateChanged();
}

void C3DView::SetTransparency(int transparency)
{
    if (!IsUsable()) return;
    m_settings.drawing.opacity = Get3DViewOpacity(transparency);
    Redraw();
}

void C3DView::SetBackgroundColour(const QColor& colour)
{
    if (!IsUsable()) return;
    m_settings.drawing.background = colour;
    // The status label uses this colour behind the progress text, so it has to follow as well.
    UpdateStatus();
    Redraw();
}

void C3DView::SetToolPathColour(const QColor& colour)
{
    if (!IsUsable()) return;
    m_settings.drawing.toolPathColour = colour;
    Redraw();
}

void C3DView::SetRapidColour(const QColor& colour)
{
    if (!IsUsable()) return;
    m_settings.drawing.rapidColour = colour;
    Redraw();
}

void C3DView::SetSymbolSize(int size)
{
    if (!IsUsable()) return;
    m_settings.symbolSize = size;
    // Size and frequency affect only the symbols, which are rebuilt from the stored lines without
    // running the worker again.
    RebuildDirectionSymbols();
}

void C3DView::SetSymbolFrequency(int frequency)
{
    if (!IsUsable()) return;
    m_settings.symbolFrequency = frequency;
    RebuildDirectionSymbols();
}

// Answers false only for an index outside 0 to TEXTURE_PAIRS - 1. A request that is ignored, or
// that names the current texture, still counts as handled.
bool C3DView::OnTextureCommand(int item)
{
    if (!IsUsable()) return true;
    if (item == m_settings.drawing.textureIndex) return true;
    if (item < 0 || item >= C3DViewRenderer::TEXTURE_PAIRS) return false;
    m_settings.drawing.textureIndex = item;
    Redraw();
    emit StateChanged();
    return true;
}

void C3DView::OnRenderCommand(int id)
{
    using namespace RIBBON_COMMAND;
    if (!IsUsable()) return;
    switch (id) {
    case k3DRenderOptions:
        m_render->Options(this);
        break;
    case k3DRenderStart:
        // A render needs a finished mesh, so Start is refused during a computation, just as
        // GetCommandState shows it disabled then.
        if (IsBusy()) return;
        m_render->Start(m_transform, m_mesh,
                        QString::fromStdString(m_document.GetPart()->GetName()));
        break;
    case k3DRenderStop:
        m_render->Stop();
        break;
    default:
        return;
    }
    emit StateChanged();
}

C3DViewCommandState C3DView::GetCommandState(int id) const
{
    using namespace RIBBON_COMMAND;
    C3DViewCommandState state;
    switch (id) {
    case kPan:
    case k3DRotate:
    case kZoom: {
        state.enabled = HasPart();
        const EMouseMode mode = id == kPan        ? EMouseMode::Pan
                                : id == k3DRotate ? EMouseMode::Rotate
                                                  : EMouseMode::Zoom;
        state.checked = state.enabled && mode == m_mouseMode;
        return state;
    }
    // No state of their own: always offered, doing nothing without a part.
    case kReCenter:
    case k3DResetRotation:
        state.enabled = true;
        return state;
    case k3DRenderOptions:
    case k3DRenderStart:
    case k3DRenderStop: {
        const bool running = m_render->IsRunning();
        // Start and Stop take turns being visible, depending on whether a render is running.
        if (id == k3DRenderStart) state.visible = !running;
        if (id == k3DRenderStop) state.visible = running;
        if (!IsUsable() || IsBusy()) return state;
        // While a render runs, its options are locked; Stop stays enabled.
        state.enabled = id != k3DRenderOptions || !running;
        return state;
    }
    default:
        break;
    }
    if (!IsUsable()) return state;
    return GetDisplayState(id);
}

// Called once the view is known to be usable, so commands begin as enabled and the cases restrict
// them. Commands that depend on visible tool paths are disabled without them but keep their check
// mark: with tool paths hidden and rapids on, Show Rapids stays checked and greyed, and its colour
// is disabled. An unknown id is disabled.
C3DViewCommandState C3DView::GetDisplayState(int id) const
{
    using namespace RIBBON_COMMAND;
    const C3DViewRenderer::CSettings& drawing = m_settings.drawing;
    C3DViewCommandState state;
    state.enabled = true;
    switch (id) {
    case k3DAnimate:
        state.checked = m_settings.animate;
        break;
    case k3DAllCuts:
        state.checked = m_settings.useAllCuts;
        break;
    case k3DSelectedCuts:
        state.checked = !m_settings.useAllCuts;
        break;
    case k3DWireframe:
        state.checked = drawing.wireframe;
        break;
    case k3DTexture:
    case k3DTransparency:
    case k3DBackgroundColor:
        break;
    case k3DRapidColor:
        state.enabled = drawing.showToolPaths && drawing.showRapids;
        break;
    case k3DToolPathColor:
    case k3DSymbolSize:
    case k3DSymbolFrequency:
        state.enabled = drawing.showToolPaths;
        break;
    case k3DShowToolPaths:
        state.checked = drawing.showToolPaths;
        break;
    case k3DShowRapids:
        state.enabled = drawing.showToolPaths;
        state.checked = drawing.showRapids;
        break;
    case k3DShowDirection:
        state.enabled = drawing.showToolPaths;
        state.checked = drawing.showSymbols;
        break;
    case k3DHighQuality:
        state.checked = m_settings.quality == EQuality::High;
        break;
    case k3DLowQuality:
        state.checked = m_settings.quality == EQuality::Low;
        break;
    case k3DPreviewOff:
        state.checked = m_settings.quality == EQuality::Off;
        break;
    default:
        state.enabled = false;
        break;
    }
    return state;
}

void C3DView::Redraw()
{
    if (m_canvas != nullptr) m_canvas->update();
}

void C3DView::Animate()
{
    if (!isVisible() || !m_settings.animate || IsBusy() || !IsUsable()) return;
    // Each step turns both angles by between a half and a whole degree toward -90.
    const auto step = [this] {
        // A remainder of 0 gives -1 and 32767 gives -0.5, so each step is negative.
        return static_cast<float>(m_random() % 32768) / 32767.0f / 2.0f - 1.0f;
    };
    // Each step undoes the user's pan and zoom, keeping the turning part centred at its fitted
    // size.
    m_transform.panX = m_transform.panY = 0.0f;
    m_transform.zoom = 1.0f;
    // Since steps only go down, the clamp stops each angle at its lower limit. From 0 down to -90
    // takes 90 to 180 steps, or 9 to 18 seconds.
    m_transform.yaw = std::clamp(m_transform.yaw + step(), -C3DViewTransform::MAX_ANGLE,
                                 C3DViewTransform::MAX_ANGLE);
    m_transform.pitch = std::clamp(m_transform.pitch + step(), -C3DViewTransform::MAX_ANGLE,
                                   C3DViewTransform::MAX_ANGLE);
    Redraw();
}

// Relates the texture's size to the side of the view that limits the fitted part. A part 200 wide
// and 100 high has shape 0.5. In a view of 800 by 600 the ratio is 0.75, so the width limits and a
// texture 256 wide gives 0.32; at 800 by 300 the ratio is 0.375 and the height is used.
float C3DView::GetTextureScale() const
{
    const CBasePart* part = m_document.GetPart();
    const QSize texture = Get3DViewTextureSize(m_settings.drawing.textureIndex);
    const QWidget* shown = m_canvasHost != nullptr ? m_canvasHost : this;
    // At least 1, because both sizes serve as divisors.
    const int width = std::max(shown->width(), 1);
    const int height = std::max(shown->height(), 1);
    const double shape =
        part != nullptr && part->GetWidth() > 0.0 ? part->GetHeight() / part->GetWidth() : 1.0;
    if (static_cast<double>(height) / width < shape)
        return static_cast<float>(texture.height()) / static_cast<float>(height);
    return static_cast<float>(texture.width()) / static_cast<float>(width);
}

// Drops everything from the last computation, then starts a new one from a fresh snapshot. It uses
// m_canvas unchecked, so it must be reached through RequestTransfer, which tests for it.
void C3DView::TransferData()
{
    // Cleared before the snapshot, so that a later change marks the view again and is not lost.
    m_changed = false;
    m_hasMesh = false;
    m_emptyResult = false;
    m_refining = false;
    m_mesh.reset();
    m_toolPathLines = {};
    m_rapidLines = {};
    m_symbolVertices = 0;
    // Has to come before PrepareInput, which may set a notice of its own about memory.
    SetNotice({});
    m_canvas->ClearScene();
    const CBasePart* part = m_document.GetPart();
    m_noPart = m_document.IsPartUndefined() || part == nullptr;
    std::optional<C3DViewInput> prepared;
    if (!m_noPart && m_settings.quality != EQuality::Off) prepared = PrepareInput();
    if (prepared) {
        C3DViewInput& input = *prepared;
        input.stock = part->GetStock(EToleranceKind::Coarse);
        input.quality = static_cast<int>(m_settings.quality);
        const CMillMachineConfiguration& machine = *input.source.GetLibraries().machine;
        // The machine has its own length unit, while the stock is in the part's: a safe height of
        // 0.25 inch becomes 6.35 for a part in millimetres.
        input.safeHeight = CUnits::ConvertLength(machine.GetSafeZHeight(),
                                                 machine.GetDefaultLengthUnits(), part->GetUnits());
        input.symbolFrequency = m_settings.symbolFrequency;
        input.symbolSize = m_settings.symbolSize;
        input.textureScale = GetTextureScale();
        input.lineVertexLimit = m_lineVertexLimit;
        m_worker.Start(std::move(input));
        ++m_computations;
    } else {
        // Without a part, with the preview off or after a failed copy, a computation still running
        // would deliver results for a scene already cleared.
        m_worker.Cancel();
    }
    UpdateStatus();
    emit StateChanged();
}

std::optional<C3DViewInput> C3DView::PrepareInput()
{
    // The route of the tool-path job (toolpathroute.h), at the preview's coarse tolerance. A cut
    // too large to prepare is named by the computation; this is the copy of the document itself.
    try {
        // With only selected cuts wanted but none selected, the whole document is taken, so the
        // view does not go blank.
        const bool selectedOnly = !m_settings.useAllCuts && !m_document.GetSelectedCuts().empty();
        std::shared_ptr<const CDocumentSnapshot> snapshot = m_document.TakeSnapshot(selectedOnly);
        // The input and the tool-path source share one snapshot, so both describe the same state
        // of the document.
        return C3DViewInput(snapshot,
                            TakeToolPathSource(snapshot, EToleranceKind::Coarse,
                                               GetToolPatherLibraries(GetLibraryServices())));
    } catch (const std::bad_alloc&) {
        SetNotice(UiString(UI_STRING::kNoMemoryFor3DView));
        return std::nullopt;
    }
}

// Takes over whatever the worker has ready. The parts of a hand-over are optional and an absent
// one leaves the present data alone, so stock, lines and symbols can arrive separately. With
// nothing to take, the status is still refreshed, which brings the progress up to date.
void C3DView::TakeResults()
{
    if (std::optional<C3DViewWorker::CHandOver> handOver = m_worker.TryTake()) {
        if (handOver->noPart) {
            m_emptyResult = true;
            if (handOver->outOfMemory) SetNotice(UiString(UI_STRING::kNoMemoryFor3DView));
        } else if (handOver->mesh) {
            // A mesh without indices has nothing to draw and is reported as an empty result.
            m_hasMesh = !handOver->mesh->mesh.indices.empty();
            m_emptyResult = !m_hasMesh;
            m_refining = handOver->refining;
            // Start passes this shared pointer to the photo render. Because the mesh is const and
            // shared, resetting m_mesh in TransferData gives up only the view's own hold on it.
            m_mesh = std::make_shared<const C3DViewMesh>(*handOver->mesh);
        }
        if (handOver->toolPathSymbols || handOver->rapidSymbols)
            m_symbolVertices =
                handOver->toolPathSymbols.value_or(std::vector<C3DViewSymbolVertex>{}).size() +
                handOver->rapidSymbols.value_or(std::vector<C3DViewSymbolVertex>{}).size();
        // The upload must come before the moves below, which empty the line strips in the
        // hand-over.
        if (m_canvas != nullptr) m_canvas->Upload(*handOver);
        // Kept for the direction symbols, moved rather than copied: they may be large.
        if (handOver->toolPaths) m_toolPathLines = std::move(*handOver->toolPaths);
        if (handOver->rapids) m_rapidLines = std::move(*handOver->rapids);
        if (handOver->notice) SetNotice(Describe3DViewNotice(*handOver->notice, QLocale()));
    }
    UpdateStatus();
    // The end of a computation enables Start.
    emit StateChanged();
}

void C3DView::SetNotice(const QString& notice)
{
    // Setting the same text again sends no signal, so listeners hear only real changes.
    if (notice == m_notice) return;
    m_notice = notice;
    emit NoticeChanged(m_notice);
}

std::size_t C3DView::GetSymbolVertexCount() const
{
    return m_symbolVertices;
}

// Rebuilds both symbol sets from the lines kept by TakeResults. The hand-over holds symbols alone,
// so Upload leaves the mesh and the lines as they are. Both sets are filled because the canvas
// replaces them together.
void C3DView::RebuildDirectionSymbols()
{
    C3DViewWorker::CHandOver symbols;
    symbols.toolPathSymbols = Build3DViewDirectionSymbols(
        m_toolPathLines, m_settings.symbolFrequency, m_settings.symbolSize);
    symbols.rapidSymbols = Build3DViewDirectionSymbols(m_rapidLines, m_settings.symbolFrequency,
                                                       m_settings.symbolSize);
    m_symbolVertices = symbols.toolPathSymbols->size() + symbols.rapidSymbols->size();
    if (m_canvas != nullptr) m_canvas->Upload(symbols);
}

// The first condition that applies wins, from a missing OpenGL down to the progress. An empty text
// tells UpdateStatus to show the scene, which needs a mesh and no pending change; after an edit
// the progress therefore replaces the old picture.
QString C3DView::GetStatusText() const
{
    if (!m_failure.isEmpty()) return UiString(UI_STRING::kNoOpenGL).arg(m_failure);
    if (m_settings.quality == EQuality::Off) return UiString(UI_STRING::kPreviewIsOff);
    if (m_noPart || !HasPart()) return UiString(UI_STRING::kNoPartDefined);
    if (m_hasMesh && !m_changed) return {};
    if (m_emptyResult && !IsBusy()) return UiString(UI_STRING::kEmptyResult);
    // Until a pending change is transferred, the worker's figure belongs to outdated data, so 0 is
    // shown. The cap at 99 avoids claiming completion before the mesh has arrived.
    const int progress = m_changed ? 0 : std::clamp(m_worker.GetProgress(), 0, 99);
    return QStringLiteral("%1 %2%").arg(UiString(UI_STRING::kCalculationCompleted)).arg(progress);
}

// Waiting takes precedence over the mouse mode, and an unusable view over both.
void C3DView::UpdateCursor()
{
    if (m_canvas == nullptr) return;
    Qt::CursorShape shape = Qt::ForbiddenCursor;
    if (IsUsable()) {
        if (IsBusy())
            shape = Qt::WaitCursor;
        else if (m_mouseMode == EMouseMode::Pan)
            shape = Qt::OpenHandCursor;
        else if (m_mouseMode == EMouseMode::Zoom)
            shape = Qt::SizeVerCursor;
        else
            shape = Qt::CrossCursor;
    }
    m_canvas->setCursor(shape);
}

// Chooses between the two stacked pages, the canvas and the status label, and brings the cursor in
// line. Call it after changing anything GetStatusText depends on.
void C3DView::UpdateStatus()
{
    UpdateCursor();
    const QString text = GetStatusText();
    if (text.isEmpty() && m_canvas != nullptr) {
        setCurrentWidget(m_canvasHost);
        m_canvas->update();
        return;
    }
    // Errors and "PREVIEW IS OFF" are read on white; progress shows on the scene's background.
    QPalette palette = m_status->palette();
    const bool error = !m_failure.isEmpty();
    const bool white = error || m_settings.quality == EQuality::Off;
    palette.setColor(QPalette::Window, white ? QColor(Qt::white) : m_settings.drawing.background);
    palette.setColor(QPalette::WindowText, white ? Qt::black : Qt::white);
    m_status->setPalette(palette);
    QFont font = m_status->font();
    font.setPixelSize(error ? kErrorPixels : kStatusPixels);
    m_status->setFont(font);
    m_status->setText(text);
    setCurrentWidget(m_status);
}

void C3DView::ShowFailure(const QString& reason)
{
    // A reason stored here blocks further transfers, as RequestTransfer tests it when its queued
    // call runs. Both the probe and a failed renderer set-up end up here.
    m_failure = reason;
    m_changeTimer.stop();
    m_ticks = 0;
    UpdateStatus();
    emit StateChanged();
}

void C3DView::Drag(QPoint delta)
{
    if (!HasPart()) return;
    switch (m_mouseMode) {
    case EMouseMode::Rotate:
        m_transform.Rotate(delta.x(), delta.y());
        break;
    case EMouseMode::Zoom:
        m_transform.ZoomByDrag(delta.y());
        break;
    case EMouseMode::Pan: {
        const CBasePart* part = m_document.GetPart();
        if (m_canvas == nullptr) return;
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
    // Unlike a drag, the wheel is also ignored during a computation.
    if (delta == 0 || !HasPart() || IsBusy()) return;
    m_transform.ZoomByWheel(delta);
}

// ---- the OpenGL surface ---------------------------------------------------------------------

C3DViewCanvas::C3DViewCanvas(C3DView& view) : m_view(view)
{
    setObjectName(QStringLiteral("threeDViewCanvas"));
    // The format must be set before the native window exists, as the context is created from it.
    setFormat(GLFormat());
}

C3DViewCanvas::~C3DViewCanvas()
{
    // The context lives as long as the base class, past this object's members; it can be made
    // current when the native window has gone already (the container destroys that first).
    if (!m_ready) return;
    // OpenGL objects can be released only while their context is current.
    makeCurrent();
    m_renderer.Release();
    doneCurrent();
}

void C3DViewCanvas::initializeGL()
{
    if (const QString reason = m_renderer.Initialize(); !reason.isEmpty()) {
        // This runs while the canvas is being set up, so switching the view to its label is put
        // off to the event loop. The reason is captured by value because the local is gone by
        // then.
        QMetaObject::invokeMethod(
            &m_view, [view = &m_view, reason] { view->ShowFailure(reason); }, Qt::QueuedConnection);
        return;
    }
    m_ready = true;
    m_renderer.SetTextures(Make3DViewTextures());
    // Delivers what Upload stored before the context existed. Moving the pointer out leaves
    // m_pending empty, and the data is freed at the end of this block.
    if (m_pending) {
        const std::unique_ptr<C3DViewWorker::CHandOver> pending = std::move(m_pending);
        m_renderer.SetMesh(pending->mesh.value_or(C3DViewMesh{}));
        m_renderer.SetLines(pending->toolPaths.value_or(C3DViewLineStrips{}),
                            pending->rapids.value_or(C3DViewLineStrips{}));
        m_renderer.SetSymbols(pending->toolPathSymbols.value_or(std::vector<C3DViewSymbolVertex>{}),
                              pending->rapidSymbols.value_or(std::vector<C3DViewSymbolVertex>{}));
    }
}

void C3DViewCanvas::Upload(const C3DViewWorker::CHandOver& handOver)
{
    // Results can arrive before the first paint has set up OpenGL.
    if (!m_ready) {
        // Kept for initializeGL; a later hand-over replaces the mesh but keeps earlier lines.
        if (!m_pending) m_pending = std::make_unique<C3DViewWorker::CHandOver>();
        if (handOver.mesh) m_pending->mesh = handOver.mesh;
        if (handOver.toolPaths) m_pending->toolPaths = handOver.toolPaths;
        if (handOver.rapids) m_pending->rapids = handOver.rapids;
        if (handOver.toolPathSymbols) m_pending->toolPathSymbols = handOver.toolPathSymbols;
        if (handOver.rapidSymbols) m_pending->rapidSymbols = handOver.rapidSymbols;
        return;
    }
    makeCurrent();
    if (handOver.mesh) m_renderer.SetMesh(*handOver.mesh);
    // SetLines takes both kinds together, so a hand-over with just one passes an empty set for the
    // other. The same holds for the symbols below.
    if (handOver.toolPaths || handOver.rapids)
        m_renderer.SetLines(handOver.toolPaths.value_or(C3DViewLineStrips{}),
                            handOver.rapids.value_or(C3DViewLineStrips{}));
    if (handOver.toolPathSymbols || handOver.rapidSymbols)
        m_renderer.SetSymbols(handOver.toolPathSymbols.value_or(std::vector<C3DViewSymbolVertex>{}),
                              handOver.rapidSymbols.value_or(std::vector<C3DViewSymbolVertex>{}));
    doneCurrent();
    update();
}

void C3DViewCanvas::ClearMesh()
{
    // A stored mesh must go as well, or initializeGL would still show it. Lines and symbols stay.
    if (m_pending) m_pending->mesh.reset();
    if (!m_ready) return;
    makeCurrent();
    m_renderer.SetMesh(C3DViewMesh{});
    doneCurrent();
    update();
}

// Also forgets results not yet uploaded, since they belong to the data being replaced. The repaint
// is left to the caller.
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
    // Widget sizes are in logical pixels but the renderer draws in device pixels: 800 by 600 at a
    // ratio of 1.5 becomes 1200 by 900.
    const qreal ratio = devicePixelRatio();
    const int width = static_cast<int>(this->width() * ratio);
    const int height = static_cast<int>(this->height() * ratio);
    // Works on copies, so the fit scale and the refining flag of this frame do not reach the
    // view's stored transform and settings. Computing the fit on each paint makes it follow a
    // resize.
    C3DViewTransform transform = m_view.GetTransform();
    if (const CBasePart* part = m_view.m_document.GetPart())
        transform.fitScale = Get3DViewFitScale(part->GetWidth(), part->GetHeight(), width, height);
    C3DViewRenderer::CSettings settings = m_view.GetSettings().drawing;
    settings.refining = m_view.m_refining;
    m_renderer.Draw(width, height, transform, settings);
}

void C3DViewCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        m_lastPoint = event->position().toPoint();
    }
    QOpenGLWindow::mousePressEvent(event);
}

void C3DViewCanvas::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    // The drag must have begun with a press on this canvas, and the button must still be down in
    // case its release went elsewhere.
    if (m_dragging && (event->buttons() & Qt::LeftButton) && point != m_lastPoint) {
        m_view.Drag(point - m_lastPoint);
        // Drag expects the movement since the last event, not since the press: x positions 10, 14
        // and 20 give 4 and then 6.
        m_lastPoint = point;
        update();
    }
    QOpenGLWindow::mouseMoveEvent(event);
}

void C3DViewCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_dragging) {
        m_dragging = false;
        update();
    }
    QOpenGLWindow::mouseReleaseEvent(event);
}

void C3DViewCanvas::wheelEvent(QWheelEvent* event)
{
    m_view.Wheel(event->angleDelta().y());
    update();
    // Accepting the event keeps it from being passed on, for instance to a scrolling parent.
    event->accept();
}
