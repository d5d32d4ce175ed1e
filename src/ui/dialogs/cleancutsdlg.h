// CCleanCutsDlg: "Clean Cuts", which asks for the smallest area a cut must have to be kept, in
// square part units, in the user's locale. OK writes the number into the caller's area, a
// negative one as 0; text that is no number keeps the dialog open. Cancel leaves the area.
#pragma once

#include <QDialog>

class CNumberEdit;

class CCleanCutsDlg final : public QDialog
{
    Q_OBJECT

  public:
    // area must outlive the dialog.
    CCleanCutsDlg(double& area, QWidget* parent = nullptr);

    void accept() override;

  private:
    double& m_area;
    CNumberEdit* m_edit = nullptr;
};
