// CCutOrderDlg: "Cut Order", the list of the caller's cuts by name, in which the user moves the
// selected cut one place up or down. OK rearranges the caller's list in the order shown and ends
// the dialog accepted, unless the order is the one the dialog opened with: then it ends rejected
// and the list is untouched, so that no undo step records a change that is none.
#pragma once

#include "cuts/basecut.h"

#include <QDialog>

class QListWidget;

class CCutOrderDlg final : public QDialog
{
    Q_OBJECT

  public:
    // cuts holds at least two cuts and must outlive the dialog.
    CCutOrderDlg(CCutList& cuts, QWidget* parent = nullptr);

    void accept() override;

  private:
    // Swaps the selected entry with its neighbour step places away (-1 up, 1 down), when there
    // is one; the moved entry stays selected.
    void Move(int step);

    CCutList& m_cuts;
    QListWidget* m_list = nullptr;
};
