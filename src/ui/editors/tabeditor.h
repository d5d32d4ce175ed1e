// CTabEditor: the editor of a cut's holding tabs (the bridges the tool leaves standing so that the
// cut-out part stays attached). It shows each tab as a small square marker on the cut's outline;
// a click or a drag on the outline adds a tab, a drag of a marker moves that tab along its
// contour, and the ribbon's "Tabs" category builds evenly spread tabs, deletes the selected or
// all tabs, turns tabs on and off and sets their height, length and shape. Beside it
// CToolPathTabDisplayObject, the markers of one contour.
//
// Contract:
// - The editor works on a copy of the cut's tab settings; every change is one
//   CChangeCutToolPathTabHoldersCommand run silently (described as the cut's name and the change,
//   a moved or new tab as "Add tab"), then hint 11 to the other views. A change that leaves the
//   settings as they are is not recorded.
// - Positions are per cent of each contour's length from its first point, as the tab settings
//   keep them, along the cut's own outline (its raw polygon representation taken at opening;
//   contour 0 of a polygon is its outline, contour h + 1 its hole h). The mouse is not snapped:
//   a tab always lies on the point of its contour nearest the pointer. A contour within 0.1 inch
//   (in the part's unit) of the press is grabbed; a contour shorter than kShortContour takes
//   tabs at 0.
// - Build spreads the typed number of tabs evenly: from 5 to 95 per cent of a single open path;
//   round every closed contour, kept off its corners where turning the set allows it
//   (MakeTabPositionsOffCorners: clear of a corner by half a tab and the tool's width, so the
//   tool's lift stays on one side).
// - A press on a tab or the outline becomes a drag only once the pointer has gone the drag
//   distance (ui/base/draggate.h). A click on a tab selects it and moves nothing; a click on
//   the outline adds a tab there.
// - Escape or the loss of the press during a drag leaves the tabs as they were (a moved tab
//   stays selected).
// - The editor usually sits in a cut's editor as its child and answers the editor-level
//   commands itself ("Cancel" undoes back to its own opening and closes only it); opened over
//   the view it closes when its cut leaves the document.
// - Coordinates: client pixels of the view (y down) and model coordinates (part unit, y up).
#pragma once

#include "cuts/cutcontainer.h"
#include "cuts/toolpathtabholders.h"
#include "geometry/point2d.h"
#include "geometry/polygonwithholes.h"
#include "ui/base/draggate.h"
#include "ui/editors/editorregistry.h"
#include "ui/editors/editors.h"

#include <QRect>

#include <vector>

// The size of the tab pictures: odd squares of side picture, drawn in a marker grown by margin.
struct CTabMarkerSize
{
    int picture = 27;
    int margin = 3;

    // 27 pixels and a margin of 3 on screens more than 600 pixels high, else 19 and 2.
    [[nodiscard]] static CTabMarkerSize ForScreenHeight(int screenHeight);
};

// The markers of the tabs of one contour, in client pixels.
class CToolPathTabDisplayObject
{
  public:
    explicit CToolPathTabDisplayObject(CTabMarkerSize size = {}) : m_size(size) {}

    // n markers, unselected and visible.
    void SetSize(int n);
    [[nodiscard]] int GetSize() const { return static_cast<int>(m_rects.size()); }
    // Marker i centred on p: (p.x - s/2 - m, p.y - s/2 - m) to (p.x + s/2 + s%2 + m, ...).
    void SetPosition(int i, QPoint p);
    void SetSelected(int i, bool selected);
    void SetVisible(int i, bool visible);
    void SetAllSelected(bool selected);
    // The first visible marker holding p; -1 when none.
    [[nodiscard]] int HitTest(QPoint p) const;
    // Every visible marker's picture centred in its rectangle.
    void Draw(QPainter& painter) const;
    // A tab picture of side size centred on centre (the selected picture with selected).
    static void DrawTab(QPainter& painter, QPoint centre, int size, bool selected);

  private:
    [[nodiscard]] std::size_t Index(int i) const;

    CTabMarkerSize m_size;
    std::vector<QRect> m_rects;
    std::vector<bool> m_selected;
    std::vector<bool> m_visible;
};

class CTabEditor : public CEditors
{
    Q_OBJECT

  public:
    // The ribbon's "Tabs" category.
    static constexpr int kTabsCategory = 18;
    // Cursors: over a marker (kMoveCursor), near a contour, elsewhere.
    static constexpr int kMayAddCursor = kSomethingHereCursor;
    static constexpr int kMayNotAddCursor = kNothingHereCursor;
    // A contour is grabbed within this distance of the press (inches, in the part's unit).
    static constexpr double kReachInches = 0.1;
    // Contours shorter than this (model units) take new and moved tabs at 0.
    static constexpr double kShortContour = 0.05;
    // Added to the picture size around the repainted drag picture (pixels).
    static constexpr int kRepaintMargin = 10;

    // Opens the editor on cut (defined, not filled) inside parent.editor, or over parent.view
    // when there is no parent editor.
    static CTabEditor* Open(CEditorParent parent, const CSharedPointerWContainer& cut);

    // --- CEditors ------------------------------------------------------------------------------
    [[nodiscard]] int GetHelpTopicId() const override;
    void Draw(QPainter& painter, const CMatrix3DSlow& modelToClient) override;
    // View, Trace Image and "Tabs" (active).
    void GetContextTabs(std::vector<int>& tabIds, int& activeCategory) const override;

    void OnLButtonDown(QPoint point, Qt::KeyboardModifiers modifiers) override;
    void OnMouseMove(QPoint point, Qt::MouseButtons buttons) override;
    void OnLButtonUp(QPoint point, Qt::KeyboardModifiers modifiers) override;
    void DropDrag() override;
    bool OnKeyPress(int key, Qt::KeyboardModifiers modifiers) override;

    // --- state for tests -----------------------------------------------------------------------
    // The selected tab as polygon, contour and index (index -1: none).
    struct CSelection
    {
        int polygon = -1;
        int contour = -1;
        int tab = -1;
    };
    [[nodiscard]] const CSelection& GetSelection() const { return m_selection; }
    // The model position of every tab: by polygon, by contour.
    [[nodiscard]] const std::vector<std::vector<std::vector<CDPoint2D>>>& GetTabPoints() const
    {
        return m_tabPoints;
    }

  protected:
    CTabEditor(CEditors& parent, const CSharedPointerWContainer& cut);
    CTabEditor(CEditorHost& host, const CSharedPointerWContainer& cut);

    // While the cut is alive and defined.
    [[nodiscard]] bool IsEditable() const override;
    // The tabs as the cut holds them, nothing selected.
    void OnRefresh() override;

  private:
    void Init();
    [[nodiscard]] bool UsesTabs() const;
    [[nodiscard]] const CDPointSequence& Contour(int polygon, int contour) const;

    void RebuildTabPoints();
    void LayoutMarkers();
    // Tests the markers; with select the hit becomes the selection and the drag contour.
    bool HitTestMarkers(QPoint point, bool select);
    // Tests the contours within reach; with select the hit becomes the drag contour.
    bool HitTestContours(QPoint point, bool select);
    void ClearSelection();
    // Whether a press on a tab or the outline has become a drag, whose picture stands in for the
    // tab.
    [[nodiscard]] bool IsDraggingTab() const;
    void EndDrag();
    [[nodiscard]] QRect DragPictureRect() const;

    // Runs command silently, then hint 11 and a repaint; with rebuild the selection is cleared
    // and the tab points rebuilt first.
    void Record(std::unique_ptr<UNDO::CCommand> command, bool rebuild);
    void RecordTabs(int mask, bool rebuild);
    // The modes and Use Tabs; the settings of the tabs in use, Build and Delete.
    void AddTabCommands();
    void AddTabSettingCommands();
    // The rows of commands of the Tabs category that work, and are enabled, only while the cut
    // uses tabs: run (empty: none of its own) and what state shows beside.
    void AddTabsCommands(std::initializer_list<int> ids, const CCommandAction& run,
                         const CCommandState& state);
    void OnUseTabs();
    void OnSize(int id);
    void OnBuild();
    void OnDelete(int id);

    std::vector<CDPolygonWithHoles> m_polygons;
    CToolPathTabHolders m_tabs;
    std::vector<std::vector<std::vector<CDPoint2D>>> m_tabPoints;
    std::vector<std::vector<CToolPathTabDisplayObject>> m_markers;
    CTabMarkerSize m_markerSize;
    CDPoint2D m_dragPoint;
    const CDPointSequence* m_dragContour = nullptr;
    CDragGate m_drag;
    CSelection m_selection;

    friend class CEditors;
};
