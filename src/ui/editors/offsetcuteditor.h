// COffsetCutEditor: makes offset copies of the selected top-level cuts. The user picks the side
// ("Inside" or "Outside") and types the distance in the ribbon's "Offset Cut" category, then
// presses "Apply": each press adds one set of copies as one undo step
// (UNDO::CCreateOffsetCutCommand), and the user may apply again with another distance or side.
// The sources stay highlighted and every set still in the document is drawn in blue. "Done"
// keeps the copies; "Cancel" undoes everything recorded since the editor opened (newest first,
// each undo telling the views itself) and nothing older.
//
// Contract:
// - The sources are top-level cuts of the document; when one of them leaves it the next Refresh
//   closes the editor.
// - The distance is in the part's length unit and never negative: a negative number becomes 0,
//   text that is no number reads as 0, and "Apply" is enabled only while the distance box (or,
//   without a ribbon, the stored distance) holds a number above 0. "Apply" first takes what the
//   box holds, so a value typed and not yet confirmed is the one applied. Numbers are shown and
//   read in the user's locale; the box shows the stored distance with four decimals whenever the
//   user is not working in it.
// - A press does nothing except in the temporary Pan and Zoom modes; the wheel does not zoom
//   while such a drag holds the mouse.
// - The editor has no single edited cut: the editor-level cut commands find none.
#pragma once

#include "commands/offsetcutcommand.h"
#include "ui/editors/editors.h"

#include <vector>

class COffsetCutEditor final : public CEditors
{
    Q_OBJECT

  public:
    // The ribbon category of the editor and its help page (a string number).
    static constexpr int kOffsetCutCategory = 12;
    static constexpr int kOffsetHelp = 370;
    // The pen of the copies made in the editor: solid blue, 2 pixels.
    static constexpr CCanvasPen kOffsetPen{0xff0000ffU, 2.0f, ECanvasDash::Solid};

    // Opens the editor over host on cuts (top-level cuts of the document, not empty); the host
    // owns it.
    static COffsetCutEditor* Open(CEditorHost& host, const CCutArray& cuts);

    // --- CEditors ------------------------------------------------------------------------------
    [[nodiscard]] int GetHelpTopicId() const override { return kOffsetHelp; }
    void Draw(QPainter& painter, const CMatrix3DSlow& modelToClient) override;
    // View (4), Trace Image (8) and Offset Cut (12, active).
    void GetContextTabs(std::vector<int>& tabIds, int& activeCategory) const override;
    [[nodiscard]] bool CanZoom() const override;

    void OnLButtonDown(QPoint point, Qt::KeyboardModifiers modifiers) override;
    void OnMouseMove(QPoint point, Qt::MouseButtons buttons) override;
    void OnLButtonUp(QPoint point, Qt::KeyboardModifiers modifiers) override;
    void DropDrag() override;

    // --- state for tests -----------------------------------------------------------------------
    [[nodiscard]] double GetDistance() const { return m_distance; }
    // The copies of each successful Apply, oldest first.
    [[nodiscard]] const std::vector<CCutArray>& GetAppliedOffsets() const { return m_applied; }

  protected:
    // While every source is in the document (one deleted or its creation undone: there is nothing
    // left to offset).
    [[nodiscard]] bool IsEditable() const override;

  private:
    COffsetCutEditor(CEditorHost& host, const CCutArray& cuts);

    void AddOffsetCommands();
    void Apply();
    void Cancel();
    // The distance the ribbon's box gives, for the command states: what it reads as in the user's
    // locale, 0 for no number or a negative one; the distance taken without a box.
    [[nodiscard]] double ReadDistance() const;
    // Takes the box's text as the distance (a negative one as 0); text that is no number is
    // refused with a message (and false answered). Without a box the distance stays.
    bool TakeDistanceBox();

    CCutArray m_sources;
    UNDO::EOffsetSide m_side = UNDO::EOffsetSide::Outside;
    double m_distance = 0.0;
    std::vector<CCutArray> m_applied;

    friend class CEditors;
};
