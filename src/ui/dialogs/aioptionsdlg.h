// CAIOptionsDlg: "AI Import Options", the four choices of an Illustrator or PostScript import
// (white areas as holes, merging touching areas, dropping a bounding rectangle, ignoring very small
// graphics), each a check box. It edits the caller's options: the boxes show them when the dialog
// opens, and OK writes the boxes back; Cancel leaves the options as they were.
#pragma once

#include "filters/importcontext.h"

#include <QDialog>

class QCheckBox;

class CAIOptionsDlg final : public QDialog
{
    Q_OBJECT

  public:
    // options must outlive the dialog.
    CAIOptionsDlg(CImportOptions& options, QWidget* parent = nullptr);

    void accept() override;

  private:
    CImportOptions& m_options;
    QCheckBox* m_whiteAsHoles = nullptr;
    QCheckBox* m_mergeTouching = nullptr;
    QCheckBox* m_removeBoundingRect = nullptr;
    QCheckBox* m_ignoreSmall = nullptr;
};
