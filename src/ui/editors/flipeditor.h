// CFlipEditor: asks for the axis or the line about which the design view's selected cuts are
// flipped in place or mirrored (reflected copies added), showing the reflected cuts in blue while
// the mouse moves. The design view opens it for "Flip Line" (a line: two clicks), "Mirror
// Horizontal" and "Mirror Vertical" (a point: one click) and "Mirror Line" (two clicks).
//
// Contract:
// - Opened over the design view on its selection (not empty, every cut allowed to be mirrored);
//   the cuts become the document's edited cuts. It stays open while every cut is in the document
//   and may be mirrored.
// - Points follow the grid's snapping. The click that completes the axis or the line closes the
//   editor and records one UNDO::CReflectCutsCommand ("Flip Cuts" or "Mirror Cuts"); nothing is
//   recorded before it, so Cancel, Escape and "Start Over" change nothing in the document.
// - A second click within 0.001 (part units) of the first in both coordinates gives no line: it
//   completes nothing and the editor keeps waiting for the line's end.
// - The ribbon's "Flip and Mirror" category holds "Start Over" (only with a first point), Cancel,
//   "Line" (back from Pan or Zoom) and the instructions for the next click.
#pragma once

#include "commands/transformcommands.h"
#include "cuts/cutcontainer.h"
#include "geometry/point2d.h"
#include "ui/editors/cutseteditor.h"

#include <optional>

class CFlipEditor final : public CCutSetEditor
{
    Q_OBJECT

  public:
    // The ribbon category.
    static constexpr int kFlipCategory = 10;
    // The preview: the reflected cuts in opaque blue, the line in dotted grey.
    static constexpr CCanvasPen kPreviewPen{0xff0000ffU, 1.0f, ECanvasDash::Solid};

    // The editor over host for cuts (not empty); reflection is FlipLine or one of the mirrors.
    static CFlipEditor* CreateForCuts(CEditorHost& host, const CCutArray& cuts,
                                      UNDO::EReflection reflection);

    // --- CEditors ------------------------------------------------------------------------------
    void Draw(QPainter& painter, const CMatrix3DSlow& modelToClient) override;
    // None: the editor works on a set of cuts.
    [[nodiscard]] CSharedPointerWContainer GetEditedCut() const override { return {}; }

    void OnLButtonDown(QPoint point, Qt::KeyboardModifiers modifiers) override;
    void OnMouseMove(QPoint point, Qt::MouseButtons buttons) override;
    void OnLButtonUp(QPoint point, Qt::KeyboardModifiers modifiers) override;
    void DropDrag() override;
    bool OnKeyPress(int key, Qt::KeyboardModifiers modifiers) override;

    // --- state for tests -----------------------------------------------------------------------
    // The reflection the preview shows now (none before a line has a length).
    [[nodiscard]] std::optional<CMatrix3DSlow> GetPreviewReflection() const;
    // The string number of the instructions for the next click.
    [[nodiscard]] unsigned GetInstructionId() const;

  private:
    CFlipEditor(CEditorHost& host, const CCutArray& cuts, UNDO::EReflection reflection);

    [[nodiscard]] bool IsPointType() const;
    // Writes the instructions for the next click into the ribbon's label.
    void ShowInstructions() const;
    // Forgets the line's first point (Escape, "Start Over", a lost mouse).
    void CancelLine();
    // Closes the editor, then reflects the cuts as one undo step.
    void Complete(std::unique_ptr<UNDO::CCommand> command);

    UNDO::EReflection m_reflection;
    CDPoint2D m_current;
    CDPoint2D m_first;
    bool m_hasFirstPoint = false;

    // CEditors::Open constructs the editor before starting it.
    friend class CEditors;
};
