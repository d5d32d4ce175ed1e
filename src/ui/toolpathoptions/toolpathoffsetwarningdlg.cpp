/*
 * Judges in the constructor whether a cut's side still suits its new fill state and, only if it
 * does not, fills in the task dialog. DoModal then shows that prepared dialog unless the user has
 * opted out, and keeps the answer for GetChoice. The caller applies the answer; nothing here
 * changes the cut.
 */
#include "ui/toolpathoptions/toolpathoffsetwarningdlg.h"

#include "core/settingsservices.h"
#include "cuts/cuttoolpathconfig.h"
#include "ui/base/numberedit.h"
#include "ui/base/uistrings.h"

#include <QLocale>

#include <cassert>
#include <cmath>
#include <utility>
#include <vector>

CToolpathOffsetWarningDlg::CToolpathOffsetWarningDlg(bool newFilled, int locationType,
                                                     double offset, CSettingsServices& settings,
                                                     QWidget* parent)
    : m_settings(settings),
      m_dialog(parent)
{
    // The sign does not matter: -0.5 counts as an offset, 0.000005 does not.
    const bool hasOffset = std::abs(offset) > kNoOffset;
    unsigned side = UI_STRING::kOn;
    bool offerSwitch = false;
    switch (locationType) {
    case CCutToolPathConfig::LOCATION_INSIDE:
        m_needed = !newFilled;
        side = UI_STRING::kInside;
        // Switching to the line is offered only when there is no offset to lose.
        offerSwitch = !hasOffset;
        break;
    case CCutToolPathConfig::LOCATION_OUTSIDE:
        m_needed = true;
        side = UI_STRING::kOutside;
        break;
    default:
        assert(locationType == CCutToolPathConfig::LOCATION_ON_LINE && "not a tool-path side");
        m_needed = newFilled;
        offerSwitch = true;
        break;
    }
    // A fitting side leaves the dialog empty, which is why DoModal tests m_needed first.
    if (!m_needed) return;

    QString instruction =
        UiString(UI_STRING::kOffsetIsSetTo) + QStringLiteral(": ") + UiString(side);
    if (locationType != CCutToolPathConfig::LOCATION_ON_LINE && hasOffset)
        instruction += QStringLiteral(" + ") + FormatUserNumber(QLocale(), offset, 3);
    m_dialog.SetWindowTitle(UI_STRING::kOffsetWarningTitle);
    m_dialog.SetMainInstruction(instruction.toStdString());
    m_dialog.SetContent(newFilled ? UI_STRING::kBecomingFilled : UI_STRING::kBecomingUnfilled);
    m_dialog.SetExpandedInformation(UI_STRING::kOffsetWarningDetails);
    m_dialog.SetMainIcon(TASK_DIALOG::EIcon::Information);
    m_dialog.SetVerificationText(UI_STRING::kDoNotShowAgain);
    std::vector<std::pair<int, unsigned>> buttons{{kKeep, UI_STRING::kKeepOffset}};
    // newFilled alone picks the target: a switch is offered on filling only from On, and on
    // unfilling only from Inside.
    if (offerSwitch)
        buttons.emplace_back(newFilled ? std::pair{kSwitchToInside, UI_STRING::kSwitchToInside}
                                       : std::pair{kSwitchToOn, UI_STRING::kSwitchToOn});
    buttons.emplace_back(kShowOffsetOptions, UI_STRING::kShowOffsetOptions);
    m_dialog.SetButtons(buttons, kKeep);
    m_dialog.ModifyFlags(0, TASK_DIALOG::UseCommandLinks | TASK_DIALOG::AllowCancellation);
}

bool CToolpathOffsetWarningDlg::DoModal()
{
    if (!m_needed || m_settings.IsNoticeOptedOut(EOptOutNotice::ToolPathOffset)) return false;
    const int answer = m_dialog.DoModal();
    // The opt-out is stored whatever the answer, even when the user keeps the side.
    if (m_dialog.IsVerificationChecked())
        m_settings.SetNoticeOptedOut(EOptOutNotice::ToolPathOffset);
    // Any other result, such as a cancel, leaves m_choice alone, so it stays at its initial kKeep.
    if (answer == kSwitchToOn || answer == kSwitchToInside || answer == kShowOffsetOptions)
        m_choice = answer;
    return m_choice != kKeep;
}
