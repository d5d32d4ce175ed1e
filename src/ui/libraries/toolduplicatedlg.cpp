/*
 * Builds a small form with the original's description for reading and the new one for typing; the
 * caller runs it with exec and, when that returns Accepted, takes the text through
 * GetNewDescription.
 */
#include "ui/libraries/toolduplicatedlg.h"

#include "ui/base/labelbuddies.h"
#include "ui/base/uistrings.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

CToolDuplicateDlg::CToolDuplicateDlg(const QString& original, const QString& newDescription,
                                     QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("toolDuplicateDlg"));
    setWindowTitle(UiString(UI_STRING::kDuplicateTool));
    auto* originalEdit = new QLineEdit(original);
    originalEdit->setObjectName(QStringLiteral("originalDescription"));
    originalEdit->setReadOnly(true);
    m_newDescription = new QLineEdit(newDescription);
    m_newDescription->setObjectName(QStringLiteral("newDescription"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CToolDuplicateDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CToolDuplicateDlg::reject);
    auto* layout = new QFormLayout(this);
    layout->addRow(UiString(UI_STRING::kOriginalToolDescription), originalEdit);
    layout->addRow(UiString(UI_STRING::kNewToolDescription), m_newDescription);
    layout->addRow(buttons);
    // Runs after the rows are added, because until then the labels and fields are not children of
    // the dialog.
    LinkLabelsToControls(*this);
    m_newDescription->setFocus();
}

// Nothing is checked here or on OK, so the text may be empty or still equal the original's.
QString CToolDuplicateDlg::GetNewDescription() const
{
    return m_newDescription->text();
}
