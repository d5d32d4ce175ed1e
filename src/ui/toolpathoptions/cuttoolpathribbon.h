// CCutToolPathRibbon: the ribbon's "ToolPath" category for the selected cut — "Options" (the
// option sheet), the radio buttons "On", "Inside" and "Outside", and the "Offset" box — tied to
// CCutToolPathCommands bound to the selection. The category is wanted beside the others while a
// cut is selected whose tool path can be set, and not when there is none; it says so through the
// function it was given (the design view's stack of category sets, which the ribbon follows),
// never to the ribbon itself. The box shows the cut's offset with at least four decimals (in the
// user's locale) whenever the user is not typing in it, and a number typed there is taken when
// the user leaves the box or presses Enter (ui/ribbon/ribbonedit.h): after Enter, text that is no
// number is refused with a message and stays in the box for the user to mend; left, the box shows
// the offset again.
//
// While an editor is open the category and its elements are the editor's (it shows the edited
// cut's values and takes what is typed, through its own CCutToolPathCommands and the same number
// rules); this object leaves them alone until the editor closes.
#pragma once

#include "ui/toolpathoptions/cuttoolpathcommands.h"

#include <QObject>
#include <QString>

#include <functional>

class CLibraryServices;
class CMirvexDoc;
class CRibbonBar;
class CRibbonEdit;
class QWidget;

class CCutToolPathRibbon final : public QObject
{
    Q_OBJECT

  public:
    // The ribbon's data id of the category.
    static constexpr int kCategory = 40;
    // The offset box shows at least this many decimals.
    static constexpr int kOffsetDecimals = 4;

    // Says whether the category is wanted.
    using CShowCategory = std::function<void(bool shown)>;

    // All four outlive the object; the option sheet offers the tools of the services' tool
    // library and is modal over dialogParent.
    CCutToolPathRibbon(CRibbonBar& ribbon, CMirvexDoc& document, const CLibraryServices& services,
                       QWidget* dialogParent, CShowCategory showCategory);

    // The side of the line a command of the category sets (CCutToolPathConfig::LOCATION_...); 0
    // for any other command.
    [[nodiscard]] static int GetCommandLocation(int id);
    // What the offset box shows for the commands' cut: the offset with at least kOffsetDecimals
    // decimals where it applies, else 0.
    [[nodiscard]] static QString FormatOffset(const CCutToolPathCommands& commands);

    // Who decides whether the category is wanted: the selection, or an open editor, which shows
    // its own categories (this one among them) and takes them away when it closes.
    enum class ECategoryRule
    {
        FollowSelection,
        LeftToEditor,
    };
    void SetCategoryRule(ECategoryRule rule) { m_categoryRule = rule; }

    // Brings the commands and the box up to date with the selection, and says whether the
    // category is wanted, while it follows the selection.
    void Update();
    // Opens the option sheet on the cut; OK applies it as one undo step.
    void OnOptions();

  private:
    void OnOffsetEdited();

    CRibbonBar& m_ribbon;
    CMirvexDoc& m_document;
    const CLibraryServices& m_services;
    QWidget* m_dialogParent;
    CCutToolPathCommands m_commands;
    CShowCategory m_showCategory;
    CRibbonEdit* m_offset = nullptr;
    ECategoryRule m_categoryRule = ECategoryRule::FollowSelection;
};
