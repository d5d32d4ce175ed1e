// CBasicCutEditor: the editor of one existing cut that is not laid out point by point — a
// combination or a group. The user moves, sizes and turns the cut as a whole through the child
// editors of the edit modes (Size, Rotate) and changes its name, layer, colour and tool path
// through the editor-level commands; the editor itself records nothing. CCombinedCutEditor is
// the one for a combined cut; the group's editor derives from the same base (groupcuteditor.h).
//
// Contract:
// - The edited cut is in the document while the editor lives; when it leaves the document (its
//   creation undone, deleted or replaced) the next Refresh closes the editor, and nothing else is
//   undone or recorded.
// - While a child editor is open its drawing, help page and refresh are the editor's; otherwise
//   the cut is drawn highlighted (red, dotted) over the normal picture.
// - A press in Layout mode does nothing; in Pan or Zoom it only marks the start of the drag. The
//   editors offer no Point Move.
// - The wheel does not zoom while the mouse is held elsewhere.
#pragma once

#include "cuts/cutcontainer.h"
#include "ui/editors/editors.h"

class CBasicCutEditor : public CEditors
{
    Q_OBJECT

  public:
    // The help page of Layout mode (a string number).
    static constexpr int kBasicCutHelp = 360;

    // --- CEditors ------------------------------------------------------------------------------
    [[nodiscard]] int GetHelpTopicId() const override;
    void Draw(QPainter& painter, const CMatrix3DSlow& modelToClient) override;
    // View (4), Trace Image (8), the kind's own category (active) and ToolPath (40).
    void GetContextTabs(std::vector<int>& tabIds, int& activeCategory) const override;

    void OnLButtonDown(QPoint point, Qt::KeyboardModifiers modifiers) override;
    void OnMouseMove(QPoint point, Qt::MouseButtons buttons) override;

  protected:
    // cut: a cut of the document; it becomes the document's edited cut. category: the data id of
    // the kind's own ribbon category.
    CBasicCutEditor(CEditorHost& host, const CSharedPointerWContainer& cut, int category);

  private:
    int m_category;
};

class CCombinedCutEditor final : public CBasicCutEditor
{
    Q_OBJECT

  public:
    // The ribbon category of a combined cut.
    static constexpr int kCombinedCutCategory = 23;

    // Opens the editor over host on a combined cut of the document; the host owns it.
    static CCombinedCutEditor* Open(CEditorHost& host, const CSharedPointerWContainer& cut);

  private:
    CCombinedCutEditor(CEditorHost& host, const CSharedPointerWContainer& cut);

    friend class CEditors;
};
