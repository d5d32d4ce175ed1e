// CPrimativeCutEditor: the editor of one shape cut (circle, ellipse, oval, rectangle, rounded
// rectangle, regular polygon, parallel lines) and the base of the kinds' own editors. Opened
// without a cut it makes a new, undefined cut of the kind on the current layer ("Create", hint 6)
// and the user lays it out by dragging a box with the left button; a click instead opens the
// kind's numeric-entry dialog (ShowRawDialog). A defined shape is moved, sized, rotated and
// reshaped through the child editors of the edit modes (Size, Point Move, Rotate).
//
// Contract:
// - The edited cut is a CPrimativeCut kind, in the document while the editor lives; when it
//   leaves the document (its creation undone) the next Refresh closes the editor.
// - Layout: the press point is taken unsnapped; while the button is held the second corner
//   follows the pointer, snapped to the grid against the previous corner. The release decides,
//   by a rule of this editor's own rather than the desktop's drag distance, so that a small
//   shape can be laid out by a short drag: a release that lies less than kLayoutDistance pixels
//   from the press across and down (wherever the pointer went in between) is a click, which
//   records nothing and opens the dialog; a release kLayoutDistance pixels or more away on
//   either axis records one "Layout Cut" command from the press to the release (hint 5), and
//   when the corners define no shape the dialog opens instead. A defined shape is never laid
//   out again. Escape during the drag, or the loss of the mouse, drops it: the preview goes,
//   nothing is recorded and the release that follows does nothing.
// - The preview box shows while the pointer lies where a release would lay the shape out. Only
//   the preview box of the drag (old and new corners, grown by the snap range plus
//   kRepaintMargin pixels) is repainted per mouse move; the view's cached picture stays.
// - The wheel does not zoom while the left button is down or the mouse is held elsewhere.
//
// Plug-in points for the kinds' editors: ShowRawDialog and HideRawDialog (the numeric-entry
// dialog), GetContextTabs (call the base first, then append the kind's "Configuration" category),
// OnChildChangedCut and OnRefresh (refresh the dialog), and the ribbon's
// configuration commands as rows of the command table (AddCommand).
#pragma once

#include "cuts/cutcontainer.h"
#include "geometry/point2d.h"
#include "ui/editors/editors.h"

#include <string>

class CPrimativeCut;

class CPrimativeCutEditor : public CEditors
{
    Q_OBJECT

  public:
    // Added to the snap range around the repainted preview box (pixels): the highlight pen's
    // width and its anti-aliasing.
    static constexpr int kRepaintMargin = 10;
    // The pixels across or down from the press at which a release lays the shape out.
    static constexpr int kLayoutDistance = 5;

    // --- CEditors ------------------------------------------------------------------------------
    [[nodiscard]] int GetHelpTopicId() const override;
    void Draw(QPainter& painter, const CMatrix3DSlow& modelToClient) override;
    // View (4), Trace Image (8), the kind's own category and ToolPath (40); the kind's own
    // category is the active one.
    void GetContextTabs(std::vector<int>& tabIds, int& activeCategory) const override;
    void UpdateCursor(QPoint point, bool leftButtonDown) override;

    void OnLButtonDown(QPoint point, Qt::KeyboardModifiers modifiers) override;
    void OnMouseMove(QPoint point, Qt::MouseButtons buttons) override;
    void OnLButtonUp(QPoint point, Qt::KeyboardModifiers modifiers) override;
    void DropDrag() override;
    // Escape drops a layout drag; other keys are not taken.
    bool OnKeyPress(int key, Qt::KeyboardModifiers modifiers) override;

    // The numeric-entry dialog of the kind; nothing here.
    virtual void ShowRawDialog() {}

    // --- state for tests and subclasses --------------------------------------------------------
    [[nodiscard]] bool HasCreatedCut() const { return m_bCreatedCut; }
    // The ribbon category of each shape kind (0: not a shape kind).
    [[nodiscard]] static int GetCutCategory(const std::string& className);

  protected:
    // On cut when it is given, else on a new cut of className (a registered CPrimativeCut
    // kind). The kinds' editors open through their own Open; the view owns the editor.
    CPrimativeCutEditor(CEditorHost& host, const std::string& className,
                        const CSharedPointerWContainer& cut);

    [[nodiscard]] const CPrimativeCut& GetPrimativeCut() const;

  private:
    // A new cut of className on the current layer, entered with one "Create" command.
    void CreateCut(const std::string& className);
    // The client rectangle that shows the preview box of the two corners.
    [[nodiscard]] QRect PreviewClientRect(const CDPoint2D& corner1, const CDPoint2D& corner2) const;
    // After a drag: the "Layout Cut" command; false when it did not define the shape.
    bool LayOut();
    // Ends a layout drag without a command; its preview box goes from the screen.
    void DropLayoutDrag();
    // Whether a release at point, in client pixels, lays the shape out rather than clicks.
    [[nodiscard]] bool LaysOutAt(QPoint point) const;
    // One step of a layout drag: the second corner follows point.
    void FollowPointer(QPoint point);

    CDPoint2D m_ptDefine1;
    CDPoint2D m_ptDefine2;
    // The press and the pointer's last place during a layout drag, in client pixels.
    QPoint m_ptButtonDown;
    QPoint m_ptPointer;
    CDPoint2D m_ptLastDrag;
    bool m_bCreatedCut = false;
};
