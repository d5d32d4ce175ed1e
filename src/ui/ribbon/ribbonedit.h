// CRibbonEdit: the field of every ribbon box that takes typing: an edit box, the field of a list
// that takes typing (Sides, Lines, Point Size, Font), and the field of a spin box (the tracing
// picture's X Pos, Y Pos and Rotation), which holds the number its field shows. Once the user has
// left it, the box shows the value in force: what the user gave it has gone to its command, or it
// is shown no more. The rule lives here once for every kind of box; the kinds differ only in who
// reads the field: the box's command (an edit box, a list) or the spin box, which reads it on
// Enter and when it loses the focus and sends its command whenever its value changes.
//
// Contract:
// - The value in force is the text the window last gave the box (any text not typed into it, and
//   what the box shows when the user reaches it while nothing typed or sent is pending: a spin box
//   gives its field its value unseen), the text a command last took from it (Confirm,
//   TakeNumber, a spin box's command having run), or a value the window gave while the user
//   worked in the box (Remember), which the box shows once the user has left it.
// - The box sends its command (after the event that asked for it has returned, as every ribbon
//   element does) when the user gives it a value: Enter, which the bar wires (an edit box's
//   return, a list's choice) and a spin box reads itself; leaving the box after typing into it; a
//   spin box's step; an edit through the editable-text interface of assistive technology, or a
//   value given through a spin box's value interface (EnterFromOutside, EnterValueFromOutside),
//   which has no Enter to give and is applied at once. The box is left when the focus goes to
//   another control of the window or the box is hidden, not when the window loses the keyboard
//   (to a dialog, another program) or a drop-down opens: the user comes back to the box as it
//   was. Leaving a box nobody typed into sends nothing: Tab walks a page without a command. A
//   disabled or read-only box takes nothing from outside.
// - Before any other command of the window runs, whatever road it came by, the window's gate
//   (commandgate.h) has the box that holds typed text give it to its command now, read away as a
//   box left is read; a command that gives the user's work up (Cancel) and the history's commands
//   have it given up instead. So does a press that acts on the window's document without a
//   command (a selection, a drag), also when the press itself took the focus from the box: the
//   box's value then goes before the press acts, not after it.
// - A question that holds the command back (CRibbonBar::Send) leaves the value unapplied: the box
//   shows the value in force again.
// - Escape gives up what was typed: the box shows the value in force again, and so does Ctrl+Z
//   (the platform's undo) pressed in the box while it holds typing, which does nothing else. The
//   other keys of undo and redo (Ctrl+Z with nothing typed, Ctrl+Y, the platform's redo) are the
//   window's, not the box's: they undo and redo the document, as they do from the view, giving up
//   pending typing first (the gate's rule for the history's commands), and the box keeps no
//   history of its own typing.
// - A command the box sent because it was left or written from outside reads it "away": a number
//   the box refuses is then refused without a word and the box shows the value in force again
//   (TakeNumber); a command sent by Enter refuses it with a message naming the box
//   (numberedit.h), the user being at the box. Any other refusal of a command (Refuse: the Font
//   box's handler takes only a face its list names) reads it alike. A spin box refuses what is no
//   number in its range itself, as it is typed or read, and shows its value again.
// - User-interface thread only.
#pragma once

#include "ui/base/commandgate.h"
#include "ui/base/numberedit.h"

#include <QLineEdit>
#include <QPointer>
#include <QString>

#include <optional>

class QAbstractSpinBox;
class QAction;

class CRibbonEdit final : public QLineEdit, public CTypedEntry
{
    Q_OBJECT

  public:
    explicit CRibbonEdit(QWidget* parent = nullptr);

    // The command the box sends for the values given to it (null: none).
    void SendTo(QAction* command) { m_command = command; }
    // The value in force, given while the user works in the box: shown once the user has left.
    void Remember(const QString& value) { m_valueInForce = value; }
    // What the box shows is taken: it is the value in force and nothing typed is pending.
    void Confirm();
    // The number the box holds under rule, taken (Confirm); nothing when the box refuses it, as
    // the contract says for a box read away or not.
    [[nodiscard]] std::optional<double> TakeNumber(ENumberRule rule);
    // What the box holds is refused by its command: a box read away shows the value in force
    // again; after Enter the text stays for the user at the box to mend.
    void Refuse();
    // Assistive technology replaces the text from start to end (character offsets) with text: an
    // edit as the user's typing is, which the box applies at once, as if confirmed.
    void EnterFromOutside(int start, int end, const QString& text);
    // Assistive technology gives the spin box the field stands in a value (nothing for another
    // box): applied at once, as a step of the box is.
    void EnterValueFromOutside(double value);
    // The spin box the field stands in has a new value (a step, Enter, leaving it, an entry from
    // outside): its command is sent.
    void SendBoxValue();

    // --- the window's gate (CTypedEntry) -----------------------------------------------------
    [[nodiscard]] bool HoldsTypedText() const override;
    [[nodiscard]] bool IsOwnCommand(const QObject& command) const override;
    void ApplyTypedText() override;
    void GiveUpTypedText() override;

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // How the command of an entry reads the box.
    enum class EReading
    {
        // Left or written from outside: a value the box refuses is refused without a word.
        Away,
        // The spin box has read its field: the value is in force once the command has run.
        SpinBox,
    };

    // The spin box the field stands in (null: none).
    [[nodiscard]] QAbstractSpinBox* Spin() const;
    // What the box shows is the value in force, when nothing typed or sent is pending.
    void NoteValueInForce();
    // Sends the command for an entry (see the contract): after the event that asked for it, or at
    // once while the gate has the box apply its typed text.
    void SendEntry(EReading reading);
    void RunEntry(EReading reading, QAction* command);
    void ShowValueInForce();

    QPointer<QAction> m_command;
    QString m_valueInForce;
    // While a command the box sent away runs.
    bool m_readAway = false;
    // The entries sent whose command has not run yet.
    int m_entriesUnderWay = 0;
    // While the gate has the box apply its typed text: its command runs now.
    bool m_applyingNow = false;
    // Counts the times the gate applied or gave up the typing: an entry sent away before that has
    // nothing left to give, and sent all the same it would act on what the window did meanwhile
    // (drop the drag begun by the press that left the box, or make a step that takes away the
    // redo of an Undo pressed in the same burst of keys as the Tab that left it).
    int m_typingRound = 0;
};
