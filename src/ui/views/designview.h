// CDesignView: the "Design" tab, the 2D view of the part. It shows the part, its grid, its axes and
// its cuts at a scale that fits the part into the view with a 10-pixel margin, lets the user zoom,
// pan and turn the display by quarter turns, and converts positions between the three coordinate
// systems:
// - client: the viewport's pixels, x to the right, y down, integers;
// - model: the part's length unit, y up, the part's centre at (0, 0), where cuts are stored;
// - origin: model coordinates relative to the origin the user chose for the part (the document's
//   origin transforms); the status bar, the grid and snapping use them.
//
// Drawing: one cached picture of the client size holds the background (fill, tracing picture,
// grid, axes, part outline) and the cuts; it is rendered only when something it shows changed (a
// document hint, a size change, a zoom, a pan, a turn, a grid change). A paint copies the damaged
// rectangle of it to the window, so repaints without changes never draw a cut. A hidden view
// renders once when it is shown again. The picture holds the screen's device pixels (client size
// times the device pixel ratio), so a high-density screen shows it sharp; lines are drawn without
// anti-aliasing, one screen pixel (the ratio in device pixels) wide. Grid lines stand on the
// multiples of a round step of units (1, 2, 5, 10 ...), the smallest that keeps them 8 pixels
// apart, so a dense grid thins out instead of painting the view grey; tick lines show between whole
// units only.
//
// Fitting: a new or opened document starts fitted, unzoomed, centred and unturned
// (OnInitialUpdate); document changes keep the user's zoom, pan and display rotation. A size
// change and a turn of the display fit the part again, keeping the zoom and the pan.
//
// Mouse: with the Select tool a click selects the cut under the pointer, Shift adds, Ctrl
// toggles, and a drag past the desktop's drag distance (ui/base/draggate.h) selects with a rubber
// band (designselection.h holds the rules); Esc or a click on empty space without Shift or Ctrl
// empties the selection. The Zoom tool zooms one step per vertical move of a drag (up in, down
// out); the Pan tool moves the picture with the pointer. The view has no context menu and no
// double-click: the second press of a double-click does nothing, so a double-click selects as one
// click does (editing a cut takes the Edit command).
//
// Editors: at most one editor (ui/editors/editors.h) lies over the view while a drawing or
// editing tool is active. The view passes it every mouse event, key and command first (but the
// second press of a double-click, which no editor takes either: a double-click is one click to
// each, and the release that follows finds no press), draws its
// overlay over the cached picture in each paint (so a drag repaints only what the editor
// invalidates), refreshes it after document changes, and closes it when the selection changes,
// the part goes or another tool starts. The editors know the view only as their host
// (ui/editors/editorhost.h), which it implements. The ribbon shows the categories of the top set of
// the view's context-tab stack: the main set, with one set per open editor above it. An editor's
// gesture may change what its commands offer without changing the document (a point picked, a
// handle chosen): after the editor has taken a release, a right press or a key, the ribbon's
// command states are asked again. The overlay is drawn with the painter clipped to the damaged
// region, in client coordinates, which an editor may read to draw only what lies in it.
//
// Tracing picture: a picture the user loads (Trace Image category) shows under the grid, centred
// on the view's centre of the drawing area, moved by its offsets in screen pixels, magnified
// by its magnification times the zoom factor (not by the part's scale: at zoom 1 and 100 % one
// picture pixel is one screen pixel) and turned with the display. It is kept for the life of the
// view, across documents, and never saved with the part.
//
// Limits: the zoom factor stays at or above 0.05 and at or below the factor at which the whole
// drawing area would reach 2^24 pixels on a side, so every pixel position fits an int with room to
// spare.
#pragma once

#include "cuts/cutcontainer.h"
#include "document/documentobserver.h"
#include "ui/base/commandids.h"
#include "ui/base/draggate.h"
#include "ui/base/gridoptions.h"
#include "ui/editors/editorhost.h"
#include "ui/editors/editorregistry.h"
#include "ui/editors/originanchor.h"
#include "ui/editors/textdialogvalues.h"
#include "ui/views/backgroundtraceimage.h"
#include "ui/views/contexttabstack.h"
#include "ui/views/designprinter.h"
#include "ui/views/rulerview.h"
#include "ui/views/testingthread.h"

#include <QImage>
#include <QPointer>
#include <QSize>
#include <QTransform>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <unordered_set>
#include <vector>

class CBaseCut;
class CDesignViewFrame;
class CRibbonBarValues;
class CEditors;
class CRibbonBar;
struct CCommandUi;
class CDAxisAlignedRect;
class CMatrix3DSlow;
class CMirvexDoc;
class CQtCanvas;
class QMouseEvent;
class QPainter;
class QPrinter;

class CDesignView final : public CRulerView, public CDocumentObserver, public CEditorHost
{
    Q_OBJECT

  public:
    // The total drawing area never reaches this many pixels on a side.
    static constexpr int kMaxTotalPixels = 1 << 24;

    // The tracing picture's commands.
    static constexpr int kTraceImageCommands[] = {RIBBON_COMMAND::kTraceLoad,
                                                  RIBBON_COMMAND::kTraceMagnifyEdit,
                                                  RIBBON_COMMAND::kTraceMagnifySlider,
                                                  RIBBON_COMMAND::kTraceX,
                                                  RIBBON_COMMAND::kTraceY,
                                                  RIBBON_COMMAND::kTraceRotation,
                                                  RIBBON_COMMAND::kTraceTransparencyEdit,
                                                  RIBBON_COMMAND::kTraceTransparencySlider,
                                                  RIBBON_COMMAND::kTraceUse};
    // The quick-help pages of the select, zoom and pan tools (string numbers).
    static constexpr int kSelectHelp = 380;
    static constexpr int kZoomHelp = 388;
    static constexpr int kPanHelp = 372;

    // document must outlive the view.
    explicit CDesignView(CMirvexDoc& document, QWidget* parent = nullptr);
    CDesignView(const CDesignView&) = delete;
    CDesignView& operator=(const CDesignView&) = delete;
    ~CDesignView() override;

    // --- conversions (CRulerView) -------------------------------------------------------------
    [[nodiscard]] const CMirvexDoc& GetDocument() const override { return m_document; }
    [[nodiscard]] CMirvexDoc& GetDoc() const override { return m_document; }
    [[nodiscard]] const CGridOptions& GetGridOptions() const override { return m_grid; }
    // Client to model; toOrigin gives origin coordinates instead ((0, 0) without a part).
    [[nodiscard]] CDPoint2D ScreenToModel(QPoint client, bool toOrigin) const override;
    // Model (or, with fromOrigin, origin) to client, rounded half away from zero.
    [[nodiscard]] QPoint ModelToScreen(const CDPoint2D& point, bool fromOrigin) const override;
    [[nodiscard]] const CMatrix3DSlow& GetModelToClient() const { return *m_modelToClient; }
    // The model rectangle seen through a client rectangle, a little larger than it.
    [[nodiscard]] CDAxisAlignedRect GetDisplayBounds(const QRect& client) const;

    // --- scale, zoom, pan, rotation -----------------------------------------------------------
    // The pixels per model unit that fit the part into a client area of that size with a
    // 10-pixel margin (0 without a part).
    [[nodiscard]] double ComputeBaseScale(int clientWidth, int clientHeight) const;
    // The total drawing area at the current zoom; also stores half of it, the client position
    // of the model origin before panning.
    QSize ComputeTotalSize(int clientWidth, int clientHeight);
    void UpdateTransforms();
    // One zoom step about the centre of the client area.
    void Zoom(bool zoomIn) override;
    // Moves the picture by the given pixels.
    void Pan(int dx, int dy) override;
    // Turns the display and fits the part into the view again, as a size change does (the zoom
    // factor and the pan stay); the transforms and rulers follow.
    void SetDisplayRotation(EDisplayRotation rotation);
    [[nodiscard]] double GetBaseScale() const { return m_baseScale; }
    [[nodiscard]] double GetZoomFactor() const { return m_zoomFactor; }
    [[nodiscard]] QPoint GetPanOffset() const { return m_panOffset; }
    // The largest zoom factor the total-size limit allows at the current base scale.
    [[nodiscard]] double GetMaxZoomFactor() const;
    // Shows the client point in origin coordinates in the frame's position pane.
    void ShowCursorPosition(QPoint client) override;
    // Shows text (an editor's own reading, such as an angle) in the frame's position pane.
    void ShowPositionText(const QString& text) override;

    // --- grid ---------------------------------------------------------------------------------
    [[nodiscard]] CGridOptions& GetGrid() { return m_grid; }
    // Takes the settings of options (the transforms stay shared) and redraws.
    void SetGridSettings(const CGridOptions& options);

    // --- rendering ----------------------------------------------------------------------------
    // Clears the cached picture and draws the fill, the grid, the axes and the part outline.
    void RenderBackground();
    // Draws every top-level cut (cut empty) or that one cut over the cached picture. Memory
    // running out while a cut is drawn ends the drawing there, and the user is told
    // (TellDrawingOutOfMemory): the picture shows what was drawn, the document is untouched.
    void RenderCuts(const CSharedPointerWContainer& cut = {});
    // A full render: background, then all cuts; memory running out is told as RenderCuts
    // tells it.
    void Render();
    // Null while there is no usable scale; in device pixels (see GetPictureRatio).
    [[nodiscard]] const QImage& GetCachedPicture() const { return m_cachedPicture; }
    // The device pixels per client pixel of the cached picture.
    [[nodiscard]] double GetPictureRatio() const { return m_pictureRatio; }
    [[nodiscard]] bool IsRenderPending() const { return m_renderPending; }
    // The drawing calls the cuts made in the last render of cuts (all of them or one): what a
    // paint cost, which a pattern of millions of holes must hold to what the screen shows.
    [[nodiscard]] std::size_t GetCutDrawingCalls() const { return m_cutDrawingCalls; }

    // --- document -----------------------------------------------------------------------------
    // While one lives, the renders the document's updates and size changes ask for wait: the
    // picture is drawn once, by OnInitialUpdate, by the next paint (a message shown meanwhile) or
    // when the last hold ends. A document being opened is thus not drawn first at the old zoom.
    class CRenderHold
    {
      public:
        explicit CRenderHold(CDesignView& view);
        CRenderHold(const CRenderHold&) = delete;
        CRenderHold& operator=(const CRenderHold&) = delete;
        ~CRenderHold();

      private:
        CDesignView& m_view;
    };
    // A new or opened document: display rotation normal, zoom 1, no pan, the select tool, the
    // main ribbon categories, fitted and rendered.
    void OnInitialUpdate();
    void OnDocumentUpdate(EViewHint hint, const CCutArray* cuts) override;
    // A render that waited for the view to show; true when it drew.
    bool OnIdle();

    // --- tools and commands -----------------------------------------------------------------
    [[nodiscard]] int GetCurrentTool() const { return m_currentTool; }
    // Routes a command: the open editor first, then the view's own commands. True when handled.
    bool OnCmdMsg(int id);
    // The state of a command: the open editor first, then the view's own rules. True when one
    // of them answered.
    bool OnCmdUi(CCommandUi& ui);
    // Whether the open editor is in the middle of a command, whose states it gives only once
    // the command has returned.
    [[nodiscard]] bool IsEditorRunningCommand() const;
    // Select, Select All in Layer, Select All.
    void OnSelectCommand(int id);
    // The drawing and editing tools, Zoom, Pan and ReCenter.
    void OnTool(int id);
    // A shape of the Shapes gallery (0 to 10): a new editor for it, always.
    void OnShapes(int item);
    void OnRotateDisplay(int id);
    void OnOffsetCut();
    // Opens the tab editor over the view on the one selected cut.
    void OnConfigureTabs();
    // Connect, Convert, Split.
    void OnLineCommand(int id);
    // Flip Line and the mirrors: the flip tool on the selection.
    void OnFlipMirror(int id);
    // The view is shown (activate) or another view is; the ribbon follows the view's stack.
    void OnActivateView(bool activate);
    // The user chose a ribbon category: the top set remembers it.
    void OnChangeRibbonCategory(int dataId);

    // --- printing (designprinter.h) ---------------------------------------------------------
    // Print asks whether to print at actual size or fitted to one page, then shows the print
    // dialog and prints; Quick Print prints without the print dialog; Print Preview shows the
    // pages in a preview window after the same question; Print Setup chooses the page. All but
    // Print Setup need a part. A printer that cannot be started is reported.
    void OnFilePrint(bool direct);
    void OnFilePrintPreview();
    void OnFilePrintSetup();
    // The printer the view prints on, kept with its settings between prints.
    [[nodiscard]] QPrinter& GetPrinter();

    // --- tracing picture (backgroundtraceimage.h) ---------------------------------------------
    [[nodiscard]] CBackgroundTraceImage& GetTraceImage() { return m_traceImage; }
    [[nodiscard]] const CBackgroundTraceImage& GetTraceImage() const { return m_traceImage; }
    // Load, the Use Tracing switch and the placement controls of the "Trace Image" category.
    // The controls' values are read from and shown in the main window's ribbon; a change renders
    // the view again. Nothing happens without a part or outside a main window.
    void OnTraceImageCommand(int id);

    // --- geometry self-test (testingthread.h) -------------------------------------------------
    // Starts the oriented-rectangle self-test on a worker of its own; each run is independent.
    // Its pictures show over the design until the next render; the view stops and joins every
    // run when it goes.
    void OnRunTest(CTestingThread::COptions options);
    // The last picture a self-test showed (null after a render).
    [[nodiscard]] const QImage& GetTestPicture() const { return m_testPicture; }
    [[nodiscard]] const std::vector<std::unique_ptr<CTestingThread>>& GetSelfTests() const
    {
        return m_selfTests;
    }

    // --- editor hosting (CEditorHost) ---------------------------------------------------------
    [[nodiscard]] QWidget& GetWidget() override { return *this; }
    [[nodiscard]] QWidget& GetViewport() override { return *viewport(); }
    [[nodiscard]] const CDocumentObserver* GetDocumentObserver() const override { return this; }
    // The rulers' turn and trackers (CRulerView), offered to the editors.
    [[nodiscard]] EDisplayRotation GetDisplayRotation() const override { return m_displayRotation; }
    void UpdateRulerTrackers(QPoint client) override { CRulerView::UpdateRulerTrackers(client); }
    // The open top-level editor (null: none, or it is closing).
    [[nodiscard]] CEditors* GetActiveEditor() const;
    // The editor that gets the mouse: the innermost child of the active editor.
    [[nodiscard]] CEditors* GetMouseEditor() const;
    // Ends the open editor, keeping what it recorded (also when the window closes: the save
    // question has already covered its work, and being asked whether the window may close leaves
    // the editor open, so a refused close loses nothing).
    void CloseEditor();
    // An editor's last step: the select tool, its help page, select mode on.
    void OnEditorClosed() override;
    // Called by a top-level editor's constructor.
    void AttachEditor(CEditors* editor) override;
    [[nodiscard]] CEditorRegistry& GetEditorRegistry() override { return m_editors; }
    int PushContextTabs(std::span<const int> tabIds, int activeCategory) override;
    void RemoveContextTabs(int key) override;
    void ShowContextCategory(int key, int category) override;
    // Whether the main set shows a category beside the default ones (the selected cut's
    // ToolPath): the main window asks while no editor is open.
    void SetMainCategoryShown(int category, bool shown);
    // Shows the stack's top set on the frame's ribbon (nothing without one), or on ribbon (the
    // main set when the stack is empty).
    void ApplyContextTabs();
    void ApplyContextTabs(CRibbonBar& ribbon);
    void ResetContextTabs(bool apply);
    [[nodiscard]] const CContextTabStack& GetContextTabStack() const { return m_contextTabs; }
    // The window that holds the view (null: none); it must outlive the view or be replaced.
    void SetFrame(CDesignViewFrame* frame) { m_frame = frame; }
    // The frame's ribbon (null without a frame).
    [[nodiscard]] CRibbonBar* GetRibbon() const;
    // The frame's ribbon's fields as the editors read and write them (null without a ribbon).
    [[nodiscard]] CRibbonValues* GetRibbonValues() override;
    // While held, the editors' states write nothing into the ribbon's fields (the window asks the
    // states again as the user types, for the buttons that follow the typing).
    void HoldRibbonFields(bool held);
    [[nodiscard]] int GetShownCategory() const override;
    // The frame's settings (null without a frame).
    [[nodiscard]] const QSettings* GetSettings() const override;
    // Asks the main window for a quick-help page (a string number).
    void RequestHelpTopic(int stringId) override;
    [[nodiscard]] int GetHelpTopic() const { return m_helpTopic; }
    // Shows an editor's cursor (a cursor resource number) over the client area.
    void ShowEditorCursor(int cursorId) override;
    // The mouse press ended without a release (another window took the mouse).
    void OnCaptureChanged();
    // Passes a mouse event to the editor (handle): memory running out while the editor handles it
    // (a drag's live step, its start or its end) drops the editor's drag, so that what it changed
    // live is put back and the drawing is as it was, and the user is told once the event has
    // returned (TellDragOutOfMemory).
    void PassToEditor(CEditors& editor, const std::function<void()>& handle);
    // The anchor the shape editors' numeric-entry dialogs show a position by: one choice for
    // every dialog of every kind while the program runs (not remembered between runs).
    [[nodiscard]] EOriginAnchor GetOriginAnchor() const override { return m_originAnchor; }
    void SetOriginAnchor(EOriginAnchor anchor) override { m_originAnchor = anchor; }
    // What the text options dialog keeps between its openings while the program runs.
    [[nodiscard]] CTextDialogValues& GetTextDialogValues() override { return m_textDialogValues; }

    // --- selection state (client pixels) ------------------------------------------------------
    [[nodiscard]] bool IsRubberBanding() const { return m_rubberBand && !m_pressEnded; }

  signals:
    // An editor or the select tool wants this quick-help page (a string number) shown.
    void HelpTopicRequested(int stringId);
    // The current tool, the open editor or an editor's gesture changed: the ribbon's command
    // states may have too.
    void CommandStatesChanged();
    // A self-test showed a picture, or one of them ended.
    void TestPictureShown();
    void SelfTestFinished();

  protected:
    // Paints the view (PaintView); memory running out is told as RenderCuts tells it.
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Neither the view nor an editor has a double-click: the second press is swallowed, so that
    // a double-click is one click.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool viewportEvent(QEvent* event) override;

  private:
    // The select state: select mode on, the Select tool.
    void EnterSelectState();
    void SetCurrentTool(int id);
    // The view's own command rules (OnCmdUi without the editor).
    bool OnUpdateViewCommand(CCommandUi& ui) const;
    [[nodiscard]] bool CanOffsetCut() const;
    // One selected cut, defined and not filled, that is not a group.
    [[nodiscard]] bool CanConfigureTabs() const;
    [[nodiscard]] bool CanLineCommand(int id) const;
    // A selection in select mode whose every cut may be mirrored.
    [[nodiscard]] bool CanFlipMirror() const;
    [[nodiscard]] bool OnUpdateTraceImageCommand(CCommandUi& ui) const;
    [[nodiscard]] bool OnUpdatePrintCommand(CCommandUi& ui) const;
    // The print options question; none when the user cancels.
    [[nodiscard]] std::optional<EPrintScale> AskPrintScale();
    // Loads a picture the user picks; a picture that cannot be read is reported.
    void OnLoadTraceImage(CRibbonBar& ribbon);
    // Shows the tracing picture's settings in the ribbon's controls.
    void FillTraceImageControls(CRibbonBar& ribbon) const;
    // Draws the tracing picture under the grid: from a layer of the cached picture's size that is
    // scaled again only when the picture, its placement or the view's scale, pan or turn changed.
    void DrawTraceImage(QPainter& painter);
    [[nodiscard]] QTransform TraceImageTransform() const;
    // A press or a key that acts on the document (press: the mouse's, null for a key): a box of
    // the window holding typed text gives it first (CCommandGate), the editor having noted what
    // a left press falls on as the screen shows it before the value moves it.
    void ApplyTypedTextBeforePress(const QMouseEvent* press);
    // The select tool's press, move and release.
    void OnSelectPress(QPoint point, Qt::KeyboardModifiers modifiers);
    void OnSelectMove(QPoint point);
    void OnSelectRelease(QPoint point, Qt::KeyboardModifiers modifiers);
    // Repaints the rubber band's frame where it was and where it is.
    void UpdateRubberBand(const QRect& previous);
    // Over the copied picture: the rubber band, then the open editor's drawing.
    void DrawOverlay(QPainter& painter);

    [[nodiscard]] bool HasPart() const;
    // The client size the view draws into, at least 1 by 1.
    [[nodiscard]] QSize ClientSize() const;
    // Fits the scale to the client size and recreates the cached picture; false when the size
    // gives no usable scale (the picture is then dropped).
    bool FitToClient();
    // Renders now, or leaves the render pending while a CRenderHold lives.
    void RenderOrHold();
    // A render a hold or the document's update left waiting, drawn now on a visible view with a
    // part.
    void RenderIfPending();
    // The body of paintEvent.
    void PaintView(QPainter& painter, const QPaintEvent& event);
    // A drawing ran out of memory: the user is told once the event under way has returned
    // (a message's loop must not run inside a paint), once for the repaints under way.
    void TellDrawingOutOfMemory();
    // A drag ran out of memory: its drop is made sure of and the user is told once the event
    // under way has returned, once for the events under way.
    void TellDragOutOfMemory(CEditors& editor);
    // Re-renders the rulers and the cached picture and repaints.
    void Refresh();
    // The client size the cached picture was made for.
    [[nodiscard]] QSize PictureClientSize() const;
    // Model coordinates to the cached picture's device pixels.
    [[nodiscard]] CMatrix3DSlow ModelToPicture() const;
    // Draws the grid's lines straight into the cached picture.
    void DrawGrid(const CMatrix3DSlow& originToPicture);
    // One grid line between two device pixels of the same row or column.
    void DrawGridLine(QPoint from, QPoint to, QRgb colour, bool dotted);
    void DrawCut(CQtCanvas& canvas, const CSharedPointerWContainer& cut,
                 const CMatrix3DSlow& modelToPicture, const CDAxisAlignedRect& visible,
                 const std::unordered_set<const CBaseCut*>& selected) const;

    CMirvexDoc& m_document;
    CDesignViewFrame* m_frame = nullptr;
    // The values of the frame's ribbon, made when an editor first asks for them.
    std::unique_ptr<CRibbonBarValues> m_ribbonValues;
    CGridOptions m_grid;
    CBackgroundTraceImage m_traceImage;
    // The tracing picture as placed on the cached picture, and what it was placed for.
    QImage m_traceLayer;
    QTransform m_traceLayerTransform;
    unsigned m_traceLayerGeneration = 0;
    QImage m_cachedPicture;
    double m_pictureRatio = 1.0;
    bool m_renderPending = false;
    // Set from a drawing that ran out of memory until the user has been told, so that the
    // repaints under way tell it once.
    bool m_outOfMemoryToTell = false;
    // The same for a drag that ran out of memory.
    bool m_dragOutOfMemoryToTell = false;
    // The CRenderHold objects alive.
    int m_renderHolds = 0;
    // True while a document update is handled: a resize it causes (the rulers shown) fits the
    // picture but leaves the render to the update, so that the picture is drawn once.
    bool m_inDocumentUpdate = false;
    double m_baseScale = 1.0;
    double m_zoomFactor = 1.0;
    QSize m_halfTotalSize{0, 0};
    QPoint m_panOffset{0, 0};
    QSize m_fittedSize;
    std::shared_ptr<CMatrix3DSlow> m_clientToModel;
    std::shared_ptr<CMatrix3DSlow> m_modelToClient;

    int m_currentTool = RIBBON_COMMAND::kSelect;
    // The last point of a Zoom or Pan drag.
    QPoint m_pressPoint;
    // Whether a press of the Select tool has become a rubber band.
    CDragGate m_selectDrag;
    bool m_rubberBand = false;
    QRect m_rubberRect;
    bool m_pressEnded = true;
    QPointer<CEditors> m_editor;
    CEditorRegistry m_editors;
    CContextTabStack m_contextTabs;
    int m_helpTopic = 0;
    EOriginAnchor m_originAnchor = EOriginAnchor::Centre;
    CTextDialogValues m_textDialogValues;
    std::unique_ptr<QPrinter> m_printer;
    QImage m_testPicture;
    std::size_t m_cutDrawingCalls = 0;
    // Last: the runs report to the members above until they are joined.
    std::vector<std::unique_ptr<CTestingThread>> m_selfTests;
};
