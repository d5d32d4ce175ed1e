// CGroupToolPathOptionsPage: "Members", the first page of a group's tool-path options, where the
// user chooses whether the group's own tool-path settings apply to its members ("Use this group
// cut tool for members") or every member keeps its own ("Members use own tools"). The page writes
// the choice at once into the caller's flag, so that the other pages of the sheet, locked by the
// same flag, follow it while the sheet is open; the group itself is never touched here.
// User-interface thread only; the flag outlives the page.
#pragma once

#include <QWidget>

class QRadioButton;

class CGroupToolPathOptionsPage final : public QWidget
{
    Q_OBJECT

  public:
    // useMemberTools: true while the members keep their own tools.
    explicit CGroupToolPathOptionsPage(bool& useMemberTools, QWidget* parent = nullptr);

  private:
    bool& m_useMemberTools;
    QRadioButton* m_groupTool = nullptr;
    QRadioButton* m_memberTools = nullptr;
};
