// CDrillCutEditor: the editor of one drill cut (a single hole, a grid of holes or holes on a
// circle, placed by one reference point). In its main mode, "Drill Position", a click in the view
// puts the pattern's reference point there; "Layout Settings" opens the options sheet (style,
// single hole, grid, radial, hole dimensions and tool) and records its result as one step; "Size"
// and "Rotate" open the transform tools on the pattern.
//
// Contract:
// - The edited cut is a CDrillCut in the document while the editor lives; when it leaves the
//   document (its creation undone) the next Refresh closes the editor. A new cut is made with its
//   defaults (one hole, not placed) and is not drawn until the first click places it.
// - A click is the release of a press made in Drill Position mode, at the pointer as it is (not
//   snapped to the grid); it records one "Position <name>", nothing when the pattern already sits
//   there (within 0.001). Zoom and Pan clicks never move the pattern. Escape between the press
//   and the release, or the loss of the mouse, drops the click: nothing is placed.
// - The options sheet edits copies; OK always records one "Options <name>" (also without a
//   change), Cancel nothing.
// - Coordinates: client pixels of the view (y down) and model coordinates (part unit, y up).
#pragma once

#include "cuts/cutcontainer.h"
#include "ui/editors/editors.h"

class CDrillCut;

class CDrillCutEditor : public CEditors
{
    Q_OBJECT

  public:
    static constexpr int kDrillCutCategory = 21;
    static constexpr int kDrillCursor = 1148;
    static constexpr int kDrillHelp = 756;

    // Opens the editor over host on cut, or on a new drill cut when cut is empty.
    static CDrillCutEditor* Open(CEditorHost& host, const CSharedPointerWContainer& cut);

    // --- CEditors ------------------------------------------------------------------------------
    void ResumeLayoutMode() override;
    [[nodiscard]] int GetHelpTopicId() const override;
    void Draw(QPainter& painter, const CMatrix3DSlow& modelToClient) override;
    // View, Trace Image, "Drill Cut" (active) and ToolPath.
    void GetContextTabs(std::vector<int>& tabIds, int& activeCategory) const override;
    void UpdateCursor(QPoint point, bool leftButtonDown) override;

    void OnLButtonDown(QPoint point, Qt::KeyboardModifiers modifiers) override;
    void OnMouseMove(QPoint point, Qt::MouseButtons buttons) override;
    void OnLButtonUp(QPoint point, Qt::KeyboardModifiers modifiers) override;
    void DropDrag() override;
    bool OnKeyPress(int key, Qt::KeyboardModifiers modifiers) override;

  protected:
    CDrillCutEditor(CEditorHost& host, const CSharedPointerWContainer& cut);

  private:
    void AddDrillCommands();
    [[nodiscard]] const CDrillCut& GetDrillCut() const;
    void OnLayoutSettings();

    friend class CEditors;
};
