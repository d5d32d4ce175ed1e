// CLineCutEditor: draws a new line cut segment by segment and edits an existing one. A click adds
// a segment of the drawing mode's kind (straight, arc, smooth or sharp curve) from the last point
// to the click; arcs and curves are bent afterwards by dragging their handles. The point tools
// insert anchors on the contour (Add Point), select anchors for deleting, sharpening and typed
// positions (Select, with a rubber band), and drag any handle of any segment (Point Move).
//
// Contract:
// - The edited cut is a CLineCut in the document; when it leaves the document the next Refresh
//   closes the editor. A new line starts empty on the current layer ("Create", hint 6).
// - Every change is one undo step (commands/lineeditcommands.h, UNDO::CMovePointCommand for a
//   handle drag, UNDO::CDeleteAnchorPointsCommand for Delete), run silently and followed by
//   hint 5; Cancel undoes every step back to the editor's start.
// - The first click of a new contour only fixes its start (the last point); Escape forgets it, or
//   removes the last segment so that drawing goes on from the contour's end.
// - Every model point taken from the mouse is first snapped to the grid against the previous
//   mouse point. Handle pictures and hit squares follow the screen height (linecutcontrolpoints.h).
// - A press on a handle selects it; it becomes a drag only once the pointer has gone the drag
//   distance (ui/base/draggate.h), so a click moves nothing, and so does a band of selection.
// - A handle drag changes the live cut (with a backup), each step inside the document's
//   bracket; the release records one "Move Point"; Escape, the loss of the mouse, and a release on
//   the pixel where the handle was shown at the press (a drag that came back) put the cut back
//   exactly and record nothing. A position typed for the selected point takes the same road in
//   one step.
// - Only what changed is repainted: the rubber line's box while drawing, the moved segments'
//   box during a handle drag (the view's cached picture of the other cuts stays), the band's
//   frame while selecting.
// - Texts typed into the ribbon's position boxes are numbers in the user's locale, relative to
//   the part origin the user sees; text that is no number changes nothing.
#pragma once

#include "cuts/cutcontainer.h"
#include "cuts/linecutcontrolpoints.h"
#include "geometry/point2d.h"
#include "ui/base/draggate.h"
#include "ui/editors/editors.h"

#include <memory>
#include <optional>

class CLineCut;

namespace UNDO {
class CMovePointCommand;
}

class CLineCutEditor : public CEditors
{
    Q_OBJECT

  public:
    // The ribbon categories: the editor's own and the one shown in Select mode.
    static constexpr int kLineCutTab = 38;
    static constexpr int kOperationsTab = 39;
    // Added to the snap range around the repainted rubber line (pixels): the pen and its
    // anti-aliasing, and the cursor's sign.
    static constexpr int kRepaintMargin = 10;

    // Opens the editor over host: on cut when it is given (its drawing mode then follows the
    // cut), else on a new, empty line cut drawn with segmentType (CLineCut::SEGMENT_LINE to
    // SEGMENT_SHARP_SPLINE; any other value draws straight lines). The view owns the editor.
    static CLineCutEditor* Open(CEditorHost& host, const CSharedPointerWContainer& cut,
                                int segmentType);

    // --- CEditors ------------------------------------------------------------------------------
    void ResumeLayoutMode() override;
    [[nodiscard]] int GetHelpTopicId() const override;
    void Draw(QPainter& painter, const CMatrix3DSlow& modelToClient) override;
    // View (4), Trace Image (8), Line Cut (38), the Operations category (39) in Select mode, and
    // ToolPath (40); Line Cut is the active one.
    void GetContextTabs(std::vector<int>& tabIds, int& activeCategory) const override;
    void UpdateCursor(QPoint point, bool leftButtonDown) override;

    void OnLButtonDown(QPoint point, Qt::KeyboardModifiers modifiers) override;
    void OnMouseMove(QPoint point, Qt::MouseButtons buttons) override;
    void OnLButtonUp(QPoint point, Qt::KeyboardModifiers modifiers) override;
    void DropDrag() override;
    bool OnKeyPress(int key, Qt::KeyboardModifiers modifiers) override;

    // --- state for tests -----------------------------------------------------------------------
    [[nodiscard]] const LINE_CUT::CControlPointSetList& GetPointSets() const { return m_pointSets; }
    // Where the next segment starts (nothing before the first click of a new contour).
    [[nodiscard]] const std::optional<CDPoint2D>& GetLastPoint() const { return m_ptLast; }
    [[nodiscard]] bool IsOperationsShown() const { return m_bOperationsShown; }
    [[nodiscard]] bool IsDragging() const { return m_pDragCommand != nullptr; }
    // The client rectangle the last handle drag step repainted (empty before the first).
    [[nodiscard]] const QRect& GetLastDragRepaint() const { return m_lastDragRepaint; }

    ~CLineCutEditor() override;

  protected:
    CLineCutEditor(CEditorHost& host, const CSharedPointerWContainer& cut, int segmentType);

    // The open child editor refreshes; else the mode follows the line (a closed line is not
    // drawn on, an empty one has no points) and the handles are rebuilt.
    void OnRefresh() override;

  private:
    // Whether a selection gesture flag accompanies a hit test.
    enum class EHitAction
    {
        Select,  // the hit point alone becomes selected
        Test,    // nothing changes
        Toggle,  // the hit point's selection is inverted, the others stay
        Add,     // the hit point is selected, the others stay
    };

    // --- the cut and the handles -------------------------------------------------------------
    [[nodiscard]] const CLineCut& GetLine() const;
    [[nodiscard]] CLineCut& GetLine();
    [[nodiscard]] static bool IsDrawingMode(int mode);
    [[nodiscard]] static int SegmentTypeOfMode(int mode);
    [[nodiscard]] static int ModeOfSegmentType(int segmentType);
    // The handles the mode shows: the last segment's while drawing, the anchors for the point
    // tools, every handle in Point Move; screen points updated.
    void RebuildPointSets();
    // Selects point of set again after a rebuild, when the rebuilt sets still hold it.
    void ReselectPoint(int set, int point);
    bool HitTest(QPoint point, EHitAction action);
    // The number of selected points shown, a joint counted once (the end of one set and the start
    // of the next, taken together by a band, are one point), and the first set holding one (-1:
    // none).
    [[nodiscard]] int CountSelectedPoints() const;
    [[nodiscard]] int FindSelectedSet() const;

    // --- gestures ----------------------------------------------------------------------------
    // A press on a handle, selected by now: its drag waits for the drag distance.
    void StartHandleDrag(QPoint point);
    // The release of a press on a handle that never became a drag: the handle stays selected,
    // the cut as it was, nothing recorded.
    void EndHandleClick();
    void CancelHandleDrag();
    // The release of a drag: the handle moves to the snapped point and one "Move Point" is
    // recorded, unless that point is where the handle was shown at the press: then the drag ends
    // as a click does, the cut as it was and the handle selected.
    void FinishHandleDrag(QPoint point);
    // What a handle's drag and a typed position share: the move of the selected handle starts
    // (its command and the cut's edit backup), moves the handle on the live cut, and ends with
    // the handle at target and one "Move Point" recorded. Each live change runs inside the
    // document's bracket.
    void BeginHandleMove();
    void MoveSelectedHandle(const CDPoint2D& target);
    void EndHandleMove(const CDPoint2D& target);
    // Moves the selected handle on the live cut and repaints what moved.
    void DragHandleTo(const CDPoint2D& target);
    // The client box of the selected set's segment and of its neighbours (the segments a move
    // of one of its points may change).
    [[nodiscard]] QRect DragAffectedRect() const;
    // A click of a drawing mode (or "Add" with typed coordinates): a segment to p, or the start.
    void AddSegmentTo(const CDPoint2D& p);
    void AddAnchorAt(QPoint point);
    void MoveRubberLine(QPoint point);
    void MoveSelectionBand(QPoint point);
    void FinishSelection(QPoint point, Qt::KeyboardModifiers modifiers);
    void RemoveLastSegment();

    // --- ribbon commands ---------------------------------------------------------------------
    void AddLineCommands();
    bool OnLineCommand(int id);
    bool OnUpdateLineCommand(CCommandUi& ui);
    bool OnLineEditMode(int id);
    bool OnUpdateLineEditMode(CCommandUi& ui) const;
    void ChooseDrawingMode(int id);
    void ChoosePointTool(int id);
    void ToggleClosed();
    void ToggleFilled();
    void ChangeSelectedAnchors(int id);
    void AddTypedPoint();
    void MoveSelectedPointToTyped();
    // The point typed into two ribbon boxes, in model coordinates; nothing when a box is missing,
    // empty or holds no number.
    [[nodiscard]] std::optional<CDPoint2D> ReadTypedPoint(int xId, int yId) const;
    void ShowSelectedPosition(CCommandUi& ui) const;
    // Shows or hides the Operations category; activate makes it the active one.
    void RefreshOperations(bool show, bool activate);

    LINE_CUT::CControlPointSetList m_pointSets;
    std::unique_ptr<UNDO::CMovePointCommand> m_pDragCommand;
    CDPoint2D m_ptMouse;
    std::optional<CDPoint2D> m_ptLast;
    // Whether the press on a handle, or the press of a band, has become a drag.
    CDragGate m_drag;
    // Where the dragged handle was shown when it was pressed.
    QPoint m_handleShownAt;
    bool m_bBandActive = false;
    QRect m_rcBand;
    bool m_bOperationsShown = false;
    QRect m_lastDragRepaint;

    // CEditors::Open constructs the editor before starting it.
    friend class CEditors;
};
