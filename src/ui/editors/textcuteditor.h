// CTextCutEditor: the editor of one text cut. The text is not drawn with the mouse: a new text
// is made with its defaults ("Type Text Here", the default face, 72 points, flat, at the model
// origin, on the current layer) and the user changes it through the ribbon's text categories
// (font, size, bold, italic, text, horizontal/vertical/path layout, path options, centre), two
// drag handles (letter spacing at the end of the text; the start of a text laid along a path),
// a pick mode in which a click on another cut makes it the path, and the Size and Rotate child
// editors.
//
// Contract:
// - The edited cut is a CTextCut in the document while the editor lives; when it leaves the
//   document (its creation undone) the next Refresh closes the editor.
// - Every lasting change is one undoable text command, run silently, then hint 5 from the view.
//   A press on a handle becomes a drag only once the pointer has gone the drag distance
//   (ui/base/draggate.h): a click changes nothing. During a drag only the cut's value changes
//   (inside the document's bracket) and the view repaints; the release records one command from
//   the start value (Escape or a lost press restores the start value, nothing is recorded).
// - Ribbon boxes are read when their command arrives (the ribbon sends it on Enter). Numbers are
//   read in the user's locale; text that is no number records nothing, and the next update shows
//   the stored value again. A face that the font box does not list records nothing. The font box
//   shows the face the text is drawn in (CShownFontFace), so a new text in a face that is not
//   installed shows the face that stands for it.
// - A new text is drawn at once, before anything is typed.
// - Path candidates are the other cuts of the document (members of groups, not the groups),
//   less every cut whose own layout depends on this text, so no text is laid along itself.
// - A spacing drag needs at least two characters (the drag spreads the gaps between letters)
//   and, for a path text, a path; the Spacing command is disabled otherwise.
// - Coordinates: client pixels of the view (y down) and model coordinates (part unit, y up).
#pragma once

#include "cuts/cutcontainer.h"
#include "cuts/textcut.h"
#include "geometry/point2d.h"
#include "geometry/pointsequence.h"
#include "ui/base/draggate.h"
#include "ui/editors/editors.h"
#include "ui/editors/shownfontface.h"

#include <QPointer>
#include <QRect>

#include <optional>

class CTextCutEditorRawDlg;

class CTextCutEditor : public CEditors
{
    Q_OBJECT

  public:
    // The ribbon categories: "Text Cut" (Done, Cancel) and the active "Font and Layout".
    static constexpr int kTextCutCategory = 19;
    static constexpr int kFontLayoutCategory = 20;
    // Cursors: pick mode over nothing, over a candidate; over a handle, while dragging one.
    static constexpr int kPickNothingCursor = kNothingHereCursor;
    static constexpr int kPickCursor = kSomethingHereCursor;
    static constexpr int kHandleCursor = kMoveCursor;
    static constexpr int kDraggingCursor = kMovingCursor;

    // Opens the editor over host on cut, or on a new text when cut is empty. The host owns it.
    static CTextCutEditor* Open(CEditorHost& host, const CSharedPointerWContainer& cut);
    ~CTextCutEditor() override;

    // --- CEditors ------------------------------------------------------------------------------
    // "Details": the Text Options dialog of the text, made on first use.
    void ShowRawDialog();
    void HideRawDialog() override;
    [[nodiscard]] int GetHelpTopicId() const override;
    void Draw(QPainter& painter, const CMatrix3DSlow& modelToClient) override;
    // View, Trace Image, "Text Cut", "Font and Layout" (active) and ToolPath.
    void GetContextTabs(std::vector<int>& tabIds, int& activeCategory) const override;

    void OnLButtonDown(QPoint point, Qt::KeyboardModifiers modifiers) override;
    void OnMouseMove(QPoint point, Qt::MouseButtons buttons) override;
    void OnLButtonUp(QPoint point, Qt::KeyboardModifiers modifiers) override;
    void DropDrag() override;
    bool OnKeyPress(int key, Qt::KeyboardModifiers modifiers) override;

    // --- state for tests -----------------------------------------------------------------------
    // The client rectangle of the handle of the current mode (empty outside Spacing and Shift).
    [[nodiscard]] QRect GetActiveHandleRect() const;

  protected:
    CTextCutEditor(CEditorHost& host, const CSharedPointerWContainer& cut);

    // The path candidates and points, the Text Options dialog, then the child editor or the view.
    void OnRefresh() override;

  private:
    [[nodiscard]] CTextCut& GetTextCut() const;
    void CreateCut();

    // --- commands ------------------------------------------------------------------------------
    void AddTextCommands();
    bool OnFontCommand(int id);
    bool OnCurveCommand(int id);
    bool OnLayoutCommand(int id);
    void OnUpdateFontCommand(CCommandUi& ui);
    void OnUpdateCurveCommand(CCommandUi& ui);
    void OnUpdateLayoutCommand(CCommandUi& ui);
    void OnCenterPosition();
    // Runs command silently, tells the other views (hint 5) and redraws.
    void Record(std::unique_ptr<UNDO::CCommand> command);
    // Enters a handle or pick mode: the child editor closed and the view redrawn.
    void EnterMode(int mode);

    // --- states --------------------------------------------------------------------------------
    void UpdatePathCandidates();
    void UpdatePathPoints();
    [[nodiscard]] bool HasPathCut() const;
    [[nodiscard]] bool CanAdjustSpacing() const;
    [[nodiscard]] bool CanShift() const;
    [[nodiscard]] CSharedPointerWContainer HitCandidate(QPoint point) const;

    // --- the two drags -------------------------------------------------------------------------
    void UpdateHandleRects();
    [[nodiscard]] double ComputeSpacing(QPoint point) const;
    [[nodiscard]] double ComputeShift(QPoint point) const;
    // Ends a drag without a change: the start value back, nothing recorded.
    void CancelDrag();
    // Sets the dragged value (spacing or shift) back to where the drag started, as a live change.
    void PutBackDragStart();
    void FinishDrag(QPoint point);
    void SetHandleCursor(int cursorId);

    // How the font box shows the text's face; fontconfig is asked again only for another face.
    [[nodiscard]] const CShownFontFace& GetShownFace();

    // The Text Options dialog, once "Details" has made it; closed with the editor.
    QPointer<CTextCutEditorRawDlg> m_rawDlg;
    CCutArray m_pathCandidates;
    CDPointSequence m_pathPoints;
    CDDelta2D m_grabOffset;
    CDPoint2D m_ptDown;
    // Whether the press on a handle has become a drag.
    CDragGate m_drag;
    double m_dStartShift = 0.0;
    double m_dStartSpacing = 0.0;
    QRect m_rcShiftHandle;
    QRect m_rcSpacingHandle;
    // The centre last typed while the text is not defined (part-origin coordinates).
    CDPoint2D m_typedCenter;
    std::optional<CShownFontFace> m_shownFace;

    friend class CEditors;
};
