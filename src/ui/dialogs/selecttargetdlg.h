// CSelectTargetDlg: "Select Target", which names a combination's operation (subtract,
// intersection, add) and lists the caller's cuts by name, none picked; the user picks the target
// cut or cuts. OK clears every flag, then flags the picked cuts and ends accepted; with nothing
// picked it ends rejected with every flag clear.
#pragma once

#include "cuts/basecut.h"

#include <QDialog>

#include <vector>

class QListWidget;

class CSelectTargetDlg final : public QDialog
{
    Q_OBJECT

  public:
    // A cut and whether it is a target of the combination.
    struct CCutWSelection
    {
        CSharedPointerWContainer Cut;
        bool Selected = false;
    };

    // cuts holds at least two entries and must outlive the dialog; operation is 0 subtract, 1
    // intersection, 2 add.
    CSelectTargetDlg(std::vector<CCutWSelection>& cuts, int operation, QWidget* parent = nullptr);

    void accept() override;

  private:
    std::vector<CCutWSelection>& m_cuts;
    QListWidget* m_list = nullptr;
};
