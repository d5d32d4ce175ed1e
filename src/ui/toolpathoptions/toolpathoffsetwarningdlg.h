// CToolpathOffsetWarningDlg: when a cut changes between filled and unfilled, the side its tool
// runs on does not follow by itself. This decides whether the new state and the present side fit
// (a filled cut normally runs inside, an unfilled one on the line) and, when they do not, asks
// the user in a task dialog whether to keep the side, switch it, or go to the offset settings.
//
//   side, offset         becoming filled         becoming unfilled
//   On                   ask: keep, Inside, go    fits
//   Inside, no offset    fits                     ask: keep, On, go
//   Inside with offset   fits                     ask: keep, go
//   Outside (any)        ask: keep, go            ask: keep, go
//
// The user can tick "Do not show this dialog again."; the choice is remembered in the
// application's settings (EOptOutNotice::ToolPathOffset) and no question is asked afterwards.
// The caller acts on the answer: kSwitchToOn and kSwitchToInside (offset 0) as one undoable
// change each, kShowOffsetOptions brings the cut's ToolPath category forward.
#pragma once

#include "ui/taskdialog/xtaskdialogclient.h"

class CSettingsServices;
class QWidget;

class CToolpathOffsetWarningDlg
{
  public:
    // The answers (GetChoice).
    static constexpr int kKeep = 100;
    static constexpr int kSwitchToOn = 101;
    static constexpr int kSwitchToInside = 102;
    static constexpr int kShowOffsetOptions = 103;
    // Offsets at most this far from 0 (part unit) are no offset.
    static constexpr double kNoOffset = 0.00001;

    // locationType: CCutToolPathConfig::LOCATION_ON_LINE, LOCATION_INSIDE or LOCATION_OUTSIDE;
    // settings remembers the user's opt-out and must outlive the object.
    CToolpathOffsetWarningDlg(bool newFilled, int locationType, double offset,
                              CSettingsServices& settings, QWidget* parent = nullptr);

    // Whether the new state and the side do not fit (whatever the opt-out).
    [[nodiscard]] bool IsWarningNeeded() const { return m_needed; }
    // Asks when the warning is needed and not opted out; true when the user chose something
    // other than keeping the side (or cancelling).
    bool DoModal();
    // The button chosen; kKeep when nothing was shown, kept or cancelled.
    [[nodiscard]] int GetChoice() const { return m_choice; }
    // The dialog as prepared (for tests).
    [[nodiscard]] const CXTaskDialogClient& GetDialog() const { return m_dialog; }

  private:
    CSettingsServices& m_settings;
    CXTaskDialogClient m_dialog;
    bool m_needed = false;
    int m_choice = kKeep;
};
