// CSplitLineEditor: divides one top-level line cut into separate lines, at an anchor point (the
// line is broken there) or at a segment (the segment is taken out). The user picks the point or
// segment with the mouse; "Done" records one "Split" step, "Cancel" leaves the document as it
// was: nothing is recorded before "Done".
//
// Contract:
// - The edited cut is a line cut in the document; when it leaves the document the next Refresh
//   closes the editor.
// - At most one anchor (At Point) or one segment (At Segment) is selected; a press elsewhere
//   clears the selection, and switching between the two kinds clears it too. Where two segments
//   meet, the later segment's start is picked.
// - "Done" asks first when the result may surprise (a closed line gives one open line; an end
//   point or end segment of an open line only shortens it); any answer but "Create a new single
//   line." keeps the editor open with its selection. A split that would leave no line at all (a
//   line of one segment) is refused with a message, the editor staying open. Otherwise the editor
//   closes and the split runs as a normal command (hint 0).
#pragma once

#include "cuts/cutcontainer.h"
#include "cuts/linecutcontrolpoints.h"
#include "ui/editors/editors.h"

class CLineCut;

class CSplitLineEditor : public CEditors
{
    Q_OBJECT

  public:
    // The editor's ribbon category.
    static constexpr int kSplitLineTab = 11;
    // The question's answers (custom buttons).
    static constexpr int kCreateLine = 100;
    static constexpr int kCancelSplit = 101;

    // Opens the editor over host on cut (a top-level line cut in the document).
    static CSplitLineEditor* Open(CEditorHost& host, const CSharedPointerWContainer& cut);

    // --- CEditors ------------------------------------------------------------------------------
    [[nodiscard]] int GetHelpTopicId() const override;
    void Draw(QPainter& painter, const CMatrix3DSlow& modelToClient) override;
    // View (4), Trace Image (8) and Split Line (11), the active one.
    void GetContextTabs(std::vector<int>& tabIds, int& activeCategory) const override;
    void UpdateCursor(QPoint point, bool leftButtonDown) override;

    void OnLButtonDown(QPoint point, Qt::KeyboardModifiers modifiers) override;
    void OnMouseMove(QPoint point, Qt::MouseButtons buttons) override;
    void OnLButtonUp(QPoint point, Qt::KeyboardModifiers modifiers) override;
    void DropDrag() override;

    // --- state for tests -----------------------------------------------------------------------
    [[nodiscard]] const LINE_CUT::CControlPointSetList& GetControlPoints() const
    {
        return m_controlPoints;
    }

  protected:
    CSplitLineEditor(CEditorHost& host, const CSharedPointerWContainer& cut);

  private:
    void AddSplitCommands();
    [[nodiscard]] const CLineCut& GetLine() const;
    // The anchor or segment under the point; with select it becomes the selection (and a miss
    // clears it).
    bool HitTest(QPoint point, bool select);
    [[nodiscard]] bool HasSelection() const;
    void ClearSelection();
    // The question "Done" asks first (string number), 0 when none.
    [[nodiscard]] unsigned GetDoneQuestion() const;
    void OnDone();

    bool m_bAtPoint = true;
    LINE_CUT::CControlPointSetList m_controlPoints;
    int m_nSelectedSegment = -1;

    // CEditors::Open constructs the editor before starting it.
    friend class CEditors;
};
