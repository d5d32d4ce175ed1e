// CGroupCutEditor: the editor of a group of cuts. Like every basic cut editor it moves, sizes and
// turns the group as a whole and changes its name, layer and colour (basiccuteditor.h). Its
// tool path is the group's own business: "ToolPath Options" opens the group's sheet, whose first
// page "Members" chooses whether the group's settings apply to its members or every member keeps
// its own, and OK records the choice together with the group's configuration as one undo step
// ("<group> Use member tools"; nothing when neither changed). Holding tabs are not offered for a
// group: "Configure Tabs" is disabled and does nothing.
#pragma once

#include "ui/editors/basiccuteditor.h"

class CGroupCutEditor final : public CBasicCutEditor
{
    Q_OBJECT

  public:
    // The ribbon category of a group.
    static constexpr int kGroupCutCategory = 22;

    // Opens the editor over host on a group of the document; the host owns it.
    static CGroupCutEditor* Open(CEditorHost& host, const CSharedPointerWContainer& group);

  private:
    CGroupCutEditor(CEditorHost& host, const CSharedPointerWContainer& group);

    // The group's sheet; OK records what changed.
    void EditToolPathOptions() override;

    friend class CEditors;
};
