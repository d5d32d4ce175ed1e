// CTaskDialogObserver: what a running task dialog tells its owner, and what the owner answers.
//
// The dialog calls these on the user-interface thread, from inside its modal loop, in this order
// of life: OnDialogConstructed (the controls exist, nothing is shown yet), OnCreated (the dialog
// is about to show), then any of the others as the user acts or the timer runs, and OnDestroyed
// last, once, when the dialog has closed or goes. Requests the owner sends back to the dialog
// (CXTaskDialog's request section) may be sent from any of them, OnDestroyed excepted.
//
// Every default does nothing and lets the dialog go on as it would without an owner.
#pragma once

#include <string>

class CXTaskDialog;

class CTaskDialogObserver
{
  public:
    virtual ~CTaskDialogObserver() = default;

    // dialog stays valid until OnDestroyed has returned.
    virtual void OnDialogConstructed(CXTaskDialog& /*dialog*/) {}
    virtual void OnCreated() {}
    // A push button, command link, common button, or Escape and the close box (IDCANCEL) where
    // they may close the dialog. true keeps the dialog open, and nothing is recorded.
    [[nodiscard]] virtual bool OnButtonClicked(int /*id*/) { return false; }
    // The user checked a radio button (not the owner's ClickRadioButton).
    virtual void OnRadioButtonClicked(int /*id*/) {}
    // A link of the content, the details or the footer: target is the text of its HREF.
    virtual void OnHyperlinkClicked(const std::string& /*target*/) {}
    virtual void OnExpandoButtonClicked(bool /*expanded*/) {}
    // The user ticked or cleared the verification box (not the owner's ClickVerification).
    virtual void OnVerificationClicked(bool /*checked*/) {}
    // The user asked for help (F1) while the dialog was active.
    virtual void OnHelp() {}
    // Every 200 milliseconds with the CallbackTimer flag: the milliseconds since the dialog was
    // created or the count last restarted. true restarts the count.
    [[nodiscard]] virtual bool OnTimer(int /*milliseconds*/) { return false; }
    virtual void OnDestroyed() {}
};
