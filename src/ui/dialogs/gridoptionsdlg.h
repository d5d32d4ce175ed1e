// CGridOptionsDlg: "Grid Options", the small dialog that edits the number of tick lines between
// two whole-unit grid lines. It works on a copy of the view's options; after OK the caller reads
// the copy (GetOptions), whose tick count is always within 1 to 20. Cancel leaves the copy as it
// was.
#pragma once

#include "ui/base/gridoptions.h"

#include <QDialog>

class QSpinBox;

class CGridOptionsDlg final : public QDialog
{
    Q_OBJECT

  public:
    CGridOptionsDlg(const CGridOptions& options, QWidget* parent = nullptr);

    [[nodiscard]] const CGridOptions& GetOptions() const { return m_options; }

    void accept() override;

  private:
    CGridOptions m_options;
    QSpinBox* m_tickCount = nullptr;
};
