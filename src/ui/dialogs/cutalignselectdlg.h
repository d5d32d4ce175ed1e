// CCutAlignSelectDlg: "Cut Alignment Selection", the list of the caller's cuts by name from which
// the user picks the cut the others are aligned against (the first one is picked when the dialog
// opens). OK moves the picked cut to the front of the caller's array by swapping it with the
// first; without a pick the dialog ends rejected and the array is untouched.
#pragma once

#include "cuts/basecut.h"

#include <QDialog>

class QListWidget;

class CCutAlignSelectDlg final : public QDialog
{
    Q_OBJECT

  public:
    // cuts holds at least two cuts and must outlive the dialog.
    CCutAlignSelectDlg(CCutArray& cuts, QWidget* parent = nullptr);

    void accept() override;

  private:
    CCutArray& m_cuts;
    QListWidget* m_list = nullptr;
};
