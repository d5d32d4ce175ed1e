/*
 * Shows two radio buttons for a group's choice of tools and passes each change straight to the
 * flag the caller owns.
 */
#include "ui/toolpathoptions/grouptoolpathoptionspage.h"

#include "ui/base/uistrings.h"

#include <QRadioButton>
#include <QVBoxLayout>

CGroupToolPathOptionsPage::CGroupToolPathOptionsPage(bool& useMemberTools, QWidget* parent)
    : QWidget(parent),
      m_useMemberTools(useMemberTools)
{
    setObjectName(QStringLiteral("membersPage"));
    m_groupTool = new QRadioButton(UiString(UI_STRING::kUseGroupTool));
    m_groupTool->setObjectName(QStringLiteral("groupTool"));
    m_memberTools = new QRadioButton(UiString(UI_STRING::kMembersUseOwnTools));
    m_memberTools->setObjectName(QStringLiteral("memberTools"));
    (m_useMemberTools ? m_memberTools : m_groupTool)->setChecked(true);
    // Connected after the initial check, so building the page writes nothing. One button is
    // enough: the pair is exclusive, so choosing either one toggles this one.
    connect(m_memberTools, &QRadioButton::toggled, this,
            [this](bool checked) { m_useMemberTools = checked; });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_groupTool);
    layout->addWidget(m_memberTools);
    layout->addStretch();
}
