// CCutSetEditor: what the transform tools (size and move, rotate, flip and mirror) share. Each
// works on a set of cuts: the one cut of the editor it sits in, or the design view's selection,
// which then becomes the document's edited cuts. Each has a mode of its own beside the temporary
// Zoom and Pan, a help page, and a ribbon category shown after "View" and "Trace Image"; each
// draws the cuts (with their groups and dependents) and the cuts again in the highlight pen.
//
// Contract:
// - The editor stays open while every cut is in the document, has the tool's capability bit and
//   is one the tool works on (CanWorkOn: by default, a defined cut); otherwise Refresh ends it (a
//   child editor asks its parent to take over).
// - Done and Cancel close the editor; a tool records each change as it is made, so closing
//   keeps them all.
// - Live changes during a drag go on the cuts themselves, after an edit backup of each
//   (BackUpCuts); PutCutsBack restores them exactly and drops the backups, before the tool
//   records the whole change as one command. Each of them runs inside the document's bracket
//   (ChangeLive).
#pragma once

#include "cuts/cutcontainer.h"
#include "ui/editors/editors.h"

// What tells the tools apart.
struct CTransformTool
{
    int mode;        // the command id of the tool's own mode
    int helpTopic;   // the string number of its help page
    int category;    // the data id of its ribbon category
    int capability;  // the CBaseCut::CAPABILITY_ bit every cut needs
};

class CCutSetEditor : public CEditors
{
    Q_OBJECT

  public:
    // --- CEditors ------------------------------------------------------------------------------
    [[nodiscard]] int GetHelpTopicId() const override;
    // The first cut while every cut is in the document.
    [[nodiscard]] CSharedPointerWContainer GetEditedCut() const override;
    void GetContextTabs(std::vector<int>& tabIds, int& activeCategory) const override;

  protected:
    // The child editor of parent on its one cut.
    CCutSetEditor(CEditors& parent, const CSharedPointerWContainer& cut,
                  const CTransformTool& tool);
    // The editor over host on cuts (not empty), which become the document's edited cuts.
    CCutSetEditor(CEditorHost& host, const CCutArray& cuts, const CTransformTool& tool);

    // Every cut in the document, with the tool's capability and one the tool works on.
    [[nodiscard]] bool IsEditable() const override;
    // Whether the tool works on the cut: by default, whether it is defined.
    [[nodiscard]] virtual bool CanWorkOn(const CBaseCut& cut) const;

    [[nodiscard]] bool AreCutsAlive() const;
    // The AND of the cuts' capability words.
    [[nodiscard]] int GetCapabilities() const;
    [[nodiscard]] bool IsToolMode() const { return m_nMode == m_tool.mode; }
    [[nodiscard]] bool IsPanOrZoomMode() const;
    // The cuts' surroundings in their layer colours and the cuts in the highlight pen.
    void DrawHighlightedCuts(QPainter& painter, const CMatrix3DSlow& modelToClient) const;
    void BackUpCuts() const;
    // Every cut back as its backup holds it (where it is still in the document); backups dropped.
    void PutCutsBack() const;
    // After a change or a cancelled drag: hint 5 unless a recorded command sent it, the view
    // repainted, a parent editor told.
    void AfterChange(bool hintSent);

    CCutArray m_cuts;

  private:
    // Done and Cancel, the tool's own mode, Zoom and Pan.
    void AddCutSetCommands();
    // The tool's own mode, or Zoom and Pan for a while.
    bool OnModeCommand(int id);
    bool OnUpdateModeCommand(CCommandUi& ui) const;

    CTransformTool m_tool;
};
