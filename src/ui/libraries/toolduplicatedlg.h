// CToolDuplicateDlg: "Duplicate Tool", the modal dialog that asks for the description of a copy
// of a tool. It shows the original's description (read-only) and offers it as the start of the
// new one; the new description is taken as typed (the tool setup dialog that follows judges the
// copy as a whole).
#pragma once

#include <QDialog>

class QLineEdit;

class CToolDuplicateDlg final : public QDialog
{
    Q_OBJECT

  public:
    CToolDuplicateDlg(const QString& original, const QString& newDescription,
                      QWidget* parent = nullptr);

    [[nodiscard]] QString GetNewDescription() const;

  private:
    QLineEdit* m_newDescription = nullptr;
};
