// CDesignView: the "Design" tab, the 2D view of the part. It shows the part, its grid, its axes and
// its cuts at a scale that fits the part into the view with a 10-pixel margin, lets the user zoom,
// pan and turn the display by quarter turns, and converts positions between the three coordinate
// systems:
// - client: the viewport's pixels, x to the right, y down, integers;
// - model: the part's length unit, y up, the part's centre at (0, 0), where cuts are stored;
// - origin: model coordinates relative to the origin the user chose for the part (the document's
//   origin transforms); the status bar, the grid and snapping use them.
//
// Drawing: one cached picture of the client size holds the background (fill, grid, axes, part
// outline) and the cuts; it is rendered only when something it shows changed (a document hint,
// a size change, a zoom, a pan, a turn, a grid change). A paint copies the damaged rectangle of it
// to the window, so repaints without changes never draw a cut. A hidden view renders once when it
// is shown again. The picture holds the screen's device pixels (client size times the device
// pixel ratio), so a high-density screen shows it sharp; lines are drawn without anti-aliasing,
// one screen pixel (the ratio in device pixels) wide. Grid lines stand on the multiples of a round
// step of units (1, 2, 5, 10 ...), the smallest that keeps them 8 pixels apart, so a dense grid
// thins out instead of painting the view grey; tick lines show between whole units only.
//
// Fitting: a new or opened document starts fitted, unzoomed, centred and unturned
// (OnInitialUpdate); document changes keep the user's zoom, pan and display rotation.
//
// Limits: the zoom factor stays at or above 0.05 and at or below the factor at which the whole
// drawing area would reach 2^24 pixels on a side, so every pixel position fits an int with room to
// spare.
#pragma once

#include "cuts/cutcontainer.h"
#include "document/documentobserver.h"
#include "ui/views/gridoptions.h"
#include "ui/views/rulerview.h"

#include <QImage>
#include <QSize>

#include <memory>
#include <unordered_set>

class CBaseCut;
class CDAxisAlignedRect;
class CMatrix3DSlow;
class CMirvexDoc;
class CQtCanvas;

class CDesignView final : public CRulerView, public CDocumentObserver
{
    Q_OBJECT

  public:
    // The total drawing area never reaches this many pixels on a side.
    static constexpr int kMaxTotalPixels = 1 << 24;

    // document must outlive the view.
    explicit CDesignView(CMirvexDoc& document, QWidget* parent = nullptr);
    CDesignView(const CDesignView&) = delete;
    CDesignView& operator=(const CDesignView&) = delete;
    ~CDesignView() override;

    // --- conversions (CRulerView) -------------------------------------------------------------
    [[nodiscard]] const CMirvexDoc& GetDocument() const override { return m_document; }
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
    void Zoom(bool zoomIn);
    // Moves the picture by the given pixels.
    void Pan(int dx, int dy);
    // Turns the display; the transforms and rulers follow, the model origin stays where the last
    // size or zoom put it.
    void SetDisplayRotation(EDisplayRotation rotation);
    [[nodiscard]] double GetBaseScale() const { return m_baseScale; }
    [[nodiscard]] double GetZoomFactor() const { return m_zoomFactor; }
    [[nodiscard]] QPoint GetPanOffset() const { return m_panOffset; }
    // The largest zoom factor the total-size limit allows at the current base scale.
    [[nodiscard]] double GetMaxZoomFactor() const;
    // Shows the client point in origin coordinates in the main window's position pane.
    void ShowCursorPosition(QPoint client);

    // --- grid ---------------------------------------------------------------------------------
    [[nodiscard]] CGridOptions& GetGrid() { return m_grid; }
    // Takes the settings of options (the transforms stay shared) and redraws.
    void SetGridSettings(const CGridOptions& options);

    // --- rendering ----------------------------------------------------------------------------
    // Clears the cached picture and draws the fill, the grid, the axes and the part outline.
    void RenderBackground();
    // Draws every top-level cut (cut empty) or that one cut over the cached picture.
    void RenderCuts(const CSharedPointerWContainer& cut = {});
    // A full render: background, then all cuts.
    void Render();
    // Null while there is no usable scale; in device pixels (see GetPictureRatio).
    [[nodiscard]] const QImage& GetCachedPicture() const { return m_cachedPicture; }
    // The device pixels per client pixel of the cached picture.
    [[nodiscard]] double GetPictureRatio() const { return m_pictureRatio; }
    [[nodiscard]] bool IsRenderPending() const { return m_renderPending; }

    // --- document -----------------------------------------------------------------------------
    // A new or opened document: display rotation normal, zoom 1, no pan, fitted and rendered.
    void OnInitialUpdate();
    void OnDocumentUpdate(EViewHint hint, const CCutArray* cuts) override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    [[nodiscard]] bool HasPart() const;
    // The client size the view draws into, at least 1 by 1.
    [[nodiscard]] QSize ClientSize() const;
    // Fits the scale to the client size and recreates the cached picture; false when the size
    // gives no usable scale (the picture is then dropped).
    bool FitToClient();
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
    CGridOptions m_grid;
    QImage m_cachedPicture;
    double m_pictureRatio = 1.0;
    bool m_renderPending = false;
    double m_baseScale = 1.0;
    double m_zoomFactor = 1.0;
    QSize m_halfTotalSize{0, 0};
    QPoint m_panOffset{0, 0};
    QSize m_fittedSize;
    std::shared_ptr<CMatrix3DSlow> m_clientToModel;
    std::shared_ptr<CMatrix3DSlow> m_modelToClient;
};
