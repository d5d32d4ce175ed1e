#include "ui/libraries/missingentrydlgs.h"

#include "machine/materials.h"
#include "machine/toollibrary.h"
#include "ui/base/helpbutton.h"
#include "ui/base/uistrings.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

CMissingEntryDlg::CMissingEntryDlg(unsigned title, unsigned text, QWidget* parent) : QDialog(parent)
{
    // A title bar without a close box: the question wants an answer.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(UiString(title));
    auto* explanation = new QLabel(UiString(text));
    explanation->setWordWrap(true);
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("choices"));
    m_list->setAccessibleName(explanation->text());
    explanation->setBuddy(m_list);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CMissingEntryDlg::accept);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &CMissingEntryDlg::accept);
    AddHelpButton(*buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(explanation);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    m_list->setFocus();
}

void CMissingEntryDlg::accept()
{
    const int row = m_list->currentRow();
    if (row < 0) return;
    Choose(row);
    QDialog::accept();
}

CMaterialMissingDlg::CMaterialMissingDlg(const CMaterial& materials, QWidget* parent)
    : CMissingEntryDlg(UI_STRING::kMaterialMissing, UI_STRING::kMaterialMissingText, parent)
{
    setObjectName(QStringLiteral("materialMissingDlg"));
    std::vector<CMaterial::CMaterialDescription> choices;
    materials.GetDescriptions(choices, false, true);
    for (const CMaterial::CMaterialDescription& choice : choices) {
        GetList()->addItem(QString::fromStdString(choice.name));
        m_ids.push_back(choice.id);
    }
    GetList()->setCurrentRow(0);
}

void CMaterialMissingDlg::Choose(int row)
{
    m_chosen = m_ids.at(static_cast<std::size_t>(row));
}

CDefaultToolMissingDlg::CDefaultToolMissingDlg(const CMillToolLibrary& library, int material,
                                               QWidget* parent)
    : CMissingEntryDlg(UI_STRING::kToolMissing, UI_STRING::kToolMissingText, parent)
{
    setObjectName(QStringLiteral("defaultToolMissingDlg"));
    std::vector<std::string> descriptions;
    library.GetToolsForMaterial(material, descriptions, m_toolIDs);
    for (const std::string& description : descriptions)
        GetList()->addItem(QString::fromStdString(description));
    GetList()->setCurrentRow(0);
}

void CDefaultToolMissingDlg::Choose(int row)
{
    m_chosen = m_toolIDs.at(static_cast<std::size_t>(row));
}
