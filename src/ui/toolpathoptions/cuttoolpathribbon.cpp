#include "ui/toolpathoptions/cuttoolpathribbon.h"

#include "core/libraryservices.h"
#include "cuts/basecut.h"
#include "document/mirvexdoc.h"
#include "ui/base/commandids.h"
#include "ui/base/numberedit.h"
#include "ui/ribbon/ribbonbar.h"
#include "ui/ribbon/ribbonedit.h"
#include "ui/toolpathoptions/toolpathoptionssheet.h"

#include <QAction>

#include <cassert>
#include <utility>

namespace {

struct CLocationCommand
{
    int id;
    int location;
};
constexpr CLocationCommand kLocations[] = {
    {RIBBON_COMMAND::kOnLine, CCutToolPathConfig::LOCATION_ON_LINE},
    {RIBBON_COMMAND::kInside, CCutToolPathConfig::LOCATION_INSIDE},
    {RIBBON_COMMAND::kOutside, CCutToolPathConfig::LOCATION_OUTSIDE},
};

}  // namespace

int CCutToolPathRibbon::GetCommandLocation(int id)
{
    for (const CLocationCommand& command : kLocations)
        if (command.id == id) return command.location;
    return 0;
}

QString CCutToolPathRibbon::FormatOffset(const CCutToolPathCommands& commands)
{
    return commands.CanSetOffset()
               ? FormatUserNumber(QLocale(), commands.GetOffset(), kOffsetDecimals)
               : FormatUserNumber(QLocale(), 0.0, 0);
}

CCutToolPathRibbon::CCutToolPathRibbon(CRibbonBar& ribbon, CMirvexDoc& document,
                                       const CLibraryServices& services, QWidget* dialogParent,
                                       CShowCategory showCategory)
    : QObject(dialogParent),
      m_ribbon(ribbon),
      m_document(document),
      m_services(services),
      m_dialogParent(dialogParent),
      m_commands(document, CCutToolPathCommands::SelectionOf(document)),
      m_showCategory(std::move(showCategory))
{
    connect(m_ribbon.GetCommand(RIBBON_COMMAND::kToolPathOptions), &QAction::triggered, this,
            &CCutToolPathRibbon::OnOptions);
    for (const CLocationCommand& command : kLocations)
        connect(m_ribbon.GetCommand(command.id), &QAction::triggered, this,
                [this, location = command.location] {
                    if (m_categoryRule == ECategoryRule::LeftToEditor) return;
                    m_commands.SetLocation(location);
                    Update();
                });
    // The "Offset Cut" category has a box of the same id; only this category's box is ours.
    assert(m_ribbon.FindCategoryByData(kCategory) != nullptr && "the ribbon has no ToolPath tab");
    m_offset = m_ribbon.FindInCategory<CRibbonEdit>(kCategory, RIBBON_COMMAND::kOffsetDistance);
    assert(m_offset != nullptr && "the ToolPath category has no offset box");
    m_offset->setObjectName(QStringLiteral("toolPathOffset"));
    connect(m_ribbon.GetCommand(RIBBON_COMMAND::kOffsetDistance), &QAction::triggered, this,
            &CCutToolPathRibbon::OnOffsetEdited);
}

void CCutToolPathRibbon::Update()
{
    if (m_categoryRule == ECategoryRule::LeftToEditor) return;
    const bool hasCut = !m_commands.GetCut().IsNull();
    m_ribbon.GetCommand(RIBBON_COMMAND::kToolPathOptions)->setEnabled(m_commands.CanEditOptions());
    for (const CLocationCommand& command : kLocations) {
        QAction* action = m_ribbon.GetCommand(command.id);
        action->setEnabled(m_commands.CanSetLocation(command.location));
        action->setChecked(m_commands.IsLocation(command.location));
    }
    // The box's element follows its command, whoever sets it.
    m_ribbon.GetCommand(RIBBON_COMMAND::kOffsetDistance)->setEnabled(m_commands.CanSetOffset());
    if (!m_offset->hasFocus()) {
        const QString text = FormatOffset(m_commands);
        if (m_offset->text() != text) m_offset->setText(text);
    }
    // Out of select mode an editor holds the document, from its opening to its last step: the
    // selection has no say over the category meanwhile, so the category the user looked at is
    // there when the editor's set goes.
    if (m_document.IsSelectMode()) m_showCategory(hasCut);
}

void CCutToolPathRibbon::OnOffsetEdited()
{
    // Only what the user typed into this box is taken, once (the editors' box of the same id sends
    // the same command). A refusal leaves the text for the user to mend when Enter sent it; when
    // the box was left, the box shows the offset again.
    if (m_categoryRule == ECategoryRule::LeftToEditor || !m_commands.CanSetOffset() ||
        !m_offset->isModified())
        return;
    const std::optional<double> offset = m_offset->TakeNumber(ENumberRule::Any);
    if (!offset) return;
    m_commands.SetOffset(*offset);
    m_offset->clearFocus();
    Update();
}

void CCutToolPathRibbon::OnOptions()
{
    const std::optional<CCutToolPathConfig> config = CToolPathOptionsSheet::Ask(
        m_commands, m_services.GetToolLibrary(), m_document, m_dialogParent);
    if (!config) return;
    m_commands.ApplyOptions(*config);
    Update();
}
