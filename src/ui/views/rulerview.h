// CRulerView: the base of the design view. It keeps two rulers outside the view's client area (the
// viewport): a horizontal one along the top and a vertical one along the left, each 18 pixels
// thick with a 2-pixel shadow, labelled in whole units of the part's origin coordinates, with
// minor ticks from the grid's tick count and a blue tracker line that follows the mouse. The
// rulers turn light pink while the display is turned.
//
// Contract:
// - Client coordinates are the viewport's pixels. Bar positions relate to them as
//   bar position = client position + 2 (the bar starts 2 pixels before the client area).
// - The derived view supplies the conversions and the grid options; the rulers read the view
//   only when they are recalculated, never while the mouse moves (then only the tracker moves,
//   redrawing a strip a few pixels wide).
// - Ruler labels use DejaVu Sans of 12 pixels, so that their layout is the same wherever the
//   program runs. They stand on the multiples of a round step of units (1, 2, 5, 10 ...), the
//   smallest at which the widest label fits between its neighbours, so 0 is always among them.
// - A bar's picture holds the screen's device pixels (the bar's size times the device pixel
//   ratio), so labels are sharp on a high-density screen.
#pragma once

#include "geometry/point2d.h"
#include "ui/base/displayrotation.h"

#include <QAbstractScrollArea>
#include <QImage>

#include <vector>

class CGridOptions;
class CMirvexDoc;
class QFontMetrics;

class CRulerView : public QAbstractScrollArea
{
    Q_OBJECT

  public:
    static constexpr int kRulerThickness = 18;
    // The ruler and its shadow: where the client area starts.
    static constexpr int kRulerSpace = kRulerThickness + 2;

    // A label of a ruler as the last recalculation placed it: its value, its centre along the
    // bar (its value's position), and where its text was drawn along the bar (from, to; both 0
    // when it was not drawn). A text is drawn whole or not at all: near an end of the ruler it
    // moves inwards to fit, and a label whose position lies beyond the end is not drawn, so the
    // ruler never shows a cut number ("2" of "-2").
    struct CLabel
    {
        int value = 0;
        int centre = 0;
        int textFrom = 0;
        int textTo = 0;
        friend bool operator==(const CLabel&, const CLabel&) = default;
    };
    // A minor tick: its position along the bar (before truncation) and whether it is the long
    // middle one.
    struct CTick
    {
        double position = 0.0;
        bool half = false;
    };

    class CRulerBar final : public QWidget
    {
      public:
        CRulerBar(bool horizontal, CRulerView& view);

        // Has the ruler's picture drawn anew from the view's conversions (nothing without a part
        // or when the bar is shorter or thinner than 10 pixels) before it is next painted or
        // read: a view that changes several times before the window shows it (a file opened at
        // start-up) draws its rulers once.
        void Invalidate();
        // Moves the tracker to the client position and repaints the strip it left and entered.
        void MoveTracker(int clientPosition);

        [[nodiscard]] bool IsHorizontal() const { return m_horizontal; }
        // In device pixels; GetPictureSize is its size in the bar's pixels.
        [[nodiscard]] const QImage& GetPicture() const;
        [[nodiscard]] QSize GetPictureSize() const;
        [[nodiscard]] const std::vector<CLabel>& GetLabels() const;
        [[nodiscard]] const std::vector<CTick>& GetTicks() const;
        [[nodiscard]] int GetTrackerPosition() const { return m_tracker; }
        // The bar's length along the ruler.
        [[nodiscard]] int GetLength() const;

      protected:
        void paintEvent(QPaintEvent* event) override;

      private:
        struct CLabelRun;

        // Draws the picture, its labels and ticks when Invalidate asked for it.
        void RenderIfInvalid() const;
        void Render() const;
        // Sizes the picture for the bar's size in bar pixels and fills it with the ruler's colour.
        void PreparePicture(const QSize& size, qreal ratio) const;
        // Which values get labels: a round step at which no label reaches over its neighbour.
        [[nodiscard]] CLabelRun PlanLabels(const QFontMetrics& metrics) const;
        // Draws the labels that fit inside the layout rectangle, and the minor ticks between
        // them, and records both.
        void DrawLabels(QPainter& painter, const QRect& layout, const QFontMetrics& metrics,
                        const CLabelRun& run) const;
        // One minor tick inside the layout rectangle.
        void DrawTick(QPainter& painter, const QRect& layout, double position, bool half) const;

        CRulerView& m_view;
        const bool m_horizontal;
        int m_tracker = 0;
        // Drawn on demand: mutable, so that reading a ruler draws it first.
        mutable bool m_invalid = true;
        mutable QImage m_picture;
        mutable QSize m_pictureSize;
        mutable std::vector<CLabel> m_labels;
        mutable std::vector<CTick> m_ticks;
    };

    explicit CRulerView(QWidget* parent = nullptr);

    // Switches both rulers on or off; the client area grows or shrinks by the rulers' space.
    void ShowRulers(bool show);
    [[nodiscard]] bool AreRulersShown() const { return m_rulersShown; }
    // Places both bars and re-renders them; with redraw they are repainted.
    void RecalcRulers(bool redraw);
    void RedrawRulers();
    // Moves the trackers to the client point (the top one to its x, the left one to its y).
    void UpdateRulerTrackers(QPoint client);

    [[nodiscard]] EDisplayRotation GetDisplayRotation() const { return m_displayRotation; }
    [[nodiscard]] const CRulerBar& GetHorizontalBar() const { return *m_horizontalBar; }
    [[nodiscard]] const CRulerBar& GetVerticalBar() const { return *m_verticalBar; }

    // What the rulers read from the view.
    [[nodiscard]] virtual const CMirvexDoc& GetDocument() const = 0;
    [[nodiscard]] virtual const CGridOptions& GetGridOptions() const = 0;
    [[nodiscard]] virtual CDPoint2D ScreenToModel(QPoint client, bool toOrigin) const = 0;
    [[nodiscard]] virtual QPoint ModelToScreen(const CDPoint2D& point, bool fromOrigin) const = 0;

  protected:
    void resizeEvent(QResizeEvent* event) override;

    EDisplayRotation m_displayRotation = EDisplayRotation::Normal;

  private:
    bool m_rulersShown = false;
    QWidget* m_corner = nullptr;
    CRulerBar* m_horizontalBar = nullptr;
    CRulerBar* m_verticalBar = nullptr;
};
