// CXTaskDialog: the modal task dialog built from a CTaskDialogConfig on Qt widgets.
//
// Layout, top to bottom: a white main area (icon, main instruction in a larger blue font,
// content, the details when they belong to the content area, radio buttons, command links); a
// grey button area below a divider (the expando button on the left, the custom buttons and then
// the common buttons right-aligned, the verification box below them); and a grey footer (icon,
// text, and the details when they belong to the footer). A configuration without any button gets
// a single OK button.
//
// Answers: the id of the button that closed the dialog; Escape and the close box close it with
// IDCANCEL only when AllowCancellation is set or a Cancel button exists, and do nothing
// otherwise. When it closes on a button, the checked radio button (-1 when none) and the state of
// the verification box are recorded; before that they are 0 and false.
//
// An owner (CTaskDialogObserver, may be null) hears what happens while the dialog runs and may
// keep it open on a button; from its handlers it sends the requests below: click a button, a
// radio button or the verification box, enable buttons, replace texts and icons, and move the
// progress bar (ShowProgressBar; ShowMarqueeProgressBar runs it as a marquee). With
// EnableHyperlinks the links of the content, the details and the footer can be clicked, by
// mouse or keyboard, and the owner hears their targets; every other text stays plain.
//
// The details open and close at once, or in steps where the desktop animates its windows (Qt's
// toolbox effect, which Qt reports on only while the desktop's general effects are on): every 25
// milliseconds the details area, empty meanwhile, grows or shrinks by a tenth of the details'
// height (expandoanimation.h) and the dialog's edge follows; the details show once the area has
// their full height. A click on the expando button while the steps run turns them back from
// where they are. Either way the command links and the buttons move with the details: a mouse
// press on one of them within the platform's double-click interval after a click on the expando
// button is the second click of a double-click on it, aimed before they moved, and is dropped
// (detailsclickguard.h); the keyboard and assistive technology press them as always.
//
// It opens centred on the work area of the monitor nearest its parent (the primary monitor when it
// has none), not over the parent.
//
// As it first shows, a dialog whose main icon is an error, a warning or an information asks for
// the desktop's event sound of that kind of message (ui/base/eventsound.h).
//
// Each button carries the object name "button-<id>" and each radio button "radio-<id>", so tests
// and callers can reach them.
#pragma once

#include "ui/taskdialog/detailsclickguard.h"
#include "ui/taskdialog/expandoanimation.h"
#include "ui/taskdialog/taskdialogconfig.h"

#include <QDialog>
#include <QElapsedTimer>

#include <optional>
#include <vector>

class CTaskDialogObserver;
class QAbstractButton;
class QBoxLayout;
class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;

class CXTaskDialog final : public QDialog
{
    Q_OBJECT

  public:
    // observer, when given, must outlive the dialog.
    explicit CXTaskDialog(TASK_DIALOG::CTaskDialogConfig config, QWidget* parent = nullptr,
                          CTaskDialogObserver* observer = nullptr);
    ~CXTaskDialog() override;

    [[nodiscard]] int GetSelectedButton() const { return m_selectedButton; }
    [[nodiscard]] int GetSelectedRadioButton() const { return m_selectedRadioButton; }
    [[nodiscard]] bool IsVerificationChecked() const { return m_verificationChecked; }

    // The push button or command link that answers id, or null.
    [[nodiscard]] QAbstractButton* FindButton(int id) const;
    // The button that Enter presses, or null.
    [[nodiscard]] QPushButton* GetDefaultButton() const { return m_defaultButton; }
    [[nodiscard]] QPushButton* GetExpandoButton() const { return m_expandoButton; }
    [[nodiscard]] QLabel* GetExpandedInformation() const { return m_expandedInformation; }
    [[nodiscard]] bool IsExpanded() const { return m_expanded; }
    // The area that holds the details (null: the dialog has none).
    [[nodiscard]] QWidget* GetExpandoArea() const { return m_expandoArea; }
    // Whether the details are opening or closing in steps, and the timer that gives the steps.
    [[nodiscard]] bool IsExpandoAnimating() const { return m_expandoAnimation.has_value(); }
    [[nodiscard]] const QTimer* GetExpandoTimer() const { return m_expandoTimer; }
    // One step of the details' animation, as the timer gives it every 25 milliseconds (tests step
    // it without waiting); nothing while no animation runs.
    void StepExpandoAnimation();
    // Whether Escape and the close box may close the dialog.
    [[nodiscard]] bool IsCancellable() const;
    [[nodiscard]] QRadioButton* FindRadioButton(int id) const;
    // The label of a text element (null: the dialog shows none).
    [[nodiscard]] QLabel* GetElementLabel(TASK_DIALOG::EElement element) const;
    [[nodiscard]] QProgressBar* GetProgressBar() const { return m_progress; }
    [[nodiscard]] bool IsMarquee() const { return m_marquee; }

    // ---- Requests (the owner's, while the dialog runs; a missing element changes nothing)
    // As a click on button id: the owner is asked first, then the dialog closes with id.
    void ClickButton(int id);
    // Checks radio button id and focuses it; the owner hears nothing.
    void ClickRadioButton(int id);
    // Ticks or clears the verification box (and focuses it); the owner hears nothing.
    void ClickVerification(bool checked, bool focus);
    void EnableButton(int id, bool enable);
    void EnableRadioButton(int id, bool enable);
    // Replaces an element's text (link-marked with EnableHyperlinks); false when the dialog shows
    // no such element.
    bool SetElementText(TASK_DIALOG::EElement element, const std::string& text);
    void SetProgressBarRange(int minimum, int maximum);
    // The position the bar had.
    int SetProgressBarPosition(int position);
    void SetProgressBarState(TASK_DIALOG::EProgressState state);
    // On: the bar runs without a position; off: it shows its range and position again.
    void SetMarqueeProgressBar(bool marquee);
    // The button shows the shield (required) or its own picture again.
    void SetButtonElevationRequiredState(int id, bool required);
    // Replaces the main or footer icon; an element shown without icon at the start has no place
    // for one and stays without.
    void UpdateIcon(TASK_DIALOG::EIconElement element, TASK_DIALOG::EIcon icon);
    // The user asked for help: the owner hears it.
    void NotifyHelp();

    // Escape and the close box.
    void reject() override;
    void done(int result) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    [[nodiscard]] QLabel* MakeElementLabel(const std::string& text, const char* name);
    void SetLabelText(QLabel& label, const std::string& text) const;
    [[nodiscard]] QWidget* BuildMainArea();
    [[nodiscard]] QWidget* BuildButtonArea();
    [[nodiscard]] QWidget* BuildFooterArea();
    void BuildProgressBar();
    QPushButton* AddPushButton(QPushButton* button, int id);
    void ToggleExpando();
    void StartExpandoAnimation();
    // The details take their own height and show or hide for good.
    void SettleExpando();
    // The height the details take at the width of the column that holds them.
    [[nodiscard]] int GetDetailsHeight() const;
    void PlayIconSound();
    void OnTimer();
    // Stops the timer and tells the owner the dialog has gone (once).
    void Finish();

    TASK_DIALOG::CTaskDialogConfig m_config;
    CTaskDialogObserver* m_observer;
    std::vector<std::pair<int, QAbstractButton*>> m_buttons;
    std::vector<std::pair<int, QRadioButton*>> m_radioButtons;
    QPushButton* m_firstPushButton = nullptr;
    QPushButton* m_defaultButton = nullptr;
    QPushButton* m_expandoButton = nullptr;
    QLabel* m_mainIcon = nullptr;
    QLabel* m_footerIcon = nullptr;
    QLabel* m_mainInstruction = nullptr;
    QLabel* m_content = nullptr;
    QLabel* m_expandedInformation = nullptr;
    QWidget* m_expandoArea = nullptr;
    // The layout the details area stands in.
    QBoxLayout* m_detailsColumn = nullptr;
    QTimer* m_expandoTimer = nullptr;
    std::optional<CExpandoAnimation> m_expandoAnimation;
    CDetailsClickGuard m_detailsClickGuard;
    // The time of the mouse release that clicks the expando button, while its toggle is to come;
    // none for a toggle by the keyboard or assistive technology.
    std::optional<CDetailsClickGuard::CTime> m_expandoClickTime;
    QLabel* m_footer = nullptr;
    QCheckBox* m_verification = nullptr;
    QProgressBar* m_progress = nullptr;
    bool m_marquee = false;
    // The range and position the bar shows when it is no marquee.
    int m_progressMinimum = 0;
    int m_progressMaximum = 100;
    int m_progressPosition = 0;
    QTimer* m_timer = nullptr;
    QElapsedTimer m_timerBase;
    bool m_created = false;
    bool m_finished = false;
    bool m_expanded = false;
    int m_selectedButton = 0;
    int m_selectedRadioButton = 0;
    bool m_verificationChecked = false;
};
